#pragma once
// Writing the watch's history lines so that none it has reported is lost:
// a line that cannot be written now (a folder made read-only for a while, a
// full disk, something in the file's place) is kept, in the order the lines
// came, and written first, before anything newer for its file, at the next
// scan that can write it. Kept lines are held in memory up to a bound in
// bytes and set aside in a spill file in the user's own folder
// (unwritten_lines.h), so that neither a long outage nor a restart of the
// program drops one. The watch record's lines (history/watch_record.h) are
// written and kept the same way.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/history_file.h"
#include "history/watch_record_file.h"
#include "watch/unwritten_lines.h"

namespace umbra {

class HistoryWriter {
 public:
  // Memory for kept lines, at most: some hundreds of thousands of lines.
  static constexpr std::size_t kKeptBytesLimit = std::size_t{32} << 20;

  // How kept lines are held.
  struct Keeping {
    std::size_t memoryLimit = kKeptBytesLimit;
    // Where they are set aside; nothing to hold them in memory alone, where
    // beyond the bound the oldest are dropped.
    std::optional<std::string> spillFolder;

    // The user's: "umbrascope/unwritten" in their state folder
    // (os::UserStateFolder), where there is one.
    static Keeping Default();
  };

  explicit HistoryWriter(Keeping keeping = Keeping::Default());

  // A file that could not be written, and why: the text the event log
  // shows, and the cause alone (HistoryFileError::Cause).
  struct Failure {
    std::string number;  // empty for the watch record
    std::string message;
    std::string cause;
    bool record = false;
  };

  // Writes the kept lines, oldest first. A file whose line fails keeps that
  // line and every later one; the others go on. One failure per file that
  // failed, in the order of their oldest kept lines. A spill left by an
  // earlier run for this folder is taken over at the first call, its lines
  // first.
  std::vector<Failure> WriteKept();

  // Writes `line` for the number, or keeps it when the number still has kept
  // lines (they go first) or the write fails. Throws HistoryFileError when
  // the write failed, and for a number text that names no file of the
  // working directory, whose line is not kept since no later scan could
  // write it either. Returns quietly when the line was only put behind the
  // number's kept lines: WriteKept has said why those are waiting.
  void Write(std::string_view number, std::string_view line);

  // Appends lines to the watch record the same way.
  void WriteRecord(std::string_view lines);
  WatchRecordFile& Record() { return record_; }

  // Sets aside in the spill what was kept since the last call; nothing
  // when it went well, otherwise why not (once).
  std::optional<std::string> Flush();

  std::size_t KeptCount() const { return kept_ ? kept_->Count() : 0; }
  std::size_t KeptMemoryLimit() const { return keeping_.memoryLimit; }
  std::optional<std::string> SpillFolder() const { return keeping_.spillFolder; }

  // What the bound has dropped since the last call (only where nothing can
  // be set aside): how many lines, and the first of them as
  // "<number>.txt: <line>"; zero and empty when none.
  struct Dropped {
    std::size_t count = 0;
    std::string first;
  };
  Dropped TakeDropped();

 private:
  UnwrittenLines& Kept();
  void Keep(UnwrittenLine::Target target, std::string_view number, std::string_view text);

  Keeping keeping_;
  std::optional<UnwrittenLines> kept_;  // made at first need, in the folder then worked in
  HistoryFiles files_;
  WatchRecordFile record_;
};

}  // namespace umbra
