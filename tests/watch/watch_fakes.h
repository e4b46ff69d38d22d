#pragma once
// The window as the watch's reports draw it: its two input fields, its three
// lists with their selection, its message boxes, its buttons and its
// refresh timer, and a clock the test sets. One journal records what the
// drawing changed beside the lists, in the order it drew it.

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "watch/clock.h"
#include "watch/history_writer.h"
#include "watch/watch_report.h"

namespace umbra::test {

using Journal = std::vector<std::string>;

enum class List { Online, Offline, EventLog };

class DrawnWindow {
 public:
  explicit DrawnWindow(Journal& journal) : journal_(journal) {}

  std::string numbers;  // GBK
  std::string refresh = "30";
  std::array<std::vector<std::string>, 3> lists;
  std::array<int, 3> selected{-1, -1, -1};
  std::vector<EventLine> events;
  std::vector<std::string> messages;
  std::vector<std::string> errors;
  bool queryEnabled = true;
  bool stopEnabled = false;
  TimerSetting timer;

  WatchInputs Inputs() const { return {numbers, refresh}; }
  const std::vector<std::string>& Of(List list) const { return lists[Index(list)]; }
  int Selected(List list) const { return selected[Index(list)]; }

  // Draws a report in the order every front end draws it.
  void Draw(const WatchReport& report) {
    if (report.lists) {
      Fill(List::Online, report.lists->online);
      Fill(List::Offline, report.lists->offline);
    }
    for (const EventLine& line : report.events) {
      events.push_back(line);
      Append(List::EventLog, line.Text());
    }
    Set(stopEnabled, report.stopEnabled, "stop");
    Set(queryEnabled, report.queryEnabled, "query");
    if (!report.timer.enabled) Set(timer.enabled, false, "timer");
    if (report.timer.interval != timer.interval) {
      timer.interval = report.timer.interval;
      journal_.push_back("interval " + std::to_string(timer.interval));
    }
    if (report.timer.enabled) Set(timer.enabled, true, "timer");
    if (report.message) {
      messages.push_back(*report.message);
      journal_.push_back("message " + *report.message);
    }
    if (report.error) {
      errors.push_back(*report.error);
      journal_.push_back("error " + *report.error);
    }
  }

 private:
  static std::size_t Index(List list) { return static_cast<std::size_t>(list); }
  void Append(List list, std::string_view line) {
    lists[Index(list)].emplace_back(line);
    selected[Index(list)] = static_cast<int>(lists[Index(list)].size()) - 1;
  }
  void Fill(List list, const NumberList& numbers) {
    lists[Index(list)].clear();
    selected[Index(list)] = -1;
    numbers.ForEach([&](std::string_view number) { Append(list, number); });
  }
  void Set(bool& flag, bool value, const char* what) {
    if (flag == value) return;
    flag = value;
    journal_.push_back(std::string(what) + (value ? " on" : " off"));
  }

  Journal& journal_;
};

class FakeClock final : public Clock {
 public:
  LocalDateTime now{2026, 12, 10, 20, 34, 5};
  LocalDateTime Now() override { return now; }
};

// Lines that cannot be written are set aside in the test's own folder, never
// in the user's.
inline HistoryWriter::Keeping KeepingInWorkingFolder() {
  HistoryWriter::Keeping keeping;
  const std::u8string folder = (std::filesystem::current_path() / "unwritten").u8string();
  keeping.spillFolder = std::string(folder.begin(), folder.end());
  return keeping;
}

}  // namespace umbra::test
