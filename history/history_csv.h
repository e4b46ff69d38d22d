#pragma once
// A number's history as CSV for spreadsheets and scripts: UTF-8, a header
// row, CR LF after every row, fields quoted where they need it (RFC 4180).
// Times are ISO 8601 with their offset.

#include <string>
#include <string_view>
#include <vector>

#include "history/history_reader.h"
#include "history/history_sessions.h"

namespace umbra {

// The columns a row begins with: the number, and with names the number's
// name from the names file after it (empty for a number without one).
enum class CsvColumns {
  Number,         // number,...
  NumberAndName,  // number,name,...
};

// The words of a header row: English for scripts (umbrascope-history),
// Chinese for the window's export, whose every other word is Chinese. The
// columns and the rows are the same in both.
enum class CsvHeading { English, Chinese };

// "number,start,end,seconds,ended_by" ("number,name,start,..."); in
// Chinese "号码,开始,结束,秒数,结束原因" ("号码,备注,开始,..."). ended_by
// is "change" where a line said the number went offline, and "unwatched"
// where the watched time ended with it still online: the end is then the
// last moment it was seen online, not the moment it went.
std::string SessionsCsvHeader(CsvColumns columns = CsvColumns::Number, CsvHeading heading = CsvHeading::English);
std::string SessionsCsvRows(std::string_view numberUtf8, const std::vector<OnlineSession>& sessions);
std::string SessionsCsvRows(std::string_view numberUtf8, std::string_view nameUtf8,
                            const std::vector<OnlineSession>& sessions);

// The cells a row begins with, without the comma after them: the number's
// field, and with a name the name's field after a comma. For the rows
// below, which a reader streaming a long file writes one at a time.
std::string CsvRowStart(std::string_view numberUtf8);
std::string CsvRowStart(std::string_view numberUtf8, std::string_view nameUtf8);

// One session's row, after `rows`.
void AppendSessionCsvRow(std::string& rows, std::string_view rowStart, const OnlineSession& session);

// "number,time,event" ("number,name,time,event"), the event text in UTF-8;
// in Chinese "号码,时间,事件" ("号码,备注,时间,事件").
std::string EventsCsvHeader(CsvColumns columns = CsvColumns::Number, CsvHeading heading = CsvHeading::English);
std::string EventsCsvRows(std::string_view numberUtf8, const std::vector<HistoryEvent>& events);
std::string EventsCsvRows(std::string_view numberUtf8, std::string_view nameUtf8,
                          const std::vector<HistoryEvent>& events);

// One change's row, after `rows`.
void AppendEventCsvRow(std::string& rows, std::string_view rowStart, const HistoryEvent& event);

// One field of text that came from outside the program (a number, a name,
// an event text). Bytes that are no UTF-8 (a file name in GBK) become
// U+FFFD, so the CSV is valid UTF-8 whatever it was given. One that begins
// with "=", "+", "-", "@", a tab or a CR gets a "'" before it, so that a
// spreadsheet shows it instead of running it as a formula; then it is
// quoted, its quotes doubled, when it holds a comma, a quote, a CR or an LF.
std::string CsvField(std::string_view text);

}  // namespace umbra
