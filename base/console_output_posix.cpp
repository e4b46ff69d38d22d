#include "base/console_output.h"

namespace umbra {

void UseUtf8Console() {}

}  // namespace umbra
