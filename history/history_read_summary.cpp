#include "history/history_read_summary.h"

namespace umbra {

void HistoryReadSummary::Add(const std::string& path, std::size_t skippedLines, bool undecided) {
  if (skippedLines > 0) unreadableLines.push_back(FileLines{path, skippedLines});
  if (undecided) dayMonthUndecided.push_back(path);
}

void HistoryReadSummary::AddUnreadableFile(const std::string& path, const std::string& reason) {
  unreadableFiles.push_back(FailedFile{path, reason});
}

std::size_t HistoryReadSummary::UnreadableLineCount() const {
  std::size_t count = 0;
  for (const FileLines& file : unreadableLines) count += file.lines;
  return count;
}

}  // namespace umbra
