#include "tools/history_cli/history_listing.h"

#include <array>
#include <cstdio>
#include <filesystem>

#include "base/gbk.h"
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
  const std::size_t t = text.find('T', start);
  text[t] = ' ';
  text.resize(t + 9);
}

std::string Duration(long long seconds) {
  std::string text = std::to_string(seconds / 3600);
  const auto twoDigits = [&text](long long value) {
    text += ':';
    text += static_cast<char>('0' + value / 10);
    text += static_cast<char>('0' + value % 10);
  };
  twoDigits(seconds / 60 % 60);
  twoDigits(seconds % 60);
  return text;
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
  std::string field;
  field.reserve(utf8.size());
  for (const char c : utf8) {
    switch (c) {
      case '\t': field += "\\t"; break;
      case '\n': field += "\\n"; break;
      case '\r': field += "\\r"; break;
      case '\\': field += "\\\\"; break;
      default: field += c;
    }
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
  text += Duration(session.Seconds());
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
