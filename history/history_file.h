#pragma once
// History files: one per watched number, "<number text>.txt" in the working
// directory, one GBK line per reported change, every line ended by CR LF.

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "base/files.h"

namespace umbra {

// A history file that cannot be named, read or written. what() is the text
// the event log shows.
class HistoryFileError : public std::runtime_error {
 public:
  HistoryFileError(const std::string& message, std::string cause)
      : std::runtime_error(message), cause_(std::move(cause)) {}

  // Why, without the file: the system's text, alike for every file one
  // cause refuses (a folder made read-only refuses them all).
  const std::string& Cause() const { return cause_; }

 private:
  std::string cause_;
};

// "Cannot <what> file "<full path>". <system text>", for a file of the
// working directory (`path` relative to it, UTF-8).
HistoryFileError CannotError(const char* what, const std::string& path, int error);

// The history file's path relative to the working directory, in the file
// system's encoding (UTF-8). Throws HistoryFileError for a number text whose
// file name would not stay in the working directory (one holding "/" or
// "\") or that is not valid GBK. Number texts of dots alone are ordinary:
// "." has the file "..txt".
std::string HistoryFilePath(std::string_view numberText);

// The same without ".txt", the name the watch record gives the number;
// nothing where HistoryFilePath would throw.
std::optional<std::string> HistoryFileStem(std::string_view numberText);

// The lines of a history file's bytes: cut at CR LF, lone CR and lone LF; a
// last line without a line end counts; an empty text has no lines. NUL bytes
// are kept like any other byte.
std::string NormalizedHistoryText(std::string_view fileBytes);

// NormalizedHistoryText for bytes that come piece by piece, such as a file
// read in pieces: Take appends each piece's part of the text, Finish the end
// of a last line without one. The pieces may be cut anywhere, in a CR LF too.
class HistoryTextNormalizer {
 public:
  void Take(std::string_view piece, std::string& text);
  void Finish(std::string& text);

 private:
  bool afterCr_ = false;   // the last byte taken was a CR: an LF next is part of its line end
  bool openLine_ = false;  // bytes have come since the last line end
};

// Whether the bytes are exactly what writing their lines gives: every line
// ended by CR LF, no lone CR or LF (the same as NormalizedHistoryText(bytes)
// == bytes). Such a file takes a new line by a plain append.
bool IsInWrittenForm(std::string_view bytes);

// Appends history lines, each written whole or not at all. Any number of
// writers, in this process and in others (the window, console watchers), may
// share a folder: each write holds the folder's lock from its look at the
// file to the end of the write, so no line is lost.
class HistoryFiles {
 public:
  // Appends `line` and CR LF to the number's history file, creating it when
  // missing. A file in another form (lone CR or LF line ends, no final line
  // end) gets its line ends made uniform on the way, by a whole replacement
  // that streams the file into its temporary file: any length costs a few
  // pieces of memory.
  // A read-only file is left as it is and fails like any refused write:
  // "Cannot create file "<full path>". <system text>".
  void AppendLine(std::string_view numberText, std::string_view line);

 private:
  void Write(const std::string& path, const std::string& newLine);
  // Once per folder: temporary files that killed writers left behind.
  void RemoveStaleTemporaryFilesOnce(const FolderLock& lock);

  // What a file looked like right after this object last wrote it in the
  // program's own form. While it still looks the same, a new line is
  // appended in place instead of the whole file being read and rewritten.
  bool IsKnownInWrittenForm(const std::string& path, const FileIdentity& identity) const;
  void Remember(const std::string& path);

  std::map<std::string, FileIdentity> knownInWrittenForm_;
  std::set<FolderIdentity> cleanedFolders_;
};

}  // namespace umbra
