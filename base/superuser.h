#pragma once
// Whether the program runs with the system's highest rights.

namespace umbra::os {

// True when the process's effective user is the superuser (root). Some
// components refuse to run so (the browser engine's sandbox) unless told.
bool RunsAsSuperuser() noexcept;

}  // namespace umbra::os
