#include "base/user_folders.h"

#include <unistd.h>

#include <cstdlib>

namespace umbra::os {

namespace {

// $<variable> when it names an absolute path, else $HOME/<underHome>.
std::optional<std::string> BaseDirectory(const char* variable, const char* underHome) {
  const char* configured = std::getenv(variable);
  if (configured != nullptr && configured[0] == '/') return std::string(configured);
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return std::nullopt;
  return std::string(home) + "/" + underHome;
}

}  // namespace

std::optional<std::string> UserConfigFolder() { return BaseDirectory("XDG_CONFIG_HOME", ".config"); }

std::optional<std::string> UserStateFolder() { return BaseDirectory("XDG_STATE_HOME", ".local/state"); }

std::int64_t CurrentProcessId() { return ::getpid(); }

}  // namespace umbra::os
