#include "history/history_file.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "base/files.h"
#include "base/gbk.h"
#include "base/regional_format.h"
#include "base/text.h"
#include "history/history_file_form.h"
#include "history/watch_record.h"

namespace umbra {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr char kNotGbk[] = "The number is not valid GBK text";
constexpr char kOutside[] = "A number must not name a place outside the working directory";

std::string FullPathForMessage(const std::string& path) {
  std::error_code ignored;
  // As UTF-8 both ways: Windows would read and give a narrow path in its
  // ANSI code page.
  const std::u8string full =
      std::filesystem::absolute(std::filesystem::path(std::u8string(path.begin(), path.end())), ignored).u8string();
  return Utf8ToGbk(std::string(full.begin(), full.end()));
}

[[noreturn]] void ThrowCannot(const char* what, const std::string& path, int error) {
  throw CannotError(what, path, error);
}

// Whether the file is in the written form, read piece by piece.
bool IsFileInWrittenForm(const std::string& path) {
  history_form::WrittenFormCheck<> check;
  ReadFileInPieces(path, [&check](std::string_view piece) { return check.Take(piece); });
  return check.InForm();
}

// The files this program writes in a history folder: the history files,
// the watch record and the settings file beside them.
bool IsOurFileName(std::string_view name) {
  return name.ends_with(".txt") || name == "Config.ini" || name == kWatchRecordFileName;
}

// Replaces the file with its lines in the written form and `newLine` after
// them, converted on their way from the file into the replacement: a file
// of any length costs a few pieces of memory.
void ReplaceInWrittenForm(const std::string& path, const std::string& newLine) {
  ReplaceFileWholeInPieces(path, [&path, &newLine](const WriteBytes& write) {
    HistoryTextNormalizer normalizer;
    std::string converted;
    bool written = true;
    try {
      ReadFileInPieces(path, [&](std::string_view piece) {
        converted.clear();
        normalizer.Take(piece, converted);
        return written = write(converted);
      });
    } catch (const FileError& e) {
      ThrowCannot("open", path, e.Errno());
    }
    if (!written) return;
    converted.clear();
    normalizer.Finish(converted);
    converted += newLine;
    write(converted);
  });
}

bool CheckedInWrittenForm(const std::string& path) {
  try {
    return IsFileInWrittenForm(path);
  } catch (const FileError& e) {
    ThrowCannot("open", path, e.Errno());
  }
}

}  // namespace

HistoryFileError CannotError(const char* what, const std::string& path, int error) {
  std::string cause = SystemErrorText(error);
  return HistoryFileError(std::string("Cannot ") + what + " file \"" + FullPathForMessage(path) + "\". " + cause,
                          cause);
}

std::optional<std::string> HistoryFileStem(std::string_view numberText) {
  const std::string_view number = UpToNul(numberText);
  // Most numbers are digits: ASCII is its own UTF-8, with no call to the
  // converter for each of 100,000 numbers.
  const bool ascii = std::all_of(number.begin(), number.end(), [](char c) { return (c & 0x80) == 0; });
  if (ascii) {
    if (number.find_first_of("/\\") != std::string_view::npos) return std::nullopt;
    return std::string(number);
  }
  try {
    std::string path = HistoryFilePath(number);
    path.resize(path.size() - 4);
    return path;
  } catch (const HistoryFileError&) {
    return std::nullopt;
  }
}

std::string HistoryFilePath(std::string_view numberText) {
  const std::string_view number = UpToNul(numberText);
  std::string name;
  try {
    name = GbkToUtf8(number, OnInvalid::Throw);
  } catch (const EncodingError&) {
    throw HistoryFileError("Cannot create file \"" + std::string(number) + ".txt\". " + kNotGbk, kNotGbk);
  }
  std::string fileName = name + ".txt";
  // The file name is what must stay in the working directory, and only a
  // separator leads out of it: with ".txt" after it, no name is "." or "..",
  // and number texts of dots alone name ordinary files ("..txt", "...txt").
  if (fileName.find_first_of("/\\") != std::string::npos) {
    throw HistoryFileError("Cannot create file \"" + std::string(number) + ".txt\". " + kOutside, kOutside);
  }
  return fileName;
}

bool IsInWrittenForm(std::string_view bytes) {
  history_form::WrittenFormCheck<> check;
  check.Take(bytes);
  return check.InForm();
}

void HistoryTextNormalizer::Take(std::string_view piece, std::string& text) {
  if (piece.empty()) return;
  std::size_t start = 0;
  if (afterCr_ && piece.front() == '\n') start = 1;  // written with the CR before it
  afterCr_ = false;
  while (start < piece.size()) {
    const std::size_t end = piece.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      text.append(piece.substr(start));
      openLine_ = true;
      return;
    }
    text.append(piece.substr(start, end - start));
    text.append(kLineEnd);
    openLine_ = false;
    start = end + 1;
    if (piece[end] == '\r') {
      if (start == piece.size()) {
        afterCr_ = true;
        return;
      }
      if (piece[start] == '\n') ++start;
    }
  }
}

void HistoryTextNormalizer::Finish(std::string& text) {
  if (openLine_) text.append(kLineEnd);
  openLine_ = false;
  afterCr_ = false;
}

std::string NormalizedHistoryText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 16 + 2);
  HistoryTextNormalizer normalizer;
  normalizer.Take(bytes, out);
  normalizer.Finish(out);
  return out;
}

void HistoryFiles::Remember(const std::string& path) {
  if (const auto status = StatFile(path)) {
    knownInWrittenForm_[path] = status->identity;
  } else {
    knownInWrittenForm_.erase(path);
  }
}

bool HistoryFiles::IsKnownInWrittenForm(const std::string& path, const FileIdentity& identity) const {
  const auto known = knownInWrittenForm_.find(path);
  return known != knownInWrittenForm_.end() && known->second == identity;
}

void HistoryFiles::RemoveStaleTemporaryFilesOnce(const FolderLock& lock) {
  const auto folder = lock.Identity();
  if (!folder || !cleanedFolders_.insert(*folder).second) return;
  lock.RemoveStaleTemporaryFiles(IsOurFileName);
}

void HistoryFiles::Write(const std::string& path, const std::string& newLine) {
  std::optional<FileStatus> status = StatFile(path);
  if (!status) {
    // A new file has no bytes to lose: written directly, it costs no more
    // than any file the user creates.
    if (WriteNewFile(path, newLine)) return;
    status = StatFile(path);  // a link to nowhere, or a writer that takes no lock
  }
  if (!status) {
    // A link to nowhere, which gets a file in its place.
    ReplaceFileWhole(path, newLine);
  } else if (!status->regular) {
    // A folder, a named pipe or a device of that name is the user's: it is
    // neither opened (a pipe would hold the watch) nor replaced.
    throw FileError(status->directory ? EISDIR : EINVAL);
  } else if (IsKnownInWrittenForm(path, status->identity)) {
    AppendToFile(path, newLine);
  } else if (CheckedInWrittenForm(path)) {
    // Appending gives the very bytes a rewrite would.
    AppendToFile(path, newLine);
  } else {
    ReplaceInWrittenForm(path, newLine);
  }
}

void HistoryFiles::AppendLine(std::string_view numberText, std::string_view line) {
  const std::string path = HistoryFilePath(numberText);
  std::string newLine;
  newLine.reserve(line.size() + kLineEnd.size());
  newLine.append(line).append(kLineEnd);
  // Held from the look at the file to the end of the write, so that two
  // writers never both find a file missing or in another form and the later
  // replacement drops the other's line. What this object remembers of a
  // file is checked again under the lock, since others may have written it.
  const FolderLock lock(".");
  RemoveStaleTemporaryFilesOnce(lock);
  try {
    Write(path, newLine);
  } catch (const FileError& e) {
    knownInWrittenForm_.erase(path);
    ThrowCannot("create", path, e.Errno());
  }
  Remember(path);
}

}  // namespace umbra
