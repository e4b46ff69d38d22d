#pragma once
// Where the user keeps the configuration and the state of the programs they
// run, as the desktop's base-directory rules name them.

#include <cstdint>
#include <optional>
#include <string>

namespace umbra::os {

// $XDG_CONFIG_HOME when it names an absolute path, else $HOME/.config (a
// relative or empty $XDG_CONFIG_HOME is ignored, as the rules ask). Nothing
// when neither is set, as for a service started without a home.
std::optional<std::string> UserConfigFolder();

// Where a program keeps what it must not lose between runs but the user
// does not edit: $XDG_STATE_HOME when it names an absolute path, else
// $HOME/.local/state; on Windows the local application data folder
// (%LOCALAPPDATA%). Nothing when none is set.
std::optional<std::string> UserStateFolder();

// This process's id, as the system numbers processes.
std::int64_t CurrentProcessId();

}  // namespace umbra::os
