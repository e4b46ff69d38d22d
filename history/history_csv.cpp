#include "history/history_csv.h"

#include <array>

#include "base/gbk.h"
#include "history/iso_date_time.h"

namespace umbra {

namespace {

constexpr std::string_view kRowEnd = "\r\n";

}  // namespace

std::string CsvField(std::string_view utf8) {
  if (utf8.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(utf8);
  std::string quoted = "\"";
  for (const char c : utf8) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string SessionsCsvHeader() { return "number,start,end,seconds\r\n"; }

void AppendSessionCsvRow(std::string& rows, std::string_view numberField, const OnlineSession& session) {
  rows += numberField;
  rows += ',';
  rows += IsoDateTime(session.startAt);
  rows += ',';
  if (session.endAt) rows += IsoDateTime(*session.endAt);
  rows += ',';
  if (const auto seconds = session.Seconds()) rows += std::to_string(*seconds);
  rows += kRowEnd;
}

std::string SessionsCsvRows(std::string_view numberUtf8, const std::vector<OnlineSession>& sessions) {
  const std::string number = CsvField(numberUtf8);
  std::string rows;
  for (const OnlineSession& session : sessions) AppendSessionCsvRow(rows, number, session);
  return rows;
}

std::string EventsCsvHeader() { return "number,time,event\r\n"; }

void AppendEventCsvRow(std::string& rows, std::string_view numberField, const HistoryEvent& event) {
  // Four texts in all: each converted once.
  static const std::array<std::string, 4> kFields = [] {
    std::array<std::string, 4> fields;
    for (const HistoryEventKind kind : {HistoryEventKind::CameOnline, HistoryEventKind::WentOffline,
                                        HistoryEventKind::CameOnlineAgain, HistoryEventKind::WentInvisible}) {
      HistoryEvent of;
      of.kind = kind;
      fields[static_cast<std::size_t>(kind)] = CsvField(GbkToUtf8(of.EventText()));
    }
    return fields;
  }();
  rows += numberField;
  rows += ',';
  rows += IsoDateTime(event.at);
  rows += ',';
  rows += kFields[static_cast<std::size_t>(event.kind)];
  rows += kRowEnd;
}

std::string EventsCsvRows(std::string_view numberUtf8, const std::vector<HistoryEvent>& events) {
  const std::string number = CsvField(numberUtf8);
  std::string rows;
  for (const HistoryEvent& event : events) AppendEventCsvRow(rows, number, event);
  return rows;
}

}  // namespace umbra
