#pragma once
// The event-log lines of one scan's history files that could not be written:
// one line per cause, however many files it struck. A folder made read-only
// refuses every number's file the same way; a line per number would push
// every change out of the window's event log within a few scans. The line
// is the first file's message, as it has always read, and how many more
// files the same cause refused.

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/local_time.h"
#include "watch/history_writer.h"
#include "watch/watch_report.h"

namespace umbra {

class HistoryFailureLines {
 public:
  // A file that failed in this scan, at `at`: the first of its cause gets a
  // failure line in `report` now, where it happened; the others are counted
  // on it. The watch record's own failure has a line only where no history
  // file failed for the same cause: that line says it already.
  void Add(const HistoryWriter::Failure& failure, const LocalDateTime& at, WatchReport& report);
  // Writes the counts into the lines, once the scan is done.
  void Finish(WatchReport& report);

  // " (and 1,999 more history files)"; empty for none.
  static std::string MoreFiles(std::size_t more);

 private:
  struct Cause {
    std::size_t event = 0;  // the line's place in the report
    std::string message;    // the first file's
    std::optional<std::string> first;  // the first file's number; nothing for the record
    std::set<std::string, std::less<>> others;  // the numbers of the other history files
  };
  std::map<std::string, Cause, std::less<>> causes_;
};

}  // namespace umbra
