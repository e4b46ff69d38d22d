#include "base/environment_variables.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "base/regional_format.h"
#include "base/system_call_error.h"

namespace umbra::os {
namespace {

constexpr char kName[] = "UMBRASCOPE_ENVIRONMENT_TEST";

class SetEnvironmentVariableToTest : public ::testing::Test {
 protected:
  void TearDown() override { unsetenv(kName); }
};

TEST_F(SetEnvironmentVariableToTest, SetsAndReplacesAValue) {
  SetEnvironmentVariableTo(kName, "--log-level=3");
  ASSERT_NE(std::getenv(kName), nullptr);
  EXPECT_STREQ(std::getenv(kName), "--log-level=3");
  SetEnvironmentVariableTo(kName, "");
  ASSERT_NE(std::getenv(kName), nullptr);
  EXPECT_STREQ(std::getenv(kName), "");
}

TEST_F(SetEnvironmentVariableToTest, ANameTheSystemRefusesThrowsItsText) {
  for (const std::string name : {"", "A=B"}) {
    try {
      SetEnvironmentVariableTo(name, "1");
      ADD_FAILURE() << "accepted \"" << name << "\"";
    } catch (const SystemCallError& e) {
      EXPECT_EQ(e.Errno(), EINVAL);
      EXPECT_EQ(std::string(e.what()), SystemErrorText(EINVAL));
    }
  }
  EXPECT_EQ(std::getenv("A"), nullptr);
}

}  // namespace
}  // namespace umbra::os
