#pragma once
// What umbrascope-history prints for one history file.

#include <string>
#include <string_view>

#include "history/history_reader.h"
#include "history/history_sessions.h"
#include "history/watch_record.h"

namespace umbra::history_cli {

// The number a history file's path stands for: its name without the
// folder and without ".txt".
std::string NumberOfPath(std::string_view path);

// The folder a history file's path names, as the watch record's folder:
// "." for a name alone.
std::string FolderOfPath(std::string_view path);

// A text as one field of a tab-separated line, safe to show on a terminal:
// tab, LF, CR and backslash written as \t, \n, \r and \\, so that no text can
// split a line or a field; every other C0 control, DEL, and each byte that
// is no UTF-8 as \xHH (\x1b, \x7f, \xc4); the C1 controls and the line and
// paragraph separators as \uHHHH (\u009b, \u2028, \u2029). Since a
// backslash itself is doubled, every escape reads back one way.
std::string TabField(std::string_view utf8);

// Tab-separated text, one line per session: number, name (empty for a
// number without one), start, end, length:
//   10001<TAB>张三<TAB>2026-12-11 03:41:30<TAB>2026-12-11 04:00:00<TAB>0:18:30
// and where the watched time ended with the number still online, a sixth
// field "not watched after": the end is the last moment it was seen online.
// Only watched time counts: `recorded` is what the folder's watch record
// says of the number (watched_time.h).
std::string SessionsText(std::string_view numberUtf8, std::string_view nameUtf8, const HistoryLog& log,
                         const WatchedSpans& recorded);

// Tab-separated text, one line per change: number, name, time, event text.
std::string EventsText(std::string_view numberUtf8, std::string_view nameUtf8, const HistoryLog& log);

// The fields a line begins with, without the tab after them: number and
// name, each a TabField.
std::string TextLineStart(std::string_view numberUtf8, std::string_view nameUtf8);

// One line of each, after `text`, for changes read as a stream.
void AppendSessionText(std::string& text, std::string_view lineStart, const OnlineSession& session);
void AppendEventText(std::string& text, std::string_view lineStart, const HistoryEvent& event);

}  // namespace umbra::history_cli
