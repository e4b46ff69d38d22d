#pragma once
// StatusTable: one row per watched number, by position, holding the number
// text and the state code last seen for that position.
//
// The table keeps the numbers field it was cut from and a row is where its
// number ends in that text and a byte for its state code: 100,000 numbers
// take half a megabyte beside the text rather than a pair of strings, 64
// bytes, each. Every such megabyte is memory a one-off scan touches for the
// first time, and the cost of that first touch is what a short run spends
// most on. The codes the endpoint sends, "0" and "1", and the empty code of
// a new row are the byte itself; any other code is kept aside.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace umbra {

struct StatusRow {
  std::string_view number;
  std::string_view stateCode;  // empty until a reply entry has answered for the row
};

class StatusTable {
 public:
  // Brings the rows into line with `numbers` cut at "," (a "," that is the
  // second byte of a character cuts nothing, and the text ends at its first
  // NUL): row i gets the i-th piece and keeps its state code; new rows start
  // with the empty code, surplus rows go.
  void TakeNumbers(std::string numbers);

  // The numbers field the rows were last cut from, whole.
  const std::string& NumbersText() const { return numbers_; }

  std::size_t size() const { return codes_.size(); }
  bool empty() const { return codes_.empty(); }

  // The views stay good until the table next changes.
  std::string_view Number(std::size_t row) const;
  std::string_view StateCode(std::size_t row) const;
  StatusRow operator[](std::size_t row) const { return StatusRow{Number(row), StateCode(row)}; }

  void SetStateCode(std::size_t row, std::string_view code);

  // Appends every row's number to `out`, each followed by `after`.
  void AppendEachNumber(std::string& out, char after) const;

 private:
  enum Code : std::uint8_t { kEmpty, kZero, kOne, kOther };

  std::size_t End(std::size_t row) const { return wideEnds_.empty() ? ends_[row] : wideEnds_[row]; }

  std::string numbers_;
  // Where each row's number ends in numbers_; the next one starts a byte
  // later. A text of 4 GiB or more takes the wide form instead.
  std::vector<std::uint32_t> ends_;
  std::vector<std::size_t> wideEnds_;
  std::vector<std::uint8_t> codes_;                     // a Code per row
  std::unordered_map<std::size_t, std::string> others_;  // the codes of rows marked kOther
};

}  // namespace umbra
