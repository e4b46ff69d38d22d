#include "tests/support/directory_entries.h"

#include <windows.h>

#include <stdexcept>

namespace umbra::test {

std::filesystem::path MakeFreshDirectory(const std::string& prefix) {
  const std::filesystem::path parent = std::filesystem::temp_directory_path();
  DWORD error = 0;
  for (unsigned attempt = 0; attempt < 1000; ++attempt) {
    const std::filesystem::path path =
        parent / (prefix + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount() + attempt));
    // Fails when the name is taken, so the directory is this call's alone.
    if (CreateDirectoryW(path.c_str(), nullptr)) return path;
    error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS) break;
  }
  throw std::runtime_error("cannot make a scratch directory in " + parent.string() + ": error " +
                           std::to_string(error) + " (TMP names the folder for it)");
}

// Windows has no inode or mode: the file index and the attributes stand in.
std::string DescribeEntry(const std::filesystem::path& path) {
  const HANDLE handle = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return "<cannot open: error " + std::to_string(GetLastError()) + ">";
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = GetFileInformationByHandle(handle, &information);
  CloseHandle(handle);
  if (!known) return "<cannot look at: error " + std::to_string(GetLastError()) + ">";
  const DWORD attributes = information.dwFileAttributes;
  const char* kind = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? "other"
                     : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0  ? "directory"
                                                                     : "file";
  const unsigned long long index =
      (static_cast<unsigned long long>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
  return std::string(kind) + " index " + std::to_string(index) + " attributes " +
         std::to_string(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
}

bool IsRegularEntry(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) == 0;
}

bool MakeFifo(const std::filesystem::path&) { return false; }

}  // namespace umbra::test
