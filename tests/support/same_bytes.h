#pragma once
// Comparing texts that may run to megabytes. GoogleTest's EXPECT_EQ on two
// strings prints both, and an edit-distance diff of them, when they differ:
// for two 1 MiB texts that diff grew to gigabytes. This says where they part
// and shows a few bytes around it instead:
//
//   EXPECT_PRED_FORMAT2(test::SameBytes, expected, actual);

#include <gtest/gtest.h>

#include <string_view>

namespace umbra::test {

// Success when the two are byte for byte the same; else their lengths, the
// first offset where they differ, and up to 16 bytes before and after it of
// each, escaped so that every byte shows.
::testing::AssertionResult SameBytes(const char* expectedExpression, const char* actualExpression,
                                     std::string_view expected, std::string_view actual);

}  // namespace umbra::test
