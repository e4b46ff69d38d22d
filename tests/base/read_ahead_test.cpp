// A long file is read on a thread of its own while its pieces are looked
// at: what the looker is given must be what a plain read gives, piece after
// piece in order, and the reading must stop, and hold little, whatever the
// looker does.

#include "base/read_ahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

#include "base/files.h"
#include "tests/support/same_bytes.h"
#include "tests/support/temp_working_dir.h"

namespace umbra {
namespace {

using namespace std::chrono_literals;

// Bytes that tell every place in a file from its neighbours.
std::string NumberedBytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
  return bytes;
}

// Files shorter and longer than the size from which the next pieces are
// read ahead, and a few bytes either side of a piece's end.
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
  EXPECT_PRED_FORMAT2(test::SameBytes, bytes, read);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReadFileInPiecesTest,
                         ::testing::Values(0, 1, (1u << 20) - 1, 1u << 20, (5u << 20) + 123,
                                           (4u << 20) + (256u << 10)));

TEST(ReadFileInPieces, StopsWhenTheLookerSaysSo) {
  test::TempWorkingDir dir;
  test::WriteFileBytes("10001.txt", NumberedBytes(8u << 20));
  std::size_t pieces = 0;
  ReadFileInPieces("10001.txt", [&pieces](std::string_view) { return ++pieces < 2; });
  EXPECT_EQ(pieces, 2u);
}

// A file of `pieces` pieces of `size` bytes, each filled with its number,
// that fails with EIO where `failAt` says; counts the reads asked of it.
struct FakeFile {
  std::size_t pieces = 0;
  std::size_t size = 16;
  std::size_t failAt = SIZE_MAX;
  std::atomic<std::size_t> reads{0};

  std::size_t Read(char* buffer, std::size_t room) {
    const std::size_t index = reads++;
    if (index == failAt) throw FileError(EIO);
    if (index >= pieces) return 0;
    const std::size_t n = std::min(size, room);
    std::memset(buffer, static_cast<int>('A' + index % 26), n);
    return n;
  }
  ReadSomeBytes Reader() {
    return [this](char* buffer, std::size_t room) { return Read(buffer, room); };
  }
};

TEST(ReadAhead, AnErrorComesAfterEveryPieceReadBeforeIt) {
  FakeFile file;
  file.pieces = 100;
  file.failAt = 7;
  std::string seen;
  try {
    ReadAhead(file.Reader(), 64, [&seen](std::string_view piece) {
      seen += piece.front();
      return true;
    });
    ADD_FAILURE() << "the error was not thrown";
  } catch (const FileError& e) {
    EXPECT_EQ(e.Errno(), EIO);
  }
  EXPECT_EQ(seen, "ABCDEFG");
}

// However the looker leaves (it says stop, or it throws), the reader has
// stopped when ReadAhead returns, and had read a few pieces ahead at most.
TEST(ReadAhead, TheReaderStopsWhenTheLookerLeaves) {
  for (const bool throws : {false, true}) {
    FakeFile file;
    file.pieces = 1000000;
    std::size_t looked = 0;
    const auto look = [&](std::string_view) {
      if (++looked < 3) return true;
      if (throws) throw std::runtime_error("the looker's own error");
      return false;
    };
    if (throws) {
      EXPECT_THROW(ReadAhead(file.Reader(), 64, look), std::runtime_error);
    } else {
      ReadAhead(file.Reader(), 64, look);
    }
    const std::size_t readsWhenReturned = file.reads;
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(file.reads, readsWhenReturned) << "the reader went on after ReadAhead returned";
    EXPECT_LE(readsWhenReturned, 3u + 16u) << (throws ? "looker threw" : "looker stopped");
  }
}

TEST(ReadAhead, HoldsAFewPiecesWhileTheLookerIsSlow) {
  FakeFile file;
  file.pieces = 1000000;
  std::size_t readsDuringTheFirstLook = 0;
  std::size_t looked = 0;
  ReadAhead(file.Reader(), 64, [&](std::string_view) {
    // A reader free to run on would read hundreds of thousands of pieces
    // while the first is looked at.
    if (looked++ == 0) {
      std::this_thread::sleep_for(100ms);
      readsDuringTheFirstLook = file.reads;
    }
    return looked < 50;
  });
  EXPECT_GE(readsDuringTheFirstLook, 1u);
  EXPECT_LE(readsDuringTheFirstLook, 16u);
  EXPECT_EQ(looked, 50u);
}

TEST(ReadAhead, AnEmptyFileGivesNoPiece) {
  FakeFile file;
  std::size_t looked = 0;
  ReadAhead(file.Reader(), 64, [&looked](std::string_view) { return ++looked > 0; });
  EXPECT_EQ(looked, 0u);
}

}  // namespace
}  // namespace umbra
