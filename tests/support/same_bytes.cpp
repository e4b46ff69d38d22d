#include "tests/support/same_bytes.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace umbra::test {

namespace {

constexpr std::size_t kAround = 16;

// The bytes from `from` to `to` as a C string literal would spell them.
std::string Shown(std::string_view bytes, std::size_t from, std::size_t to) {
  std::string shown = from > 0 ? "..." : "";
  shown += '"';
  for (std::size_t i = from; i < std::min(to, bytes.size()); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == '"' || byte == '\\') {
      shown += '\\';
      shown += static_cast<char>(byte);
    } else if (byte == '\r') {
      shown += "\\r";
    } else if (byte == '\n') {
      shown += "\\n";
    } else if (byte == '\t') {
      shown += "\\t";
    } else if (byte >= 0x20 && byte < 0x7F) {
      shown += static_cast<char>(byte);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      shown += escaped;
    }
  }
  shown += '"';
  if (to < bytes.size()) shown += "...";
  return shown;
}

}  // namespace

::testing::AssertionResult SameBytes(const char* expectedExpression, const char* actualExpression,
                                     std::string_view expected, std::string_view actual) {
  const auto parted = std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
  if (parted.first == expected.end() && parted.second == actual.end()) return ::testing::AssertionSuccess();
  const auto at = static_cast<std::size_t>(parted.first - expected.begin());
  const std::size_t from = at > kAround ? at - kAround : 0;
  const std::size_t to = at + kAround + 1;
  return ::testing::AssertionFailure() << expectedExpression << " and " << actualExpression << " differ at byte "
                                       << at << " (lengths " << expected.size() << " and " << actual.size()
                                       << ")\n  " << expectedExpression << ": " << Shown(expected, from, to) << "\n  "
                                       << actualExpression << ": " << Shown(actual, from, to);
}

}  // namespace umbra::test
