#pragma once
// The watch's refresh timer over a QTimer, keeping the timer rules every
// front end shares. GUI thread only.

#include <QObject>
#include <QTimer>
#include <cstdint>

#include "watch/timer_rules.h"

namespace umbra::ui {

class QtRefreshTimer final : public RuleKeepingTimer {
 public:
  // `timer` is stopped until the watch starts it.
  explicit QtRefreshTimer(QTimer& timer);

  // Emits timeout() at every tick.
  QTimer& Timer() { return timer_; }

 private:
  void Rearm(std::optional<std::uint32_t> period) override;

  QTimer& timer_;
};

}  // namespace umbra::ui
