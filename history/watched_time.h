#pragma once
// Which moments of a number's history were watched: the only time its
// history can count as online or offline. Between two lines of a history
// file the number kept the state the first one gave it, but only while a
// watch was looking; a program closed for three days says nothing about
// those days.
//
// - Where the watch record (watch_record.h) is kept, it alone says when the
//   number was watched: the spans of the sets that listed it.
// - Before the record was begun (files of the earlier program, or written
//   before the record existed), the lines themselves tell, by the rule
//   below: a line worded as a later scan ("上线了!!!", "隐身中!") proves that
//   its watch ran without a break since the line before it; a line worded
//   as a first scan ("在线!", "离线") begins a new watch, so the time before
//   it, back to the line before, is not known; nor is the time after the
//   last line.
// - Every line is itself a moment the watch saw the number.

#include <optional>
#include <vector>

#include "history/history_reader.h"
#include "history/time_span.h"
#include "history/watch_record.h"

namespace umbra {

// The rule for time without a record, in a sentence for the history view's
// legend (UTF-8).
extern const char kUnrecordedTimeRule[];

// Whether a line shows that its watch ran without a break since the line
// before it: the wording of a later scan.
bool ProvesWatchSincePreviousLine(HistoryEventKind kind);

// The watched time of one number, told line by line as its history is read.
class WatchedTime {
 public:
  explicit WatchedTime(WatchedSpans recorded);

  // The watched parts of [previous, at], where `at` is the moment of a line
  // of that kind and `previous` the moment of the line before it (nothing
  // for the first line: then only `at` itself). Closed spans, sorted, those
  // that meet merged; `at` is always among them. The calls come in the
  // order of the lines, with moments that never go back.
  void UpToLine(std::optional<long long> previous, long long at, HistoryEventKind kind, std::vector<TimeSpan>& out);
  // The watched parts after the last line, at `last`: what the record
  // holds; the lines alone say nothing of it.
  void AfterLastLine(long long last, std::vector<TimeSpan>& out);

  // Whether there is a record at all; without one the lines alone tell.
  bool Recorded() const { return recorded_.recordSince.has_value(); }

 private:
  // The record's spans within [from, to], from the cursor on.
  void Recorded(long long from, std::optional<long long> to, std::vector<TimeSpan>& out);

  WatchedSpans recorded_;
  std::size_t next_ = 0;  // the first recorded span that may still matter
};

}  // namespace umbra
