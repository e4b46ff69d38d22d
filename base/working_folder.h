#pragma once
// The process's working folder, where the program keeps Config.ini and the
// history files.

#include <string>

namespace umbra::os {

// Makes `folder` the working folder, as "cd folder" would. Throws
// SystemCallError with the system's reason when it cannot be entered (none
// such, not a folder, no permission).
void EnterFolder(const std::string& folder);

}  // namespace umbra::os
