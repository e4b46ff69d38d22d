#include "base/files.h"

#include "base/regional_format.h"

// What files.h means the same on every system; the system's calls are in
// files_<system>.cpp.

namespace umbra {

FileError::FileError(int error) : std::runtime_error(SystemErrorText(error)), errno_(error) {}

}  // namespace umbra
