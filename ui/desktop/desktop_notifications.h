#pragma once
// Desktop notifications through the freedesktop notification service on the
// session bus. Where there is no session bus or nobody serves notifications,
// nothing is shown and nothing fails: calls go out without waiting, and an
// error reply is dropped. Nothing touches the bus before Connect, so the
// window is on screen before the program asks the desktop for anything.

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

namespace umbra::ui {

class DesktopNotifications : public QObject {
  Q_OBJECT
 public:
  // `icon` goes with every notification, as its image.
  explicit DesktopNotifications(QImage icon, QObject* parent = nullptr);

  // Connects to the session bus and asks the service what it can show.
  // Until then, notifications wait; the program calls it once its window
  // has been painted.
  void Connect();

  // Puts up a notification; a click on it is reported as Clicked(). Both
  // texts are plain: the body is escaped where the service reads markup in
  // it (and only there), so a number or a server's error text cannot carry
  // a link or a tag. `category` is one of the service's categories ("im",
  // "network.error"); `iconName` an icon of the desktop's theme
  // ("user-available"), or empty for the program's own icon. A notification
  // with a `replacing` key takes the place of the last one shown with the
  // same key, as news of the same thing.
  void Show(const QString& summary, const QString& body, const QString& category,
            const QString& iconName = {}, const QString& replacing = {});

  // The program is ending: its notifications still shown are withdrawn,
  // `last` (when it has a summary) is shown in their stead, and the calls
  // are sent before this returns, waiting for the service no longer than
  // `limitMs` in all.
  struct Notice {
    QString summary;
    QString body;
    QString category;
  };
  void WithdrawAllBeforeQuit(const std::optional<Notice>& last, int limitMs);

  // How many of this program's notifications the service shows, as far as
  // its answers have told.
  int Shown() const { return static_cast<int>(shown_.size()); }

 signals:
  // The user clicked one of this program's notifications.
  void Clicked();

 private slots:
  void OnActionInvoked(uint id, const QString& actionKey);
  void OnNotificationClosed(uint id, uint reason);

 private:
  QDBusMessage NotifyCall(const QString& summary, const QString& body, const QString& category,
                          const QString& iconName, uint replacesId) const;

  QImage icon_;
  bool connectAsked_ = false;
  std::optional<QDBusConnection> bus_;
  QSet<uint> shown_;  // ids of ours the service still shows
  QHash<QString, uint> replaceable_;  // the last id shown under each key
  // Whether the service reads markup in bodies; asked once, at the start.
  bool bodyMarkup_ = false;
  bool askingCapabilities_ = false;
  struct Waiting {
    QString summary;
    QString body;
    QString category;
    QString iconName;
    QString replacing;
  };
  std::vector<Waiting> waiting_;
};

}  // namespace umbra::ui
