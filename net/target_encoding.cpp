#include "net/target_encoding.h"

#include <algorithm>
#include <array>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace umbra::net {
namespace {

constexpr std::array<bool, 256> MakeAllowedTable() {
  std::array<bool, 256> allowed{};
  for (int b = 0x21; b <= 0x7E; ++b) allowed[b] = true;
  for (unsigned char b : std::string_view("\"#%<>\\^`{|}")) allowed[b] = false;
  return allowed;
}

constexpr std::array<bool, 256> kAllowed = MakeAllowedTable();
constexpr char kHexDigits[] = "0123456789ABCDEF";

// A presence query's target is a megabyte of digits and ":" for a long list,
// and every request looks it over, so blocks of bytes from "&" to ";" (all of
// them allowed) are recognised without a table look-up per byte: with SSE2
// sixteen bytes at a time, elsewhere in a fixed-length loop.
constexpr std::size_t kBlock = 32;

#if defined(__SSE2__)
bool BlockIsPlain(const char* block) {
  const __m128i first = _mm_set1_epi8('&');
  const __m128i span = _mm_set1_epi8(';' - '&');
  // A byte is plain when, less "&", it is at most the span, unsigned.
  const auto plain = [&](const char* p) {
    const __m128i offset = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), first);
    return _mm_cmpeq_epi8(_mm_min_epu8(offset, span), offset);
  };
  return _mm_movemask_epi8(_mm_and_si128(plain(block), plain(block + 16))) == 0xFFFF;
}
#else
bool BlockIsPlain(const char* block) {
  unsigned char outside = 0;
  for (std::size_t i = 0; i < kBlock; ++i) {
    outside |= static_cast<unsigned char>(static_cast<unsigned char>(block[i]) - '&') > ';' - '&';
  }
  return outside == 0;
}
#endif

// How many bytes of the target have to be escaped.
std::size_t EscapedCount(std::string_view target) {
  const char* const begin = target.data();
  const std::size_t size = target.size();
  std::size_t escaped = 0;
  for (std::size_t i = 0; i < size; i += kBlock) {
    const std::size_t end = std::min(i + kBlock, size);
    if (end - i == kBlock && BlockIsPlain(begin + i)) continue;
    for (std::size_t j = i; j < end; ++j) escaped += kAllowed[static_cast<unsigned char>(begin[j])] ? 0 : 1;
  }
  return escaped;
}

}  // namespace

bool StandsInRequestTarget(unsigned char byte) { return kAllowed[byte]; }

bool NeedsNoEscapes(std::string_view target) {
  // Every request looks its target over: the plain blocks, nearly all of a
  // long one, are passed two at a time; from the first other one on, the
  // bytes that need escaping are counted.
  const char* p = target.data();
  const char* const end = p + target.size();
  while (end - p >= static_cast<std::ptrdiff_t>(2 * kBlock) && BlockIsPlain(p) && BlockIsPlain(p + kBlock)) {
    p += 2 * kBlock;
  }
  return EscapedCount(std::string_view(p, static_cast<std::size_t>(end - p))) == 0;
}

std::string EncodeRequestTarget(std::string_view target) {
  std::string out;
  EncodeRequestTarget(target, out);
  return out;
}

void EncodeRequestTarget(std::string_view target, std::string& out) {
  out.clear();
  AppendEncodedRequestTarget(target, out);
}

void AppendEncodedRequestTarget(std::string_view target, std::string& out, std::size_t roomAfter) {
  // Block by block: a plain block is taken whole, any other byte by byte.
  const char* const begin = target.data();
  const std::size_t size = target.size();
  const std::size_t escaped = EscapedCount(target);
  const std::size_t start = out.size();
  out.reserve(start + size + 2 * escaped + roomAfter);
  if (escaped == 0) {
    out.append(target);
    return;
  }
  out.resize(start + size + 2 * escaped);
  char* dst = out.data() + start;
  for (std::size_t i = 0; i < size; i += kBlock) {
    const std::size_t end = std::min(i + kBlock, size);
    if (end - i == kBlock && BlockIsPlain(begin + i)) {
      dst = std::copy(begin + i, begin + end, dst);
      continue;
    }
    for (std::size_t j = i; j < end; ++j) {
      const auto b = static_cast<unsigned char>(begin[j]);
      if (kAllowed[b]) {
        *dst++ = static_cast<char>(b);
      } else {
        *dst++ = '%';
        *dst++ = kHexDigits[b >> 4];
        *dst++ = kHexDigits[b & 0x0F];
      }
    }
  }
}

}  // namespace umbra::net
