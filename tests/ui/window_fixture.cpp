#include "tests/ui/window_fixture.h"

#include <QFile>
#include <stdexcept>

#include "ui/form/main_window.h"
#include "ui/session/watch_session.h"

namespace umbra::test {
namespace {

QByteArray Under(const QTemporaryDir& home, const char* folder) {
  if (!home.isValid()) throw std::runtime_error("cannot make a scratch folder: " + home.errorString().toStdString());
  return QFile::encodeName(home.filePath(QString::fromUtf8(folder)));
}

}  // namespace

WindowFixture::WindowFixture()
    : configHome_("XDG_CONFIG_HOME", Under(home_, "config")), stateHome_("XDG_STATE_HOME", Under(home_, "state")) {}

// The windows go before the endpoint they may still be asking and the
// folder they may still be writing in.
WindowFixture::~WindowFixture() { windows_.reset(); }

bool WindowFixture::Start(const std::string& numbers, const std::string& refreshTime) {
  WriteSettingsFile(numbers, refreshTime, server_.BaseUrl());
  windows_ = StartWindows(answers_);
  return windows_ != nullptr;
}

ui::ProgramWindows& WindowFixture::Make() {
  windows_ = MakeWindows();
  return *windows_;
}

ui::TForm1& WindowFixture::Form1() { return windows_->Form1(); }

ui::WatchSession& WindowFixture::Watch() { return windows_->Session(); }

QTimer& WindowFixture::RefreshTimer() { return *Find<QTimer>(Watch(), "ScanUpDate"); }

QPushButton* WindowFixture::Button(const char* name) { return Find<QPushButton>(Form1(), name); }

}  // namespace umbra::test
