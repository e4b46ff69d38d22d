#include "tests/support/scoped_time_zone.h"

#include <cstdlib>
#include <ctime>

// The C runtime reads TZ as "<name><hours west of UTC>[<summer name>]" and
// applies the United States' summer-time dates to any summer name: a rule's
// own dates (",M3.5.0,M10.5.0/3") are not read. Tests that need those skip
// on Windows (SummerTimeRulesAreRead).

namespace umbra::test {

ScopedTimeZone::ScopedTimeZone(const char* rule) {
  if (const char* previous = std::getenv("TZ")) previous_ = previous;
  _putenv_s("TZ", rule);
  _tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
  _putenv_s("TZ", previous_ ? previous_->c_str() : "");
  _tzset();
}

bool SummerTimeRulesAreRead() { return false; }

}  // namespace umbra::test
