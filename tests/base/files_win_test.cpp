// The Windows build's files: what its own calls decide (attributes instead of
// permission bits, a named mutex as the folder lock, hidden temporary files).
// The POSIX files tests (files_test.cpp) fork and set permission bits.

#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

#include "base/files.h"
#include "tests/support/temp_working_dir.h"

namespace umbra {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::DirectorySnapshot;
using test::ReadFileBytes;
using test::WriteFileBytes;

class WindowsFilesTest : public ::testing::Test {
 protected:
  test::TempWorkingDir dir_;
};

void MakeReadOnly(const char* path) {
  ASSERT_TRUE(SetFileAttributesW(fs::path(path).c_str(), FILE_ATTRIBUTE_READONLY));
}

int ErrnoOf(const std::function<void()>& write) {
  try {
    write();
  } catch (const FileError& e) {
    return e.Errno();
  }
  return 0;
}

TEST_F(WindowsFilesTest, ReplaceKeepsTheAttributesAndLeavesNoTemporaryFile) {
  WriteFileBytes("a.ini", "old");
  ASSERT_TRUE(SetFileAttributesW(L"a.ini", FILE_ATTRIBUTE_HIDDEN));
  ReplaceFileWhole("a.ini", "new bytes");
  EXPECT_EQ(ReadFileBytes("a.ini"), "new bytes");
  EXPECT_EQ(GetFileAttributesW(L"a.ini") & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY), FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(DirectorySnapshot(".").size(), 1u) << "a temporary file was left";

  ReplaceFileWhole("new.ini", "x");
  EXPECT_EQ(GetFileAttributesW(L"new.ini") & FILE_ATTRIBUTE_HIDDEN, 0u) << "a new file came out hidden";
  EXPECT_EQ(DirectorySnapshot(".").size(), 2u) << "a temporary file was left";
}

// A replacement handed over in pieces is the pieces in order; one whose
// maker fails part way leaves the file as it was and nothing beside it.
TEST_F(WindowsFilesTest, InPiecesAllOrNothing) {
  WriteFileBytes("f.ini", "old");
  ReplaceFileWholeInPieces("f.ini", [](const WriteBytes& write) {
    EXPECT_TRUE(write("one "));
    EXPECT_TRUE(write("two"));
  });
  EXPECT_EQ(ReadFileBytes("f.ini"), "one two");
  const auto before = DirectorySnapshot(".");
  EXPECT_THROW(ReplaceFileWholeInPieces("f.ini",
                                        [](const WriteBytes& write) {
                                          write("half");
                                          throw std::runtime_error("the source ended early");
                                        }),
               std::runtime_error);
  EXPECT_EQ(DirectorySnapshot("."), before);
}

// The read-only attribute stops every write, and changes nothing.
TEST_F(WindowsFilesTest, AReadOnlyFileIsNeverWritten) {
  WriteFileBytes("r.txt", "line\r\n");
  MakeReadOnly("r.txt");
  const auto before = DirectorySnapshot(".");
  EXPECT_EQ(ErrnoOf([] { ReplaceFileWhole("r.txt", "new"); }), EACCES);
  EXPECT_EQ(ErrnoOf([] { AppendToFile("r.txt", "more\r\n"); }), EACCES);
  EXPECT_FALSE(WriteNewFile("r.txt", "new"));
  EXPECT_EQ(DirectorySnapshot("."), before);
}

TEST_F(WindowsFilesTest, NewFilesAppendsAndTheirErrors) {
  EXPECT_TRUE(WriteNewFile("n.txt", "one\r\n"));
  EXPECT_FALSE(WriteNewFile("n.txt", "two\r\n"));
  AppendToFile("n.txt", "two\r\n");
  EXPECT_EQ(ReadWholeFile("n.txt"), "one\r\ntwo\r\n");

  EXPECT_EQ(ErrnoOf([] { ReadWholeFile("missing.txt"); }), ENOENT);
  EXPECT_EQ(ErrnoOf([] { AppendToFile("missing.txt", "x"); }), ENOENT);
  fs::create_directory("folder.txt");
  EXPECT_EQ(ErrnoOf([] { ReadWholeFile("folder.txt"); }), EISDIR);
  EXPECT_NE(ErrnoOf([] { ReplaceFileWhole("folder.txt", "x"); }), 0);
  EXPECT_TRUE(fs::is_directory("folder.txt"));
}

TEST_F(WindowsFilesTest, PathsAreUtf8) {
  const std::string name = "\xE5\x8E\x86\xE5\x8F\xB2.txt";  // "历史.txt"
  EXPECT_TRUE(WriteNewFile(name, "x"));
  EXPECT_TRUE(fs::exists(fs::path(u8"\u5386\u53F2.txt")));
  EXPECT_EQ(ReadWholeFile(name), "x");
  const auto status = StatFile(name);
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->regular);
  EXPECT_EQ(status->identity.size, 1);
}

TEST_F(WindowsFilesTest, StatusChangesWithTheBytes) {
  WriteFileBytes("s.txt", "a");
  const auto before = StatFile("s.txt");
  ASSERT_TRUE(before.has_value());
  AppendToFile("s.txt", "b");
  const auto after = StatFile("s.txt");
  ASSERT_TRUE(after.has_value());
  EXPECT_NE(before->identity, after->identity);
  EXPECT_FALSE(StatFile("missing.txt").has_value());
  fs::create_directory("d");
  EXPECT_FALSE(StatFile("d")->regular);
}

// Another locker of the same folder, by another path, waits until the lock
// is given back; nothing appears in the folder.
TEST_F(WindowsFilesTest, FolderLockShutsOutOtherLockersAndAddsNoFile) {
  fs::create_directory("shared");
  const auto before = DirectorySnapshot("shared");
  auto held = std::make_unique<FolderLock>("shared");
  ASSERT_TRUE(held->Held());
  std::promise<void> locked;
  std::thread other([&] {
    const FolderLock lock((fs::current_path() / "shared").string());
    locked.set_value();
  });
  auto future = locked.get_future();
  EXPECT_EQ(future.wait_for(300ms), std::future_status::timeout) << "a second lock came while the first was held";
  held.reset();
  EXPECT_EQ(future.wait_for(5s), std::future_status::ready) << "the lock was not given back";
  other.join();
  EXPECT_EQ(DirectorySnapshot("shared"), before);
}

TEST_F(WindowsFilesTest, FolderLocksOfTwoFoldersAreApart) {
  fs::create_directory("one");
  fs::create_directory("two");
  const FolderLock first("one");
  const FolderLock second("two");
  EXPECT_TRUE(first.Held());
  EXPECT_TRUE(second.Held());
  EXPECT_NE(first.Identity(), second.Identity());
}

// A temporary file of a writer that has ended goes; one of a live writer,
// and files that are not the program's, stay.
TEST_F(WindowsFilesTest, StaleTemporaryFilesOfEndedWritersAreRemoved) {
  // Windows numbers processes in fours: 999999 is no process.
  const std::string self = std::to_string(GetCurrentProcessId());
  WriteFileBytes(".1.txt.tmp-999999-0", "dead writer");
  WriteFileBytes(".2.txt.tmp-" + self + "-0", "live writer");
  WriteFileBytes(".notes.doc.tmp-999999-0", "not ours");
  const FolderLock lock(".");
  lock.RemoveStaleTemporaryFiles([](std::string_view target) { return target.ends_with(".txt"); });
  EXPECT_FALSE(fs::exists(".1.txt.tmp-999999-0"));
  EXPECT_TRUE(fs::exists(".2.txt.tmp-" + self + "-0"));
  EXPECT_TRUE(fs::exists(".notes.doc.tmp-999999-0"));
}

}  // namespace
}  // namespace umbra
