#pragma once
// Writing the watch's history lines so that none it has reported is lost:
// a line that cannot be written now (a folder made read-only for a while, a
// full disk, something in the file's place) is kept, in the order the lines
// came, and written first, before anything newer for its number, at the
// next scan that can write it.

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "history/history_file.h"

namespace umbra {

class HistoryWriter {
 public:
  // Lines kept at most: a folder that stays closed must not cost the watch
  // unbounded memory. Beyond it the oldest are dropped.
  static constexpr std::size_t kKeptLimit = 10000;

  explicit HistoryWriter(std::size_t keptLimit = kKeptLimit) : keptLimit_(keptLimit) {}

  // A number whose file could not be written, and why: the text the event
  // log shows.
  struct Failure {
    std::string number;
    std::string message;
  };

  // Writes the kept lines, oldest first. A number whose line fails keeps
  // that line and every later one; the others go on. One failure per number
  // that failed, in the order of their oldest kept lines.
  std::vector<Failure> WriteKept();

  // Writes `line` for the number, or keeps it when the number still has kept
  // lines (they go first) or the write fails. Throws HistoryFileError when
  // the write failed, and for a number text that names no file of the
  // working directory, whose line is not kept since no later scan could
  // write it either. Returns quietly when the line was only put behind the
  // number's kept lines: WriteKept has said why those are waiting.
  void Write(std::string_view number, std::string_view line);

  std::size_t KeptCount() const { return kept_.size(); }
  std::size_t KeptLimit() const { return keptLimit_; }

  // What the limit has dropped since the last call: how many lines, and the
  // first of them as "<number>.txt: <line>"; zero and empty when none.
  struct Dropped {
    std::size_t count = 0;
    std::string first;
  };
  Dropped TakeDropped();

 private:
  struct KeptLine {
    std::string number;
    std::string line;
  };
  void Keep(std::string_view number, std::string_view line);

  std::size_t keptLimit_;
  std::deque<KeptLine> kept_;
  std::map<std::string, std::size_t, std::less<>> keptPerNumber_;
  Dropped dropped_;
  HistoryFiles files_;
};

}  // namespace umbra
