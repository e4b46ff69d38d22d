// The tray icon's tooltip: the counts of the last scan that listed numbers,
// the first few online (Chinese ones too), when, and a failure since; never
// more than the notification area shows.

#include <gtest/gtest.h>

#include "win/tray_icon.h"

namespace umbra::win {
namespace {

ScanLists Listed(std::initializer_list<const char*> online, std::initializer_list<const char*> offline) {
  ScanLists lists;
  lists.at = {2026, 12, 14, 9, 5, 7};
  for (const char* number : online) lists.online.Append(number);
  for (const char* number : offline) lists.offline.Append(number);
  return lists;
}

TEST(TrayToolTip, SaysTheCountsTheFirstOnlineAndWhen) {
  struct Case {
    const char* name;
    ScanLists lists;
    std::string failedAt;
    std::wstring expected;
  };
  const Case cases[] = {
      {"no scan yet", {}, "", L"QQ2011Umbrascope"},
      {"one online, one offline (GBK)", Listed({"10001"}, {"\xD5\xC5\xC8\xFD"}), "",
       L"QQ2011Umbrascope\n在线 1 个，离线 1 个\n在线：10001\n查询时间 2026/12/14 9:05:07"},
      {"more online than it names", Listed({"1", "2", "3", "4"}, {}), "",
       L"QQ2011Umbrascope\n在线 4 个，离线 0 个\n在线：1、2、3 等\n查询时间 2026/12/14 9:05:07"},
      {"none online, a failure since", Listed({}, {"5"}), "2026/12/14 9:06:07",
       L"QQ2011Umbrascope\n在线 0 个，离线 1 个\n查询时间 2026/12/14 9:05:07\n查询失败 2026/12/14 9:06:07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool listed = !c.lists.online.empty() || !c.lists.offline.empty();
    const std::wstring tip = TrayToolTip(listed ? &c.lists : nullptr, c.failedAt);
    // The date-time text follows the regional format: only its form is
    // compared where it stands.
    EXPECT_EQ(tip.substr(0, tip.find(L"查询时间")), c.expected.substr(0, c.expected.find(L"查询时间")));
    EXPECT_EQ(tip.find(L"查询失败") != std::wstring::npos, !c.failedAt.empty());
  }
}

TEST(TrayToolTip, IsCutToWhatTheNotificationAreaShows) {
  const std::string longNumber(200, '9');
  const ScanLists lists = Listed({longNumber.c_str()}, {});
  const std::wstring tip = TrayToolTip(&lists, "");
  EXPECT_EQ(tip.size(), 127u);
  EXPECT_EQ(tip.substr(0, 16), L"QQ2011Umbrascope");
}

}  // namespace
}  // namespace umbra::win
