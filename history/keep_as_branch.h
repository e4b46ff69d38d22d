#pragma once
// Keeping a choice a branch in the loop that reads a file's lines.

namespace umbra {

// Keeps the branch it is on a branch. A choice that the compiler turns into
// arithmetic (a conditional move) makes the next line wait for the bytes
// the choice reads, since where that line starts depends on them; a branch,
// which the processor guesses right nearly always on a file's lines, lets
// it start at once. An empty statement the compiler may not remove or move
// cannot be done on both paths, so the choice stays a branch.
inline void KeepAsBranch() { asm volatile(""); }

}  // namespace umbra
