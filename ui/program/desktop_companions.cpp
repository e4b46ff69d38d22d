#include "ui/program/desktop_companions.h"

#include <QByteArray>
#include <string>

#include "ui/history/history_view.h"
#include "ui/form/main_window.h"
#include "ui/session/watch_session.h"
#include "ui/form/pictures.h"
#include "ui/program/startup.h"
#include "ui/desktop/tray_icon.h"
#include "history/history_file.h"

namespace umbra::ui {

namespace {

// How long the tray's watcher may take to answer before the program goes on
// without a tray.
constexpr int kTrayAnswerLimitMs = 2000;
// How long a quit waits for the notification service at most.
constexpr int kQuitNoticeLimitMs = 500;

}  // namespace

DesktopCompanions::DesktopCompanions(ProgramWindows& windows, Preferences preferences, TrayPolicy trayPolicy)
    : windows_(windows),
      preferences_(std::move(preferences)),
      desktop_(ProgramIcon().pixmap(48).toImage()),
      notifier_(preferences_, desktop_),
      trayPolicy_(trayPolicy) {
  TForm1& form1 = windows_.Form1();
  WatchSession& session = windows_.Session();
  notifier_.Follow(session);
  notifier_.SetNames(&names_.Book());
  connect(&desktop_, &DesktopNotifications::Clicked, this, &DesktopCompanions::ShowMainWindow);
  if (trayPolicy_ == TrayPolicy::Always) MakeTray();

  // Nobody was there to answer a box: the watch's message is a
  // notification, whatever the switch says, as the box would have come.
  connect(&session, &WatchSession::MessageWithoutWindow, this, [this](const QString& text) {
    desktop_.Show(QStringLiteral("未能自动开始查询"), text, QStringLiteral("im.error"));
  });
  connect(&session, &WatchSession::SettingsNotSaved, this,
          [this](const QString& why) { settingsNotSaved_ = why; });
  connect(&form1, &TForm1::Closed, this, &DesktopCompanions::BeforeQuit);

  connect(&form1, &TForm1::HistoryViewWanted, this,
          [this](const QByteArray& number) { ShowHistory(&number); });
  // The lists' tooltips and the viewer's caption name their numbers, from
  // the names file as it stands when they are shown.
  windows_.SetNameOf([this](const QByteArray& number) {
    const std::string* name =
        names_.Book().NameOf(std::string_view(number.constData(), static_cast<std::size_t>(number.size())));
    return name != nullptr ? QString::fromStdString(*name) : QString();
  });
}

void DesktopCompanions::ReachTheDesktop(std::function<void(bool trayShown)> trayKnown) {
  desktop_.Connect();
  if (trayPolicy_ == TrayPolicy::Always) {
    if (trayKnown) trayKnown(true);
    return;
  }
  connect(&trayProbe_, &TrayProbe::Answered, this, [this, trayKnown](bool available) {
    if (available) MakeTray();
    if (trayKnown) trayKnown(tray_ != nullptr);
  });
  trayProbe_.Ask(kTrayAnswerLimitMs);
}

void DesktopCompanions::MakeTray() {
  if (tray_ != nullptr) return;
  tray_ = std::make_unique<TrayIcon>(preferences_);
  tray_->Follow(windows_.Session());
  tray_->SetNames(&names_.Book());
  connect(tray_.get(), &TrayIcon::ShowMainWindowRequested, this, &DesktopCompanions::ShowMainWindow);
  connect(tray_.get(), &TrayIcon::ShowHistoryRequested, this, [this] { ShowHistory(); });
  // Quitting is closing the main window: its settings are saved as on any
  // close, and the program ends.
  connect(tray_.get(), &TrayIcon::QuitRequested, &windows_.Form1(), &QWidget::close);
}

void DesktopCompanions::BeforeQuit() {
  std::optional<DesktopNotifications::Notice> last;
  if (settingsNotSaved_) {
    last = DesktopNotifications::Notice{QStringLiteral("设置未能保存"), *settingsNotSaved_,
                                        QStringLiteral("im.error")};
  }
  desktop_.WithdrawAllBeforeQuit(last, kQuitNoticeLimitMs);
}

DesktopCompanions::~DesktopCompanions() = default;

void DesktopCompanions::ShowMainWindow() {
  TForm1& form1 = windows_.Form1();
  if (form1.isMinimized()) form1.showNormal();
  form1.show();
  form1.raise();
  form1.activateWindow();
}

void DesktopCompanions::StartWatchAtLogin() { windows_.Session().StartUnattended(); }

void DesktopCompanions::ShowHistory(const QByteArray* numberGbk) {
  if (history_ == nullptr) {
    history_ = std::make_unique<HistoryView>(QStringLiteral("."), &preferences_);
    history_->SetNames(&names_);
    history_->Follow(windows_.Session());
  }
  QString number;
  if (numberGbk != nullptr) {
    try {
      // The number's history file is named as the watch names it.
      std::string path = HistoryFilePath(std::string_view(numberGbk->constData(),
                                                          static_cast<std::size_t>(numberGbk->size())));
      number = QString::fromUtf8(path.substr(0, path.size() - 4));
    } catch (const HistoryFileError&) {
      // A number that can name no file has no history to show.
    }
  }
  history_->Present(number);
}

}  // namespace umbra::ui
