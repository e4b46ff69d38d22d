#include "base/console_output.h"

#include <windows.h>

namespace umbra {

// Only the console's reading of the bytes changes; output redirected to a
// file or a pipe is the same UTF-8 either way.
void UseUtf8Console() { SetConsoleOutputCP(CP_UTF8); }

}  // namespace umbra
