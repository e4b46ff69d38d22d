#include "ui/desktop/notifier.h"

#include <algorithm>

#include "ui/desktop/desktop_notifications.h"
#include "ui/desktop/named_number.h"
#include "ui/desktop/preferences.h"

namespace umbra::ui {
namespace {

// A scan with more changes than this is told in one summary.
constexpr std::size_t kMostToldOneByOne = 3;
// Numbers a summary names of each kind.
constexpr int kNamedInSummary = 5;

const QString kOnlineIcon = QStringLiteral("user-available");
const QString kOfflineIcon = QStringLiteral("user-offline");

// The event texts of a watch's first answer, which tells every number's
// state rather than a change.
bool FromFirstScan(const WatchChange& change) {
  return change.eventText == QStringLiteral("在线!") || change.eventText == QStringLiteral("离线");
}

// "10001、10002、10003" and "等 N 个" past the first few.
QString NumbersText(const QStringList& numbers) {
  QString text = numbers.mid(0, kNamedInSummary).join(QStringLiteral("、"));
  if (numbers.size() > kNamedInSummary) text += QStringLiteral(" 等 %1 个").arg(numbers.size());
  return text;
}

}  // namespace

Notifier::Notifier(const Preferences& preferences, DesktopNotifications& desktop, QObject* parent)
    : QObject(parent), preferences_(preferences), desktop_(desktop) {}

void Notifier::Follow(const WatchActivity& activity) {
  connect(&activity, &WatchActivity::ChangeSeen, this, &Notifier::OnChange);
  connect(&activity, &WatchActivity::ScanSettled, this, &Notifier::OnScanSettled);
}

void Notifier::OnChange(const WatchChange& change) {
  const std::string_view number(change.numberGbk.constData(),
                                static_cast<std::size_t>(change.numberGbk.size()));
  if (names_ != nullptr && !names_->Notifies(number)) return;
  // A watch's first answer tells every number's state, online or not; past
  // it, the choice to hear only of numbers coming online holds.
  if (preferences_.OnlineOnly() && !change.online && !FromFirstScan(change)) return;
  changes_.push_back(change);
}

QString Notifier::Named(const WatchChange& change) const {
  return NamedNumber(names_, change.numberGbk, change.number);
}

QString FailureSummary(EventLine::FailureKind kind) {
  switch (kind) {
    case EventLine::FailureKind::EndpointUnreachable: return QStringLiteral("无法连接查询服务器");
    case EventLine::FailureKind::EndpointError: return QStringLiteral("查询服务器返回错误");
    case EventLine::FailureKind::HistoryWrite: return QStringLiteral("历史记录无法写入");
  }
  return QStringLiteral("查询失败");
}

QString RecoverySummary(EventLine::FailureKind kind) {
  switch (kind) {
    case EventLine::FailureKind::EndpointUnreachable: return QStringLiteral("查询服务器已恢复连接");
    case EventLine::FailureKind::EndpointError: return QStringLiteral("查询服务器已恢复正常");
    case EventLine::FailureKind::HistoryWrite: return QStringLiteral("历史记录已恢复写入");
  }
  return QStringLiteral("查询已恢复");
}

void Notifier::OnScanSettled(const ScanOutcome& outcome) {
  const std::vector<WatchChange> changes = std::exchange(changes_, {});
  if (preferences_.NotificationsEnabled()) TellChanges(changes);

  // A scan that fails for a kept history line still asks the endpoint, and
  // one that reaches the endpoint clears both of its kinds: each kind is
  // followed on its own, whether told or not.
  std::vector<EventLine::FailureKind> failing;
  for (const ScanFailure& failure : outcome.failures) failing.push_back(failure.kind);
  const std::vector<EventLine::FailureKind> before = std::exchange(failing_, failing);
  if (!preferences_.NotificationsEnabled()) return;
  const auto in = [](const std::vector<EventLine::FailureKind>& kinds, EventLine::FailureKind kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
  };
  for (const ScanFailure& failure : outcome.failures) {
    if (in(before, failure.kind)) continue;
    // The body is the program's own failure line, as the event log shows it.
    desktop_.Show(FailureSummary(failure.kind), failure.line,
                  failure.kind == EventLine::FailureKind::HistoryWrite ? QStringLiteral("im.error")
                                                                      : QStringLiteral("network.error"));
  }
  for (const EventLine::FailureKind kind : before) {
    if (in(failing, kind)) continue;
    desktop_.Show(RecoverySummary(kind), outcome.dateTimeText,
                  kind == EventLine::FailureKind::HistoryWrite ? QStringLiteral("im") : QStringLiteral("network.connected"));
  }
}

void Notifier::TellChanges(const std::vector<WatchChange>& changes) {
  if (changes.empty()) return;
  const bool firstScan = std::any_of(changes.begin(), changes.end(), FromFirstScan);
  if (!firstScan && changes.size() <= kMostToldOneByOne) {
    for (const WatchChange& change : changes) {
      const bool named = Named(change) != change.number;
      desktop_.Show(Named(change) + (named ? QString() : QStringLiteral(" ")) + change.eventText,
                    change.dateTimeText,
                    QStringLiteral("im"), change.online ? kOnlineIcon : kOfflineIcon);
    }
    return;
  }
  QStringList online;
  QStringList offline;
  for (const WatchChange& change : changes) (change.online ? online : offline).push_back(Named(change));
  const QString summary =
      firstScan ? QStringLiteral("开始查询：%1 个在线，%2 个离线").arg(online.size()).arg(offline.size())
                : QStringLiteral("%1 个号码上线，%2 个号码隐身").arg(online.size()).arg(offline.size());
  QStringList body{changes.front().dateTimeText};
  if (!online.isEmpty()) {
    body.push_back((firstScan ? QStringLiteral("在线：") : QStringLiteral("上线：")) + NumbersText(online));
  }
  if (!offline.isEmpty()) {
    body.push_back((firstScan ? QStringLiteral("离线：") : QStringLiteral("隐身：")) + NumbersText(offline));
  }
  desktop_.Show(summary, body.join(QLatin1Char('\n')), QStringLiteral("im"),
                online.isEmpty() ? kOfflineIcon : kOnlineIcon,
                DesktopNotifications::Replacing::LastSummary);
}

}  // namespace umbra::ui
