#pragma once
// Writing the watch record (watch_record.h): whole lines appended under the
// folder's lock that the history files' writers take, so that the window and
// any number of console watchers may share a folder. Lines are only ever
// appended; now and then the record is written again in its fewest lines,
// replaced whole, so that a year of watching stays small.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/files.h"

namespace umbra {

class WatchRecordFile {
 public:
  // The record of `folder` (UTF-8).
  explicit WatchRecordFile(std::string folder = ".");

  // Whether the line of that set stands in the record, as far as this object
  // knows: one it wrote or was told of (Expect), or found there. A record
  // that others replaced since this object last looked (written again in
  // its fewest lines, deleted and begun anew) is read again.
  bool Holds(std::string_view setId);
  // The set's line will stand in the record: it has been handed on to be
  // written, ahead of anything written after it.
  void Expect(std::string_view setId) { expected_.emplace(setId); }

  // Appends `lines` (whole lines, each ended by LF). A missing record is
  // begun, its header naming the earliest moment the lines hold. A record
  // that grew by more than it held when last made small is made small
  // again. Throws HistoryFileError: "Cannot create file "<path>". <reason>".
  void Append(std::string_view lines);

  // Appended bytes after which the record is made small again, at least.
  static constexpr std::size_t kCompactAfterAtLeast = 256 * 1024;

 private:
  // Which file the record is: none at all, or its device and number.
  struct Place {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const Place&) const = default;
  };
  static Place PlaceOf(const std::optional<FileStatus>& status);
  void Write(std::string_view lines, const std::optional<FileStatus>& status);
  void CompactIfGrown();
  // After a write: `stillLearnt`, whether the record was the one learnt.
  void NoteWritten(std::string_view lines, bool stillLearnt);
  // Whether the record is still the one held_ tells of, perhaps longer.
  bool StillLearnt(const std::optional<FileStatus>& status) const;

  std::string folder_;
  std::string path_;
  std::set<std::string, std::less<>> held_;      // in the record learnt_ names
  std::set<std::string, std::less<>> expected_;  // handed on, not written yet
  // Which record held_ tells of, and how far this object knows it.
  struct Learnt {
    Place place;
    std::int64_t size = 0;
  };
  std::optional<Learnt> learnt_;
  std::optional<FileIdentity> leftAs_;  // the record right after this object last wrote it
  std::size_t grown_ = 0;               // bytes appended since it was last made small
  std::size_t smallSize_ = 0;           // its size then
};

}  // namespace umbra
