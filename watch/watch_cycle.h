#pragma once
// The watch: the status scan and the start / stop / refresh cycle around it.
// Each call takes the user's inputs as values and hands back a report of
// everything it did (watch_report.h); nothing here reaches a window. A call
// runs on the caller's thread and blocks it for the length of a query and
// its history writes: the window makes its calls on a worker thread, the
// console on its main thread.

#include <cstdint>
#include <string>
#include <string_view>

#include "net/http_client.h"
#include "watch/clock.h"
#include "watch/history_failure_lines.h"
#include "watch/history_writer.h"
#include "watch/status_table.h"
#include "watch/watch_recorder.h"
#include "watch/watch_report.h"

namespace umbra {

class WatchCycle {
 public:
  // `endpointBase` is the presence endpoint's "http://host[:port]";
  // `keeping` says how history lines are kept while they cannot be written
  // (HistoryWriter).
  WatchCycle(Clock& clock, net::HttpClient& http, std::string endpointBase,
             HistoryWriter::Keeping keeping = HistoryWriter::Keeping::Default());
  // The watch record's span under way ends at the last successful scan.
  ~WatchCycle();
  WatchCycle(const WatchCycle&) = delete;
  WatchCycle& operator=(const WatchCycle&) = delete;

  // Starts a watch (Query, after the notice window has been shown): checks
  // the inputs, sets the period, clears BaselineDone, scans once and flips
  // the buttons. An input error gives its message and changes nothing else.
  WatchReport Start(const WatchInputs& inputs);
  // Ends the watch (the Stop button, and a scan whose input check fails):
  // clears BaselineDone, disables Stop, enables Query, disables the timer.
  WatchReport Stop();
  // A tick of the refresh timer: scans, then reads the refresh time again
  // and sets the period. A refresh-time text that is no integer at that
  // moment is the report's error ("'abc' is not a valid integer value").
  WatchReport Tick(const WatchInputs& inputs);
  // One status scan. Errors of the query and the reply end the scan with a
  // failure line; a history file that cannot be written has its line kept
  // for a later scan, while the other numbers are listed and written, and
  // the files one cause refused get one failure line together. A scan whose
  // reply came is watched time in the watch record (watch_recorder.h).
  WatchReport Scan(const WatchInputs& inputs);

  const StatusTable& Table() const { return statusTable_; }
  bool BaselineDone() const { return baselineDone_ != 0; }

 private:
  void ScanInto(const WatchInputs& inputs, WatchReport& report);
  void StopInto(WatchReport& report);
  // Runs one call into a report, and adds the buttons, the timer and the
  // kept lines as they stand afterwards. An error nothing else caught
  // (memory running out, say) ends the call as the report's error, so the
  // report still tells what stands.
  template <typename Call>
  WatchReport Reported(Call&& call);
  // The change line and the history line of a row whose code changed.
  void ReportChange(StatusRow row, WatchReport& report);
  void ReportFailure(std::string_view message, EventLine::FailureKind kind, WatchReport& report,
                     EventLine::FailureCause cause);
  void ReportHistoryFailure(const HistoryWriter::Failure& failure, WatchReport& report);
  void WriteKeptHistory(WatchReport& report);
  // The watch record's span under way ends; what cannot be written now is
  // kept, and told in `report` where there is one.
  void EndWatchedSpan(WatchReport* report);
  // The line that says which history lines the bound on kept lines dropped.
  void ReportDroppedHistory(WatchReport& report);
  long long EpochOf(const LocalDateTime& at) const;

  Clock& clock_;
  net::HttpClient& http_;
  std::string endpointBase_;
  StatusTable statusTable_;  // with the numbers field it was last brought into line with
  std::string queryUrl_;     // the presence query's address for those numbers
  std::string body_;         // the last reply; its memory serves the next one
  unsigned char baselineDone_ = 0;
  bool queryEnabled_ = true;
  bool stopEnabled_ = false;
  TimerSetting timer_;
  HistoryWriter history_;
  WatchRecorder recorder_{history_};
  std::uint64_t tableChange_ = 0;  // counts the table's takings of other numbers
  HistoryFailureLines historyFailures_;  // of the scan under way
};

}  // namespace umbra
