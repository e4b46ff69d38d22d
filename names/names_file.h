#pragma once
// The names file itself: where it is, reading it for a run, and saving an
// edit of one number. The window, umbrascope-watch and umbrascope-history all
// read the same file; only the window writes it.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "names/name_book.h"

namespace umbra::names {

// "$XDG_CONFIG_HOME/umbrascope/names.ini" ("~/.config/umbrascope/names.ini"
// by default); nothing when the user has no home to keep it in.
std::optional<std::string> NamesFilePath();

// The file's names and notify settings, read in pieces: the memory it takes
// grows with the entries, not with the lines. A missing file (or no path) is
// an empty book: no names, every number notified. A file that cannot be read
// is said on `warnings`, and so are the first ten skipped lines, as
//   <path>:<line>: skipped: <reason>
// then, when there were more, how many in all; the rest is read. Nothing
// throws but running out of memory (std::bad_alloc).
NameBook LoadNames(const std::optional<std::string>& path, std::FILE* warnings);

// Set the number's name (an empty one removes it), or whether its changes
// are notified, in the file at `path`, keeping every other line as it is
// (names_edit.h). The folder is made when missing; a new file is written
// directly, an existing one replaced whole or not at all, and a read-only
// one is left alone. Throws FileError (what() the system's text) when the
// file cannot be read or written, NamesEditError for a number or name that a
// line cannot hold.
void SaveName(const std::string& path, std::string_view utf8Number, std::string_view utf8Name);
void SaveNotify(const std::string& path, std::string_view utf8Number, bool notify);

}  // namespace umbra::names
