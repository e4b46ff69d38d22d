#include "base/working_folder.h"

#include <unistd.h>

#include <cerrno>

#include "base/system_call_error.h"

namespace umbra::os {

void EnterFolder(const std::string& folder) {
  // An empty name would be refused by the system anyway (ENOENT); said here
  // so that no platform takes it as "stay where you are".
  if (folder.empty()) throw SystemCallError(ENOENT);
  if (::chdir(folder.c_str()) != 0) throw SystemCallError(errno);
}

}  // namespace umbra::os
