#include "ui/session/watch_session.h"

#include "ui/form/gbk_text.h"
#include "watch/presence_query.h"

namespace umbra::ui {

WatchSession::WatchSession(WatchView& window, QTimer& refreshTimer, const std::string& endpoint,
                           QObject* parent)
    : QObject(parent),
      view_(window, activity_),
      timer_(refreshTimer),
      watch_(view_, timer_, clock_, http_, endpoint.empty() ? kDefaultPresenceEndpoint : endpoint,
             this) {
  setObjectName(QStringLiteral("WatchSession"));
  connect(&watch_, &BackgroundWatch::Applied, &activity_, &WatchActivity::ScanApplied);
}

WatchSession::~WatchSession() { watch_.Quit(); }

void WatchSession::ReportingView::ClearList(WatchList list) {
  ForwardingWatchView::ClearList(list);
  activity_.ListCleared(list);
}

void WatchSession::ReportingView::AppendAndSelect(WatchList list, std::string_view line) {
  ForwardingWatchView::AppendAndSelect(list, line);
  activity_.NumberListed(list, line);
}

void WatchSession::ReportingView::AppendEvent(const EventLine& line) {
  ForwardingWatchView::AppendEvent(line);
  activity_.EventAppended(line);
}

void WatchSession::ReportingView::ShowMessage(const std::string& text) {
  if (!unattended_) {
    ForwardingWatchView::ShowMessage(text);
    return;
  }
  emit activity_.MessageWithoutWindow(FromGbk(text));
}

}  // namespace umbra::ui
