#include "base/working_folder.h"

#include <windows.h>

#include <cerrno>

#include "base/system_call_error.h"
#include "base/wide_text_win.h"

namespace umbra::os {

void EnterFolder(const std::string& folder) {
  // An empty name is refused here, as on the other systems.
  if (folder.empty()) throw SystemCallError(ENOENT);
  if (SetCurrentDirectoryW(Utf8ToWide(folder).c_str())) return;
  switch (GetLastError()) {
    case ERROR_ACCESS_DENIED: throw SystemCallError(EACCES);
    case ERROR_DIRECTORY: throw SystemCallError(ENOTDIR);
    default: throw SystemCallError(ENOENT);
  }
}

}  // namespace umbra::os
