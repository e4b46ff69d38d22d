#pragma once
// What could not be read of the history files a reader went through, to be
// told to the user: no line and no file is left out without a word.

#include <cstddef>
#include <string>
#include <vector>

#include "history/history_reader.h"

namespace umbra {

struct HistoryReadSummary {
  // A file with lines that are no history line, and how many.
  struct FileLines {
    std::string path;
    std::size_t lines = 0;
  };
  // A file that could not be read at all, and why (UTF-8).
  struct FailedFile {
    std::string path;
    std::string reason;
  };

  std::vector<FileLines> unreadableLines;
  std::vector<FailedFile> unreadableFiles;
  // Files whose day and month order had to be guessed
  // (HistoryLog::dayMonthUndecided).
  std::vector<std::string> dayMonthUndecided;

  // What was not read of the file at `path`.
  void Add(const std::string& path, std::size_t skippedLines, bool undecided);
  void Add(const std::string& path, const HistoryLog& log) {
    Add(path, log.skippedLines.size(), log.dayMonthUndecided);
  }
  void AddUnreadableFile(const std::string& path, const std::string& reason);

  std::size_t UnreadableLineCount() const;
  // Everything was read, and read in an order that was known.
  bool Clean() const { return unreadableLines.empty() && unreadableFiles.empty() && dayMonthUndecided.empty(); }
};

}  // namespace umbra
