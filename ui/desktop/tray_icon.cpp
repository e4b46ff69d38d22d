#include "ui/desktop/tray_icon.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QSignalBlocker>
#include <QUrl>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <chrono>

#include "ui/desktop/autostart_entry.h"
#include "ui/desktop/desktop_apps.h"
#include "ui/desktop/named_number.h"
#include "ui/form/message_box.h"
#include "ui/form/gbk_text.h"
#include "ui/form/pictures.h"
#include "ui/desktop/preferences.h"
#include "ui/session/watch_session.h"
#include "history/date_time_text.h"

namespace umbra::ui {
namespace {

// Numbers online the tooltip names, with their names.
constexpr std::size_t kTrayNamesOnline = 5;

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


QString TrayToolTip(const ScanLists* listed, const QString& failedAt, const names::NameBook* names, bool current) {
  QString tip = QCoreApplication::applicationName();
  if (listed != nullptr) {
    const QString when = FromGbk(DateTimeText(listed->at));
    // Past two refresh periods without a reply, the counts are history.
    if (!current) tip += QStringLiteral("\n上次成功查询 %1，已超过两个刷新周期").arg(when);
    const QString then = current ? QString() : QStringLiteral("当时");
    tip += QStringLiteral("\n%1在线 %2 个，离线 %3 个").arg(then).arg(listed->online.size()).arg(listed->offline.size());
    if (!listed->online.empty()) {
      QStringList named;
      for (std::size_t i = 0; i < listed->online.size() && i < kTrayNamesOnline; ++i) {
        const std::string_view number = listed->online[i];
        named.push_back(NamedNumber(names, QByteArray(number.data(), static_cast<qsizetype>(number.size())),
                                    FromGbk(number)));
      }
      tip += QStringLiteral("\n%1在线：").arg(then) + named.join(QStringLiteral("、"));
      if (listed->online.size() > kTrayNamesOnline) tip += QStringLiteral(" 等");
    }
    if (current) tip += QStringLiteral("\n查询时间 %1").arg(when);
  }
  if (!failedAt.isEmpty()) tip += QStringLiteral("\n查询失败 %1").arg(failedAt);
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
  // The entry says where the data folder is; its tooltip has the whole
  // path where the menu shortens it.
  const QString folder = QDir::toNativeSeparators(QDir::currentPath());
  QAction* openFolder = menu_.addAction(
      QStringLiteral("打开数据文件夹：%1").arg(menu_.fontMetrics().elidedText(folder, Qt::ElideMiddle, 320)));
  openFolder->setObjectName(QStringLiteral("OpenDataFolder"));
  openFolder->setToolTip(folder);
  menu_.setToolTipsVisible(true);
  connect(openFolder, &QAction::triggered, this, [this] { OpenFolderOrSayWhere(this, QDir::currentPath()); });
  menu_.addSeparator();
  connect(menu_.addAction(QStringLiteral("退出")), &QAction::triggered, this, &TrayIcon::QuitRequested);

  icon_.setContextMenu(&menu_);
  icon_.setToolTip(TrayToolTip(nullptr));
  listingAges_.setSingleShot(true);
  listingAges_.setTimerType(Qt::PreciseTimer);
  connect(&listingAges_, &QTimer::timeout, this, &TrayIcon::DrawToolTip);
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

void TrayIcon::Follow(const WatchSession& session) {
  connect(&session, &WatchSession::ReportDrawn, this, &TrayIcon::ShowReport);
}

void TrayIcon::DrawToolTip() {
  const bool current =
      lastListing_ && QDateTime::currentMSecsSinceEpoch() < *lastListing_->ListsCurrentUntilMs();
  icon_.setToolTip(TrayToolTip(lastListing_ ? &*lastListing_->lists : nullptr, failedAt_, names_, current) +
                   saveProblem_);
}

void TrayIcon::ShowReport(std::shared_ptr<const WatchReport> report) {
  if (!report->scanned) return;
  if (report->lists) {
    lastListing_ = report;
    const long long left = *report->ListsCurrentUntilMs() - QDateTime::currentMSecsSinceEpoch();
    listingAges_.start(std::chrono::milliseconds(std::max(left, 0LL)));
  }
  // The failure's time is its last failure line's.
  failedAt_.clear();
  for (const EventLine& line : report->events) {
    if (line.kind() == EventLine::Kind::Failure) failedAt_ = FromGbk(line.DateTimeText());
  }
  DrawToolTip();
  const bool failed = report->Failed();
  if (failed == failing_) return;
  failing_ = failed;
  icon_.setIcon(failing_ ? FailingIcon() : ProgramIcon());
}

}  // namespace umbra::ui
