#pragma once
// The history files a folder holds, for the history view. The folder is
// read again whenever asked, but a file is read again only when it has
// changed since (its size, its change time or the file itself), so a view
// over thousands of files costs little more than listing the folder.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/files.h"
#include "history/history_read_summary.h"
#include "history/history_reader.h"
#include "history/watch_record.h"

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
  // out, and told in Summary(). A history that did not change is the same
  // object as last time.
  // `progress`, where given, hears every so many files how many have been
  // gone through, for a window that says how far a long read has come.
  std::vector<std::shared_ptr<const NumberHistory>> Read(
      const std::function<void(std::size_t filesSeen)>& progress = {});

  // What the last Read could not read, by file name: files that could not
  // be read or were too large, lines that are no history line (a ".txt"
  // file with none at all among them), files whose day and month order
  // was guessed.
  const HistoryReadSummary& Summary() const { return summary_; }

  // The folder's watch record as the last Read found it (read again only
  // when it changed); null where there is none or it cannot be read, and
  // the history files' lines alone then tell when they were watched.
  std::shared_ptr<const WatchRecord> Record() const { return record_; }

 private:
  void ReadRecord();

  struct Known {
    FileIdentity identity;
    std::shared_ptr<const NumberHistory> history;  // null: no history line
    std::size_t skippedLines = 0;
    bool dayMonthUndecided = false;
  };

  std::string folder_;
  HistoryReadSummary summary_;
  std::unordered_map<std::string, Known> known_;
  std::optional<FileIdentity> recordIdentity_;
  std::shared_ptr<const WatchRecord> record_;
};

}  // namespace umbra
