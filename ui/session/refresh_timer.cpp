#include "ui/session/refresh_timer.h"

#include <algorithm>

#include "watch/refresh_period.h"

namespace umbra::ui {

QtRefreshTimer::QtRefreshTimer(QTimer& timer) : timer_(timer) {}

void QtRefreshTimer::Rearm(std::optional<std::uint32_t> period) {
  timer_.stop();
  if (period) timer_.start(static_cast<int>(std::min(*period, kLongestRefreshPeriodMs)));
}

}  // namespace umbra::ui
