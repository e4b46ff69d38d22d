#pragma once
// The watch shown on a terminal: each report's event-log lines go to
// standard output, as text or as JSON objects; what the window would show in
// a message box goes to standard error, and the run ends once the watch has
// dealt with it.

#include <cstdio>
#include <string>

#include "names/name_book.h"
#include "watch/watch_report.h"

namespace umbra::console {

enum class OutputForm {
  Text,  // the event log's lines, UTF-8
  Json,  // one JSON object per line (event_json.h)
};

class ConsoleView final {
 public:
  // `names`, when given, must outlive the view; JSON changes carry the
  // names it holds.
  ConsoleView(std::FILE* out, std::FILE* messages, OutputForm form = OutputForm::Text,
              const names::NameBook* names = nullptr);

  // Prints the report's event-log lines and its message or error (UTF-8,
  // each flushed: a watcher's output is read as it comes), and keeps its
  // lists. The failure line of an exchange that a stop signal cancelled is
  // left out: the user asked the watch to end, nothing failed.
  void Draw(WatchReport report);

  // "在线状态: " and "离线状态: " followed by the lists' numbers joined by ","
  // (as JSON: one object with both lists), as the last scan with a reply
  // left them.
  void PrintLists() const;

  // Whether a message or an error has been shown; the console then ends
  // the run.
  bool MessageWasShown() const { return messageShown_; }

 private:
  std::FILE* out_;
  std::FILE* messages_;
  OutputForm form_;
  const names::NameBook* names_;
  const std::string cancelled_;
  bool messageShown_ = false;
  ScanLists lists_;
};

}  // namespace umbra::console
