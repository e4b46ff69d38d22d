#include "ui/desktop/tray_icon.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QSignalBlocker>
#include <QUrl>
#include <QPainter>
#include <QPixmap>

#include "ui/desktop/autostart_entry.h"
#include "ui/desktop/named_number.h"
#include "ui/form/message_box.h"
#include "ui/form/gbk_text.h"
#include "ui/form/pictures.h"
#include "ui/desktop/preferences.h"

namespace umbra::ui {
namespace {

// The program's icon with a red disc and a white bar in its lower right
// corner: scans are failing, seen at a glance in the tray.
QIcon FailingIcon() {
  QIcon failing;
  for (const int size : {16, 22, 24, 32, 48, 64}) {
    QPixmap picture = ProgramIcon().pixmap(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal disc = size * 0.55;
    const QRectF corner(size - disc, size - disc, disc, disc);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 30, 30));
    painter.drawEllipse(corner);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(corner.left() + disc * 0.2, corner.center().y() - disc * 0.09, disc * 0.6,
                            disc * 0.18));
    painter.end();
    failing.addPixmap(picture);
  }
  return failing;
}

}  // namespace

void OpenWorkingFolder() {
  // The desktop's file manager, started apart from the program: nothing
  // here waits for it.
  QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::currentPath()));
}

QString TrayToolTip(const ScanOutcome& outcome, const names::NameBook* names) {
  QString tip = QCoreApplication::applicationName();
  if (!outcome.listedAt.isEmpty()) {
    tip += QStringLiteral("\n在线 %1 个，离线 %2 个").arg(outcome.online).arg(outcome.offline);
    if (!outcome.firstOnline.isEmpty()) {
      QStringList named;
      for (const QByteArray& number : outcome.firstOnline) named.push_back(NamedNumber(names, number, FromGbk(number.toStdString())));
      tip += QStringLiteral("\n在线：") + named.join(QStringLiteral("、"));
      if (outcome.online > outcome.firstOnline.size()) tip += QStringLiteral(" 等");
    }
    tip += QStringLiteral("\n查询时间 %1").arg(outcome.listedAt);
  }
  if (outcome.failed) tip += QStringLiteral("\n查询失败 %1").arg(outcome.dateTimeText);
  return tip;
}

TrayIcon::TrayIcon(Preferences& preferences, QObject* parent)
    : QObject(parent), preferences_(preferences), icon_(ProgramIcon()) {
  connect(menu_.addAction(QStringLiteral("显示主窗口")), &QAction::triggered, this,
          &TrayIcon::ShowMainWindowRequested);
  connect(menu_.addAction(QStringLiteral("历史记录…")), &QAction::triggered, this,
          &TrayIcon::ShowHistoryRequested);
  AddPreferenceSwitch(QStringLiteral("桌面通知"), QStringLiteral("NotificationsSwitch"),
                      preferences_.NotificationsEnabled(), &Preferences::SetNotificationsEnabled);
  AddPreferenceSwitch(QStringLiteral("只提醒上线"), QStringLiteral("OnlineOnlySwitch"), preferences_.OnlineOnly(),
                      &Preferences::SetOnlineOnly);
  menu_.addSeparator();
  QAction* atLogin = AddSwitch(QStringLiteral("登录后自动启动"), QStringLiteral("AutostartSwitch"),
                               AutostartEntryExists());
  connect(atLogin, &QAction::toggled, this, [atLogin](bool on) {
    // The entry starts the program where it works now.
    const QString problem = on ? WriteAutostartEntry(QCoreApplication::applicationFilePath(), QDir::currentPath())
                               : RemoveAutostartEntry();
    if (problem.isEmpty()) return;
    const QSignalBlocker quiet(atLogin);
    atLogin->setChecked(AutostartEntryExists());
    MessageBox::ShowError(problem);
  });
  AddPreferenceSwitch(QStringLiteral("启动后自动开始查询"), QStringLiteral("WatchAtStartSwitch"),
                      preferences_.WatchAtStart(), &Preferences::SetWatchAtStart);
  connect(menu_.addAction(QStringLiteral("打开数据文件夹")), &QAction::triggered, this,
          [] { OpenWorkingFolder(); });
  menu_.addSeparator();
  connect(menu_.addAction(QStringLiteral("退出")), &QAction::triggered, this, &TrayIcon::QuitRequested);

  icon_.setContextMenu(&menu_);
  icon_.setToolTip(TrayToolTip({}));
  // A click on the icon itself brings the main window up, as the first menu
  // entry does.
  connect(&icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Trigger) emit ShowMainWindowRequested();
  });
  icon_.show();
}

QAction* TrayIcon::AddSwitch(const QString& text, const QString& name, bool checked) {
  QAction* action = menu_.addAction(text);
  action->setObjectName(name);
  action->setCheckable(true);
  action->setChecked(checked);
  return action;
}

void TrayIcon::AddPreferenceSwitch(const QString& text, const QString& name, bool checked,
                                   void (Preferences::*set)(bool)) {
  connect(AddSwitch(text, name, checked), &QAction::toggled, this, [this, set](bool on) {
    (preferences_.*set)(on);
    SaySaveProblemOnce();
  });
}

void TrayIcon::SaySaveProblemOnce() {
  // Said once, in the tooltip, while the choice holds for this run.
  if (!preferences_.SaveProblem().isEmpty() && saveProblem_.isEmpty()) {
    saveProblem_ = QStringLiteral("\n偏好设置未能保存：%1").arg(preferences_.SaveProblem());
    icon_.setToolTip(icon_.toolTip() + saveProblem_);
  }
}

bool TrayIcon::IsAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void TrayIcon::Follow(const WatchActivity& activity) {
  connect(&activity, &WatchActivity::ScanSettled, this, &TrayIcon::ShowScan);
}

void TrayIcon::ShowScan(const ScanOutcome& outcome) {
  icon_.setToolTip(TrayToolTip(outcome, names_) + saveProblem_);
  if (outcome.failed == failing_) return;
  failing_ = outcome.failed;
  icon_.setIcon(failing_ ? FailingIcon() : ProgramIcon());
}

}  // namespace umbra::ui
