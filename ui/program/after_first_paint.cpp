#include "ui/program/after_first_paint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace umbra::ui {
namespace {

class FirstPaintWatcher : public QObject {
 public:
  FirstPaintWatcher(QWidget& window, std::function<void()> action)
      : QObject(&window), action_(std::move(action)) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      // Queued behind the paint, which is drawn and sent to the screen
      // before the event loop takes the next call.
      QTimer::singleShot(0, this, [this] {
        action_();
        deleteLater();
      });
    }
    return false;
  }

 private:
  std::function<void()> action_;
};

}  // namespace

void RunAfterFirstPaint(QWidget& window, std::function<void()> action) {
  new FirstPaintWatcher(window, std::move(action));
}

}  // namespace umbra::ui
