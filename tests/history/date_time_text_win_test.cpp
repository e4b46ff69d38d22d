#include "history/date_time_text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/system_kind.h"
#include "tests/history/date_time_text_cases.h"

namespace umbra {
namespace {

// Windows has no C locale, and a program cannot switch the user's regional
// format: the texts are checked under zh-CN, which scripts/test.sh gives
// Wine through LANG=zh_CN.UTF-8.
class DateTimeTextUnderZhCn : public ::testing::TestWithParam<TextCase> {
 protected:
  void SetUp() override {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
    if (std::wstring(name) != L"zh-CN") GTEST_SKIP() << "the user's regional format is not zh-CN";
  }
};

TEST_P(DateTimeTextUnderZhCn, IsTheProgramsOwnForm) {
  if (test::RunsUnderWine() && GetParam().at.hour < 10 && GetParam().text.find(':') != std::string::npos) {
    GTEST_SKIP() << "Wine's zh-CN long time is HH:mm:ss, with a leading zero that Windows' H:mm:ss has not";
  }
  EXPECT_EQ(DateTimeText(GetParam().at), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, DateTimeTextUnderZhCn, ::testing::ValuesIn(kProgramsOwnForm));

}  // namespace
}  // namespace umbra
