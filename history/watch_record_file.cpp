#include "history/watch_record_file.h"

#include <cerrno>
#include <chrono>

#include "history/history_file.h"
#include "history/watch_record.h"

namespace umbra {

namespace {

// Each LF-ended line of `lines`, without its LF.
template <typename Take>
void ForEachLine(std::string_view lines, Take&& take) {
  std::size_t start = 0;
  while (start < lines.size()) {
    std::size_t end = lines.find('\n', start);
    if (end == std::string_view::npos) end = lines.size();
    take(lines.substr(start, end - start));
    start = end + 1;
  }
}

// The ids of the set lines among `lines`.
template <typename Take>
void ForEachSetId(std::string_view lines, Take&& take) {
  ForEachLine(lines, [&take](std::string_view line) {
    for (const std::string_view word : {std::string_view("set "), std::string_view("delta ")}) {
      if (line.starts_with(word) && line.size() >= word.size() + 16) take(line.substr(word.size(), 16));
    }
  });
}

// The earliest start of a span among `lines`; now where there is none.
long long EarliestMoment(std::string_view lines) {
  std::optional<long long> earliest;
  ForEachLine(lines, [&earliest](std::string_view line) {
    // "span <id> <from> <to>"
    if (!line.starts_with("span ") || line.size() < 23) return;
    const std::string_view rest = line.substr(22);
    const std::size_t blank = rest.find(' ');
    try {
      const long long from = std::stoll(std::string(rest.substr(0, blank)));
      earliest = std::min(earliest.value_or(from), from);
    } catch (const std::exception&) {
    }
  });
  if (earliest) return *earliest;
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

WatchRecordFile::WatchRecordFile(std::string folder)
    : folder_(folder.empty() ? std::string(".") : std::move(folder)), path_(WatchRecordPath(folder_)) {}

bool WatchRecordFile::Holds(std::string_view setId) {
  if (expected_.contains(setId)) return true;
  const std::optional<FileStatus> status = StatFile(path_);
  if (!StillLearnt(status)) {
    // Begun anew or written again by someone else: what it holds now.
    held_.clear();
    std::int64_t size = 0;
    if (status && status->regular) {
      try {
        const std::string bytes = ReadWholeFile(path_);
        size = static_cast<std::int64_t>(bytes.size());
        ForEachSetId(bytes, [this](std::string_view id) { held_.emplace(id); });
      } catch (const FileError&) {
      }
    }
    learnt_ = Learnt{PlaceOf(status), size};
  }
  return held_.contains(setId);
}

bool WatchRecordFile::StillLearnt(const std::optional<FileStatus>& status) const {
  // Others only ever append to it; shorter, it was written again or begun
  // anew (in the place of one deleted, it may even have the same number).
  return learnt_ && learnt_->place == PlaceOf(status) && (!status || status->identity.size >= learnt_->size);
}

void WatchRecordFile::NoteWritten(std::string_view lines, bool stillLearnt) {
  const std::optional<FileStatus> status = StatFile(path_);
  leftAs_ = status ? std::optional<FileIdentity>(status->identity) : std::nullopt;
  ForEachSetId(lines, [this](std::string_view id) {
    const auto expected = expected_.find(id);
    if (expected != expected_.end()) expected_.erase(expected);
  });
  if (!stillLearnt || !status) {
    // Another record than the one learnt: Holds reads what it holds.
    learnt_.reset();
    held_.clear();
    return;
  }
  learnt_->size = status->identity.size;
  ForEachSetId(lines, [this](std::string_view id) { held_.emplace(id); });
}

WatchRecordFile::Place WatchRecordFile::PlaceOf(const std::optional<FileStatus>& status) {
  if (!status) return Place{};
  return Place{true, status->identity.device, status->identity.inode};
}

void WatchRecordFile::Append(std::string_view lines) {
  // Under the lock from the look at the record to the end of the write, as
  // the history files are written: no two writers begin it both, and none
  // appends while another writes it again.
  const FolderLock lock(folder_);
  const std::optional<FileStatus> status = StatFile(path_);
  const bool stillLearnt = StillLearnt(status);
  try {
    Write(lines, status);
  } catch (const FileError& e) {
    leftAs_.reset();
    throw CannotError("create", path_, e.Errno());
  }
  NoteWritten(lines, stillLearnt);
  grown_ += lines.size();
  CompactIfGrown();
}

void WatchRecordFile::Write(std::string_view lines, const std::optional<FileStatus>& status) {
  if (!status) {
    const std::string begun = WatchRecordHeaderLine(EarliestMoment(lines)) + std::string(lines);
    if (WriteNewFile(path_, begun)) return;
  } else if (!status->regular) {
    throw FileError(status->directory ? EISDIR : EINVAL);
  }
  // A writer killed in mid-line may have left the record without its last
  // line end; an empty line is skipped by every reader.
  const bool ours = leftAs_ && status && *leftAs_ == status->identity;
  const bool empty = status && status->identity.size == 0;
  AppendToFile(path_, ours || empty ? std::string(lines) : "\n" + std::string(lines));
}

void WatchRecordFile::CompactIfGrown() {
  if (grown_ < std::max(kCompactAfterAtLeast, smallSize_)) return;
  grown_ = 0;
  try {
    const std::string bytes = ReadWholeFile(path_);
    const std::string small = WatchRecord::Parse(bytes).Compacted();
    smallSize_ = small.size();
    if (small.size() >= bytes.size()) return;
    ReplaceFileWhole(path_, small);
    // It holds every set it held that a span needs, and ours do.
    if (const std::optional<FileStatus> status = StatFile(path_)) {
      leftAs_ = status->identity;
      if (learnt_) learnt_ = Learnt{PlaceOf(status), status->identity.size};
    }
  } catch (const FileError&) {
    // Left as it is, only longer: a record the user made read-only is
    // never replaced, and one that cannot be read now is read next time.
    smallSize_ = 0;
  }
}

}  // namespace umbra
