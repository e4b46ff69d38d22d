#include "watch/text_split.h"

#include "base/gbk_characters.h"

namespace umbra {

PieceCursor::PieceCursor(std::string_view text, std::string_view delimiter)
    : text_(UpToNul(text)), delimiter_(UpToNul(delimiter)) {}

// The first occurrence of the delimiter at or after the current position that
// does not begin on the second byte of a character, the characters counted
// from the current position: the text without lead bytes costs no more than
// the byte search itself, and the search stays linear whatever the text.
std::size_t PieceCursor::FindOnCharacterBoundary() const {
  if (delimiter_.empty() || current_ >= text_.size()) return std::string_view::npos;
  GbkCharacterStarts starts(text_.data() + current_);
  std::size_t from = current_;
  for (;;) {
    const std::size_t hit = delimiter_.size() == 1 ? text_.find(delimiter_.front(), from)
                                                   : text_.find(delimiter_, from);
    if (hit == std::string_view::npos || starts.StartsCharacter(text_.data() + hit)) return hit;
    from = hit + 1;
  }
}

std::optional<std::string_view> PieceCursor::NextBeforeDelimiter() {
  const std::size_t hit = FindOnCharacterBoundary();
  if (hit == std::string_view::npos) return std::nullopt;
  const std::string_view piece = text_.substr(current_, hit - current_);
  current_ = hit + delimiter_.size();
  return piece;
}

PieceList AnalyzeStr(std::string_view text, std::string_view delimiter) {
  PieceCursor cursor(text, delimiter);
  PieceList pieces;
  while (const std::optional<std::string_view> piece = cursor.NextBeforeDelimiter()) pieces.emplace_back(*piece);
  pieces.emplace_back(cursor.Rest());
  return pieces;
}

}  // namespace umbra
