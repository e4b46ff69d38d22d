#pragma once
// What the main window asks of the watch behind it: Query starts it, Stop
// stops it, each tick of the window's refresh timer scans again, and a close
// of the window ends it at once. The window knows nothing else of the watch.

namespace umbra::ui {

class WatchControl {
 public:
  virtual ~WatchControl() = default;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual void Tick() = 0;
  // The program is ending: the exchange under way is given up and nothing
  // more of the watch reaches the window.
  virtual void Quit() = 0;
};

}  // namespace umbra::ui
