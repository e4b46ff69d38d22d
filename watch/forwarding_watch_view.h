#pragma once
// A view that hands every call on to another view: the base of a view that
// changes one or two calls on their way and lets the rest through.

#include <string>
#include <string_view>

#include "watch/watch_ports.h"

namespace umbra {

class ForwardingWatchView : public WatchView {
 public:
  // `target` must outlive this view.
  explicit ForwardingWatchView(WatchView& target) : target_(target) {}

  std::string NumbersText() override { return target_.NumbersText(); }
  std::string RefreshText() override { return target_.RefreshText(); }
  bool NumbersTextIsEmpty() override { return target_.NumbersTextIsEmpty(); }
  void ClearList(WatchList list) override { target_.ClearList(list); }
  void AppendAndSelect(WatchList list, std::string_view line) override { target_.AppendAndSelect(list, line); }
  void AppendEvent(const EventLine& line) override { target_.AppendEvent(line); }
  void ShowMessage(const std::string& text) override { target_.ShowMessage(text); }
  void SetQueryEnabled(bool enabled) override { target_.SetQueryEnabled(enabled); }
  void SetStopEnabled(bool enabled) override { target_.SetStopEnabled(enabled); }

 private:
  WatchView& target_;
};

}  // namespace umbra
