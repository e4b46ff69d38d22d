#include "history/day_month_order.h"

#include <tuple>

namespace umbra {

bool EarlierOnTheClock(const LocalDateTime& a, const LocalDateTime& b) {
  return std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second) <
         std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second);
}

void DayMonthOrderFinder::Take(const DateTimeReading& reading) {
  if (order_) return;
  if (reading.shows) {
    order_ = reading.shows;
    return;
  }
  // Two lines that read the same either way are in order in both readings
  // or in neither: most lines, compared no further.
  if (anyTaken_ && (reading.eitherWay || last_.eitherWay)) {
    const bool inOrderDayFirst =
        !EarlierOnTheClock(reading.In(DayMonthOrder::DayFirst), last_.In(DayMonthOrder::DayFirst));
    const bool inOrderMonthFirst =
        !EarlierOnTheClock(reading.In(DayMonthOrder::MonthFirst), last_.In(DayMonthOrder::MonthFirst));
    if (inOrderDayFirst != inOrderMonthFirst) {
      order_ = inOrderDayFirst ? DayMonthOrder::DayFirst : DayMonthOrder::MonthFirst;
      return;
    }
  }
  last_ = reading;
  anyTaken_ = true;
}

}  // namespace umbra
