#include "names/names_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/files.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_working_dir.h"

namespace umbra::names {
namespace {

// What a run wrote to its warnings stream.
class CapturedStream {
 public:
  CapturedStream() : file_(std::tmpfile()) {}
  ~CapturedStream() { std::fclose(file_); }
  std::FILE* Get() { return file_; }
  std::string Text() {
    std::fflush(file_);
    std::rewind(file_);
    std::string text;
    char buffer[256];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) text.append(buffer, n);
    return text;
  }

 private:
  std::FILE* file_;
};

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

class NamesFileTest : public ::testing::Test {
 protected:
  std::string Path() const { return (dir_.Path() / "config/umbrascope/names.ini").string(); }
  test::TempWorkingDir dir_;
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

TEST_F(NamesFileTest, MissingFileIsNoNamesAndNoWarning) {
  CapturedStream warnings;
  const NameBook book = LoadNames(Path(), warnings.Get());
  EXPECT_EQ(book.NameOf("10001"), nullptr);
  EXPECT_TRUE(book.Notifies("10001"));
  EXPECT_EQ(warnings.Text(), "");
  EXPECT_EQ(LoadNames(std::nullopt, warnings.Get()).NameOf("10001"), nullptr);
}

TEST_F(NamesFileTest, DamagedLinesAreWarnedByLineAndTheRestRead) {
  std::filesystem::create_directories(dir_.Path() / "config/umbrascope");
  test::WriteFileBytes(Path(), "[names]\n10001 张三\n10002=李四\n");
  CapturedStream warnings;
  const NameBook book = LoadNames(Path(), warnings.Get());
  ASSERT_NE(book.NameOf("10002"), nullptr);
  EXPECT_EQ(*book.NameOf("10002"), "李四");
  EXPECT_EQ(warnings.Text(), Path() + ":2: skipped: no \"=\" between number and value\n");
}

TEST_F(NamesFileTest, SavesMakeTheFolderAndEditTheFile) {
  SaveName(Path(), "10001", "张三");
  SaveNotify(Path(), "10002", false);
  SaveName(Path(), "10001", "老张");
  EXPECT_EQ(test::ReadFileBytes(Path()), "[names]\n10001=老张\n[notify]\n10002=0\n");
  // Nothing left beside it.
  EXPECT_EQ(test::DirectorySnapshot(dir_.Path() / "config/umbrascope").size(), 1u);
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

}  // namespace
}  // namespace umbra::names
