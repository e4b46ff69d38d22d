#pragma once
// A view that hands every call on to another view; a front end derives from
// it and changes only the calls it has something to add to.

#include "watch/watch_ports.h"

namespace umbra {

class ForwardingWatchView : public WatchView {
 public:
  explicit ForwardingWatchView(WatchView& target) : target_(target) {}

  std::string NumbersText() override { return target_.NumbersText(); }
  std::string RefreshText() override { return target_.RefreshText(); }
  void ClearList(WatchList list) override { target_.ClearList(list); }
  void AppendAndSelect(WatchList list, std::string_view line) override {
    target_.AppendAndSelect(list, line);
  }
  void AppendEvent(const EventLine& line) override { target_.AppendEvent(line); }
  void ShowMessage(const std::string& text) override { target_.ShowMessage(text); }
  void SetQueryEnabled(bool enabled) override { target_.SetQueryEnabled(enabled); }
  void SetStopEnabled(bool enabled) override { target_.SetStopEnabled(enabled); }

 protected:
  WatchView& Target() { return target_; }

 private:
  WatchView& target_;
};

}  // namespace umbra
