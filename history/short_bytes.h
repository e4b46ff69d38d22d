#pragma once
// Comparing the few bytes a history line is made of (a date's text, "-----"
// and an event text) where they lie, without a call per comparison.

#include <cstdint>
#include <cstring>

namespace umbra {

// The eight bytes at `at`, as one word to compare.
inline std::uint64_t WordAt(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

}  // namespace umbra
