#include "history/history_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <optional>

#include "base/files.h"
#include "base/gbk.h"
#include "base/local_epoch.h"
#include "history/civil_days.h"
#include "base/regional_format.h"
#include "history/date_time_parse.h"
#include "history/day_month_order.h"
#include "history/event_texts.h"

namespace umbra {

namespace {

struct KnownEvent {
  HistoryEventKind kind;
  const std::string& (*text)();
};

constexpr std::array<KnownEvent, 4> kKnownEvents{{
    {HistoryEventKind::CameOnline, texts::CameOnline},
    {HistoryEventKind::WentOffline, texts::WentOffline},
    {HistoryEventKind::CameOnlineAgain, texts::CameOnlineAgain},
    {HistoryEventKind::WentInvisible, texts::WentInvisible},
}};

}  // namespace

const std::string& HistoryEvent::EventText() const {
  for (const KnownEvent& known : kKnownEvents) {
    if (known.kind == kind) return known.text();
  }
  return texts::CameOnline();  // not reached: every kind is known
}

std::array<std::string, 4> EventTextsAs(std::string (*field)(std::string_view utf8)) {
  std::array<std::string, 4> texts;
  for (const KnownEvent& known : kKnownEvents) {
    texts[static_cast<std::size_t>(known.kind)] = field(GbkToUtf8(known.text()));
  }
  return texts;
}

namespace {

// Turns local dates and times into moments a day at a time: the system's
// calendar is asked once per day of lines rather than twice per line, which
// is most of a line's cost. A day on which the offset changes (summer time
// begins or ends) is asked line by line.
class LocalDayClock {
 public:
  void Place(HistoryEvent& event) {
    const LocalDateTime& at = event.at;
    // The date as one number, compared at once on every line.
    const long long dayKey = (static_cast<long long>(at.year) << 9) | (at.month << 5) | at.day;
    if (dayKey != dayKey_) {
      Learn(at);
      dayKey_ = dayKey;
    }
    if (day_->uniform) {
      event.epochSeconds = day_->midnight + at.hour * 3600LL + at.minute * 60LL + at.second;
      event.at.utcOffsetSeconds = day_->utcOffsetSeconds;
      return;
    }
    event.epochSeconds = LocalToEpochSeconds(at);
    // The offset in force at that moment, which the text itself does not
    // name; an hour that summer time repeats gets the one the system picks.
    event.at.utcOffsetSeconds = LocalAtEpochSeconds(event.epochSeconds).utcOffsetSeconds;
  }

 private:
  struct Day {
    int year, month, day;
    long long civilDay;  // days since the epoch's date
    long long midnight;
    int utcOffsetSeconds;
    bool uniform;  // 24 hours of one offset, from 00:00:00
    long long nextMidnight;
  };

  void Learn(const LocalDateTime& at) {
    if (LearnFromTheOffset(at)) return;
    Day day{at.year, at.month, at.day, DaysFromCivil(at.year, at.month, at.day), 0, 0, false, 0};
    // Lines come in order, mostly: the day after the last one (in the same
    // month) starts where that one ended, and the system's calendar, which
    // looks at the zone's file on every question, is asked one question less.
    const bool dayAfter = day_ && at.year == day_->year && at.month == day_->month && at.day == day_->day + 1;
    day.midnight = dayAfter ? day_->nextMidnight
                            : LocalToEpochSeconds(LocalDateTime{at.year, at.month, at.day, 0, 0, 0});
    const long long next = LocalToEpochSeconds(LocalDateTime{at.year, at.month, at.day + 1, 0, 0, 0});
    day.nextMidnight = next;
    const LocalDateTime first = LocalAtEpochSeconds(day.midnight);
    const LocalDateTime last = LocalAtEpochSeconds(next - 1);
    day.utcOffsetSeconds = first.utcOffsetSeconds;
    day.uniform = next - day.midnight == 24 * 3600 && first.hour == 0 && first.minute == 0 &&
                  first.second == 0 && last.utcOffsetSeconds == first.utcOffsetSeconds;
    day_ = day;
  }

  // Most days keep the offset of the day before: midnight is then the date
  // counted in seconds less that offset, which questions of the other
  // direction confirm: what its first and its last second are, at that
  // offset. Turning a local time into a moment (mktime) looks at the zone's
  // file on the disk every time; this does not, and a day that is not
  // confirmed is asked the long way. Each question costs more than reading
  // a line (thousands of instructions in a zone whose rules follow its last
  // change, as China's do), and consecutive days share one: a day that
  // follows a confirmed day starts a second after that day's last second,
  // at the offset it was confirmed to have there. Like the two questions of
  // one day, this takes the offset to change at most once between two
  // questions, as every zone's rules do.
  bool LearnFromTheOffset(const LocalDateTime& at) {
    const long long civilDay = DaysFromCivil(at.year, at.month, at.day);
    const long long civilMidnight = civilDay * 24 * 3600;
    const int offset = day_ ? day_->utcOffsetSeconds : LocalAtEpochSeconds(civilMidnight).utcOffsetSeconds;
    const long long midnight = civilMidnight - offset;
    const auto confirms = [&at, offset](const LocalDateTime& t, int hour, int minute, int second) {
      return t.year == at.year && t.month == at.month && t.day == at.day && t.hour == hour &&
             t.minute == minute && t.second == second && t.utcOffsetSeconds == offset;
    };
    const bool followsConfirmedDay = day_ && day_->uniform && day_->civilDay + 1 == civilDay;
    if (!followsConfirmedDay && !confirms(LocalAtEpochSeconds(midnight), 0, 0, 0)) return false;
    if (!confirms(LocalAtEpochSeconds(midnight + 24 * 3600 - 1), 23, 59, 59)) return false;
    day_ = Day{at.year, at.month, at.day, civilDay, midnight, offset, true, midnight + 24 * 3600};
    return true;
  }

  std::optional<Day> day_;
  long long dayKey_ = -1;  // day_'s date, as Place compares it; -1 for none
};

// "-----" and an event text: how each history line ends.
struct LineEnding {
  HistoryEventKind kind;
  std::string bytes;
};

const std::array<LineEnding, 4>& LineEndings() {
  static const std::array<LineEnding, 4> endings = [] {
    std::array<LineEnding, 4> made;
    for (std::size_t i = 0; i < kKnownEvents.size(); ++i) {
      made[i] = LineEnding{kKnownEvents[i].kind, texts::kLineSeparator + kKnownEvents[i].text()};
    }
    return made;
  }();
  return endings;
}

// A line read, its day and month not yet put in the file's order.
struct LineReading {
  DateTimeReading dateTime;
  HistoryEventKind kind;
};

// The history line at the start of `text`: the date-time text, "-----" and
// one of the four event texts. Its length; 0 for none.
std::size_t ReadLineAt(std::string_view text, DateTimeTextReader& dates, LineReading& read) {
  const std::size_t dateTime = dates.ReadAt(text, read.dateTime);
  if (dateTime == 0) return 0;
  const std::string_view rest = text.substr(dateTime);
  for (const LineEnding& ending : LineEndings()) {
    // The four event texts start with four different bytes.
    const std::string& bytes = ending.bytes;
    constexpr std::size_t kFirst = sizeof texts::kLineSeparator - 1;
    if (rest.size() < bytes.size() || rest[kFirst] != bytes[kFirst] ||
        !std::equal(bytes.begin(), bytes.end(), rest.begin())) {
      continue;
    }
    read.kind = ending.kind;
    return dateTime + bytes.size();
  }
  return 0;
}

// Whether `line` is one history line, nothing more.
bool ReadLine(std::string_view line, DateTimeTextReader& dates, LineReading& read) {
  return !line.empty() && ReadLineAt(line, dates, read) == line.size();
}

// The order a file's dates are read in where its lines do not settle it:
// the current regional format's, as the file was most likely written on
// this machine; day first, as most regions write, where it has none.
DayMonthOrder GuessedOrder() {
  return CurrentShortDateOrder() == ShortDateOrder::MonthBeforeDay ? DayMonthOrder::MonthFirst
                                                                   : DayMonthOrder::DayFirst;
}

}  // namespace

std::optional<HistoryEvent> ParseHistoryLine(std::string_view line, std::optional<DayMonthOrder> order) {
  DateTimeTextReader dates;
  LineReading read;
  if (!ReadLine(line, dates, read)) return std::nullopt;
  const std::optional<LocalDateTime> at = InOrder(read.dateTime, order);
  if (!at) return std::nullopt;
  HistoryEvent event;
  event.at = *at;
  event.kind = read.kind;
  LocalDayClock().Place(event);
  return event;
}

struct HistoryLineStream::State {
  std::function<void(std::span<const HistoryEvent>)> onEvents;
  std::function<void(std::size_t)> onSkipped;

  // Cutting the pieces into lines.
  std::string partial;   // the start of a line that a piece cut
  bool overlong = false;  // the line being read is past kMaxLineBytes
  bool afterCr = false;   // the last piece ended with CR: an LF first in the next ends no line
  std::size_t lineNumber = 0;

  // The file's day and month order, and the lines that wait for it: the
  // first line that needs it, and every line after it, in their order.
  DayMonthOrderFinder finder;
  std::optional<DayMonthOrder> order;
  bool undecided = false;
  struct WaitingLine {
    std::size_t number;
    std::optional<LineReading> read;  // nothing: no history line
  };
  std::vector<WaitingLine> waiting;

  DateTimeTextReader dates;
  LocalDayClock clock;
  // The changes read and not yet handed on.
  static constexpr std::size_t kBatch = 128;
  std::vector<HistoryEvent> batch;

  // A whole line, and one read where it lies (nullptr: no history line).
  void Line(std::string_view text);
  void Counted(const LineReading* line);
  void HandOn(std::size_t number, const LineReading* read);
  void HandOnWaiting();
  void HandOnEvents();
};

HistoryLineStream::HistoryLineStream(std::function<void(std::span<const HistoryEvent> events)> onEvents,
                                     std::function<void(std::size_t lineNumber)> onSkipped)
    : state_(std::make_unique<State>()) {
  state_->onEvents = std::move(onEvents);
  state_->onSkipped = std::move(onSkipped);
  state_->batch.reserve(State::kBatch);
}

HistoryLineStream::HistoryLineStream(std::function<void(const HistoryEvent&)> onEvent,
                                     std::function<void(std::size_t lineNumber)> onSkipped)
    : HistoryLineStream(
          [onEvent = std::move(onEvent)](std::span<const HistoryEvent> events) {
            for (const HistoryEvent& event : events) onEvent(event);
          },
          std::move(onSkipped)) {}

HistoryLineStream::~HistoryLineStream() = default;

std::optional<DayMonthOrder> HistoryLineStream::Order() const { return state_->order; }

bool HistoryLineStream::DayMonthUndecided() const { return state_->undecided; }

void HistoryLineStream::State::HandOnEvents() {
  if (batch.empty()) return;
  onEvents(std::span<const HistoryEvent>(batch.data(), batch.size()));
  batch.clear();
}

// A line in its turn (no history line: nullptr), the file's order known
// where it needs one.
void HistoryLineStream::State::HandOn(std::size_t number, const LineReading* read) {
  const DateTimeReading* const dateTime = read ? &read->dateTime : nullptr;
  // Lines that show the other order than the file's are skipped.
  if (!dateTime || (dateTime->shows && order && *dateTime->shows != *order)) {
    // The changes before it go first.
    HandOnEvents();
    onSkipped(number);
    return;
  }
  HistoryEvent& event = batch.emplace_back();
  // A line that could be read either way waited for the order.
  event.at = order ? dateTime->In(*order) : dateTime->at;
  event.kind = read->kind;
  clock.Place(event);
  if (batch.size() == kBatch) HandOnEvents();
}

void HistoryLineStream::State::HandOnWaiting() {
  for (const WaitingLine& line : waiting) HandOn(line.number, line.read ? &*line.read : nullptr);
  std::vector<WaitingLine>().swap(waiting);
}

void HistoryLineStream::State::Line(std::string_view text) {
  LineReading read;
  const bool historyLine = !overlong && ReadLine(text, dates, read);
  overlong = false;
  Counted(historyLine ? &read : nullptr);
}

void HistoryLineStream::State::Counted(const LineReading* line) {
  ++lineNumber;
  if (line && !order) {
    finder.Take(line->dateTime);
    order = finder.Order();
  }
  const bool needsOrder = line && line->dateTime.eitherWay && !order;
  if (waiting.empty() && !needsOrder) {
    HandOn(lineNumber, line);
    return;
  }
  waiting.push_back(WaitingLine{lineNumber, line ? std::optional<LineReading>(*line) : std::nullopt});
  if (!order && waiting.size() >= kMostWaitingLines) {
    order = GuessedOrder();
    undecided = true;
  }
  if (order) HandOnWaiting();
}

void HistoryLineStream::Take(std::string_view piece) {
  State& state = *state_;
  const char* const bytes = piece.data();
  const std::size_t size = piece.size();
  std::size_t start = 0;
  // The LF of a CR LF that the pieces cut apart.
  if (size > 0 && state.afterCr && bytes[0] == '\n') start = 1;
  if (size > 0) state.afterCr = false;
  // Past the line end at `end`: a CR's LF belongs to it, in this piece or
  // at the start of the next.
  const auto pastLineEnd = [&state, bytes, size](std::size_t end) {
    std::size_t next = end + 1;
    if (bytes[end] == '\r') {
      if (next == size) {
        state.afterCr = true;
      } else if (bytes[next] == '\n') {
        ++next;
      }
    }
    return next;
  };
  // The next CR and the next LF, each found by memchr and kept until the
  // cut passes it, so every byte is looked at once for each, however the
  // line ends fall (a text of CRs alone included).
  const auto find = [bytes, size](char c, std::size_t from) {
    const void* found = std::memchr(bytes + from, c, size - from);
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes) : size;
  };
  bool lookedForEnds = false;
  std::size_t nextCr = 0;
  std::size_t nextLf = 0;
  while (start < size) {
    // A history line is read where it lies, and ends right after its event
    // text: no byte of it is a CR or an LF, so no line end need be looked
    // for. Any other line, or one the piece cuts, is looked at whole once
    // its end is found.
    if (state.partial.empty() && !state.overlong) {
      LineReading read;
      const std::string_view rest(bytes + start, size - start);
      const std::size_t length = ReadLineAt(rest, state.dates, read);
      if (length > 0 && length < rest.size() && (rest[length] == '\r' || rest[length] == '\n')) {
        state.Counted(&read);
        start = pastLineEnd(start + length);
        continue;
      }
    }
    if (!lookedForEnds || nextCr < start) nextCr = find('\r', start);
    if (!lookedForEnds || nextLf < start) nextLf = find('\n', start);
    lookedForEnds = true;
    const std::size_t end = std::min(nextCr, nextLf);
    if (end == size) {
      // The line goes on in the next piece; what is kept of it is bounded.
      const std::string_view rest(bytes + start, size - start);
      if (!state.overlong && state.partial.size() + rest.size() > kMaxLineBytes) {
        state.overlong = true;
        std::string().swap(state.partial);
      }
      if (!state.overlong) state.partial.append(rest);
      break;
    }
    const std::string_view tail(bytes + start, end - start);
    if (state.partial.empty()) {
      if (tail.size() > kMaxLineBytes) state.overlong = true;
      state.Line(tail);
    } else {
      if (!state.overlong && state.partial.size() + tail.size() > kMaxLineBytes) state.overlong = true;
      if (!state.overlong) state.partial.append(tail);
      state.Line(state.partial);
      state.partial.clear();
    }
    start = pastLineEnd(end);
  }
  state.HandOnEvents();
}

void HistoryLineStream::Finish() {
  State& state = *state_;
  if (!state.partial.empty() || state.overlong) {
    state.Line(state.partial);
    state.partial.clear();
  }
  state.afterCr = false;
  if (!state.waiting.empty()) {
    state.order = GuessedOrder();
    state.undecided = true;
    state.HandOnWaiting();
  }
  state.HandOnEvents();
}

namespace {

HistoryLog ReadWith(const std::function<void(HistoryLineStream&)>& feed) {
  HistoryLog log;
  HistoryLineStream stream(
      [&log](std::span<const HistoryEvent> events) {
        log.events.insert(log.events.end(), events.begin(), events.end());
      },
      [&log](std::size_t line) { log.skippedLines.push_back(line); });
  feed(stream);
  stream.Finish();
  log.dayMonthUndecided = stream.DayMonthUndecided();
  return log;
}

}  // namespace

HistoryLog ReadHistoryText(std::string_view bytes) {
  return ReadWith([bytes](HistoryLineStream& stream) { stream.Take(bytes); });
}

HistoryLog ReadHistoryLog(const std::string& path) {
  return ReadWith([&path](HistoryLineStream& stream) {
    ReadFileInPieces(path, [&stream](std::string_view piece) {
      stream.Take(piece);
      return true;
    });
  });
}

}  // namespace umbra
