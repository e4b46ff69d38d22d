#pragma once
// The desktop entry that starts the program when the user logs in, where the
// desktop session looks for it: "umbrascope.desktop" in
// $XDG_CONFIG_HOME/autostart. It starts the program with --autostart in the
// folder it works in now, so Config.ini and the history are found.

#include <QString>

namespace umbra::ui {

// "$XDG_CONFIG_HOME/autostart/umbrascope.desktop" (~/.config/... by default).
QString AutostartEntryPath();

// The entry's text: `program` (an absolute path) with --autostart and
// --folder `folder`, in `folder`.
QString AutostartEntryText(const QString& program, const QString& folder);

// One argument of an Exec key, quoted and escaped as desktop files need it,
// "%" included, so the session splits the line back into the same arguments.
QString ExecArgument(const QString& argument);

// Whether the entry is there.
bool AutostartEntryExists();

// Writes the entry whole, or leaves what was there. Empty when done; else
// why not, for the user. An entry the user made read-only is left as it is.
QString WriteAutostartEntry(const QString& program, const QString& folder);

// Removes the entry; empty when done or when there was none. An entry the
// user made read-only stays.
QString RemoveAutostartEntry();

}  // namespace umbra::ui
