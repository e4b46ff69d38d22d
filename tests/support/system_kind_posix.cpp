#include "tests/support/system_kind.h"

namespace umbra::test {

bool RunsUnderWine() { return false; }

}  // namespace umbra::test
