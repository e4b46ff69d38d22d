#pragma once
// The lines a watch could not write yet, in the order they came, until they
// can be: held in memory up to a bound in bytes, and set aside in a spill
// file (unwritten_spill.h) in the user's own folder, so that neither a long
// outage of the working folder nor a restart of the program loses one.
// What the bound leaves out of memory is read back from the spill file as
// the lines before it are written. A spill that an earlier run left for the
// same working folder is taken over first: its lines come before any new
// one.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "watch/unwritten_spill.h"

namespace umbra {

class UnwrittenLines {
 public:
  // `spillFolder`: where spill files go; nothing to hold the lines in
  // memory alone, where beyond `memoryLimit` bytes the oldest are dropped.
  // `workingFolder`: the folder the lines are for (UTF-8, absolute), which
  // tells this run's spill files from those of watches elsewhere.
  UnwrittenLines(std::size_t memoryLimit, std::optional<std::string> spillFolder, std::string workingFolder);
  // The lines still waiting stay set aside for the next run.
  ~UnwrittenLines();
  UnwrittenLines(const UnwrittenLines&) = delete;
  UnwrittenLines& operator=(const UnwrittenLines&) = delete;

  // Whether lines for that file wait: a new one goes behind them.
  bool Waiting(UnwrittenLine::Target target, std::string_view number);
  std::size_t Count() const { return count_; }
  std::size_t MemoryBytes() const { return headBytes_ + tailBytes_; }

  // Puts a line at the end. It is set aside in the spill file at the next
  // Flush.
  void Keep(UnwrittenLine line);
  // Sets aside what Keep took since the last call. Nothing when it went
  // well (or there is no spill); otherwise why not, once: the lines are then
  // held in memory alone from now on.
  std::optional<std::string> Flush();

  // Hands the lines to `write`, oldest first, each file's in order: a line
  // written (true) is done and marked so in the spill; once a file's line
  // fails (false), its later lines wait without being tried. Lines beyond
  // the memory bound are read back from the spill as room is made.
  void WriteInOrder(const std::function<bool(const UnwrittenLine&)>& write);

  // What the bound dropped since the last call (only without a spill): how
  // many, and the first of them.
  struct Dropped {
    std::size_t count = 0;
    std::optional<UnwrittenLine> first;
  };
  Dropped TakeDropped();

  // The spill files of this run (claimed from earlier runs, then its own).
  std::vector<std::string> SpillPaths() const;

 private:
  struct Entry {
    std::size_t file = 0;  // in files_; kNoFile for a line held in memory alone
    std::uint64_t seq = 0;
    UnwrittenLine line;
  };
  struct SpillFile {
    std::string path;  // empty once removed
    std::size_t pending = 0;                   // entries not yet written
    std::unordered_set<std::uint64_t> done;      // entries written, by this run or before
    std::unordered_set<std::uint64_t> resident;  // entries held in memory now
    bool own = false;                          // this run's, still taking entries
  };
  static constexpr std::size_t kNoFile = static_cast<std::size_t>(-1);

  void TakeOverEarlierSpills();
  // Why not, when it cannot.
  std::optional<std::string> OpenOwnSpill();
  // Reads lines back from the backlog into memory while there is room,
  // passing over those of the files in `failed` and of files whose earlier
  // lines were passed over: their turn comes when the backlog is read again
  // from its start, so that each file's lines stay in order.
  void Refill(const std::set<std::string, std::less<>>& failed);
  void MarkDone(const Entry& entry);
  void RemoveFinishedSpills();
  void DropBeyondBound();
  static std::string KeyOf(UnwrittenLine::Target target, std::string_view number);

  std::size_t memoryLimit_;
  std::optional<std::string> spillFolder_;
  std::string workingFolder_;
  bool tookOver_ = false;

  // The oldest lines, in order, all ahead of any line on disk alone.
  std::deque<Entry> head_;
  std::size_t headBytes_ = 0;
  // Lines read back from disk start here: files_[backlog_->first] from
  // seq backlog_->second on.
  std::optional<std::pair<std::size_t, std::uint64_t>> backlog_;
  // Files whose lines on disk the backlog passed over, and whether it is to
  // be read again from its start at the next write for them.
  std::set<std::string, std::less<>> parked_;
  bool rereadPending_ = false;
  // Lines kept while a backlog lies on disk and not set aside yet: they
  // follow the backlog.
  std::deque<Entry> tail_;
  std::size_t tailBytes_ = 0;
  std::string unflushed_;  // entries not yet in the own spill file
  std::uint64_t flushedUpTo_ = 0;  // the own spill file's last entry on disk
  std::optional<std::string> flushError_;  // for the next Flush to tell
  std::vector<SpillFile> files_;
  std::optional<std::size_t> own_;  // the own spill file, in files_
  std::uint64_t nextSeq_ = 1;
  std::map<std::string, std::size_t, std::less<>> waiting_;  // per file, lines waiting
  std::size_t count_ = 0;
  Dropped dropped_;
};

}  // namespace umbra
