#pragma once
// Running a piece of a test in a forked child, for what must not touch the
// test process: dropped privileges, resource limits, a death in mid-write.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace umbra::test {

// Runs `body` in a forked child and returns the text it returned. An
// exception escaping `body`, or a child that dies, gives a text starting
// with "child: ", which no test expects.
std::string RunInChild(const std::function<std::string()>& body);

// How a forked child ended.
struct ChildEnd {
  bool exited = false;  // it returned from `body` (or called _exit)
  int status = 0;       // the exit status, or the signal that ended it
};

// Runs `body` in a forked child that is allowed to die, and tells how it
// ended. `body` returns the exit status.
ChildEnd RunChildToItsEnd(const std::function<int()>& body);

// What a child run under a memory limit gave back.
struct LimitedRun {
  std::string result;             // as RunInChild gives it
  std::uint64_t peakRssGrowth = 0;  // bytes its peak resident set grew beyond its start
};

// Runs `body` in a forked child whose address space may grow by at most
// `headroom` bytes beyond what it holds at the start (RLIMIT_AS), so that a
// body that would take more fails there (std::bad_alloc, or a failed
// mapping) instead of taking the machine's memory. Also measures how far
// the child's resident set grew at its peak.
LimitedRun RunWithAddressSpaceHeadroom(std::uint64_t headroom, const std::function<std::string()>& body);

// Why no address-space limit can be set here, or nothing when it can:
// AddressSanitizer reserves terabytes of address space for its own use.
std::optional<std::string> WhyNoAddressSpaceLimit();

// Makes every later open of a file for reading in the calling process fail
// with EACCES, as a file without read permission does for an ordinary user:
// a file that cannot be read, for root too, whom permission bits do not
// stop (nor a user namespace's root, who cannot become another user).
// Folders and opens for writing are left alone. For a forked child: it
// cannot be undone. False where the system takes no such filter.
bool RefuseOpeningFilesForReading();

// Makes the calling process an ordinary user (nobody, 65534) so that file
// permissions apply to it; tests run as root, which ignores them. A process
// that is not root already is left as it is. Returns false when the switch
// fails.
bool BecomeUnprivileged();

// Why a child of this process cannot run as an ordinary user, or nothing
// when it can: a process that is not root is one already, and real root can
// become nobody. Root of a user namespace that maps only the user who made
// it (an ordinary user's loopback namespace) can do neither.
std::optional<std::string> WhyNoOrdinaryUser();

// Why this process cannot give a file to another user (nobody), or nothing
// when it can. Only real root can.
std::optional<std::string> WhyNoOtherOwner();

}  // namespace umbra::test
