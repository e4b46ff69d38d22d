#pragma once
// Reading a history file back: the changes it records, for the history view,
// the export and umbrascope-history. It only ever reads the file.

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/local_time.h"
#include "history/date_time_parse.h"

namespace umbra {

// The four event texts a history line can end with.
enum class HistoryEventKind {
  CameOnline,       // "在线!", the first scan of a watch found it online
  WentOffline,      // "离线", the first scan of a watch found it offline
  CameOnlineAgain,  // "上线了!!!"
  WentInvisible,    // "隐身中!"
};

struct HistoryEvent {
  LocalDateTime at;           // as written, with the zone's offset at that moment filled in
  long long epochSeconds = 0;  // the same moment, for arithmetic
  HistoryEventKind kind = HistoryEventKind::CameOnline;

  // "在线!" and "上线了!!!" start a time online; the other two end one.
  bool StartsSession() const {
    return kind == HistoryEventKind::CameOnline || kind == HistoryEventKind::CameOnlineAgain;
  }
  // The event text as GBK bytes.
  const std::string& EventText() const;
};

// The four event texts in UTF-8, each passed through `field` (an output's
// escaping) once, indexed by HistoryEventKind: for outputs that write one of
// them on every line.
std::array<std::string, 4> EventTextsAs(std::string (*field)(std::string_view utf8));

struct HistoryLog {
  std::vector<HistoryEvent> events;  // in the order of the file, oldest first
  // Lines that are no history line (an empty one included), numbered from 1.
  std::vector<std::size_t> skippedLines;
  // The file's dates of two numbers before the year (05/06/2026) could be
  // read day first or month first: no number past 12 shows which, and the
  // lines are in time order either way. They are read in the order of the
  // current regional format's short date (day first where it has none).
  bool dayMonthUndecided = false;
};

// One history line: the date-time text, "-----" and one of the four event
// texts, nothing more. Nothing for any other line, nor for one whose day
// and month could be either way round (05/06/2026) where no order is given,
// nor for one that shows the other order (13/06/2026 month first). What a
// file's line gives is what this gives for it with the file's order.
std::optional<HistoryEvent> ParseHistoryLine(std::string_view line,
                                             std::optional<DayMonthOrder> order = std::nullopt);

// Reads history lines from bytes handed over piece by piece, as a file or a
// pipe gives them, and hands each change on as soon as its line is read:
// whatever the length of the input, it holds no more than one line, and
// the lines whose day and month order is not yet known. Lines are cut at
// CR LF, a lone CR and a lone LF, wherever the pieces are cut; a last line
// without a line end counts, an empty input has none.
//
// A file's dates that could be read day first or month first (05/06/2026)
// are read in the order the file's own lines settle (DayMonthOrderFinder):
// such a line, and every line after it, waits until they do, or until the
// input ends or too many lines wait, when the order of the current regional
// format's short date is taken and the file counts as undecided. A line
// that shows the other order than the file's (13/06/2026 in a file of
// months first) is skipped.
class HistoryLineStream {
 public:
  // No history line comes near this; a "line" longer than it (/dev/zero,
  // a file of random bytes) is skipped and counted like any line that is
  // no history line, and its bytes are not kept.
  static constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;
  // Lines that wait for their file's day and month order at most: some
  // three megabytes of them, months of a busy number's changes.
  static constexpr std::size_t kMostWaitingLines = std::size_t{1} << 16;

  // The changes are handed on in batches, in the order of their lines, and
  // skipped lines among them where they lie: a batch ends before a skipped
  // line is reported, and whenever Take or Finish returns, so that every
  // line a piece completed has been handed on by then, but for lines that
  // wait for their file's order. A reader of millions of lines spends less
  // on a call per batch than on a call per line.
  explicit HistoryLineStream(std::function<void(std::span<const HistoryEvent> events)> onEvents,
                             std::function<void(std::size_t lineNumber)> onSkipped);
  // The same, one change at a time.
  explicit HistoryLineStream(std::function<void(const HistoryEvent&)> onEvent,
                             std::function<void(std::size_t lineNumber)> onSkipped);
  ~HistoryLineStream();
  HistoryLineStream(const HistoryLineStream&) = delete;
  HistoryLineStream& operator=(const HistoryLineStream&) = delete;

  void Take(std::string_view piece);
  // The input has ended: its last line, if it had no line end, is read, and
  // lines still waiting for the order are read in the guessed one.
  void Finish();

  // The order the file's dates were read in: settled by its lines, guessed,
  // or nothing where no line needed one.
  std::optional<DayMonthOrder> Order() const;
  // Whether the order had to be guessed (HistoryLog::dayMonthUndecided).
  bool DayMonthUndecided() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The lines of a history file's bytes, read as HistoryLineStream does.
HistoryLog ReadHistoryText(std::string_view bytes);

// The history file at `path` (in the file system's encoding), read in
// pieces. Throws FileError when it cannot be read, is no regular file
// (HistoryLineStream reads a pipe's bytes), or is a folder.
HistoryLog ReadHistoryLog(const std::string& path);

}  // namespace umbra
