#pragma once
// Whether the desktop has a tray, asked without waiting. Qt's own check asks
// the tray's watcher on the session bus and waits for its answer, for 25 s
// when the watcher never answers; asked before the window is up, that kept
// the window away. Here the watcher is asked without waiting and with a
// short limit first, and Qt's check runs only once the watcher has shown
// that it answers (or where there is none, when Qt looks for an X11 tray
// instead, which takes no bus call).

#include <QObject>

namespace umbra::ui {

class TrayProbe : public QObject {
  Q_OBJECT
 public:
  explicit TrayProbe(QObject* parent = nullptr);

  // Asks now; Answered() comes once, within about `limitMs`, whatever the
  // desktop does. Connects to the session bus, so call it once the window
  // is on screen.
  void Ask(int limitMs);

 signals:
  void Answered(bool available);

 private:
  void Answer(bool available);
  bool answered_ = false;
};

}  // namespace umbra::ui
