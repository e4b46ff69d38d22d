#pragma once
// Comparing the few bytes a history line is made of (a date's text, "-----"
// and an event text) where they lie, without a call per comparison.

#include <cstdint>
#include <cstring>
#include <string_view>

namespace umbra {

// The eight bytes at `at`, as one word to compare.
inline std::uint64_t WordAt(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Whether the bytes at `at`, of which at least text.size() can be read,
// begin with `text`. Texts of 8 to 16 bytes, as all of a line's fixed parts
// but the time are, take two words of eight, overlapping.
inline bool BeginsWith(const char* at, std::string_view text) {
  const std::size_t size = text.size();
  if (size < 8 || size > 16) return std::memcmp(at, text.data(), size) == 0;
  return WordAt(at) == WordAt(text.data()) && WordAt(at + size - 8) == WordAt(text.data() + size - 8);
}

}  // namespace umbra
