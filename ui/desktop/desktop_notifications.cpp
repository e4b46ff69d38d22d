#include "ui/desktop/desktop_notifications.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>
#include <utility>

namespace umbra::ui {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// The action a click on the notification's body invokes.
const QString kDefaultAction = QStringLiteral("default");
// No call waits for the service longer than this: a mute one costs nothing
// the user sees.
constexpr int kCallLimitMs = 5000;

// The "image-data" hint: width, height, row stride, alpha, bits per sample,
// channels, RGBA bytes.
QDBusArgument ImageData(const QImage& icon) {
  const QImage rgba = icon.convertToFormat(QImage::Format_RGBA8888);
  QDBusArgument argument;
  argument.beginStructure();
  argument << rgba.width() << rgba.height() << static_cast<int>(rgba.bytesPerLine()) << true << 8 << 4
           << QByteArray(reinterpret_cast<const char*>(rgba.constBits()), rgba.sizeInBytes());
  argument.endStructure();
  return argument;
}

}  // namespace

DesktopNotifications::DesktopNotifications(QImage icon, QObject* parent)
    : QObject(parent), icon_(std::move(icon)) {}

void DesktopNotifications::Connect() {
  if (std::exchange(connectAsked_, true)) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    waiting_.clear();
    return;
  }
  bus.connect(QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this,
              SLOT(OnActionInvoked(uint, QString)));
  bus.connect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"), this,
              SLOT(OnNotificationClosed(uint, uint)));
  bus_ = bus;
  const QDBusMessage ask =
      QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
  askingCapabilities_ = true;
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(ask, kCallLimitMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
    const QDBusPendingReply<QStringList> reply = *done;
    if (reply.isValid()) bodyMarkup_ = reply.value().contains(QStringLiteral("body-markup"));
    done->deleteLater();
    // What was shown before the answer came goes out now, in order.
    askingCapabilities_ = false;
    for (const Waiting& waiting : std::exchange(waiting_, {})) {
      Show(waiting.summary, waiting.body, waiting.category, waiting.iconName, waiting.replacing);
    }
  });
}

QDBusMessage DesktopNotifications::NotifyCall(const QString& summary, const QString& body,
                                              const QString& category, const QString& iconName,
                                              uint replacesId) const {
  QVariantMap hints;
  hints.insert(QStringLiteral("category"), category);
  if (iconName.isEmpty() && !icon_.isNull()) {
    hints.insert(QStringLiteral("image-data"), QVariant::fromValue(ImageData(icon_)));
  }
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  QString plainBody = body;
  plainBody.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  call << QCoreApplication::applicationName() << replacesId << iconName << summary
       << (bodyMarkup_ ? plainBody.toHtmlEscaped() : plainBody)
       << QStringList{kDefaultAction, QStringLiteral("显示主窗口")} << hints << -1;
  return call;
}

void DesktopNotifications::Show(const QString& summary, const QString& body, const QString& category,
                                const QString& iconName, const QString& replacing) {
  // Not connected yet, or whether to escape the body is not known yet: it
  // waits.
  if (!connectAsked_ || askingCapabilities_) {
    waiting_.push_back({summary, body, category, iconName, replacing});
    return;
  }
  if (!bus_) return;
  const uint replacesId = replacing.isEmpty() ? 0u : replaceable_.value(replacing, 0u);
  // Never wait for the service: a busy or missing one must not hold up the
  // window, and an error reply just means nothing was shown.
  auto* watcher = new QDBusPendingCallWatcher(
      bus_->asyncCall(NotifyCall(summary, body, category, iconName, replacesId), kCallLimitMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, replacing](QDBusPendingCallWatcher* finished) {
            const QDBusPendingReply<uint> reply = *finished;
            if (reply.isValid()) {
              shown_.insert(reply.value());
              if (!replacing.isEmpty()) replaceable_.insert(replacing, reply.value());
            }
            finished->deleteLater();
          });
}

void DesktopNotifications::WithdrawAllBeforeQuit(const std::optional<Notice>& last, int limitMs) {
  if (!bus_) return;
  std::vector<QDBusPendingCall> calls;
  for (const uint id : std::as_const(shown_)) {
    QDBusMessage close =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
    close << id;
    calls.push_back(bus_->asyncCall(close, limitMs));
  }
  shown_.clear();
  replaceable_.clear();
  if (last && !last->summary.isEmpty()) {
    calls.push_back(bus_->asyncCall(NotifyCall(last->summary, last->body, last->category, {}, 0u), limitMs));
  }
  // Each call ends by its answer or by its limit, and the limits run at
  // once: the program is gone within about `limitMs` whatever the service.
  for (QDBusPendingCall& call : calls) call.waitForFinished();
}

void DesktopNotifications::OnActionInvoked(uint id, const QString& actionKey) {
  // The service tells every client of every click; only ours count.
  if (actionKey == kDefaultAction && shown_.contains(id)) emit Clicked();
}

void DesktopNotifications::OnNotificationClosed(uint id, uint) { shown_.remove(id); }

}  // namespace umbra::ui
