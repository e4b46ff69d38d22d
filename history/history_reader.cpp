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
#include "history/date_time_parse.h"
#include "history/event_texts.h"
#include "history/keep_as_branch.h"
#include "history/short_bytes.h"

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

// A line ending ("-----" and an event text, 9 to 14 bytes) as its first
// and its last eight bytes, to compare where it lies in two steps, with no
// pointer to follow to its text.
struct EndingWords {
  std::uint64_t head = 0;
  std::uint64_t tail = 0;
  std::size_t size = 8;
  HistoryEventKind kind = HistoryEventKind::CameOnline;

  // Whether the bytes at `at`, `size` of them at least, are this ending.
  bool IsAt(const char* at) const { return WordAt(at) == head && WordAt(at + size - 8) == tail; }
};

// The line endings, told apart by the first byte of their event text (the
// one past "-----"): the four start with four different ones.
class EndingsByFirstByte {
 public:
  static constexpr std::size_t kFirst = sizeof texts::kLineSeparator - 1;

  EndingsByFirstByte() {
    for (std::size_t i = 0; i < LineEndings().size(); ++i) {
      const LineEnding& ending = LineEndings()[i];
      firsts_[i] = ending.bytes[kFirst];
      words_[i].head = WordAt(ending.bytes.data());
      words_[i].tail = WordAt(ending.bytes.data() + ending.bytes.size() - 8);
      words_[i].size = ending.bytes.size();
      words_[i].kind = ending.kind;
    }
  }

  // The ending whose event text starts with `byte`; nullptr for none. Each
  // is a branch of its own rather than a place in a table looked up by the
  // byte: where the next line starts then depends on which ending the
  // processor guesses, as it nearly always does right, rather than on
  // loading the byte and then the ending's length, which every line would
  // wait for. Written out one comparison after another, as a loop takes
  // twice the steps.
  template <std::size_t i = 0>
  const EndingWords* Find(char byte) const {
    if constexpr (i == std::tuple_size_v<decltype(firsts_)>) {
      return nullptr;
    } else {
      if (byte == firsts_[i]) {
        KeepAsBranch();
        return &words_[i];
      }
      return Find<i + 1>(byte);
    }
  }

 private:
  std::array<char, 4> firsts_{};
  std::array<EndingWords, 4> words_{};
};

struct LineReader {
  DateTimeTextReader dates;
  LocalDayClock clock;
  EndingsByFirstByte endings;
};

std::optional<HistoryEvent> ParseLine(std::string_view line, LineReader& reader) {
  // The line ends with "-----" and an event text, and what comes before is a
  // date-time text. Looked at from the end, since the event texts are few and
  // fixed. No date-time text holds five dashes in a row or ends with one, so
  // the five found here are the first five of the line, as a writer put them.
  for (const LineEnding& ending : LineEndings()) {
    // The last two bytes tell the four endings apart; the rest is compared
    // only for the one they name.
    const std::string& bytes = ending.bytes;
    if (line.size() < bytes.size() || line[line.size() - 1] != bytes[bytes.size() - 1] ||
        line[line.size() - 2] != bytes[bytes.size() - 2] || !line.ends_with(bytes)) {
      continue;
    }
    const std::string_view dateTime = line.substr(0, line.size() - bytes.size());
    if (dateTime.ends_with('-')) return std::nullopt;
    const std::optional<LocalDateTime> at = reader.dates.Read(dateTime);
    if (!at) return std::nullopt;
    HistoryEvent event;
    event.at = *at;
    event.kind = ending.kind;
    reader.clock.Place(event);
    return event;
  }
  return std::nullopt;
}

// A line read where it lies in the piece, as most of a file's lines are: its
// date is compared with the day's text rather than read, and its end is the
// CR or LF right after the event text rather than one looked for first.
// Gives where the line ends, its CR or LF; nullptr for any other line, or
// one that the piece cuts, which is then read as a whole, the long way.
// What it gives is what ParseLine gives for the line.
const char* ReadLineInPlace(const char* at, const char* end, LineReader& reader, HistoryEvent& event) {
  const char* const timeEnd = reader.dates.ReadLineStart(at, end, event.at);
  if (timeEnd == nullptr) return nullptr;
  // "-----", then an event text, then the line's end, in this piece.
  if (static_cast<std::size_t>(end - timeEnd) <= EndingsByFirstByte::kFirst) return nullptr;
  const EndingWords* const ending = reader.endings.Find(timeEnd[EndingsByFirstByte::kFirst]);
  if (ending == nullptr || static_cast<std::size_t>(end - timeEnd) <= ending->size || !ending->IsAt(timeEnd)) {
    return nullptr;
  }
  const char* const lineEnd = timeEnd + ending->size;
  if (*lineEnd != '\r' && *lineEnd != '\n') return nullptr;
  event.kind = ending->kind;
  reader.clock.Place(event);
  return lineEnd;
}

// The longest history line, with a CR LF after it.
std::size_t LongestLineWithItsEnd() {
  std::size_t longestEnding = 0;
  for (const LineEnding& ending : LineEndings()) longestEnding = std::max(longestEnding, ending.bytes.size());
  return DateTimeTextReader::kLongestLineStart + longestEnding + 2;
}

}  // namespace

std::optional<HistoryEvent> ParseHistoryLine(std::string_view line) {
  LineReader reader;
  return ParseLine(line, reader);
}

struct HistoryLineStream::State {
  LineReader reader;
  // The changes read and not yet handed on: few enough that they stay in
  // the processor's nearest cache while the next are read.
  static constexpr std::size_t kBatch = 128;
  std::array<HistoryEvent, kBatch> batch;
  std::size_t batched = 0;
};

HistoryLineStream::HistoryLineStream(std::function<void(std::span<const HistoryEvent> events)> onEvents,
                                     std::function<void(std::size_t lineNumber)> onSkipped)
    : onEvents_(std::move(onEvents)), onSkipped_(std::move(onSkipped)), state_(std::make_unique<State>()) {}

HistoryLineStream::HistoryLineStream(std::function<void(const HistoryEvent&)> onEvent,
                                     std::function<void(std::size_t lineNumber)> onSkipped)
    : HistoryLineStream(
          [onEvent = std::move(onEvent)](std::span<const HistoryEvent> events) {
            for (const HistoryEvent& event : events) onEvent(event);
          },
          std::move(onSkipped)) {}

HistoryLineStream::~HistoryLineStream() = default;

// Where the next change read is written: the batch's next place, once the
// batch, if full, has been handed on. It counts as read when `batched` is
// raised past it.
HistoryEvent& HistoryLineStream::NextEvent() {
  if (state_->batched == State::kBatch) HandOnEvents();
  return state_->batch[state_->batched];
}

void HistoryLineStream::HandOnEvents() {
  const std::size_t count = std::exchange(state_->batched, 0);
  if (count > 0) onEvents_(std::span<const HistoryEvent>(state_->batch.data(), count));
}

// The current line is no history line: the changes before it go first.
void HistoryLineStream::Skip() {
  HandOnEvents();
  onSkipped_(lineNumber_);
}

void HistoryLineStream::Line(std::string_view line) {
  ++lineNumber_;
  if (overlong_) {
    overlong_ = false;
    Skip();
    return;
  }
  if (std::optional<HistoryEvent> event = ParseLine(line, state_->reader)) {
    NextEvent() = *event;
    ++state_->batched;
  } else {
    Skip();
  }
}

// Most of a file's lines, one after another in one loop: lines of the day
// that the last line of their form named, with the room of a whole line
// after them in the piece, so that no step tests the piece's length, each
// change written into the batch where it is read. Gives where it stopped:
// the end of the lines it read, at a line that is read as ReadLineInPlace
// reads it, or the long way.
std::size_t HistoryLineStream::ReadLinesWithRoom(const char* bytes, std::size_t start, std::size_t size) {
  static const std::size_t room = LongestLineWithItsEnd();
  if (size - start < room) return start;
  State& state = *state_;
  LineReader& reader = state.reader;
  const char* at = bytes + start;
  const char* const last = bytes + size - room;  // the last line start with room after it
  // Counted here and kept in the stream when the loop ends or hands on the
  // batch, rather than in memory on every line.
  std::size_t batched = state.batched;
  std::size_t lines = 0;
  while (at <= last) {
    if (batched == State::kBatch) {
      lineNumber_ += std::exchange(lines, 0);
      state.batched = batched;
      HandOnEvents();
      batched = 0;
    }
    HistoryEvent& event = state.batch[batched];
    // A long file's pieces are read on another thread, into that
    // processor's cache: asked for some thirty lines ahead, the bytes are
    // here by the time they are read, where otherwise every line would
    // wait for its first bytes to come across.
    __builtin_prefetch(at + 1024);
    const char* const timeEnd = reader.dates.ReadLineOfKnownDay(at, event.at);
    if (timeEnd == nullptr) break;
    const EndingWords* const ending = reader.endings.Find(timeEnd[EndingsByFirstByte::kFirst]);
    if (ending == nullptr || !ending->IsAt(timeEnd)) break;
    const char* const lineEnd = timeEnd + ending->size;
    const char* next;
    if (lineEnd[0] == '\r' && lineEnd[1] == '\n') {
      KeepAsBranch();
      next = lineEnd + 2;
    } else if (lineEnd[0] == '\n' || lineEnd[0] == '\r') {
      next = lineEnd + 1;
    } else {
      break;
    }
    event.kind = ending->kind;
    reader.clock.Place(event);
    ++lines;
    ++batched;
    at = next;
  }
  lineNumber_ += lines;
  state.batched = batched;
  return static_cast<std::size_t>(at - bytes);
}

void HistoryLineStream::Take(std::string_view piece) {
  TakeLines(piece);
  HandOnEvents();
}

void HistoryLineStream::TakeLines(std::string_view piece) {
  const char* const bytes = piece.data();
  const std::size_t size = piece.size();
  if (size == 0) return;
  std::size_t start = 0;
  // The LF of a CR LF that the pieces cut apart.
  if (afterCr_ && bytes[0] == '\n') start = 1;
  afterCr_ = false;
  // Past the line end at `end`: a CR's LF belongs to it, in this piece or
  // at the start of the next.
  const auto nextLineAfter = [this, bytes, size](std::size_t end) {
    std::size_t next = end + 1;
    if (bytes[end] == '\r') {
      if (next < size) {
        if (bytes[next] == '\n') ++next;
      } else {
        afterCr_ = true;
      }
    }
    return next;
  };
  // The next CR and the next LF, each found by memchr and kept until the
  // cut passes it, so every byte is looked at once for each, however the
  // line ends fall (a text of CRs alone included). Looked for only once a
  // line is read the long way.
  const auto find = [bytes, size](char c, std::size_t from) {
    const void* found = std::memchr(bytes + from, c, size - from);
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes) : size;
  };
  bool lookedForEnds = false;
  std::size_t nextCr = 0;
  std::size_t nextLf = 0;
  while (start < size) {
    if (partial_.empty() && !overlong_) {
      start = ReadLinesWithRoom(bytes, start, size);
      if (start == size) break;
      if (const char* lineEnd = ReadLineInPlace(bytes + start, bytes + size, state_->reader, NextEvent())) {
        ++lineNumber_;
        ++state_->batched;
        start = nextLineAfter(static_cast<std::size_t>(lineEnd - bytes));
        continue;
      }
    }
    if (!lookedForEnds || nextCr < start) nextCr = find('\r', start);
    if (!lookedForEnds || nextLf < start) nextLf = find('\n', start);
    lookedForEnds = true;
    const std::size_t end = nextCr < nextLf ? nextCr : nextLf;
    if (end == size) {
      // The line goes on in the next piece; what is kept of it is bounded.
      const std::string_view rest(bytes + start, size - start);
      if (!overlong_ && partial_.size() + rest.size() > kMaxLineBytes) {
        overlong_ = true;
        std::string().swap(partial_);
      }
      if (!overlong_) partial_.append(rest);
      return;
    }
    const std::string_view tail(bytes + start, end - start);
    if (partial_.empty()) {
      if (!overlong_ && tail.size() > kMaxLineBytes) overlong_ = true;
      Line(tail);
    } else {
      if (!overlong_ && partial_.size() + tail.size() > kMaxLineBytes) overlong_ = true;
      if (!overlong_) partial_.append(tail);
      Line(partial_);
      partial_.clear();
    }
    start = nextLineAfter(end);
  }
}

void HistoryLineStream::Finish() {
  if (!partial_.empty() || overlong_) {
    Line(partial_);
    partial_.clear();
  }
  afterCr_ = false;
  HandOnEvents();
}

HistoryLog ReadHistoryText(std::string_view bytes) {
  HistoryLog log;
  HistoryLineStream stream(
      [&log](std::span<const HistoryEvent> events) {
        log.events.insert(log.events.end(), events.begin(), events.end());
      },
      [&log](std::size_t line) { log.skippedLines.push_back(line); });
  stream.Take(bytes);
  stream.Finish();
  return log;
}

HistoryLog ReadHistoryLog(const std::string& path) {
  HistoryLog log;
  HistoryLineStream stream(
      [&log](std::span<const HistoryEvent> events) {
        log.events.insert(log.events.end(), events.begin(), events.end());
      },
      [&log](std::size_t line) { log.skippedLines.push_back(line); });
  ReadFileInPieces(path, [&stream](std::string_view piece) {
    stream.Take(piece);
    return true;
  });
  stream.Finish();
  return log;
}

}  // namespace umbra
