#include "ui/desktop/tray_probe.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QSystemTrayIcon>
#include <QTimer>

namespace umbra::ui {
namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

}  // namespace

TrayProbe::TrayProbe(QObject* parent) : QObject(parent) {}

void TrayProbe::Answer(bool available) {
  if (std::exchange(answered_, true)) return;
  emit Answered(available);
}

void TrayProbe::Ask(int limitMs) {
  // A watcher that never answers within the limit: no tray, rather than a
  // window that waits for it.
  QTimer::singleShot(limitMs + 100, this, [this] { Answer(false); });
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    // No bus: Qt looks for an X11 tray alone.
    Answer(QSystemTrayIcon::isSystemTrayAvailable());
    return;
  }
  QDBusMessage hasOwner = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
  hasOwner << kWatcher;
  auto* owner = new QDBusPendingCallWatcher(bus.asyncCall(hasOwner, limitMs), this);
  connect(owner, &QDBusPendingCallWatcher::finished, this, [this, bus, limitMs](QDBusPendingCallWatcher* done) {
    done->deleteLater();
    const QDBusPendingReply<bool> reply = *done;
    if (reply.isError()) return Answer(false);
    // Nobody watches for tray icons on the bus: Qt's check takes no bus
    // call then.
    if (!reply.value()) return Answer(QSystemTrayIcon::isSystemTrayAvailable());
    QDBusMessage ask = QDBusMessage::createMethodCall(kWatcher, QStringLiteral("/StatusNotifierWatcher"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    ask << kWatcher << QStringLiteral("IsStatusNotifierHostRegistered");
    auto* host = new QDBusPendingCallWatcher(QDBusConnection(bus).asyncCall(ask, limitMs), this);
    connect(host, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* answered) {
      answered->deleteLater();
      const QDBusPendingReply<QDBusVariant> hostReply = *answered;
      // The watcher answers: Qt's own check, which asks it again, is quick.
      Answer(!hostReply.isError() && QSystemTrayIcon::isSystemTrayAvailable());
    });
  });
}

}  // namespace umbra::ui
