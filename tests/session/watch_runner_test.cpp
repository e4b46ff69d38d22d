#include "session/watch_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/scripted_http_server.h"
#include "tests/support/temp_working_dir.h"

namespace umbra {
namespace {

using test::ScriptedHttpServer;
using test::ScriptedReply;
using namespace std::chrono_literals;

class FixedClock final : public Clock {
 public:
  LocalDateTime Now() override { return {2026, 12, 10, 20, 34, 5}; }
};

class RecordingTimer final : public RuleKeepingTimer {
 private:
  void Rearm(std::optional<std::uint32_t>) override {}
};

// A window's thread as the runner sees it: a queue of tasks the test runs,
// the fields, and what was drawn, in order. A report stands as soon as it is
// handed over, unless the test holds the drawing.
class FakeWindow final : public WatchRunner::Window {
 public:
  WatchFields fields{"111,222", "30"};
  std::vector<std::shared_ptr<const WatchReport>> drawn;
  std::vector<std::string> journal;  // "out", "in", "in, dropping input", "drawn"
  bool holdDrawing = false;
  RecordingTimer timer;
  WatchRunner* runner = nullptr;

  void Post(std::function<void()> task) override {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      tasks_.push_back(std::move(task));
    }
    posted_.notify_all();
  }
  WatchFields Fields() override { return fields; }
  void ScanOut() override { journal.push_back("out"); }
  void Draw(std::shared_ptr<const WatchReport> report) override {
    timer.Follow(report->timer);
    drawn.push_back(std::move(report));
    journal.push_back("drawn");
    if (!holdDrawing) runner->Drawn();
  }
  void ScanIn(bool handOnInput) override { journal.push_back(handOnInput ? "in" : "in, dropping input"); }
  bool HandingOnInput() const override { return false; }
  const RuleKeepingTimer& Timer() const override { return timer; }

  // Runs the posted tasks, waiting for more, until `done` holds; false when
  // it does not within 10 s.
  bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
      std::function<void()> task;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!posted_.wait_until(lock, deadline, [this] { return !tasks_.empty(); })) return false;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
    }
    return true;
  }
  // Runs what is queued now, and what that queues, without waiting.
  void RunQueued() {
    for (;;) {
      std::function<void()> task;
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (tasks_.empty()) return;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> tasks_;
};

// A reply that comes only after the test has made its calls.
ScriptedReply Slow(const char* body) { return ScriptedReply::Ok(body).InPieces(1 << 20, 300ms); }

class WatchRunnerTest : public ::testing::Test {
 protected:
  WatchRunnerTest() { window_.runner = &runner_; }

  std::size_t Drawn() const { return window_.drawn.size(); }
  bool DrawnCount(std::size_t count) {
    return window_.RunUntil([&] { return Drawn() >= count && !runner_.Busy(); });
  }

  test::TempWorkingDir dir_;
  ScriptedHttpServer server_;
  FixedClock clock_;
  net::HttpClient http_{std::chrono::seconds(5)};
  FakeWindow window_;
  WatchRunner runner_{window_, clock_, http_, server_.BaseUrl()};
};

// Calls made while a scan is out wait for its report, in their order; ticks
// that fall due meanwhile wait as one, and one that belongs to a period a
// Stop has ended never comes.
TEST_F(WatchRunnerTest, CallsDuringAScanWaitForItsReportInOrder) {
  server_.SetScript({ScriptedReply::Ok("a=1;b=0;"), Slow("a=0;b=0;"), ScriptedReply::Ok("a=1;b=1;")});
  runner_.Start(window_.fields);
  ASSERT_TRUE(DrawnCount(1));
  runner_.Tick();
  ASSERT_TRUE(runner_.Busy());
  runner_.Tick();
  runner_.Tick();
  runner_.Stop();
  ASSERT_TRUE(DrawnCount(3));
  window_.RunQueued();
  EXPECT_EQ(Drawn(), 3u);
  EXPECT_TRUE(window_.drawn[1]->scanned);
  EXPECT_FALSE(window_.drawn[2]->scanned);
  EXPECT_FALSE(window_.drawn[2]->stopEnabled);
  EXPECT_EQ(server_.RequestCount(), 2u);
  EXPECT_EQ(window_.journal,
            (std::vector<std::string>{"out", "drawn", "in", "out", "drawn", "in", "drawn"}));
}

// While the timer runs on, the ticks that fell due during a scan bring one
// scan after it, with the fields as they stand by then.
TEST_F(WatchRunnerTest, TicksDuringAScanBringOneScanAfterIt) {
  server_.SetScript({ScriptedReply::Ok("a=1;b=0;"), Slow("a=1;b=0;"), ScriptedReply::Ok("a=1;")});
  runner_.Start(window_.fields);
  ASSERT_TRUE(DrawnCount(1));
  runner_.Tick();
  runner_.Tick();
  runner_.Tick();
  window_.fields.numbers = "111";
  ASSERT_TRUE(DrawnCount(3));
  window_.RunQueued();
  EXPECT_EQ(Drawn(), 3u);
  EXPECT_EQ(server_.RequestCount(), 3u);
  EXPECT_EQ(server_.Requests().at(2).bytes.rfind("GET /getonline?Type=1&111: ", 0), 0u);
}

// A report still being drawn holds the next call as a scan does.
TEST_F(WatchRunnerTest, ACallWaitsWhileAReportIsDrawn) {
  server_.ReplyOkToEveryRequest("a=1;b=0;");
  window_.holdDrawing = true;
  runner_.Start(window_.fields);
  ASSERT_TRUE(window_.RunUntil([&] { return Drawn() == 1; }));
  runner_.Stop();
  EXPECT_EQ(Drawn(), 1u);
  window_.holdDrawing = false;
  runner_.Drawn();
  EXPECT_EQ(Drawn(), 2u);
  EXPECT_FALSE(window_.drawn[1]->stopEnabled);
}

// A quit gives up the scan under way at once: nothing of it is drawn, the
// input that waited is dropped, and no call starts afterwards.
TEST_F(WatchRunnerTest, AQuitGivesUpTheScanAtOnce) {
  server_.SetScript({ScriptedReply::NeverReply()});
  runner_.Start(window_.fields);
  ASSERT_TRUE(runner_.Busy());
  const auto before = std::chrono::steady_clock::now();
  runner_.Quit();
  EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);
  EXPECT_FALSE(runner_.Busy());
  runner_.Tick();
  runner_.Start(window_.fields);
  window_.RunQueued();
  EXPECT_EQ(Drawn(), 0u);
  EXPECT_EQ(window_.journal, (std::vector<std::string>{"out", "in, dropping input"}));
}

}  // namespace
}  // namespace umbra
