#pragma once
// The history files a folder holds, for the history view. The folder is
// read again whenever asked, but a file is read again only when its size or
// modification time has changed since, so a view over thousands of files
// costs little more than listing the folder.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "history/history_reader.h"

namespace umbra {

struct NumberHistory {
  std::string fileName;  // as the file system names it (UTF-8)
  std::string number;    // the file name without ".txt"
  HistoryLog log;
};

// Larger ".txt" files are no history file of ours: at some thirty bytes a
// change they would take decades of watching.
inline constexpr std::uintmax_t kLargestHistoryFile = 64u << 20;

class HistoryFolder {
 public:
  explicit HistoryFolder(std::string folder) : folder_(std::move(folder)) {}

  // Every regular "*.txt" file of the folder that holds at least one
  // history line, by number: shorter numbers first, then in byte order, as
  // QQ numbers compare. Anything else named so (a folder, a FIFO, a device,
  // a link to one) is never opened; files that cannot be read are left
  // out. A history that did not change is the same object as last time.
  std::vector<std::shared_ptr<const NumberHistory>> Read();

 private:
  struct Known {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;
    std::shared_ptr<const NumberHistory> history;  // null: no history line
  };

  std::string folder_;
  std::unordered_map<std::string, Known> known_;
};

}  // namespace umbra
