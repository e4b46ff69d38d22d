#include "history/history_csv.h"

#include <optional>

#include "base/gbk.h"
#include "history/iso_date_time.h"

namespace umbra {

namespace {

constexpr std::string_view kRowEnd = "\r\n";

}  // namespace

std::string CsvField(std::string_view utf8) {
  // A spreadsheet runs a cell that begins so as a formula, even one that an
  // event text or a name brought in; the quote makes it text.
  const bool formulaLike = !utf8.empty() && std::string_view("=+-@\t\r").find(utf8.front()) != std::string_view::npos;
  const std::string guarded = formulaLike ? "'" + std::string(utf8) : std::string(utf8);
  if (guarded.find_first_of(",\"\r\n") == std::string::npos) return guarded;
  std::string quoted = "\"";
  for (const char c : guarded) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

namespace {

// The cells every row begins with, and the comma after them.
std::string RowStart(std::string_view numberUtf8, const std::optional<std::string_view>& nameUtf8) {
  std::string start = CsvField(numberUtf8);
  start += ',';
  if (nameUtf8) {
    start += CsvField(*nameUtf8);
    start += ',';
  }
  return start;
}

std::string HeaderStart(CsvColumns columns) { return columns == CsvColumns::NumberAndName ? "number,name," : "number,"; }

std::string SessionRows(const std::string& rowStart, const std::vector<OnlineSession>& sessions) {
  std::string rows;
  for (const OnlineSession& session : sessions) {
    rows += rowStart;
    rows += IsoDateTime(session.startAt);
    rows += ',';
    if (session.endAt) rows += IsoDateTime(*session.endAt);
    rows += ',';
    if (const auto seconds = session.Seconds()) rows += std::to_string(*seconds);
    rows += kRowEnd;
  }
  return rows;
}

std::string EventRows(const std::string& rowStart, const std::vector<HistoryEvent>& events) {
  std::string rows;
  for (const HistoryEvent& event : events) {
    rows += rowStart;
    rows += IsoDateTime(event.at);
    rows += ',';
    rows += CsvField(GbkToUtf8(event.EventText()));
    rows += kRowEnd;
  }
  return rows;
}

}  // namespace

std::string SessionsCsvHeader(CsvColumns columns) { return HeaderStart(columns) + "start,end,seconds\r\n"; }

std::string SessionsCsvRows(std::string_view numberUtf8, const std::vector<OnlineSession>& sessions) {
  return SessionRows(RowStart(numberUtf8, std::nullopt), sessions);
}

std::string SessionsCsvRows(std::string_view numberUtf8, std::string_view nameUtf8,
                            const std::vector<OnlineSession>& sessions) {
  return SessionRows(RowStart(numberUtf8, nameUtf8), sessions);
}

std::string EventsCsvHeader(CsvColumns columns) { return HeaderStart(columns) + "time,event\r\n"; }

std::string EventsCsvRows(std::string_view numberUtf8, const std::vector<HistoryEvent>& events) {
  return EventRows(RowStart(numberUtf8, std::nullopt), events);
}

std::string EventsCsvRows(std::string_view numberUtf8, std::string_view nameUtf8,
                          const std::vector<HistoryEvent>& events) {
  return EventRows(RowStart(numberUtf8, nameUtf8), events);
}

}  // namespace umbra
