#include "names/names_file.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "base/files.h"
#include "base/gbk.h"
#include "base/user_folders.h"
#include "names/names_edit.h"

namespace umbra::names {

namespace {

constexpr char kFileInFolder[] = "/umbrascope/names.ini";
constexpr std::size_t kSkippedLinesNamed = 10;

// The bytes to edit: the file's, or none when there is no file yet. A file
// that exists but cannot be read throws, so that a save never replaces what
// it could not see.
std::optional<std::string> ReadForEdit(const std::string& path) {
  try {
    return ReadWholeFile(path);
  } catch (const FileError& e) {
    if (e.Errno() == ENOENT) return std::nullopt;
    throw;
  }
}

void Save(const std::string& path, const std::function<std::string(std::string_view)>& edit) {
  const std::optional<std::string> before = ReadForEdit(path);
  const std::string after = edit(before.value_or(std::string()));
  if (before && after == *before) return;
  if (!before) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    if (error) throw FileError(error.value());
    if (WriteNewFile(path, after)) return;
    // Made by someone else since the read: replace it like any existing file.
  }
  ReplaceFileWhole(path, after);
}

}  // namespace

std::optional<std::string> NamesFilePath() {
  const std::optional<std::string> folder = os::UserConfigFolder();
  if (!folder) return std::nullopt;
  return *folder + kFileInFolder;
}

NameBook LoadNames(const std::optional<std::string>& path, std::FILE* warnings) {
  if (!path) return {};
  // A file of junk may have millions of damaged lines: the first few are
  // named, the rest counted.
  std::size_t skipped = 0;
  NamesParser parser([&](const SkippedLine& line) {
    if (skipped++ >= kSkippedLinesNamed) return;
    std::fprintf(warnings, "%s:%zu: skipped: %.*s\n", path->c_str(), line.line, static_cast<int>(line.reason.size()),
                 line.reason.data());
  });
  try {
    ReadFileInPieces(*path, [&parser](std::string_view piece) {
      parser.Take(piece);
      return true;
    });
  } catch (const FileError& e) {
    if (e.Errno() != ENOENT && e.Errno() != ENOTDIR) {
      std::fprintf(warnings, "%s: %s\n", path->c_str(), GbkToUtf8(e.what()).c_str());
    }
    return {};
  }
  NameBook book = parser.Finish();
  if (skipped > kSkippedLinesNamed) {
    std::fprintf(warnings, "%s: %zu lines skipped in all, the first %zu named above\n", path->c_str(), skipped,
                 kSkippedLinesNamed);
  }
  return book;
}

void SaveName(const std::string& path, std::string_view utf8Number, std::string_view utf8Name) {
  Save(path, [&](std::string_view text) { return WithName(text, utf8Number, utf8Name); });
}

void SaveNotify(const std::string& path, std::string_view utf8Number, bool notify) {
  Save(path, [&](std::string_view text) { return WithNotify(text, utf8Number, notify); });
}

}  // namespace umbra::names
