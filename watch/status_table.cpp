#include "watch/status_table.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "base/text.h"
#include "watch/text_split.h"

namespace umbra {

void StatusTable::TakeNumbers(std::string numbers) {
  numbers_ = std::move(numbers);
  const std::string_view text = UpToNul(numbers_);
  const bool wide = text.size() > std::numeric_limits<std::uint32_t>::max();
  ends_.clear();
  wideEnds_.clear();
  // Reserved once, for the pieces and one for each comma between: grown by
  // doubling, the rows would be copied over and over into fresh memory. A
  // comma that is the second byte of a character cuts nothing, so this may
  // be a row or two more than the pieces; counting bytes costs a fraction of
  // cutting the text twice.
  const std::size_t most = 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), ','));
  if (wide) {
    wideEnds_.reserve(most);
  } else {
    ends_.reserve(most);
  }
  const auto take = [&](std::string_view piece) {
    const std::size_t end = static_cast<std::size_t>(piece.data() - numbers_.data()) + piece.size();
    if (wide) {
      wideEnds_.push_back(end);
    } else {
      ends_.push_back(static_cast<std::uint32_t>(end));
    }
  };
  PieceCursor pieces(text, ",");
  while (const std::optional<std::string_view> piece = pieces.NextBeforeDelimiter()) take(*piece);
  take(pieces.Rest());
  const std::size_t count = wide ? wideEnds_.size() : ends_.size();
  codes_.resize(count, kEmpty);
  std::erase_if(others_, [count](const auto& other) { return other.first >= count; });
}

std::string_view StatusTable::Number(std::size_t row) const {
  const std::size_t start = row == 0 ? 0 : End(row - 1) + 1;
  return std::string_view(numbers_).substr(start, End(row) - start);
}

std::string_view StatusTable::StateCode(std::size_t row) const {
  switch (codes_[row]) {
    case kZero:
      return "0";
    case kOne:
      return "1";
    case kOther:
      return others_.find(row)->second;
    default:
      return {};
  }
}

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
