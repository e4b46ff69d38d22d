#pragma once
// The watch record: when the watch was watching which numbers, kept beside
// the history files in a file of the program's own, so that a number's
// history counts it online or offline only for time a scan covered. A
// history file says when a number's state changed; between its lines it
// cannot say whether anyone was looking.
//
// The file is text, one entry a line, each ended by LF:
//
//   umbrascope-watched 1 since <seconds>      when the record was begun
//   set <id> <stem> <stem> ...                the numbers one watch listed
//   delta <id> <base id> +<stem> -<stem> ...  the same, as a change of another set
//   span <id> <from> <to>                     scans of that set covered [from, to]
//
// A number is named by its history file's name without ".txt" (its stem,
// UTF-8), with "%", blanks and control bytes written %XX. A set's id is a
// hash of its stems, so every watcher names the same numbers alike. Times
// are seconds since the epoch. A span is written when a run of successful
// scans begins, again every few minutes while it lasts and once more when
// it ends; of the lines with one set and one start, the latest end counts.
// Lines that read otherwise (one that a killed writer cut short) are
// skipped.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "history/time_span.h"

namespace umbra {

// Its name ends in no ".txt": every "*.txt" of the folder is a history file.
inline constexpr char kWatchRecordFileName[] = "umbrascope-watched.log";

// The record's path in `folder` (UTF-8).
std::string WatchRecordPath(const std::string& folder);

// The numbers one watch listed, as the record names them. A watch of
// 100,000 numbers keeps its set for the whole run: one text, not a string
// each.
struct WatchedSet {
  std::string id;     // 16 hexadecimal digits
  std::string stems;  // sorted, each once, each ended by LF
  std::size_t count = 0;

  bool empty() const { return count == 0; }
  template <typename Take>
  void ForEach(Take&& take) const {
    for (std::size_t start = 0; start < stems.size();) {
      const std::size_t end = stems.find('\n', start);
      take(std::string_view(stems).substr(start, end - start));
      start = end + 1;
    }
  }
};

// The set of the stems `lines` holds, each ended by LF, in any order,
// repeats allowed. A stem holds no LF: no file name of a number does.
WatchedSet MakeWatchedSetOfLines(std::string_view lines);
// The same of separate stems.
WatchedSet MakeWatchedSet(const std::vector<std::string>& stems);

// The lines, each ended by LF.
std::string WatchRecordHeaderLine(long long since);
std::string WatchedSetLine(const WatchedSet& set);
// The set as a change of `base` where that is the shorter line.
std::string WatchedSetLine(const WatchedSet& set, const WatchedSet& base);
std::string WatchedSpanLine(std::string_view setId, long long from, long long to);

// What the record says of one number: since when it was kept, and the
// closed spans, sorted and merged, that scans including the number covered.
// No `recordSince` when there is no record at all.
struct WatchedSpans {
  std::optional<long long> recordSince;
  std::vector<TimeSpan> spans;
};

class WatchRecord {
 public:
  static WatchRecord Parse(std::string_view bytes);
  // The record of `folder`; nothing when it has none. Throws FileError when
  // there is one that cannot be read.
  static std::optional<WatchRecord> Read(const std::string& folder);

  // When the record was begun: the header's moment, or the earliest span's
  // where the header is lost.
  std::optional<long long> Since() const { return since_; }
  WatchedSpans For(std::string_view stem) const;

  // The same record in the fewest lines: the header, the sets the spans
  // need (with the sets they are told as changes of), and one line per
  // span, those of one set that meet made one.
  std::string Compacted() const;
  // Whether a set of that id is defined.
  bool Defines(std::string_view setId) const;

 private:
  struct Set {
    std::string id;
    std::string line;                 // as it stood, for Compacted
    std::optional<std::size_t> base;  // the set it is a change of
    std::vector<std::uint32_t> members;  // stem indexes, sorted
    std::vector<TimeSpan> spans;         // merged
  };
  void Resolve(std::vector<std::pair<std::string, std::vector<TimeSpan>>>& spansById);

  std::optional<long long> since_;
  std::vector<Set> sets_;
  std::unordered_map<std::string, std::size_t> setById_;
  // Numbers with the same sets share their spans.
  std::unordered_map<std::string, std::uint32_t> stemIndex_;
  std::vector<std::uint32_t> groupOfStem_;
  std::vector<std::vector<TimeSpan>> groupSpans_;
};

// The spans, closed, sorted and merged where they meet or overlap.
std::vector<TimeSpan> MergedClosedSpans(std::vector<TimeSpan> spans);

}  // namespace umbra
