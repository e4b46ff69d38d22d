#pragma once
// The history folder the history view's benchmarks read: 10,000 numbers
// with fourteen days of history each (four changes a day, 1 to 14 November
// 2026), written into a scratch folder that is the working directory for as
// long as the object lives. And the floor such a read is measured against.

#include <cstddef>
#include <string>

#include "tests/support/temp_working_dir.h"

namespace umbra::bench {

inline constexpr int kFolderNumbers = 10000;
inline constexpr int kFolderDays = 14;

class HistoryFolderFixture {
 public:
  HistoryFolderFixture();

  // The numbers are kFirstNumber, kFirstNumber + 1, ...
  static constexpr int kFirstNumber = 100000;
  // Local midnight after the last day written: "now" for a view that shows
  // all fourteen days.
  static long long DayAfter();

 private:
  test::TempWorkingDir dir_;
};

// The floor of reading a history folder: every file's bytes read into
// `buffer` one after the other, nothing made of them. Returns the bytes read.
std::size_t ReadEveryFile(const std::string& folder, std::string& buffer);

// The floor of reading one file: its bytes.
std::size_t ReadOneFile(const std::string& path, std::string& buffer);

}  // namespace umbra::bench
