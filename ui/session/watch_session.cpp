#include "ui/session/watch_session.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>
#include <utility>

#include "ui/form/error_display.h"
#include "ui/form/gbk_text.h"
#include "ui/form/main_window.h"
#include "ui/form/message_box.h"

namespace umbra::ui {
namespace {

// A report is drawn in slices this long, so the window answers in between.
constexpr qint64 kSliceMs = 20;

}  // namespace

WatchSession::WatchSession(TForm1& window, QObject* parent)
    : QObject(parent), window_(window), refreshTimer_(this), hold_(this) {
  setObjectName(QStringLiteral("WatchSession"));
  window_.ShowFields(stored_.Loaded());
  WatchRunner::Window& drawing = *this;
  runner_ = std::make_unique<WatchRunner>(drawing, clock_, http_, stored_.Endpoint());

  refreshTimer_.setObjectName(QStringLiteral("ScanUpDate"));
  // ScanUpDateTimer: each tick scans with the fields as they stand then.
  connect(&refreshTimer_, &QTimer::timeout, this, [this] { RunHandler([this] { runner_->Tick(); }); });
  connect(&hold_, &InputHold::AllHandedOn, this, [this] { runner_->InputHandedOn(); });
}

WatchSession::~WatchSession() { runner_->Quit(); }

void WatchSession::Start(WatchFields fields) {
  unattended_ = false;
  runner_->Start(std::move(fields));
}

void WatchSession::StartUnattended() {
  unattended_ = true;
  runner_->Start(window_.Fields());
}

void WatchSession::Stop() {
  unattended_ = false;
  runner_->Stop();
}

void WatchSession::Close(WatchFields fields) {
  closed_ = true;
  drawing_.reset();
  runner_->Quit();
  refreshTimer_.stop();
  // A settings file that cannot be written is reported, and the window closes
  // all the same: keeping it open would only meet the same failure at every
  // further try, and a quit from a logout has nobody to answer a box.
  if (const std::optional<std::string> problem = stored_.Save(fields)) {
    const QString why = FromGbk(*problem);
    std::fprintf(stderr, "umbrascope: %s\n", why.toUtf8().constData());
    emit SettingsNotSaved(why);
  }
}

void WatchSession::Post(std::function<void()> task) {
  QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

WatchFields WatchSession::Fields() { return window_.Fields(); }

void WatchSession::ScanOut() {
  scanOut_ = true;
  hold_.Begin();
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void WatchSession::ScanIn(bool handOnInput) {
  if (!std::exchange(scanOut_, false)) return;
  QGuiApplication::restoreOverrideCursor();
  hold_.End();
  if (handOnInput) hold_.Repost();
}

void WatchSession::Draw(std::shared_ptr<const WatchReport> report) {
  drawing_ = std::move(report);
  ContinueDrawing();
}

void WatchSession::ContinueDrawing() {
  if (!drawing_ || closed_) return;
  // Ten thousand numbers make some thirty thousand lines in the lists;
  // drawn in one go they would keep the window from answering for longer
  // than a window manager waits. Input stays held between the slices.
  QElapsedTimer slice;
  slice.start();
  if (!window_.DrawReport(*drawing_, [&slice] { return slice.elapsed() < kSliceMs; })) {
    Post([this] { ContinueDrawing(); });
    return;
  }
  FinishDrawing(std::exchange(drawing_, nullptr));
}

void WatchSession::FinishDrawing(std::shared_ptr<const WatchReport> report) {
  timerRules_.Follow(report->timer);
  if (report->message) ShowWatchMessage(*report->message);
  // A close from the message box's loop has ended the watch: nothing more
  // of it is shown.
  if (closed_) return;
  // The tick's conversion error reaches the default error display after
  // everything else, as it did when it escaped the tick handler.
  if (report->error) MessageBox::ShowError(ErrorBoxText(*report->error));
  if (closed_) return;
  if (report->lists) lastListing_ = report;
  emit ReportDrawn(report);
  runner_->Drawn();
}

void WatchSession::ShowWatchMessage(const std::string& textGbk) {
  if (unattended_) {
    emit MessageWithoutWindow(FromGbk(textGbk));
    return;
  }
  // The box takes the user's input, under the normal cursor; a close from
  // its loop finds nothing held.
  const bool holding = std::exchange(scanOut_, false);
  if (holding) {
    hold_.End();
    QGuiApplication::restoreOverrideCursor();
  }
  window_.ShowMessage(textGbk);
  if (holding && !closed_) {
    scanOut_ = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    hold_.Begin();
  }
}

}  // namespace umbra::ui
