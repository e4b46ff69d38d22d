// A file read piece by piece: what the looker is given must be what a plain
// read gives, piece after piece in order, and the reading stops when the
// looker says so.

#include <gtest/gtest.h>

#include <string>

#include "base/files.h"
#include "tests/support/temp_working_dir.h"

namespace umbra {
namespace {

// Bytes that tell every place in a file from its neighbours.
std::string NumberedBytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
  return bytes;
}

// Empty, one byte, and a few bytes either side of a piece's end (256 KiB)
// and of several pieces'.
class ReadFileInPiecesTest : public ::testing::TestWithParam<std::size_t> {
 protected:
  test::TempWorkingDir dir_;
};

TEST_P(ReadFileInPiecesTest, GivesTheFilesBytesInOrder) {
  const std::string bytes = NumberedBytes(GetParam());
  test::WriteFileBytes("10001.txt", bytes);
  std::string read;
  ReadFileInPieces("10001.txt", [&read](std::string_view piece) {
    EXPECT_FALSE(piece.empty());
    read += piece;
    return true;
  });
  EXPECT_TRUE(read == bytes) << "read " << read.size() << " bytes of " << bytes.size();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReadFileInPiecesTest,
                         ::testing::Values(0, 1, (256u << 10) - 1, 256u << 10, (256u << 10) + 1,
                                           (5u << 20) + 123));

TEST(ReadFileInPieces, StopsWhenTheLookerSaysSo) {
  test::TempWorkingDir dir;
  test::WriteFileBytes("10001.txt", NumberedBytes(8u << 20));
  std::size_t pieces = 0;
  ReadFileInPieces("10001.txt", [&pieces](std::string_view) { return ++pieces < 2; });
  EXPECT_EQ(pieces, 2u);
}

}  // namespace
}  // namespace umbra
