#include "ui/history/history_loader.h"

#include <QFile>
#include <chrono>
#include <functional>

#include "base/gbk.h"
#include "base/thread_priority.h"
#include "history/number_presence.h"

namespace umbra::ui {
namespace {

// The file's number as the watch named the file after it: GBK bytes made
// UTF-8. A name with no such bytes belongs to no number of the watch.
QByteArray GbkNumberOf(const std::string& fileNumber) {
  try {
    return QByteArray::fromStdString(Utf8ToGbk(fileNumber, OnInvalid::Throw));
  } catch (const EncodingError&) {
    return {};
  }
}

}  // namespace

WatchedSpans WatchedOf(const std::string& numberUtf8, const QByteArray& numberGbk, const WatchRecord* record,
                       const LiveWatch* live) {
  WatchedSpans watched = record != nullptr ? record->For(numberUtf8) : WatchedSpans{};
  if (live != nullptr && !numberGbk.isEmpty() && live->numbers.contains(numberGbk)) {
    // The record is begun by the same watch, at the latest when it began.
    if (!watched.recordSince) watched.recordSince = live->span.start;
    watched.spans.push_back(live->span);
    watched.spans = MergedClosedSpans(std::move(watched.spans));
  }
  return watched;
}

WatchedSpans HistorySnapshot::WatchedOf(std::size_t index) const {
  return ui::WatchedOf(histories[index]->number, rows[index].numberGbk, record.get(), live.get());
}

// Lives on the loader's thread; owns the folder and what it knows of it.
class HistoryLoader::Worker : public QObject {
 public:
  explicit Worker(std::string folder) : folder_(std::move(folder)) {}

  std::shared_ptr<const HistorySnapshot> Load(long long now, std::shared_ptr<const LiveWatch> live,
                                              const std::function<void(std::size_t)>& progress) {
    // The snapshots the window has let go of end here, on this thread:
    // after a scan that turned thousands of numbers, freeing the histories
    // it replaced is work the window's thread need not do.
    std::erase_if(handedOver_, [](const auto& old) { return old.use_count() == 1; });
    auto snapshot = std::make_shared<HistorySnapshot>();
    snapshot->now = now;
    snapshot->histories = folder_.Read(progress);
    snapshot->unread = folder_.Summary();
    snapshot->record = folder_.Record();
    snapshot->live = std::move(live);
    snapshot->rows.reserve(snapshot->histories.size());
    for (const auto& history : snapshot->histories) {
      HistoryRow row;
      row.numberGbk = GbkNumberOf(history->number);
      const WatchedSpans watched =
          WatchedOf(history->number, row.numberGbk, snapshot->record.get(), snapshot->live.get());
      const HistorySummary summary = Summarize(PresenceOf(history->log.events, watched), now);
      row.number = QString::fromUtf8(history->number);
      row.state = summary.state;
      row.lastSeenOnline = summary.lastSeenOnline;
      row.lastRecorded = history->log.events.back().epochSeconds;
      row.onlineSecondsLastWeek = summary.onlineSecondsLastWeek;
      snapshot->rows.push_back(std::move(row));
    }
    handedOver_.push_back(snapshot);
    return snapshot;
  }

 private:
  HistoryFolder folder_;
  // Every snapshot handed over that may still be in use; the window keeps
  // at most one, so this holds two or three.
  std::vector<std::shared_ptr<const HistorySnapshot>> handedOver_;
};

HistoryLoader::HistoryLoader(const QString& folder, QObject* parent)
    : QObject(parent), worker_(new Worker(QFile::encodeName(folder).toStdString())) {
  qRegisterMetaType<std::shared_ptr<const HistorySnapshot>>();
  thread_.setObjectName(QStringLiteral("HistoryLoader"));
  worker_->moveToThread(&thread_);
  connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
  // Second to the GUI thread when the two want the same processor, as the
  // watch's scans are: a load that follows every scan of ten thousand
  // numbers must not keep the window from answering. (QThread's
  // LowPriority leaves an ordinary Linux thread where it was.)
  connect(&thread_, &QThread::started, worker_, [] { os::LowerCallingThreadPriority(); }, Qt::DirectConnection);
  thread_.start();
}

HistoryLoader::~HistoryLoader() {
  thread_.quit();
  thread_.wait();
}

void HistoryLoader::Request(long long now, std::shared_ptr<const LiveWatch> live) {
  if (loading_) {
    pending_ = Pending{now, std::move(live)};
    return;
  }
  loading_ = true;
  QMetaObject::invokeMethod(worker_, [this, now, live = std::move(live), worker = worker_] {
    using Clock = std::chrono::steady_clock;
    Clock::time_point told = Clock::now();
    const auto progress = [this, &told](std::size_t filesSeen) {
      // Not more often than the eye can follow, nor for a quick load.
      if (Clock::now() - told < std::chrono::milliseconds(100)) return;
      told = Clock::now();
      QMetaObject::invokeMethod(this, [this, filesSeen] { emit Progress(filesSeen); }, Qt::QueuedConnection);
    };
    std::shared_ptr<const HistorySnapshot> snapshot = worker->Load(now, live, progress);
    QMetaObject::invokeMethod(this, [this, snapshot] { Finished(snapshot); }, Qt::QueuedConnection);
  }, Qt::QueuedConnection);
}

void HistoryLoader::Finished(std::shared_ptr<const HistorySnapshot> snapshot) {
  loading_ = false;
  if (pending_) {
    Pending pending = std::move(*pending_);
    pending_.reset();
    Request(pending.now, std::move(pending.live));
  }
  emit Loaded(std::move(snapshot));
}

}  // namespace umbra::ui
