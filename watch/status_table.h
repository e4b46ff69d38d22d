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

  // The views stay good until the table next changes. A scan walks the rows
  // with Walk below; these look up one row, as the report of a change does.
  std::string_view Number(std::size_t row) const {
    const std::size_t start = row == 0 ? 0 : End(row - 1) + 1;
    return std::string_view(numbers_).substr(start, End(row) - start);
  }
  std::string_view StateCode(std::size_t row) const {
    switch (codes_[row]) {
      case kZero:
        return "0";
      case kOne:
        return "1";
      case kOther:
        return OtherCode(row);
      default:
        return {};
    }
  }
  StatusRow operator[](std::size_t row) const { return StatusRow{Number(row), StateCode(row)}; }

  void SetStateCode(std::size_t row, std::string_view code);

  // The rows in order, as a scan walks them next to the reply's entries.
  // What it needs of the table it holds itself, so that the calls the scan
  // makes between two rows do not make it look everything up again. The
  // table must not change during the walk, but for SetStateCode.
  class Walk {
   public:
    explicit Walk(const StatusTable& table)
        : table_(table),
          text_(table.numbers_.data()),
          ends_(table.wideEnds_.empty() ? table.ends_.data() : nullptr),
          wideEnds_(table.wideEnds_.data()),
          codes_(table.codes_.data()) {}

    // Moves to the next row and returns its number.
    std::string_view NextNumber() {
      row_ = next_++;
      const std::size_t end = ends_ != nullptr ? ends_[row_] : wideEnds_[row_];
      const std::string_view number(text_ + start_, end - start_);
      start_ = end + 1;
      return number;
    }
    // The row NextNumber moved to.
    std::size_t Row() const { return row_; }
    // Whether that row's state code is `code`.
    bool CodeIs(std::string_view code) const {
      switch (codes_[row_]) {
        case kEmpty:
          return code.empty();
        case kZero:
          return code.size() == 1 && code[0] == '0';
        case kOne:
          return code.size() == 1 && code[0] == '1';
        default:
          return table_.OtherCode(row_) == code;
      }
    }

   private:
    const StatusTable& table_;
    const char* text_;
    const std::uint32_t* ends_;  // null when the table takes the wide form
    const std::size_t* wideEnds_;
    const std::uint8_t* codes_;
    std::size_t row_ = 0;
    std::size_t next_ = 0;
    std::size_t start_ = 0;
  };

  // Appends every row's number to `out`, each followed by `after`.
  void AppendEachNumber(std::string& out, char after) const;

 private:
  enum Code : std::uint8_t { kEmpty, kZero, kOne, kOther };

  std::size_t End(std::size_t row) const { return wideEnds_.empty() ? ends_[row] : wideEnds_[row]; }
  std::string_view OtherCode(std::size_t row) const;

  std::string numbers_;
  // Where each row's number ends in numbers_; the next one starts a byte
  // later. Four bytes a row, and the wide form only for a text of 4 GiB or
  // more: eight bytes for every row cost umbrascope-watch --once over
  // 100,000 numbers about 5% more processor time (once_process_bench), the
  // extra memory touched for the first time.
  std::vector<std::uint32_t> ends_;
  std::vector<std::size_t> wideEnds_;
  std::vector<std::uint8_t> codes_;                     // a Code per row
  std::unordered_map<std::size_t, std::string> others_;  // the codes of rows marked kOther
};

}  // namespace umbra
