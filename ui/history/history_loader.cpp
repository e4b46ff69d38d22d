#include "ui/history/history_loader.h"

#include <QFile>

#include "base/gbk.h"
#include "base/thread_priority.h"
#include "history/history_sessions.h"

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

// Lives on the loader's thread; owns the folder and what it knows of it.
class HistoryLoader::Worker : public QObject {
 public:
  explicit Worker(std::string folder) : folder_(std::move(folder)) {}

  std::shared_ptr<const HistorySnapshot> Load(long long now) {
    // The snapshots the window has let go of end here, on this thread:
    // after a scan that turned thousands of numbers, freeing the histories
    // it replaced is work the window's thread need not do.
    std::erase_if(handedOver_, [](const auto& old) { return old.use_count() == 1; });
    auto snapshot = std::make_shared<HistorySnapshot>();
    snapshot->now = now;
    snapshot->histories = folder_.Read();
    snapshot->unread = folder_.Summary();
    snapshot->rows.reserve(snapshot->histories.size());
    for (const auto& history : snapshot->histories) {
      const HistorySummary summary =
          Summarize(history->log.events, OnlineSessions(history->log.events), now);
      HistoryRow row;
      row.number = QString::fromUtf8(history->number);
      row.numberGbk = GbkNumberOf(history->number);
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

void HistoryLoader::Request(long long now) {
  if (loading_) {
    pending_ = now;
    return;
  }
  loading_ = true;
  QMetaObject::invokeMethod(worker_, [this, now, worker = worker_] {
    std::shared_ptr<const HistorySnapshot> snapshot = worker->Load(now);
    QMetaObject::invokeMethod(this, [this, snapshot] { Finished(snapshot); }, Qt::QueuedConnection);
  }, Qt::QueuedConnection);
}

void HistoryLoader::Finished(std::shared_ptr<const HistorySnapshot> snapshot) {
  loading_ = false;
  if (pending_) {
    const long long now = *pending_;
    pending_.reset();
    Request(now);
  }
  emit Loaded(std::move(snapshot));
}

}  // namespace umbra::ui
