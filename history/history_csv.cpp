#include "history/history_csv.h"

#include <array>

#include "base/gbk.h"
#include "base/text.h"
#include "history/iso_date_time.h"

namespace umbra {

namespace {

constexpr std::string_view kRowEnd = "\r\n";

std::string HeaderStart(CsvColumns columns, CsvHeading heading) {
  if (heading == CsvHeading::Chinese) return columns == CsvColumns::NumberAndName ? "号码,备注," : "号码,";
  return columns == CsvColumns::NumberAndName ? "number,name," : "number,";
}

}  // namespace

std::string CsvField(std::string_view text) {
  // A number comes from a file name, which may be GBK bytes copied from
  // Windows; a reader that meets bytes that are no UTF-8 may refuse the
  // whole file, so they are replaced here.
  const std::string utf8 = ValidUtf8(text);
  // A spreadsheet runs a cell that begins so as a formula, even one that an
  // event text or a name brought in; the quote makes it text.
  const bool formulaLike = !utf8.empty() && std::string_view("=+-@\t\r").find(utf8.front()) != std::string_view::npos;
  const std::string guarded = formulaLike ? "'" + utf8 : utf8;
  if (guarded.find_first_of(",\"\r\n") == std::string::npos) return guarded;
  std::string quoted = "\"";
  for (const char c : guarded) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string CsvRowStart(std::string_view numberUtf8) { return CsvField(numberUtf8); }

std::string CsvRowStart(std::string_view numberUtf8, std::string_view nameUtf8) {
  return CsvField(numberUtf8) + ',' + CsvField(nameUtf8);
}

void AppendSessionCsvRow(std::string& rows, std::string_view rowStart, const OnlineSession& session) {
  rows += rowStart;
  rows += ',';
  AppendIsoDateTime(rows, session.startAt);
  rows += ',';
  AppendIsoDateTime(rows, session.endAt);
  rows += ',';
  rows += std::to_string(session.Seconds());
  rows += session.endedByChange ? ",change" : ",unwatched";
  rows += kRowEnd;
}

void AppendEventCsvRow(std::string& rows, std::string_view rowStart, const HistoryEvent& event) {
  // Four texts in all: each converted once.
  static const std::array<std::string, 4> kFields = EventTextsAs(CsvField);
  rows += rowStart;
  rows += ',';
  AppendIsoDateTime(rows, event.at);
  rows += ',';
  rows += kFields[static_cast<std::size_t>(event.kind)];
  rows += kRowEnd;
}

namespace {

std::string SessionRows(const std::string& rowStart, const std::vector<OnlineSession>& sessions) {
  std::string rows;
  for (const OnlineSession& session : sessions) AppendSessionCsvRow(rows, rowStart, session);
  return rows;
}

std::string EventRows(const std::string& rowStart, const std::vector<HistoryEvent>& events) {
  std::string rows;
  for (const HistoryEvent& event : events) AppendEventCsvRow(rows, rowStart, event);
  return rows;
}

}  // namespace

std::string SessionsCsvHeader(CsvColumns columns, CsvHeading heading) {
  return HeaderStart(columns, heading) +
         (heading == CsvHeading::Chinese ? "开始,结束,秒数,结束原因\r\n" : "start,end,seconds,ended_by\r\n");
}

std::string SessionsCsvRows(std::string_view numberUtf8, const std::vector<OnlineSession>& sessions) {
  return SessionRows(CsvRowStart(numberUtf8), sessions);
}

std::string SessionsCsvRows(std::string_view numberUtf8, std::string_view nameUtf8,
                            const std::vector<OnlineSession>& sessions) {
  return SessionRows(CsvRowStart(numberUtf8, nameUtf8), sessions);
}

std::string EventsCsvHeader(CsvColumns columns, CsvHeading heading) {
  return HeaderStart(columns, heading) + (heading == CsvHeading::Chinese ? "时间,事件\r\n" : "time,event\r\n");
}

std::string EventsCsvRows(std::string_view numberUtf8, const std::vector<HistoryEvent>& events) {
  return EventRows(CsvRowStart(numberUtf8), events);
}

std::string EventsCsvRows(std::string_view numberUtf8, std::string_view nameUtf8,
                          const std::vector<HistoryEvent>& events) {
  return EventRows(CsvRowStart(numberUtf8, nameUtf8), events);
}

}  // namespace umbra
