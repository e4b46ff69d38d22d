#pragma once
// A thread that does its work second to the others of the process.

namespace umbra::os {

// Lowers the scheduling priority of the calling thread alone, one step below
// where it stands, so that when it and the other threads want the same
// processor, the others go first: a worker that scans behind a window loses
// little by waiting, the window must keep answering. Another thread's
// priority, the process's included, does not change. Where the system
// refuses, the thread simply keeps its priority.
void LowerCallingThreadPriority() noexcept;

}  // namespace umbra::os
