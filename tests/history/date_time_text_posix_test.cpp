#include "history/date_time_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "base/gbk.h"
#include "tests/support/scoped_time_locale.h"
#include "tests/history/date_time_text_cases.h"

namespace umbra {
namespace {


// Under the C locale and the Chinese ones (date_time_text_cases.h).
class DateTimeTextInTheProgramsOwnForm : public ::testing::TestWithParam<TextCase> {};

TEST_P(DateTimeTextInTheProgramsOwnForm, UnderTheCLocale) {
  for (const char* name : {"C", "C.UTF-8", "POSIX"}) {
    test::ScopedTimeLocale c(name);
    ASSERT_TRUE(c.Available()) << name;
    EXPECT_EQ(DateTimeText(GetParam().at), GetParam().text) << name;
  }
}

TEST_P(DateTimeTextInTheProgramsOwnForm, UnderTheChineseLocale) {
  test::ScopedTimeLocale chinese("zh_CN.UTF-8");
  if (!chinese.Available()) GTEST_SKIP() << "zh_CN.UTF-8 is not generated on this machine";
  EXPECT_EQ(DateTimeText(GetParam().at), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DateTimeTextInTheProgramsOwnForm,
    ::testing::ValuesIn(kProgramsOwnForm));

// Any other locale keeps its own numeric date and time, in GBK.
TEST(DateTimeText, OtherLocalesKeepTheirOwnFormats) {
  test::ScopedTimeLocale english("en_US.UTF-8");
  if (!english.Available()) GTEST_SKIP() << "en_US.UTF-8 is not generated on this machine";
  EXPECT_EQ(DateTimeText({2026, 12, 10, 20, 34, 5}), "12/10/2026 08:34:05 PM");
  EXPECT_EQ(DateTimeText({2026, 12, 10, 0, 0, 0}), "12/10/2026");
}

}  // namespace
}  // namespace umbra
