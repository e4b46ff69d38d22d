// The names file where it takes the POSIX system: the path from HOME and
// XDG_CONFIG_HOME, memory limits and refused reads in forked children,
// permission bits and an ordinary user.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "base/files.h"
#include "names/names_file.h"
#include "tests/names/names_file_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_working_dir.h"

namespace umbra::names {
namespace {

class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (previous_) {
      setenv(name_, previous_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

TEST_F(NamesFileTest, PathFollowsTheConfigFolder) {
  {
    const ScopedVariable config("XDG_CONFIG_HOME", "/somewhere/config");
    EXPECT_EQ(NamesFilePath(), "/somewhere/config/umbrascope/names.ini");
  }
  const ScopedVariable home("HOME", "/home/someone");
  for (const char* config : {static_cast<const char*>(nullptr), "", "relative/config"}) {
    const ScopedVariable unset("XDG_CONFIG_HOME", config);
    EXPECT_EQ(NamesFilePath(), "/home/someone/.config/umbrascope/names.ini") << (config ? config : "unset");
  }
  const ScopedVariable noHome("HOME", nullptr);
  const ScopedVariable noConfig("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(NamesFilePath(), std::nullopt);
}

TEST_F(NamesFileTest, AReadOnlyFileIsNeverReplaced) {
  if (const auto why = test::WhyNoOrdinaryUser()) GTEST_SKIP() << *why;
  SaveName(Path(), "10001", "张三");
  ASSERT_EQ(::chmod(Path().c_str(), 0444), 0);
  ::chmod(dir_.Path().c_str(), 0777);
  ::chmod((dir_.Path() / "config").c_str(), 0777);
  ::chmod((dir_.Path() / "config/umbrascope").c_str(), 0777);
  const auto before = test::DirectorySnapshot(dir_.Path() / "config/umbrascope");
  // As root and as an ordinary user alike: read-only stops everyone.
  for (const bool ordinary : {false, true}) {
    const std::string result = test::RunInChild([&] {
      if (ordinary && !test::BecomeUnprivileged()) return std::string("cannot become an ordinary user");
      try {
        SaveName(Path(), "10001", "李四");
        return std::string("saved");
      } catch (const FileError& e) {
        return std::string("refused ") + std::to_string(e.Errno());
      }
    });
    EXPECT_EQ(result, "refused " + std::to_string(EACCES)) << (ordinary ? "ordinary user" : "this user");
  }
  EXPECT_EQ(test::DirectorySnapshot(dir_.Path() / "config/umbrascope"), before);
}

// A file of millions of lines takes the memory of its entries and says a
// few of its damaged lines, whatever the rest: read under a limit on the
// address space it may take, in a child, and measured.
struct LargeFileCase {
  const char* name;
  std::string line;     // repeated to about 10 MB
  std::size_t repeats;
  std::string warnings;  // with PATH for the file's path
};
void PrintTo(const LargeFileCase& c, std::ostream* os) { *os << c.name; }

class LargeNamesFileTest : public NamesFileTest, public ::testing::WithParamInterface<LargeFileCase> {};

TEST_P(LargeNamesFileTest, TakesLittleMemoryAndFewWarnings) {
  if (const auto why = test::WhyNoAddressSpaceLimit()) GTEST_SKIP() << *why;
  const LargeFileCase& c = GetParam();
  std::filesystem::create_directories(dir_.Path() / "config/umbrascope");
  {
    std::ofstream file(Path(), std::ios::binary);
    file << "[names]\n";
    for (std::size_t i = 0; i < c.repeats; ++i) file << c.line;
    // What follows the junk is read all the same.
    file << "\n10001=张三\n";
    ASSERT_TRUE(file.good()) << "cannot write " << Path();
  }
  constexpr std::uint64_t kMiB = 1024 * 1024;
  const test::LimitedRun run = test::RunWithAddressSpaceHeadroom(64 * kMiB, [this] {
    CapturedStream warnings;
    const NameBook book = LoadNames(Path(), warnings.Get());
    const std::string* name = book.NameOf("10001");
    return (name != nullptr ? *name : std::string("<no name>")) + "\n" + warnings.Text();
  });
  std::string expected = "张三\n" + c.warnings;
  for (std::size_t at; (at = expected.find("PATH")) != std::string::npos;) expected.replace(at, 4, Path());
  EXPECT_EQ(run.result, expected);
  EXPECT_LT(run.peakRssGrowth, 16 * kMiB) << "the resident set grew by " << run.peakRssGrowth / kMiB << " MiB";
}

INSTANTIATE_TEST_SUITE_P(
    Files, LargeNamesFileTest,
    ::testing::Values(
        LargeFileCase{"BlankLines", "\n", 10'000'000, ""},
        LargeFileCase{"LinesWithoutEquals", "x\n", 5'000'000,
                      "PATH:2: skipped: no \"=\" between number and value\n"
                      "PATH:3: skipped: no \"=\" between number and value\n"
                      "PATH:4: skipped: no \"=\" between number and value\n"
                      "PATH:5: skipped: no \"=\" between number and value\n"
                      "PATH:6: skipped: no \"=\" between number and value\n"
                      "PATH:7: skipped: no \"=\" between number and value\n"
                      "PATH:8: skipped: no \"=\" between number and value\n"
                      "PATH:9: skipped: no \"=\" between number and value\n"
                      "PATH:10: skipped: no \"=\" between number and value\n"
                      "PATH:11: skipped: no \"=\" between number and value\n"
                      "PATH: 5000000 lines skipped in all, the first 10 named above\n"},
        // One line of 10 MB, as a file of random bytes without a line end
        // would be.
        LargeFileCase{"OneEndlessLine", "xxxxxxxxxx", 1'000'000, "PATH:2: skipped: longer than 65536 bytes\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A names file that exists but cannot be read (closed to the user) is said,
// and a save never replaces it: the names the save could not see would be
// lost.
TEST_F(NamesFileTest, AFileThatCannotBeReadIsSaidAndNeverReplaced) {
  SaveName(Path(), "10001", "张三");
  SaveName(Path(), "10002", "李四");
  ASSERT_EQ(::chmod(Path().c_str(), 0222), 0);
  const auto before = test::DirectorySnapshot(dir_.Path() / "config/umbrascope");
  // Permission bits do not stop root: the child is refused every open for
  // reading, as an ordinary user is refused this file.
  const std::string outcome = test::RunInChild([this] {
    if (!test::RefuseOpeningFilesForReading()) return std::string("child: cannot refuse reading");
    CapturedStream warnings;
    const bool named = LoadNames(Path(), warnings.Get()).NameOf("10001") != nullptr;
    std::string said = warnings.Text();
    try {
      SaveName(Path(), "10003", "王五");
      said += "saved";
    } catch (const FileError& e) {
      said += "refused " + std::to_string(e.Errno());
    }
    return std::string(named ? "named, " : "") + said;
  });
  if (outcome == "child: cannot refuse reading") GTEST_SKIP() << "this system takes no seccomp filter";
  EXPECT_EQ(outcome, Path() + ": " + std::strerror(EACCES) + "\nrefused " + std::to_string(EACCES));
  EXPECT_EQ(test::DirectorySnapshot(dir_.Path() / "config/umbrascope"), before);
}

}  // namespace
}  // namespace umbra::names
