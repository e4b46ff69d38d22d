#include "watch/status_table.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/gbk_characters.h"
#include "watch/byte_search.h"

namespace umbra {

namespace {

// Hands `cut` the position of every "," that ends a piece, then returns
// where the last piece ends: the pieces PieceCursor cuts, found sixteen bytes
// at a time rather than one search per piece. A "," is never a lead byte, so
// every piece starts where a character starts, and the characters counted
// from the text's start tell which hits are the second byte of one.
template <typename Cut>
const char* CutAtCommas(std::string_view text, Cut&& cut) {
  const char* const begin = text.data();
  TwoByteScanner<> commas(begin, begin + text.size(), ',', ',');
  GbkCharacterStarts starts(begin);
  for (;;) {
    const char* const hit = commas.Next();
    if (hit == commas.End()) return hit;
    if (starts.StartsCharacter(hit)) cut(hit);
  }
}

}  // namespace

void StatusTable::TakeNumbers(std::string numbers) {
  numbers_ = std::move(numbers);
  const std::string_view text = numbers_;
  const bool wide = text.size() > std::numeric_limits<std::uint32_t>::max();
  ends_.clear();
  wideEnds_.clear();
  // Counted first, so the rows are reserved once: grown by doubling, they
  // would be copied over and over into fresh memory.
  std::size_t count = 1;
  CutAtCommas(text, [&count](const char*) { ++count; });
  const auto take = [&](const char* end) {
    const auto offset = static_cast<std::size_t>(end - text.data());
    if (wide) {
      wideEnds_.push_back(offset);
    } else {
      ends_.push_back(static_cast<std::uint32_t>(offset));
    }
  };
  if (wide) {
    wideEnds_.reserve(count);
  } else {
    ends_.reserve(count);
  }
  take(CutAtCommas(text, take));
  codes_.resize(count, kEmpty);
  std::erase_if(others_, [count](const auto& other) { return other.first >= count; });
}

std::string_view StatusTable::OtherCode(std::size_t row) const { return others_.find(row)->second; }

void StatusTable::SetStateCode(std::size_t row, std::string_view code) {
  const Code kind = code.empty() ? kEmpty : code == "0" ? kZero : code == "1" ? kOne : kOther;
  if (kind == kOther) {
    others_[row].assign(code);
  } else if (codes_[row] == kOther) {
    others_.erase(row);
  }
  codes_[row] = kind;
}

void StatusTable::AppendEachNumber(std::string& out, char after) const {
  if (empty()) return;
  // The numbers stand in the text as they will in `out`, one byte apart: the
  // text is copied whole and the byte after each number set.
  const std::size_t last = End(size() - 1);
  const std::size_t base = out.size();
  out.reserve(base + last + 1);
  out.append(numbers_, 0, last);
  out += after;
  for (std::size_t row = 0; row + 1 < size(); ++row) out[base + End(row)] = after;
}

}  // namespace umbra
