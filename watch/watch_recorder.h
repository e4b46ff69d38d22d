#pragma once
// When the watch was watching, for the watch record (history/watch_record.h):
// a run of successful scans of one set of numbers is one span, from the
// first scan's reply to the end of the last scan. A failed scan, a stop and
// the end of the program end the span at the last successful scan; a scan
// that lists other numbers ends it and begins another. The span is written
// when it begins, again every few minutes while it lasts (so that a killed
// program loses no more than that) and when it ends; the set of numbers
// once, where the record does not hold it yet.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "history/time_span.h"
#include "history/watch_record.h"
#include "watch/history_writer.h"
#include "watch/status_table.h"

namespace umbra {

class WatchRecorder {
 public:
  // A span under way is written again after this many seconds of it.
  static constexpr long long kCheckpointSeconds = 120;

  // `writer` outlives the recorder.
  explicit WatchRecorder(HistoryWriter& writer) : writer_(writer) {}

  // A successful scan: its reply listed the first `listed` rows of `table`;
  // `tableChange` changes whenever the table takes other numbers. Its reply
  // came at `replyAt` and it was done at `doneAt` (seconds since the epoch).
  // Throws HistoryFileError when the record could not be written now: its
  // lines are kept and written later.
  void Scanned(const StatusTable& table, std::size_t listed, std::uint64_t tableChange, long long replyAt,
               long long doneAt);
  // The watch stopped watching (a failed scan, a stop, the end): the span
  // under way ends at the last successful scan. Throws as Scanned.
  void Ended();

  // The span under way: from its first scan's reply to the end of the last
  // scan; nothing when none is.
  std::optional<TimeSpan> Current() const;

 private:
  struct Listing {
    std::uint64_t tableChange = 0;
    std::size_t listed = 0;
    bool operator==(const Listing&) const = default;
  };
  struct Open {
    long long from = 0;
    long long to = 0;
    long long writtenTo = 0;
  };
  // The lines that begin a span, and end the one under way, after `lines`.
  void BeginInto(std::string& lines, long long from, long long to);
  void EndInto(std::string& lines);
  void Write(const std::string& lines);

  HistoryWriter& writer_;
  std::optional<Listing> listing_;  // what `set_` was taken from
  std::optional<WatchedSet> set_;
  std::optional<WatchedSet> before_;  // the set of the span before, for a shorter line
  std::optional<Open> open_;
};

}  // namespace umbra
