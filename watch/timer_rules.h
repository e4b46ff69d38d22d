#pragma once
// The refresh timer's rules, the same for every front end: setting a value
// the timer already holds changes nothing; setting a new one ends the running
// period and, while the timer is enabled with an interval above 0, starts a
// new one from this moment. An enabled timer with interval 0 never ticks.

#include <cstdint>
#include <optional>

#include "watch/watch_report.h"

namespace umbra {

class RuleKeepingTimer {
 public:
  virtual ~RuleKeepingTimer() = default;

  // Takes the setting a report of the watch asks for, by the rules above.
  // A timer that is to stop stops first, so no period starts on the way.
  void Follow(const TimerSetting& setting) {
    if (!setting.enabled) SetEnabled(false);
    SetInterval(setting.interval);
    SetEnabled(setting.enabled);
  }
  void SetEnabled(bool enabled);
  void SetInterval(std::uint32_t milliseconds);

  bool Enabled() const { return enabled_; }
  std::uint32_t Interval() const { return interval_; }

  // How often the running period has ended, by a stop or a new start. A
  // tick that fell due and waited is no longer due once the count moved on.
  unsigned Restarts() const { return restarts_; }

 protected:
  // The running period ends; a new one of `period` milliseconds starts now,
  // or none when the timer must not tick.
  virtual void Rearm(std::optional<std::uint32_t> period) = 0;

 private:
  void Restart();

  bool enabled_ = false;
  std::uint32_t interval_ = TimerSetting{}.interval;
  unsigned restarts_ = 0;
};

}  // namespace umbra
