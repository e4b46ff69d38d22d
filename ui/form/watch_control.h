#pragma once
// What the main window asks of the watch behind it: Query starts it with the
// fields as the user left them, Stop stops it, and a close of the window
// ends it at once and keeps the fields for the next run. The window knows
// nothing else of the watch; it draws the reports it is handed.

#include "watch/watch_report.h"

namespace umbra::ui {

class WatchControl {
 public:
  virtual ~WatchControl() = default;
  virtual void Start(WatchFields fields) = 0;
  virtual void Stop() = 0;
  // The program is ending: the exchange under way is given up, nothing more
  // of the watch reaches the window, and the fields are stored.
  virtual void Close(WatchFields fields) = 0;
};

}  // namespace umbra::ui
