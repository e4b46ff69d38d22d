#include "tools/watch_console/console_view.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "base/gbk.h"
#include "net/http_client.h"

namespace umbra::console {
namespace {

// Standard output as a string the test can read: a file of its own in the
// temporary folder, binary, so that Windows adds no carriage returns. Its
// name is random: the tests of several processes write beside it at once.
class CapturedStream {
 public:
  CapturedStream()
      : path_(std::filesystem::temp_directory_path() /
              ("umbrascope-captured-" + std::to_string(std::random_device()()) + "-" +
               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()))),
        file_(std::fopen(path_.string().c_str(), "w+b")) {
    // Said here, rather than the view writing to no file at all.
    if (file_ == nullptr) {
      throw std::runtime_error("cannot make " + path_.string() + ": " + std::strerror(errno) +
                               " (TMPDIR names the folder for it)");
    }
  }
  ~CapturedStream() {
    if (file_ != nullptr) std::fclose(file_);
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  std::FILE* File() { return file_; }
  std::string Text() {
    std::fflush(file_);
    std::string text;
    std::rewind(file_);
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, file_)) text.append(buffer, n);
    std::fseek(file_, 0, SEEK_END);
    return text;
  }

 private:
  std::filesystem::path path_;
  std::FILE* file_;
};

struct ListsCase {
  const char* name;
  std::vector<std::string> online;   // GBK
  std::vector<std::string> offline;  // GBK
  std::string printed;               // UTF-8
};
void PrintTo(const ListsCase& c, std::ostream* os) { *os << c.name; }

class ConsoleListsTest : public ::testing::TestWithParam<ListsCase> {};

// A report whose scan got a reply listing these numbers.
WatchReport Listing(const std::vector<std::string>& online, const std::vector<std::string>& offline) {
  WatchReport report;
  report.scanned = true;
  ScanLists& lists = report.lists.emplace();
  for (const std::string& number : online) lists.online.Append(number);
  for (const std::string& number : offline) lists.offline.Append(number);
  return report;
}

TEST_P(ConsoleListsTest, PrintsEachListOnOneLine) {
  const ListsCase& c = GetParam();
  CapturedStream out;
  ConsoleView view(out.File(), stderr);
  // What an earlier scan listed is gone once a later one has a reply; a
  // scan without one leaves the lists as they were.
  view.Draw(Listing({"stale"}, {"stale"}));
  view.Draw(Listing(c.online, c.offline));
  WatchReport noReply;
  noReply.scanned = true;
  view.Draw(noReply);
  view.PrintLists();
  EXPECT_EQ(out.Text(), c.printed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConsoleListsTest,
    ::testing::Values(
        ListsCase{"BothEmpty", {}, {}, "在线状态: \n离线状态: \n"},
        ListsCase{"JoinedByCommas", {"111", "333"}, {"222"}, "在线状态: 111,333\n离线状态: 222\n"},
        // Empty number texts still take their place between the commas.
        ListsCase{"EmptyNumbersKeepTheirPlace", {"", "1", ""}, {""}, "在线状态: ,1,\n离线状态: \n"},
        ListsCase{"ChineseNumbers", {Utf8ToGbk("你好"), Utf8ToGbk("世界")}, {}, "在线状态: 你好,世界\n离线状态: \n"},
        // Bytes that start no GBK character are replaced one by one, and a
        // broken character never swallows the comma after it.
        ListsCase{"BrokenGbkStaysWithinItsNumber",
                  {"1\x81", "\x81", "\xff" "2"},
                  {"\x81\x81\x81", "x"},
                  "在线状态: 1\xEF\xBF\xBD,\xEF\xBF\xBD,\xEF\xBF\xBD" "2\n"
                  "离线状态: 亖\xEF\xBF\xBD,x\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The JSON lists name the numbers the scan listed, one for one, even a
// number text that holds a "," behind a lead byte (which the scan, cutting
// the numbers field by characters, did not cut at).
TEST(ConsoleJsonLists, NameTheNumbersAsTheScanListedThem) {
  CapturedStream out;
  ConsoleView view(out.File(), stderr, OutputForm::Json);
  view.Draw(Listing({"1\x81,2", "3"}, {"4\x81,"}));
  view.PrintLists();
  EXPECT_EQ(out.Text(),
            "{\"kind\":\"lists\",\"online\":[\"1\xEF\xBF\xBD,2\",\"3\"],\"offline\":[\"4\xEF\xBF\xBD,\"]}\n");
}

// A report's lines go out in its order, each as the event log shows it;
// the failure of an exchange a stop signal cancelled is left out, and the
// message and the error go to the other stream, where they end the run.
TEST(ConsoleReports, PrintLinesInOrderAndMessagesApart) {
  CapturedStream out;
  CapturedStream messages;
  ConsoleView view(out.File(), messages.File());
  const LocalDateTime at{2026, 12, 11, 3, 41, 30};
  WatchReport report = Listing({"10001"}, {});
  report.events.push_back(EventLine::Change(at, "2026/12/11 3:41:30", "10001", "1", Utf8ToGbk("在线!")));
  report.events.push_back(EventLine::Failure(at, "2026/12/11 3:41:30", net::ExchangeCancelled().what(),
                                             EventLine::FailureKind::EndpointUnreachable));
  report.events.push_back(EventLine::Failure(at, "2026/12/11 3:41:30", "HTTP/1.1 404 Not Found",
                                             EventLine::FailureKind::EndpointError));
  view.Draw(report);
  EXPECT_FALSE(view.MessageWasShown());
  EXPECT_EQ(out.Text(),
            "2026/12/11 3:41:30-----10001在线!\n"
            "2026/12/11 3:41:30---远程数据加载失败----错误代码:HTTP/1.1 404 Not Found\n");

  WatchReport stopped;
  stopped.message = Utf8ToGbk("[刷新时间]参数必须是有效数字!");
  stopped.error = "'abc' is not a valid integer value";
  view.Draw(stopped);
  EXPECT_TRUE(view.MessageWasShown());
  EXPECT_EQ(messages.Text(), "[刷新时间]参数必须是有效数字!\n'abc' is not a valid integer value\n");
}

}  // namespace
}  // namespace umbra::console
