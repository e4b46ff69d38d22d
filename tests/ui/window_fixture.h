#pragma once
// What every test of the program's windows starts from, made in the test
// class's init() and dropped in its cleanup(), so that each test function
// starts afresh:
// - an empty working folder of its own (Config.ini and the history files go
//   there, as the program names them relative to where it runs);
// - the user's configuration and state folders in a scratch folder beside
//   it, so that preferences, names, autostart entries and set-aside history
//   lines never reach the home of whoever runs the tests;
// - a presence endpoint on loopback that answers as the test scripts it;
// - a stand-in for the user at modal windows;
// - the program's windows, once the test asks for them.

#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/scripted_http_server.h"
#include "tests/support/temp_working_dir.h"
#include "tests/ui/gui_test_support.h"
#include "tests/ui/user_environment.h"
#include "ui/program/startup.h"

namespace umbra::ui {
class TForm1;
class WatchSession;
}  // namespace umbra::ui

namespace umbra::test {

class WindowFixture {
 public:
  WindowFixture();
  ~WindowFixture();
  WindowFixture(const WindowFixture&) = delete;
  WindowFixture& operator=(const WindowFixture&) = delete;

  // Config.ini with these numbers and refresh time, naming the fixture's
  // endpoint, then the windows as the program starts them (StartWindows).
  // False, with the test failed, when the main window never came on screen.
  [[nodiscard]] bool Start(const std::string& numbers = "111,222", const std::string& refreshTime = "30");
  // The windows made and their pages asked for, none shown (MakeWindows).
  ui::ProgramWindows& Make();
  // Closes and destroys the windows, as at the end of the program.
  void DropWindows() { windows_.reset(); }

  const std::filesystem::path& Folder() const { return dir_.Path(); }
  ScriptedHttpServer& Server() { return server_; }
  ModalAnswers& Answers() { return answers_; }

  // The windows, after Start() or Make().
  ui::ProgramWindows& Windows() { return *windows_; }
  ui::TForm1& Form1();
  ui::WatchSession& Watch();
  // The refresh timer, ScanUpDate.
  QTimer& RefreshTimer();
  QPushButton* Button(const char* name);

 private:
  TempWorkingDir dir_;
  QTemporaryDir home_;
  ScopedVariable configHome_;
  ScopedVariable stateHome_;
  ScriptedHttpServer server_;
  ModalAnswers answers_;
  std::unique_ptr<ui::ProgramWindows> windows_;
};

}  // namespace umbra::test
