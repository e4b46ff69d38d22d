#include "tools/history_cli/history_listing.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "base/gbk.h"
#include "base/text.h"
#include "history/number_presence.h"
#include "history/iso_date_time.h"

namespace umbra::history_cli {

namespace {

// One of these per line of a file of many millions: no printf format, and
// no string of its own, written where it goes.
void AppendReadableTime(std::string& text, const LocalDateTime& at) {
  // "2026-12-11T03:41:30+08:00": the date, a blank for the T, the time.
  const std::size_t start = text.size();
  AppendIsoDateTime(text, at);
  const std::size_t t = text[start + 10] == 'T' ? start + 10 : text.find('T', start);
  text[t] = ' ';
  text.resize(t + 9);
}

// "1:30:05": hours, minutes and seconds of a session's length.
void AppendDuration(std::string& text, long long seconds) {
  char hours[24];
  const auto written = std::to_chars(hours, hours + sizeof hours, seconds / 3600);
  text.append(hours, written.ptr);
  const auto twoDigits = [&text](long long value) {
    text += ':';
    text += static_cast<char>('0' + value / 10);
    text += static_cast<char>('0' + value % 10);
  };
  twoDigits(seconds / 60 % 60);
  twoDigits(seconds % 60);
}

}  // namespace

namespace {

// "/" everywhere, and "\" where the system also separates with it (Windows).
constexpr char kSeparators[] = {'/', static_cast<char>(std::filesystem::path::preferred_separator), '\0'};

}  // namespace

std::string FolderOfPath(std::string_view path) {
  const std::size_t slash = path.find_last_of(kSeparators);
  if (slash == std::string_view::npos) return ".";
  return std::string(path.substr(0, slash + 1));
}

std::string NumberOfPath(std::string_view path) {
  const std::size_t slash = path.find_last_of(kSeparators);
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name.ends_with(".txt")) name.remove_suffix(4);
  return std::string(name);
}

std::string TabField(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string field;
  field.reserve(utf8.size());
  const auto escaped = [&field](const char* prefix, unsigned value, int digits) {
    field += prefix;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) field += kHex[(value >> shift) & 0xF];
  };
  std::size_t at = 0;
  while (at < utf8.size()) {
    const auto byte = static_cast<unsigned char>(utf8[at]);
    const std::size_t length = Utf8SequenceAt(utf8, at);
    if (length == 1) {
      switch (byte) {
        case '\t': field += "\\t"; break;
        case '\n': field += "\\n"; break;
        case '\r': field += "\\r"; break;
        case '\\': field += "\\\\"; break;
        default:
          // Every other control byte could move a terminal's cursor, ring
          // it, or start an escape sequence.
          if (byte < 0x20 || byte == 0x7F) {
            escaped("\\x", byte, 2);
          } else {
            field += static_cast<char>(byte);
          }
      }
      ++at;
      continue;
    }
    if (length == 0) {
      // A byte of no UTF-8 text (a file name in GBK): shown, never passed
      // raw to a terminal that might take it as a control.
      escaped("\\x", byte, 2);
      ++at;
      continue;
    }
    const auto second = static_cast<unsigned char>(utf8[at + 1]);
    const auto third = length > 2 ? static_cast<unsigned char>(utf8[at + 2]) : 0u;
    if (length == 2 && byte == 0xC2 && second < 0xA0) {
      escaped("\\u", second, 4);  // U+0080 to U+009F, the C1 controls
    } else if (length == 3 && byte == 0xE2 && second == 0x80 && (third == 0xA8 || third == 0xA9)) {
      escaped("\\u", 0x2000u + (third - 0x80u), 4);  // U+2028 and U+2029, line and paragraph separators
    } else {
      field.append(utf8.substr(at, length));
    }
    at += length;
  }
  return field;
}

std::string TextLineStart(std::string_view numberUtf8, std::string_view nameUtf8) {
  return TabField(numberUtf8) + '\t' + TabField(nameUtf8);
}

void AppendSessionText(std::string& text, std::string_view lineStart, const OnlineSession& session) {
  text += lineStart;
  text += '\t';
  AppendReadableTime(text, session.startAt);
  text += '\t';
  AppendReadableTime(text, session.endAt);
  text += '\t';
  AppendDuration(text, session.Seconds());
  if (!session.endedByChange) text += "\tnot watched after";
  text += '\n';
}

void AppendEventText(std::string& text, std::string_view lineStart, const HistoryEvent& event) {
  // Four texts in all: each converted once.
  static const std::array<std::string, 4> kTexts = EventTextsAs(TabField);
  text += lineStart;
  text += '\t';
  AppendReadableTime(text, event.at);
  text += '\t';
  text += kTexts[static_cast<std::size_t>(event.kind)];
  text += '\n';
}

std::string SessionsText(std::string_view numberUtf8, std::string_view nameUtf8, const HistoryLog& log,
                         const WatchedSpans& recorded) {
  const std::string lineStart = TextLineStart(numberUtf8, nameUtf8);
  std::string text;
  for (const OnlineSession& session : PresenceOf(log.events, recorded).sessions) {
    AppendSessionText(text, lineStart, session);
  }
  return text;
}

std::string EventsText(std::string_view numberUtf8, std::string_view nameUtf8, const HistoryLog& log) {
  const std::string lineStart = TextLineStart(numberUtf8, nameUtf8);
  std::string text;
  for (const HistoryEvent& event : log.events) AppendEventText(text, lineStart, event);
  return text;
}

}  // namespace umbra::history_cli
