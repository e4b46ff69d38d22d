#include "tests/support/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace umbra::test {

namespace {

constexpr uid_t kNobody = 65534;

void WriteAllToPipe(int fd, const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n <= 0) return;
    data += n;
    left -= static_cast<std::size_t>(n);
  }
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// A "Name:   1234 kB" line of /proc/self/status, in bytes; 0 when missing.
std::uint64_t StatusBytes(const std::string& name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(name + ":", 0) == 0) return std::strtoull(line.c_str() + name.size() + 1, nullptr, 10) * 1024;
  }
  return 0;
}

}  // namespace

LimitedRun RunWithAddressSpaceHeadroom(std::uint64_t headroom, const std::function<std::string()>& body) {
  LimitedRun run;
  const std::string outcome = RunInChild([&]() -> std::string {
    const std::uint64_t size = StatusBytes("VmSize");
    if (size == 0) return "child: cannot read VmSize from /proc/self/status";
    // The peak resident set starts again from what the child holds now.
    { std::ofstream("/proc/self/clear_refs") << "5"; }
    const std::uint64_t resident = StatusBytes("VmRSS");
    const rlimit limit{size + headroom, size + headroom};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) return std::string("child: setrlimit: ") + std::strerror(errno);
    std::string result = body();
    const std::uint64_t peak = StatusBytes("VmHWM");
    return std::to_string(peak > resident ? peak - resident : 0) + "\n" + result;
  });
  const std::size_t newline = outcome.find('\n');
  if (outcome.rfind("child: ", 0) == 0 || newline == std::string::npos) {
    run.result = outcome;
    return run;
  }
  run.peakRssGrowth = std::strtoull(outcome.c_str(), nullptr, 10);
  run.result = outcome.substr(newline + 1);
  return run;
}

std::optional<std::string> WhyNoAddressSpaceLimit() {
#if defined(__SANITIZE_ADDRESS__)
  return std::string("AddressSanitizer reserves terabytes of address space, so no limit on it can be set");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return std::string("AddressSanitizer reserves terabytes of address space, so no limit on it can be set");
#endif
#endif
  return std::nullopt;
}

std::string RunInChild(const std::function<std::string()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return std::string("child: pipe failed: ") + std::strerror(errno);
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return std::string("child: fork failed: ") + std::strerror(errno);
  }
  if (pid == 0) {
    ::close(fds[0]);
    std::string result;
    try {
      result = body();
    } catch (const std::exception& e) {
      result = std::string("child: unexpected exception: ") + e.what();
    } catch (...) {
      result = "child: unexpected exception";
    }
    WriteAllToPipe(fds[1], result);
    // No exit handlers: they belong to the test process.
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string output;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n > 0) {
      output.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(fds[0]);
  const int status = WaitFor(pid);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child: died, status " + std::to_string(status);
  return output;
}

ChildEnd RunChildToItsEnd(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid < 0) return ChildEnd{true, 127};
  if (pid == 0) {
    int status = 126;
    try {
      status = body();
    } catch (...) {
    }
    ::_exit(status);
  }
  const int status = WaitFor(pid);
  if (WIFSIGNALED(status)) return ChildEnd{false, WTERMSIG(status)};
  return ChildEnd{true, WEXITSTATUS(status)};
}

bool RefuseOpeningFilesForReading() {
#if defined(__x86_64__) || defined(__aarch64__)
#if defined(__x86_64__)
  constexpr std::uint32_t kArchitecture = AUDIT_ARCH_X86_64;
#else
  constexpr std::uint32_t kArchitecture = AUDIT_ARCH_AARCH64;
#endif
  // The low half of a call's argument, on these little-endian processors.
  constexpr auto argument = [](std::uint32_t n) {
    return static_cast<std::uint32_t>(offsetof(seccomp_data, args) + 8 * n);
  };
  constexpr std::uint32_t kOpensAFileToRead = O_ACCMODE | O_DIRECTORY | O_PATH;  // all clear
  // Jumps count the instructions they pass over.
  sock_filter program[] = {
      /* 0 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      /* 1 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 0, 9),  // else 11
      /* 2 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      /* 3 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 0, 2),  // else 6
      /* 4 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, argument(2)),       // openat(folder, path, flags)
      /* 5 */ BPF_STMT(BPF_JMP | BPF_JA, 2),                          // to 8
#if defined(SYS_open)
      /* 6 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_open, 0, 4),  // else 11
      /* 7 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, argument(1)),     // open(path, flags)
#else
      /* 6 */ BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      /* 7 */ BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
#endif
      /* 8 */ BPF_STMT(BPF_ALU | BPF_AND | BPF_K, kOpensAFileToRead),
      /* 9 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 0, 0, 1),  // else 11
      /* 10 */ BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EACCES),
      /* 11 */ BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog filter{static_cast<unsigned short>(sizeof program / sizeof program[0]), program};
  return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
#else
  return false;
#endif
}

bool BecomeUnprivileged() {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 &&
         ::geteuid() == kNobody;
}

std::optional<std::string> WhyNoOrdinaryUser() {
  if (::geteuid() != 0) return std::nullopt;
  const std::string outcome = RunInChild([]() -> std::string {
    if (::setgroups(0, nullptr) != 0) return std::string("setgroups: ") + std::strerror(errno);
    if (::setgid(kNobody) != 0) return std::string("setgid(65534): ") + std::strerror(errno);
    if (::setuid(kNobody) != 0) return std::string("setuid(65534): ") + std::strerror(errno);
    return "";
  });
  if (outcome.empty()) return std::nullopt;
  return "needs real root to run part of the test as the ordinary user nobody, and this process "
         "is root only inside a user namespace of its own (" + outcome + ")";
}

std::optional<std::string> WhyNoOtherOwner() {
  if (::geteuid() != 0) return std::string("needs root to give a file to another user");
  std::error_code noTemporaryFolder;
  std::string pattern =
      (std::filesystem::temp_directory_path(noTemporaryFolder) / "umbrascope-owner-probe-XXXXXX").string();
  if (noTemporaryFolder) return "cannot find the temporary folder: " + noTemporaryFolder.message();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return "cannot make a probe file " + pattern + ": " + std::strerror(errno);
  const bool given = ::fchown(fd, kNobody, kNobody) == 0;
  const int error = errno;
  ::close(fd);
  ::unlink(pattern.c_str());
  if (given) return std::nullopt;
  return "needs real root to give a file to another user, and this process is root only inside a "
         "user namespace of its own (chown: " + std::string(std::strerror(error)) + ")";
}

}  // namespace umbra::test
