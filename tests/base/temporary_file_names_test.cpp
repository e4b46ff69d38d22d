// Reading a temporary file's name back: the writer it names, and every
// name that is not one of ours left alone. A wrong answer removes a file
// someone is writing, or one of the user's own.

#include "base/temporary_file_names.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace umbra {
namespace {

struct NameCase {
  const char* name;
  std::string fileName;
  std::uint64_t writer;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class TemporaryFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(TemporaryFileNameTest, NamesItsWriterOnlyForOurTargets) {
  const auto isOurs = [](std::string_view target) { return target.ends_with(".txt"); };
  EXPECT_EQ(WriterOfTemporaryFile(GetParam().fileName, isOurs), GetParam().writer);
}

INSTANTIATE_TEST_SUITE_P(
    Names, TemporaryFileNameTest,
    ::testing::Values(NameCase{"Hidden", ".10001.txt.tmp-4194303-0", 4194303},
                      NameCase{"Named", "10001.txt.tmp-7-12", 7},
                      NameCase{"TenDigitWriter", ".1.txt.tmp-4294967295-0", 4294967295u},
                      NameCase{"ElevenDigitWriter", ".1.txt.tmp-42949672950-0", 0},
                      NameCase{"NotOurTarget", ".notes.doc.tmp-7-0", 0},
                      NameCase{"OnlyADotBeforeTheMark", "..tmp-7-0", 0},
                      NameCase{"NoTarget", ".tmp-7-0", 0},
                      NameCase{"NoWriter", ".1.txt.tmp--0", 0},
                      NameCase{"NoCount", ".1.txt.tmp-7-", 0},
                      NameCase{"NoDash", ".1.txt.tmp-7", 0},
                      NameCase{"LetterInWriter", ".1.txt.tmp-7a-0", 0},
                      NameCase{"LetterInCount", ".1.txt.tmp-7-0a", 0},
                      NameCase{"ThirdNumber", ".1.txt.tmp-7-0-1", 0},
                      NameCase{"TheUsersOwnFile", "10001.txt", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace umbra
