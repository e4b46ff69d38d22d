#pragma once
// Where the user keeps the configuration of the programs they run, as the
// desktop's base-directory rules name it.

#include <optional>
#include <string>

namespace umbra::os {

// $XDG_CONFIG_HOME when it names an absolute path, else $HOME/.config (a
// relative or empty $XDG_CONFIG_HOME is ignored, as the rules ask). Nothing
// when neither is set, as for a service started without a home.
std::optional<std::string> UserConfigFolder();

}  // namespace umbra::os
