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
    : QObject(parent), icon_(std::move(icon)) {
  // The service's capabilities are asked for at once, so the answer is in
  // by the first notification.
  Bus();
}

const QDBusConnection* DesktopNotifications::Bus() {
  if (!triedBus_) {
    triedBus_ = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
      bus.connect(QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                  SLOT(OnActionInvoked(uint, QString)));
      bus.connect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                  SLOT(OnNotificationClosed(uint, uint)));
      bus_ = bus;
      const QDBusMessage ask =
          QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
      askingCapabilities_ = true;
      auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(ask), this);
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
  }
  return bus_ ? &*bus_ : nullptr;
}

void DesktopNotifications::Show(const QString& summaryText, const QString& body, const QString& category,
                                const QString& iconName, Replacing replacing) {
  const QDBusConnection* bus = Bus();
  if (bus == nullptr) return;
  // Whether to escape the body is not known yet: it waits for the answer.
  if (askingCapabilities_) {
    waiting_.push_back({summaryText, body, category, iconName, replacing});
    return;
  }
  QVariantMap hints;
  hints.insert(QStringLiteral("category"), category);
  if (iconName.isEmpty() && !icon_.isNull()) {
    hints.insert(QStringLiteral("image-data"), QVariant::fromValue(ImageData(icon_)));
  }
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  QString plainBody = body;
  plainBody.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const bool summary = replacing == Replacing::LastSummary;
  call << QCoreApplication::applicationName() << (summary ? lastSummary_ : 0u) << iconName << summaryText
       << (bodyMarkup_ ? plainBody.toHtmlEscaped() : plainBody)
       << QStringList{kDefaultAction, QStringLiteral("显示主窗口")} << hints << -1;
  // Never wait for the service: a busy or missing one must not hold up the
  // window, and an error reply just means nothing was shown.
  auto* watcher = new QDBusPendingCallWatcher(bus->asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, summary](QDBusPendingCallWatcher* finished) {
            const QDBusPendingReply<uint> reply = *finished;
            if (reply.isValid()) {
              shown_.insert(reply.value());
              if (summary) lastSummary_ = reply.value();
            }
            finished->deleteLater();
          });
}

void DesktopNotifications::OnActionInvoked(uint id, const QString& actionKey) {
  // The service tells every client of every click; only ours count.
  if (actionKey == kDefaultAction && shown_.contains(id)) emit Clicked();
}

void DesktopNotifications::OnNotificationClosed(uint id, uint) { shown_.remove(id); }

}  // namespace umbra::ui
