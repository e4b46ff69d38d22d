#pragma once
// The window's command line: where it works, and whether the desktop's
// session started it. Qt's own options have been taken out by then.
//
//   umbrascope [--folder DIR | --data-folder] [--autostart]
//
// Without a folder the program works where it was started, as it always has.

#include <QString>
#include <QStringList>
#include <optional>

namespace umbra::ui {

struct ProgramOptions {
  // The folder to work in: DIR of --folder, or the program's data folder
  // for --data-folder (the desktop entry's choice). Nothing: the folder the
  // program was started in.
  std::optional<QString> folder;
  // Started by the desktop's session at login (the autostart entry).
  bool autostart = false;
  // A command line the program cannot follow, said as it is wrong; empty
  // when it is fine.
  QString error;
};

// `arguments` as QCoreApplication::arguments() gives them, the program first.
ProgramOptions ReadProgramOptions(const QStringList& arguments);

// "$XDG_DATA_HOME/umbrascope" (~/.local/share/umbrascope by default): where
// the program keeps Config.ini and the history files when started from the
// desktop's menu, rather than in the home folder.
QString ProgramDataFolder();

// Makes `folder` (and the folders above it) where it is missing, and works
// in it from now on. Empty when done; else why not, for the user: a file
// standing where the folder or one above it should be is named as such.
QString EnterProgramFolder(const QString& folder);

}  // namespace umbra::ui
