#include "base/files.h"

#include <windows.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include "base/regional_format.h"
#include "base/temporary_file_names.h"
#include "base/wide_text_win.h"
#include "base/windows_errors_win.h"

// Paths are UTF-8 and go to the W calls as UTF-16. The errors the core
// reports stay errno values (ENOENT, EACCES, EISDIR...), which the layers
// above compare against; SystemErrorText words them as Windows does.

namespace umbra {

namespace {

constexpr DWORD kPieceSize = 256 * 1024;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

[[noreturn]] void Fail(int error) { throw FileError(error); }
[[noreturn]] void FailWithLastError() { Fail(os::ErrnoFromWindowsError(GetLastError())); }

class Handle {
 public:
  explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~Handle() {
    if (IsOpen()) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  Handle(Handle&& other) noexcept : handle_(other.Release()) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      if (IsOpen()) CloseHandle(handle_);
      handle_ = other.Release();
    }
    return *this;
  }

  HANDLE Get() const { return handle_; }
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE Release() {
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return handle;
  }

 private:
  HANDLE handle_;
};

std::wstring Wide(const std::string& path) { return os::Utf8ToWide(path); }

bool IsDirectory(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Opens an existing file for reading, shared with writers and renames so
// that reading never stands in a writer's way. A folder of that name is
// EISDIR, a device (CON, a pipe) is refused before a read could block on it.
Handle OpenForReading(const std::string& path) {
  const std::wstring wide = Wide(path);
  Handle file(CreateFileW(wide.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                          FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.IsOpen()) {
    const DWORD error = GetLastError();
    if (error == ERROR_ACCESS_DENIED && IsDirectory(wide)) Fail(EISDIR);
    Fail(os::ErrnoFromWindowsError(error));
  }
  if (GetFileType(file.Get()) != FILE_TYPE_DISK) Fail(EINVAL);
  return Handle(file.Release());
}

// Writes everything or returns the errno of the write that fell short.
int WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return os::ErrnoFromWindowsError(GetLastError());
    if (written == 0) return EIO;
    bytes.remove_prefix(written);
  }
  return 0;
}

std::size_t NameStart(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"/\\:");
  return separator == std::wstring::npos ? 0 : separator + 1;
}

// "." + the target's name + ".tmp-<process id>-<count>", beside the target.
std::wstring HiddenTemporaryNameFor(const std::wstring& target) {
  static std::atomic<unsigned> counter{0};
  const std::size_t nameStart = NameStart(target);
  return target.substr(0, nameStart) + L"." + target.substr(nameStart) +
         std::wstring(kTemporaryMark.begin(), kTemporaryMark.end()) +
         std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++);
}

// The complete replacement as a hidden file beside the target, flushed to
// the disk. Returns its name; throws, leaving nothing behind, on failure
// (what `produce` throws included).
std::wstring HiddenTemporary(const std::wstring& target, const std::function<void(const WriteBytes&)>& produce) {
  std::wstring name;
  Handle file;
  for (int attempt = 0; attempt < 100 && !file.IsOpen(); ++attempt) {
    name = HiddenTemporaryNameFor(target);
    file = Handle(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr));
    if (!file.IsOpen() && GetLastError() != ERROR_FILE_EXISTS) FailWithLastError();
  }
  if (!file.IsOpen()) Fail(EEXIST);
  int error = 0;
  try {
    produce([&file, &error](std::string_view bytes) {
      if (error == 0) error = WriteAll(file.Get(), bytes);
      return error == 0;
    });
  } catch (...) {
    CloseHandle(file.Release());
    DeleteFileW(name.c_str());
    throw;
  }
  if (error == 0 && !FlushFileBuffers(file.Get())) error = os::ErrnoFromWindowsError(GetLastError());
  if (!CloseHandle(file.Release()) && error == 0) error = os::ErrnoFromWindowsError(GetLastError());
  if (error != 0) {
    DeleteFileW(name.c_str());
    Fail(error);
  }
  return name;
}

// Windows keeps a file's identity in its handle's information.
std::optional<BY_HANDLE_FILE_INFORMATION> InformationOf(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(handle, &information)) return std::nullopt;
  return information;
}

// FILETIME counts 100 ns from 1601; the core counts from 1970.
constexpr std::int64_t kFileTimeToUnixSeconds = 11644473600LL;

// The processes holding each folder lock's named mutex, by the folder's
// handle that FolderLock keeps: a folder handle cannot be locked itself.
std::mutex& LockTableMutex() {
  static std::mutex mutex;
  return mutex;
}
std::map<HANDLE, HANDLE>& LockTable() {
  static std::map<HANDLE, HANDLE> table;
  return table;
}

HANDLE AsHandle(int value) { return LongToHandle(value); }

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  const Handle file = OpenForReading(path);
  std::string bytes;
  LARGE_INTEGER size{};
  if (GetFileSizeEx(file.Get(), &size) && size.QuadPart > 0) bytes.reserve(static_cast<std::size_t>(size.QuadPart));
  char buffer[64 * 1024];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(file.Get(), buffer, sizeof buffer, &n, nullptr)) FailWithLastError();
    if (n == 0) return bytes;
    bytes.append(buffer, n);
  }
}

void ReadFileInPieces(const std::string& path, const std::function<bool(std::string_view piece)>& take) {
  const Handle file = OpenForReading(path);
  thread_local std::unique_ptr<char[]> buffer(new char[kPieceSize]);
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(file.Get(), buffer.get(), kPieceSize, &n, nullptr)) FailWithLastError();
    if (n == 0 || !take(std::string_view(buffer.get(), n))) return;
  }
}

void ReadStandardInputInPieces(const std::function<bool(std::string_view piece)>& take) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return;
  thread_local std::unique_ptr<char[]> buffer(new char[kPieceSize]);
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(input, buffer.get(), kPieceSize, &n, nullptr)) {
      // The writing end of a pipe has closed: the input has ended.
      if (GetLastError() == ERROR_BROKEN_PIPE) return;
      FailWithLastError();
    }
    if (n == 0 || !take(std::string_view(buffer.get(), n))) return;
  }
}

void ReplaceFileWhole(const std::string& path, std::string_view bytes, TemporaryFile temporary) {
  ReplaceFileWholeInPieces(path, [bytes](const WriteBytes& write) { write(bytes); }, temporary);
}

// Windows has no unnamed files: the temporary file is always a hidden named
// one. The target keeps its attributes; a read-only one is refused.
void ReplaceFileWholeInPieces(const std::string& path, const std::function<void(const WriteBytes& write)>& produce,
                              TemporaryFile) {
  const std::wstring target = Wide(path);
  const DWORD attributes = GetFileAttributesW(target.c_str());
  const bool replacing = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  if (replacing && (attributes & FILE_ATTRIBUTE_READONLY) != 0) Fail(EACCES);

  const std::wstring name = HiddenTemporary(target, produce);
  // The replacement takes the target's attributes (or a new file's) before
  // it takes its name, so the file is never seen hidden.
  const DWORD kept = replacing ? attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                               FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED)
                               : FILE_ATTRIBUTE_ARCHIVE;
  if (!SetFileAttributesW(name.c_str(), kept == 0 ? FILE_ATTRIBUTE_NORMAL : kept) ||
      !MoveFileExW(name.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = GetLastError();
    DeleteFileW(name.c_str());
    Fail(IsDirectory(target) ? EISDIR : os::ErrnoFromWindowsError(error));
  }
}

bool WriteNewFile(const std::string& path, std::string_view bytes) {
  const std::wstring wide = Wide(path);
  Handle file(CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsOpen()) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return false;
    if (error == ERROR_ACCESS_DENIED && IsDirectory(wide)) return false;
    Fail(os::ErrnoFromWindowsError(error));
  }
  int error = WriteAll(file.Get(), bytes);
  if (!CloseHandle(file.Release()) && error == 0) error = os::ErrnoFromWindowsError(GetLastError());
  if (error != 0) {
    DeleteFileW(wide.c_str());
    Fail(error);
  }
  return true;
}

void AppendToFile(const std::string& path, std::string_view bytes) {
  const std::wstring wide = Wide(path);
  // Append-only access: every write lands at the end, whoever else appends.
  // The read-only attribute refuses the open, as it does for everyone.
  Handle file(CreateFileW(wide.c_str(), FILE_APPEND_DATA | SYNCHRONIZE, kShareAll, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsOpen()) {
    const DWORD error = GetLastError();
    if (error == ERROR_ACCESS_DENIED && IsDirectory(wide)) Fail(EISDIR);
    Fail(os::ErrnoFromWindowsError(error));
  }
  // Windows refuses the open of a read-only file; Wine, run by root, does not.
  const auto information = InformationOf(file.Get());
  if (!information) FailWithLastError();
  if ((information->dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) Fail(EACCES);
  LARGE_INTEGER before{};
  if (!GetFileSizeEx(file.Get(), &before)) FailWithLastError();
  const int error = WriteAll(file.Get(), bytes);
  if (error != 0) {
    // Take back the part that made it, so the file keeps whole lines only;
    // an append-only handle cannot cut, so a second one does.
    Handle cutter(CreateFileW(wide.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    if (cutter.IsOpen() && SetFilePointerEx(cutter.Get(), before, nullptr, FILE_BEGIN)) SetEndOfFile(cutter.Get());
    Fail(error);
  }
  if (!CloseHandle(file.Release())) FailWithLastError();
}

std::optional<FileStatus> StatFile(const std::string& path) {
  const std::wstring wide = Wide(path);
  Handle file(CreateFileW(wide.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.IsOpen()) return std::nullopt;
  const auto information = InformationOf(file.Get());
  if (!information) return std::nullopt;
  FileStatus status;
  status.regular = (information->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                   GetFileType(file.Get()) == FILE_TYPE_DISK;
  const std::int64_t ticks = (static_cast<std::int64_t>(information->ftLastWriteTime.dwHighDateTime) << 32) |
                             information->ftLastWriteTime.dwLowDateTime;
  status.identity = FileIdentity{
      information->dwVolumeSerialNumber,
      (static_cast<std::uint64_t>(information->nFileIndexHigh) << 32) | information->nFileIndexLow,
      (static_cast<std::int64_t>(information->nFileSizeHigh) << 32) | information->nFileSizeLow,
      ticks / 10000000 - kFileTimeToUnixSeconds, (ticks % 10000000) * 100};
  return status;
}

// A folder handle cannot be locked, and LockFileEx on a file in the folder
// would add a file among the user's. The lock is a named mutex whose name
// comes from the folder's identity (volume and file index), so every process
// of the session that locks the same folder, by whatever path, waits for the
// same one; Windows hands an abandoned mutex to the next waiter, so the lock
// goes with a process that dies. FolderLock keeps the folder's handle, the
// mutex is found by it.
FolderLock::FolderLock(const std::string& folder) {
  Handle directory(CreateFileW(Wide(folder).c_str(), FILE_LIST_DIRECTORY, kShareAll, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!directory.IsOpen()) return;
  const auto information = InformationOf(directory.Get());
  if (!information) return;
  wchar_t name[96];
  std::swprintf(name, sizeof name / sizeof name[0], L"Local\\umbrascope-folder-%08lx-%08lx%08lx",
                static_cast<unsigned long>(information->dwVolumeSerialNumber),
                static_cast<unsigned long>(information->nFileIndexHigh),
                static_cast<unsigned long>(information->nFileIndexLow));
  Handle mutex(CreateMutexW(nullptr, FALSE, name));
  if (!mutex.IsOpen()) return;
  const DWORD waited = WaitForSingleObject(mutex.Get(), INFINITE);
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) return;
  const std::lock_guard<std::mutex> guard(LockTableMutex());
  LockTable()[directory.Get()] = mutex.Release();
  fd_ = HandleToLong(directory.Release());
}

FolderLock::~FolderLock() {
  if (fd_ < 0) return;
  HANDLE directory = AsHandle(fd_);
  HANDLE mutex = nullptr;
  {
    const std::lock_guard<std::mutex> guard(LockTableMutex());
    const auto found = LockTable().find(directory);
    if (found != LockTable().end()) {
      mutex = found->second;
      LockTable().erase(found);
    }
  }
  if (mutex != nullptr) {
    ReleaseMutex(mutex);
    CloseHandle(mutex);
  }
  CloseHandle(directory);
}

std::optional<FolderIdentity> FolderLock::Identity() const {
  if (fd_ < 0) return std::nullopt;
  const auto information = InformationOf(AsHandle(fd_));
  if (!information) return std::nullopt;
  return FolderIdentity{information->dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(information->nFileIndexHigh) << 32) | information->nFileIndexLow};
}

int FolderLock::AskSystemAboutProcess(std::int64_t processId) {
  Handle process(OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(processId)));
  if (!process.IsOpen()) return GetLastError() == ERROR_INVALID_PARAMETER ? ESRCH : EPERM;
  return WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0 ? ESRCH : 0;
}

void FolderLock::RemoveStaleTemporaryFiles(const std::function<bool(std::string_view target)>& isOurs,
                                           ProcessQuestion askAbout) const {
  if (fd_ < 0) return;
  wchar_t folder[MAX_PATH * 4];
  const DWORD length = GetFinalPathNameByHandleW(AsHandle(fd_), folder, sizeof folder / sizeof folder[0], 0);
  if (length == 0 || length >= sizeof folder / sizeof folder[0]) return;
  std::wstring prefix(folder, length);
  if (!prefix.ends_with(L'\\')) prefix += L'\\';
  WIN32_FIND_DATAW entry{};
  HANDLE search = FindFirstFileW((prefix + L"*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  const DWORD self = GetCurrentProcessId();
  do {
    if ((entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) continue;
    const std::uint64_t writer = WriterOfTemporaryFile(os::WideToUtf8(entry.cFileName), isOurs);
    // Only a writer that has ended for certain loses its temporary file.
    if (writer == 0 || writer > MAXDWORD || writer == self || askAbout(static_cast<std::int64_t>(writer)) != ESRCH) {
      continue;
    }
    DeleteFileW((prefix + entry.cFileName).c_str());
  } while (FindNextFileW(search, &entry));
  FindClose(search);
}

}  // namespace umbra
