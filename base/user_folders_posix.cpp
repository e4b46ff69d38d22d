#include "base/user_folders.h"

#include <cstdlib>

namespace umbra::os {

std::optional<std::string> UserConfigFolder() {
  const char* configured = std::getenv("XDG_CONFIG_HOME");
  if (configured != nullptr && configured[0] == '/') return std::string(configured);
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return std::nullopt;
  return std::string(home) + "/.config";
}

}  // namespace umbra::os
