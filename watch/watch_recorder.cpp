#include "watch/watch_recorder.h"

#include <string>
#include <utility>

#include "history/history_file.h"

namespace umbra {

namespace {

// The record names a number by its history file's name without ".txt"; a
// number that names no file has no history to count.
WatchedSet SetOf(const StatusTable& table, std::size_t listed) {
  std::string stems;
  for (std::size_t row = 0; row < listed && row < table.size(); ++row) {
    // A line break, which a file name may hold but no number typed in a
    // field or Config.ini does, would cut the stem in two: such a number
    // is left out.
    const std::optional<std::string> stem = HistoryFileStem(table.Number(row));
    if (stem && stem->find('\n') == std::string::npos) stems.append(*stem).append(1, '\n');
  }
  return MakeWatchedSetOfLines(stems);
}

}  // namespace

void WatchRecorder::Scanned(const StatusTable& table, std::size_t listed, std::uint64_t tableChange,
                            long long replyAt, long long doneAt) {
  std::string lines;
  const Listing listing{tableChange, listed};
  // The numbers seldom change: the set is made again only when they may have.
  if (listing_ != listing) {
    WatchedSet set = SetOf(table, listed);
    listing_ = listing;
    if (!set_ || set.id != set_->id) {
      // Another set: the span of the one before ends at its last scan, and
      // the new one's begins there, so that the numbers in both were
      // watched without a break. The others were not listed before; their
      // history has no line to count from until this scan's.
      std::optional<long long> bridge;
      if (open_) {
        bridge = open_->to;
        EndInto(lines);
      }
      if (set_) before_ = std::move(set_);
      set_ = std::move(set);
      if (bridge && !set_->empty()) {
        BeginInto(lines, *bridge, doneAt);
        Write(lines);
        return;
      }
    }
  }
  if (!set_->empty()) {
    if (!open_) {
      BeginInto(lines, replyAt, doneAt);
    } else {
      open_->to = std::max(open_->to, doneAt);
      if (open_->to - open_->writtenTo >= kCheckpointSeconds) {
        open_->writtenTo = open_->to;
        lines += WatchedSpanLine(set_->id, open_->from, open_->to);
      }
    }
  }
  Write(lines);
}

void WatchRecorder::BeginInto(std::string& lines, long long from, long long to) {
  WatchRecordFile& record = writer_.Record();
  if (!record.Holds(set_->id)) {
    lines += before_ && record.Holds(before_->id) ? WatchedSetLine(*set_, *before_) : WatchedSetLine(*set_);
    record.Expect(set_->id);
  }
  lines += WatchedSpanLine(set_->id, from, to);
  open_ = Open{from, to, to};
}

void WatchRecorder::EndInto(std::string& lines) {
  if (!open_) return;
  if (open_->to > open_->writtenTo) lines += WatchedSpanLine(set_->id, open_->from, open_->to);
  open_.reset();
}

void WatchRecorder::Ended() {
  std::string lines;
  EndInto(lines);
  Write(lines);
}

void WatchRecorder::Write(const std::string& lines) {
  if (!lines.empty()) writer_.WriteRecord(lines);
}

std::optional<TimeSpan> WatchRecorder::Current() const {
  if (!open_) return std::nullopt;
  return TimeSpan{open_->from, open_->to};
}

}  // namespace umbra
