#include "ui/desktop/notifier.h"

#include <algorithm>

#include "history/date_time_text.h"
#include "history/event_texts.h"
#include "ui/desktop/desktop_notifications.h"
#include "ui/desktop/named_number.h"
#include "ui/desktop/preferences.h"
#include "ui/form/gbk_text.h"
#include "ui/session/watch_session.h"

namespace umbra::ui {
namespace {

// A scan with more changes than this is told in one summary.
constexpr std::size_t kMostToldOneByOne = 3;
// Numbers a summary names of each kind.
constexpr int kNamedInSummary = 5;

const QString kOnlineIcon = QStringLiteral("user-available");
const QString kOfflineIcon = QStringLiteral("user-offline");

// A summary takes the last summary's place; a kind of failure's news, its
// failure and its recovery, take each other's.
const QString kSummaryKey = QStringLiteral("summary");
QString FailureKey(EventLine::FailureKind kind) {
  return QStringLiteral("failure-%1").arg(static_cast<int>(kind));
}

bool IsOnline(const EventLine& change) { return change.StateCode() == "1"; }

// The event texts of a watch's first answer, which tells every number's
// state rather than a change.
bool FromFirstScan(const EventLine& change) {
  return change.EventText() == texts::CameOnline() || change.EventText() == texts::WentOffline();
}

// "10001、10002、10003" and "等 N 个" past the first few.
QString NumbersText(const QStringList& named, std::size_t count) {
  QString text = named.join(QStringLiteral("、"));
  if (count > static_cast<std::size_t>(named.size())) text += QStringLiteral(" 等 %1 个").arg(count);
  return text;
}

bool Holds(const std::vector<EventLine::FailureKind>& kinds, EventLine::FailureKind kind) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace

Notifier::Notifier(const Preferences& preferences, DesktopNotifications& desktop, QObject* parent)
    : QObject(parent), preferences_(preferences), desktop_(desktop) {}

void Notifier::Follow(const WatchSession& session) {
  connect(&session, &WatchSession::ReportDrawn, this,
          [this](const std::shared_ptr<const WatchReport>& report) { ShowReport(*report); });
}

QString Notifier::Named(const EventLine& change) const {
  const std::string_view number = change.Number();
  return NamedNumber(names_, QByteArray(number.data(), static_cast<qsizetype>(number.size())), FromGbk(number));
}

QString FailureSummary(EventLine::FailureKind kind) {
  switch (kind) {
    case EventLine::FailureKind::EndpointUnreachable: return QStringLiteral("无法连接查询服务器");
    case EventLine::FailureKind::EndpointError: return QStringLiteral("查询服务器返回错误");
    case EventLine::FailureKind::HistoryWrite: return QStringLiteral("历史记录无法写入");
  }
  return QStringLiteral("查询失败");
}

QString FailureInPlainWords(EventLine::FailureCause cause) {
  using Cause = EventLine::FailureCause;
  switch (cause) {
    case Cause::ConnectionRefused: return QStringLiteral("服务器拒绝了连接，查询服务可能没有运行。");
    case Cause::HostNotFound: return QStringLiteral("找不到查询服务器：地址无法解析，请检查网络或查询地址。");
    case Cause::TimedOut: return QStringLiteral("查询服务器长时间没有回答。");
    case Cause::NetworkUnreachable: return QStringLiteral("网络不通，到不了查询服务器。");
    case Cause::ConnectionReset: return QStringLiteral("与查询服务器的连接中断了。");
    case Cause::ClosedByServer: return QStringLiteral("查询服务器没有回答就关闭了连接。");
    case Cause::ErrorStatus: return QStringLiteral("查询服务器返回了错误。");
    case Cause::ReplyDoesNotFit: return QStringLiteral("查询服务器的回答无法识别。");
    case Cause::HistoryFile: return QStringLiteral("历史记录文件无法写入，请检查数据文件夹是否可写。记录会保留，能写入时补上。");
    case Cause::Other: break;
  }
  return QStringLiteral("查询失败，详情见事件日志。");
}

QString RecoverySummary(EventLine::FailureKind kind) {
  switch (kind) {
    case EventLine::FailureKind::EndpointUnreachable: return QStringLiteral("查询服务器已恢复连接");
    case EventLine::FailureKind::EndpointError: return QStringLiteral("查询服务器已恢复正常");
    case EventLine::FailureKind::HistoryWrite: return QStringLiteral("历史记录已恢复写入");
  }
  return QStringLiteral("查询已恢复");
}

void Notifier::ShowReport(const WatchReport& report) {
  // A stop, or a start its input refused: no scan, nothing to tell.
  if (!report.scanned) return;
  if (preferences_.NotificationsEnabled()) {
    std::vector<const EventLine*> changes;
    for (const EventLine& line : report.events) {
      if (line.kind() != EventLine::Kind::Change) continue;
      if (names_ != nullptr && !names_->Notifies(line.Number())) continue;
      // A watch's first answer tells every number's state, online or not;
      // past it, the choice to hear only of numbers coming online holds.
      if (preferences_.OnlineOnly() && !IsOnline(line) && !FromFirstScan(line)) continue;
      changes.push_back(&line);
    }
    TellChanges(changes);
  }
  TellFailures(report);
}

void Notifier::TellFailures(const WatchReport& report) {
  // A scan that fails for a kept history line still asks the endpoint, and
  // one that reaches the endpoint clears both of its kinds: each kind is
  // followed on its own, whether told or not.
  const std::vector<EventLine::FailureKind> failing = report.FailureKinds();
  const std::vector<EventLine::FailureKind> before = std::exchange(failing_, failing);
  if (!preferences_.NotificationsEnabled()) return;
  for (const EventLine::FailureKind kind : failing) {
    if (Holds(before, kind)) continue;
    // What went wrong in plain words, and when; the exact message stays in
    // the event log.
    const EventLine& first = *report.FirstFailure(kind);
    desktop_.Show(FailureSummary(kind),
                  FailureInPlainWords(first.cause()) + QLatin1Char('\n') + FromGbk(first.DateTimeText()),
                  kind == EventLine::FailureKind::HistoryWrite ? QStringLiteral("im.error")
                                                               : QStringLiteral("network.error"),
                  {}, FailureKey(kind));
  }
  // A recovery says when: the scan's last failure line, or its reply.
  QString when;
  for (const EventLine& line : report.events) {
    if (line.kind() == EventLine::Kind::Failure) when = FromGbk(line.DateTimeText());
  }
  if (when.isEmpty() && report.lists) when = FromGbk(DateTimeText(report.lists->at));
  for (const EventLine::FailureKind kind : before) {
    if (Holds(failing, kind)) continue;
    desktop_.Show(RecoverySummary(kind), when,
                  kind == EventLine::FailureKind::HistoryWrite ? QStringLiteral("im") : QStringLiteral("network.connected"),
                  {}, FailureKey(kind));
  }
}

void Notifier::TellChanges(const std::vector<const EventLine*>& changes) {
  if (changes.empty()) return;
  const bool firstScan = std::any_of(changes.begin(), changes.end(),
                                     [](const EventLine* change) { return FromFirstScan(*change); });
  if (!firstScan && changes.size() <= kMostToldOneByOne) {
    for (const EventLine* change : changes) {
      const QString named = Named(*change);
      const bool hasName = named != FromGbk(change->Number());
      desktop_.Show(named + (hasName ? QString() : QStringLiteral(" ")) + FromGbk(change->EventText()),
                    FromGbk(change->DateTimeText()), QStringLiteral("im"),
                    IsOnline(*change) ? kOnlineIcon : kOfflineIcon);
    }
    return;
  }
  // A first answer of ten thousand numbers is counted, and only the first
  // few of each kind are named.
  QStringList online;
  QStringList offline;
  std::size_t onlineCount = 0;
  std::size_t offlineCount = 0;
  for (const EventLine* change : changes) {
    const bool isOnline = IsOnline(*change);
    std::size_t& count = isOnline ? onlineCount : offlineCount;
    if (count++ < kNamedInSummary) (isOnline ? online : offline).push_back(Named(*change));
  }
  const QString summary =
      firstScan ? QStringLiteral("开始查询：%1 个在线，%2 个离线").arg(onlineCount).arg(offlineCount)
                : QStringLiteral("%1 个号码上线，%2 个号码隐身").arg(onlineCount).arg(offlineCount);
  QStringList body{FromGbk(changes.front()->DateTimeText())};
  if (onlineCount > 0) {
    body.push_back((firstScan ? QStringLiteral("在线：") : QStringLiteral("上线：")) + NumbersText(online, onlineCount));
  }
  if (offlineCount > 0) {
    body.push_back((firstScan ? QStringLiteral("离线：") : QStringLiteral("隐身：")) +
                   NumbersText(offline, offlineCount));
  }
  desktop_.Show(summary, body.join(QLatin1Char('\n')), QStringLiteral("im"),
                onlineCount == 0 ? kOfflineIcon : kOnlineIcon, kSummaryKey);
}

}  // namespace umbra::ui
