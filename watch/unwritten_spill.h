#pragma once
// The file a watch sets its unwritten lines aside in: history lines (and the
// watch record's) that could not be written to the working folder, kept in
// a writable place of the user's own until they can, even across a restart
// of the program. Each line is set aside once, and marked once it has been
// written; a file whose lines are all written is removed.
//
// The file is bytes, one entry a line, each ended by LF, every field with
// "%", blanks and control bytes written %XX:
//
//   umbrascope-unwritten 1 <created>    the file's form; when it was begun
//   folder <path>                       the working folder the lines are for (UTF-8)
//   h <seq> <number> <line>             a history line for "<number>.txt" (GBK)
//   r <seq> <lines>                     lines for the watch record
//   d <seq>                             the entry <seq> has been written
//
// Entries are numbered upwards in the order they were set aside.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace umbra {

// A line waiting for its file.
struct UnwrittenLine {
  enum class Target : char {
    History = 'h',  // the history file of `number`
    Record = 'r',   // the watch record
  };
  Target target = Target::History;
  std::string number;  // GBK; empty for the record
  std::string text;    // a history line without its line end, or record lines

  // How much memory it holds, roughly, for the bound on what is kept.
  std::size_t Bytes() const { return sizeof(UnwrittenLine) + number.size() + text.size(); }
};

std::string SpillHeader(long long created, std::string_view folderUtf8);
void AppendSpillEntry(std::string& out, std::uint64_t seq, const UnwrittenLine& line);
std::string SpillDoneLine(std::uint64_t seq);

// What a spill file holds, read in pieces. A line that reads otherwise (the
// last one, cut short by a killed writer) is skipped.
struct SpillReading {
  // The header; return false to read no further.
  std::function<bool(long long created, const std::string& folderUtf8)> onHeader;
  // An entry; return false to read no further.
  std::function<bool(std::uint64_t seq, UnwrittenLine line)> onEntry;
  std::function<void(std::uint64_t seq)> onDone;
};
// Throws FileError when the file cannot be read. Returns false when it is
// no spill file (no header).
bool ReadSpill(const std::string& path, const SpillReading& reading);

}  // namespace umbra
