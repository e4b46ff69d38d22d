#include "history/watched_time.h"

#include <algorithm>
#include <utility>

namespace umbra {

const char kUnrecordedTimeRule[] =
    "没有查询记录的时段（旧版程序写的历史）只按记录行推断："
    "“上线了!!!”或“隐身中!”说明从上一行起一直在查询；"
    "“在线!”或“离线”是一次新查询的开始，"
    "它之前和最后一行之后的时间都算未查询。";

bool ProvesWatchSincePreviousLine(HistoryEventKind kind) {
  return kind == HistoryEventKind::CameOnlineAgain || kind == HistoryEventKind::WentInvisible;
}

WatchedTime::WatchedTime(WatchedSpans recorded) : recorded_(std::move(recorded)) {}

void WatchedTime::Recorded(long long from, std::optional<long long> to, std::vector<TimeSpan>& out) {
  // Only where the record was kept: before it, the lines tell.
  if (!recorded_.recordSince) return;
  from = std::max(from, *recorded_.recordSince);
  if (to && *to < from) return;
  const std::vector<TimeSpan>& spans = recorded_.spans;
  while (next_ < spans.size() && spans[next_].end < from) ++next_;
  for (std::size_t i = next_; i < spans.size() && (!to || spans[i].start <= *to); ++i) {
    out.push_back({std::max(spans[i].start, from), to ? std::min(spans[i].end, *to) : spans[i].end});
  }
}

void WatchedTime::UpToLine(std::optional<long long> previous, long long at, HistoryEventKind kind,
                           std::vector<TimeSpan>& out) {
  out.clear();
  if (previous) {
    Recorded(*previous, at, out);
    if (ProvesWatchSincePreviousLine(kind)) {
      const long long end = recorded_.recordSince ? std::min(at, *recorded_.recordSince) : at;
      if (*previous <= end) out.push_back({*previous, end});
    }
  }
  out.push_back({at, at});
  // A handful of spans, merged where they stand: this runs for every line.
  std::sort(out.begin(), out.end(), [](const TimeSpan& a, const TimeSpan& b) { return a.start < b.start; });
  std::size_t kept = 0;
  for (std::size_t i = 1; i < out.size(); ++i) {
    if (out[i].start <= out[kept].end) {
      out[kept].end = std::max(out[kept].end, out[i].end);
    } else {
      out[++kept] = out[i];
    }
  }
  out.resize(kept + 1);
}

void WatchedTime::AfterLastLine(long long last, std::vector<TimeSpan>& out) {
  out.clear();
  Recorded(last, std::nullopt, out);
}

}  // namespace umbra
