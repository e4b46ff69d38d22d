#pragma once
// What the names file's tests share: a folder of the test's own for the
// file, and the warnings a load writes.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "tests/support/temp_working_dir.h"

namespace umbra::names {

// What a run wrote to its warnings stream: a file in the test's own
// working directory.
class CapturedStream {
 public:
  CapturedStream() : file_(std::fopen("warnings.txt", "w+")) {
    if (file_ == nullptr) {
      throw std::runtime_error(std::string("cannot make warnings.txt in the test's folder: ") + std::strerror(errno));
    }
  }
  ~CapturedStream() { std::fclose(file_); }
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;
  std::FILE* Get() { return file_; }
  std::string Text() {
    std::fflush(file_);
    std::rewind(file_);
    std::string text;
    char buffer[256];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) text.append(buffer, n);
    return text;
  }

 private:
  std::FILE* file_;
};

class NamesFileTest : public ::testing::Test {
 protected:
  std::string Path() const { return (dir_.Path() / "config/umbrascope/names.ini").string(); }
  test::TempWorkingDir dir_;
};

}  // namespace umbra::names
