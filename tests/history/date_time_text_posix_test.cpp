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

// Any other locale keeps its own numeric date and time, in GBK, but for a
// year of two digits, which is written with four: a stored file must name
// one year.
struct LocaleTextCase {
  const char* locale;
  LocalDateTime at;
  std::string textUtf8;
};
void PrintTo(const LocaleTextCase& c, std::ostream* os) { *os << c.locale << " " << c.textUtf8; }

class DateTimeTextUnderOtherLocales : public ::testing::TestWithParam<LocaleTextCase> {};

TEST_P(DateTimeTextUnderOtherLocales, KeepsTheLocalesFormWithAFourDigitYear) {
  test::ScopedTimeLocale locale(GetParam().locale);
  if (!locale.Available()) GTEST_SKIP() << GetParam().locale << " is not generated on this machine";
  EXPECT_EQ(DateTimeText(GetParam().at), Utf8ToGbk(GetParam().textUtf8));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DateTimeTextUnderOtherLocales,
    ::testing::Values(LocaleTextCase{"en_US.UTF-8", {2026, 12, 10, 20, 34, 5}, "12/10/2026 08:34:05 PM"},
                      LocaleTextCase{"en_US.UTF-8", {2026, 12, 10, 0, 0, 0}, "12/10/2026"},
                      // The locale's own short date is "13/12/26".
                      LocaleTextCase{"en_GB.UTF-8", {2026, 12, 13, 19, 36, 47}, "13/12/2026 19:36:47"},
                      LocaleTextCase{"en_GB.UTF-8", {1999, 7, 4, 0, 0, 0}, "04/07/1999"},
                      LocaleTextCase{"de_DE.UTF-8", {2026, 12, 13, 19, 36, 47}, "13.12.2026 19:36:47"},
                      LocaleTextCase{"ru_RU.UTF-8", {2026, 12, 13, 19, 36, 47}, "13.12.2026 19:36:47"},
                      LocaleTextCase{"ja_JP.UTF-8", {2026, 12, 13, 19, 36, 47}, "2026年12月13日 19時36分47秒"},
                      LocaleTextCase{"zh_CN.UTF-8", {2026, 12, 13, 19, 36, 47}, "2026/12/13 19:36:47"},
                      LocaleTextCase{"C", {2026, 12, 13, 19, 36, 47}, "2026/12/13 19:36:47"}));

}  // namespace
}  // namespace umbra
