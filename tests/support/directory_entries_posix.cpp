#include "tests/support/directory_entries.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace umbra::test {

std::filesystem::path MakeFreshDirectory(const std::string& prefix) {
  std::error_code noFolder;
  const std::filesystem::path parent = std::filesystem::temp_directory_path(noFolder);
  if (noFolder) throw std::runtime_error("cannot make a scratch directory: " + noFolder.message() + " (set TMPDIR)");
  std::string pattern = (parent / (prefix + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a scratch directory " + pattern + ": " + std::strerror(errno) +
                             " (TMPDIR names the folder for it)");
  }
  return pattern;
}

std::string DescribeEntry(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return std::string("<cannot stat: ") + std::strerror(errno) + ">";
  return std::string(S_ISREG(st.st_mode) ? "file" : S_ISDIR(st.st_mode) ? "directory" : "other") + " inode " +
         std::to_string(st.st_ino) + " mode " + std::to_string(st.st_mode & 07777) + " owner " +
         std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid);
}

bool IsRegularEntry(const std::filesystem::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool MakeFifo(const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0666) == 0; }

}  // namespace umbra::test
