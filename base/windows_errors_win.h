#pragma once
// Windows' error numbers and the errno values the core reports for them,
// one table both ways, for base's Windows files: a file call's error goes up
// as an errno value (ENOENT, EACCES...), which the layers above compare
// against, and SystemErrorText words that value with Windows' own text.

#include <windows.h>

#include <cerrno>

namespace umbra::os {

struct WindowsErrorAndErrno {
  DWORD windowsError;
  int errnoValue;
};

// The first pair of an errno value is the Windows error that words it.
inline constexpr WindowsErrorAndErrno kWindowsErrorsAndErrnos[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},
    {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_INVALID_DRIVE, ENOENT},
    {ERROR_BAD_NETPATH, ENOENT},
    {ERROR_BAD_NET_NAME, ENOENT},
    {ERROR_INVALID_NAME, ENOENT},
    {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_SHARING_VIOLATION, EACCES},
    {ERROR_LOCK_VIOLATION, EACCES},
    {ERROR_NETWORK_ACCESS_DENIED, EACCES},
    {ERROR_WRITE_PROTECT, EROFS},
    {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_ALREADY_EXISTS, EEXIST},
    {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
    {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_DIRECTORY, ENOTDIR},
    {ERROR_INVALID_PARAMETER, EINVAL},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM},
};

// The errno value the core reports for a Windows error; EIO for the rest.
inline int ErrnoFromWindowsError(DWORD error) {
  for (const WindowsErrorAndErrno& pair : kWindowsErrorsAndErrnos) {
    if (pair.windowsError == error) return pair.errnoValue;
  }
  return EIO;
}

// The Windows error whose text words an errno value; 0 where Windows has
// none.
inline DWORD WindowsErrorFromErrno(int errnoValue) {
  for (const WindowsErrorAndErrno& pair : kWindowsErrorsAndErrnos) {
    if (pair.errnoValue == errnoValue) return pair.windowsError;
  }
  return 0;
}

}  // namespace umbra::os
