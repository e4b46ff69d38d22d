#pragma once
// The system's part of TempWorkingDir and DirectorySnapshot
// (directory_entries_posix.cpp, directory_entries_win.cpp).

#include <filesystem>
#include <string>

namespace umbra::test {

// A new empty directory under the system's temporary folder, named after
// `prefix` and made by this call alone. Throws std::runtime_error.
std::filesystem::path MakeFreshDirectory(const std::string& prefix);

// What a write could change about one entry, a link not followed: kind,
// identity, permissions and owner; or why it cannot be looked at.
std::string DescribeEntry(const std::filesystem::path& path);

// Whether `path` names a regular file (links not followed).
bool IsRegularEntry(const std::filesystem::path& path);

// Makes a FIFO (a named pipe in the file system) at `path`; false where the
// system has none (Windows) or the call fails.
bool MakeFifo(const std::filesystem::path& path);

}  // namespace umbra::test
