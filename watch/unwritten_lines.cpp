#include "watch/unwritten_lines.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>

#include "base/files.h"
#include "base/user_folders.h"

namespace umbra {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSpillSuffix = ".spill";

// Paths are UTF-8 everywhere; a path object built from a narrow string would
// read it in the ANSI code page on Windows.
fs::path Utf8Path(const std::string& text) { return fs::path(std::u8string(text.begin(), text.end())); }

std::string Utf8Text(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The spill files that live writers of this process hold: one named with
// this process's id but not among them was left by a writer that is gone.
std::mutex& LiveMutex() {
  static std::mutex mutex;
  return mutex;
}
std::set<std::string>& LiveSpills() {
  static std::set<std::string> live;
  return live;
}
void Hold(const std::string& path) {
  const std::lock_guard<std::mutex> lock(LiveMutex());
  LiveSpills().insert(path);
}
void LetGo(const std::string& path) {
  const std::lock_guard<std::mutex> lock(LiveMutex());
  LiveSpills().erase(path);
}
bool HeldHere(const std::string& path) {
  const std::lock_guard<std::mutex> lock(LiveMutex());
  return LiveSpills().contains(path);
}

// "<process id>-<seconds>-<count>.spill": the process that writes it.
std::optional<std::int64_t> WriterOf(std::string_view name) {
  if (!name.ends_with(kSpillSuffix)) return std::nullopt;
  const std::size_t dash = name.find('-');
  if (dash == 0 || dash == std::string_view::npos) return std::nullopt;
  std::int64_t id = 0;
  for (const char c : name.substr(0, dash)) {
    if (c < '0' || c > '9') return std::nullopt;
    id = id * 10 + (c - '0');
  }
  return id;
}

long long SecondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A name no file of the spill folder has had in this process.
std::string NewSpillName() {
  static std::atomic<unsigned> count{0};
  return std::to_string(os::CurrentProcessId()) + "-" + std::to_string(SecondsNow()) + "-" +
         std::to_string(count++) + std::string(kSpillSuffix);
}

}  // namespace

UnwrittenLines::UnwrittenLines(std::size_t memoryLimit, std::optional<std::string> spillFolder,
                               std::string workingFolder)
    : memoryLimit_(memoryLimit), spillFolder_(std::move(spillFolder)), workingFolder_(std::move(workingFolder)) {}

UnwrittenLines::~UnwrittenLines() {
  (void)Flush();
  for (SpillFile& file : files_) {
    if (file.path.empty()) continue;
    if (file.pending == 0) {
      std::error_code ignored;
      fs::remove(Utf8Path(file.path), ignored);
    }
    LetGo(file.path);
  }
}

std::string UnwrittenLines::KeyOf(UnwrittenLine::Target target, std::string_view number) {
  std::string key(1, static_cast<char>(target));
  key += number;
  return key;
}

bool UnwrittenLines::Waiting(UnwrittenLine::Target target, std::string_view number) {
  if (!tookOver_) TakeOverEarlierSpills();
  // Asked for every line the watch writes; almost always nothing waits.
  return !waiting_.empty() && waiting_.contains(KeyOf(target, number));
}

std::vector<std::string> UnwrittenLines::SpillPaths() const {
  std::vector<std::string> paths;
  for (const SpillFile& file : files_) {
    if (!file.path.empty()) paths.push_back(file.path);
  }
  return paths;
}

void UnwrittenLines::TakeOverEarlierSpills() {
  tookOver_ = true;
  if (!spillFolder_) return;
  std::error_code error;
  struct Found {
    long long created;
    std::string name;
  };
  std::vector<Found> found;
  for (fs::directory_iterator it(Utf8Path(*spillFolder_), error), end; !error && it != end; it.increment(error)) {
    const std::string name = Utf8Text(it->path().filename());
    const std::optional<std::int64_t> writer = WriterOf(name);
    if (!writer) continue;
    const std::string path = Utf8Text(it->path());
    // Only what a writer that is gone for certain left: one that runs, or
    // that this process may not ask about, may be writing it now.
    if (*writer == os::CurrentProcessId() ? HeldHere(path) : FolderLock::AskSystemAboutProcess(*writer) != ESRCH) {
      continue;
    }
    std::optional<long long> created;
    try {
      ReadSpill(path, {[&](long long when, const std::string& folder) {
                         if (folder == workingFolder_) created = when;
                         return false;
                       },
                       nullptr, nullptr});
    } catch (const FileError&) {
      continue;
    }
    if (created) found.push_back({*created, name});
  }
  // The oldest run's lines first.
  std::sort(found.begin(), found.end(),
            [](const Found& a, const Found& b) { return a.created != b.created ? a.created < b.created : a.name < b.name; });
  for (const Found& earlier : found) {
    // Renamed to a name of this process's before it is read, so that of two
    // watches starting at once only one takes it over.
    const std::string path = Utf8Text(Utf8Path(*spillFolder_) / Utf8Path(earlier.name));
    const std::string taken = Utf8Text(Utf8Path(*spillFolder_) / Utf8Path(NewSpillName()));
    fs::rename(Utf8Path(path), Utf8Path(taken), error);
    if (error) continue;
    Hold(taken);
    SpillFile file;
    file.path = taken;
    std::map<std::string, std::size_t, std::less<>> waiting;
    try {
      // The marks of what was written come after the lines: they are
      // gathered first.
      ReadSpill(taken, {nullptr, nullptr, [&file](std::uint64_t seq) { file.done.insert(seq); }});
      ReadSpill(taken, {nullptr,
                        [&](std::uint64_t seq, UnwrittenLine line) {
                          if (file.done.contains(seq)) return true;
                          ++file.pending;
                          ++waiting[KeyOf(line.target, line.number)];
                          return true;
                        },
                        nullptr});
    } catch (const FileError&) {
      // Left where it now is, under this process's name: a later run takes
      // it over again once this one has ended.
      LetGo(taken);
      continue;
    }
    if (file.pending == 0) {
      fs::remove(Utf8Path(taken), error);
      LetGo(taken);
      continue;
    }
    for (const auto& [key, count] : waiting) waiting_[key] += count;
    count_ += file.pending;
    files_.push_back(std::move(file));
  }
  if (!files_.empty()) {
    backlog_ = std::make_pair(std::size_t{0}, std::uint64_t{0});
    Refill({});
  }
}

std::optional<std::string> UnwrittenLines::OpenOwnSpill() {
  std::error_code error;
  fs::create_directories(Utf8Path(*spillFolder_), error);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string path = Utf8Text(Utf8Path(*spillFolder_) / Utf8Path(NewSpillName()));
    try {
      if (!WriteNewFile(path, SpillHeader(SecondsNow(), workingFolder_))) continue;
    } catch (const FileError& e) {
      return "Cannot set history lines aside in \"" + path + "\". " + e.what();
    }
    Hold(path);
    SpillFile file;
    file.path = path;
    file.own = true;
    own_ = files_.size();
    files_.push_back(std::move(file));
    nextSeq_ = 1;
    flushedUpTo_ = 0;
    return std::nullopt;
  }
  return "Cannot set history lines aside in \"" + *spillFolder_ + "\": no free name";
}

void UnwrittenLines::Keep(UnwrittenLine line) {
  if (!tookOver_) TakeOverEarlierSpills();
  Entry entry;
  entry.file = kNoFile;
  if (spillFolder_ && !own_) {
    if (std::optional<std::string> why = OpenOwnSpill()) {
      // In memory alone from now on.
      flushError_ = std::move(why);
      spillFolder_.reset();
    }
  }
  if (spillFolder_) {
    entry.file = *own_;
    entry.seq = nextSeq_++;
    AppendSpillEntry(unflushed_, entry.seq, line);
    ++files_[*own_].pending;
  }
  ++waiting_[KeyOf(line.target, line.number)];
  ++count_;
  const std::size_t bytes = line.Bytes();
  entry.line = std::move(line);
  if (backlog_) {
    tail_.push_back(std::move(entry));
    tailBytes_ += bytes;
  } else {
    if (entry.file != kNoFile) files_[entry.file].resident.insert(entry.seq);
    head_.push_back(std::move(entry));
    headBytes_ += bytes;
  }
  if (!spillFolder_) DropBeyondBound();
}

std::optional<std::string> UnwrittenLines::Flush() {
  std::optional<std::string> error = std::exchange(flushError_, std::nullopt);
  if (unflushed_.empty() || !own_) return error;
  try {
    AppendToFile(files_[*own_].path, unflushed_);
    unflushed_.clear();
    flushedUpTo_ = nextSeq_ - 1;
  } catch (const FileError& e) {
    error = "Cannot set history lines aside in \"" + files_[*own_].path + "\". " + e.what();
    // From now on in memory alone: the lines that did not reach the file
    // are no longer counted as its own.
    unflushed_.clear();
    const auto unlink = [this](std::deque<Entry>& entries) {
      for (Entry& entry : entries) {
        if (entry.file == *own_ && entry.seq > flushedUpTo_) {
          entry.file = kNoFile;
          --files_[*own_].pending;
        }
      }
    };
    unlink(head_);
    unlink(tail_);
    files_[*own_].own = false;
    own_.reset();
    spillFolder_.reset();
    DropBeyondBound();
    return error;
  }
  // What waited behind the backlog is on disk now, behind it too.
  tail_.clear();
  tailBytes_ = 0;
  // Beyond the bound, the newest lines stay on disk alone until room is
  // made for them.
  while (headBytes_ > memoryLimit_ && !head_.empty() && head_.back().file != kNoFile) {
    const Entry& newest = head_.back();
    backlog_ = std::make_pair(newest.file, newest.seq);
    files_[newest.file].resident.erase(newest.seq);
    headBytes_ -= newest.line.Bytes();
    head_.pop_back();
  }
  return error;
}

void UnwrittenLines::Refill(const std::set<std::string, std::less<>>& failed) {
  while (backlog_ && headBytes_ < memoryLimit_) {
    // Named apart, not bound as a pair: a lambda below takes them, which
    // structured bindings allow only from C++20 compilers newer than the
    // fuzz build's clang.
    const std::size_t index = backlog_->first;
    const std::uint64_t from = backlog_->second;
    SpillFile& file = files_[index];
    std::optional<std::uint64_t> stoppedAt;
    if (!file.path.empty()) {
      try {
        ReadSpill(file.path, {nullptr,
                              [&](std::uint64_t seq, UnwrittenLine line) {
                                if (seq < from || file.done.contains(seq) || file.resident.contains(seq)) return true;
                                if (file.own && seq > flushedUpTo_) return false;
                                std::string key = KeyOf(line.target, line.number);
                                if (failed.contains(key) || parked_.contains(key)) {
                                  parked_.insert(std::move(key));
                                  return true;
                                }
                                if (headBytes_ >= memoryLimit_) {
                                  stoppedAt = seq;
                                  return false;
                                }
                                headBytes_ += line.Bytes();
                                file.resident.insert(seq);
                                head_.push_back(Entry{index, seq, std::move(line)});
                                return true;
                              },
                              nullptr});
      } catch (const FileError&) {
        return;  // tried again at the next write
      }
    }
    if (stoppedAt) {
      backlog_ = std::make_pair(index, *stoppedAt);
      return;
    }
    if (index + 1 < files_.size()) {
      backlog_ = std::make_pair(index + 1, std::uint64_t{0});
      continue;
    }
    if (!parked_.empty()) {
      // Lines passed over wait on disk: read again from the start at the
      // next write, when their files may take them.
      backlog_ = std::make_pair(std::size_t{0}, std::uint64_t{0});
      rereadPending_ = true;
      return;
    }
    // All read back: what waited behind the backlog in memory follows.
    backlog_.reset();
    for (Entry& entry : tail_) {
      if (entry.file != kNoFile) files_[entry.file].resident.insert(entry.seq);
      head_.push_back(std::move(entry));
    }
    headBytes_ += tailBytes_;
    tail_.clear();
    tailBytes_ = 0;
  }
}

void UnwrittenLines::MarkDone(const Entry& entry) {
  if (entry.file == kNoFile) return;
  SpillFile& file = files_[entry.file];
  --file.pending;
  file.done.insert(entry.seq);
  file.resident.erase(entry.seq);
  try {
    AppendToFile(file.path, SpillDoneLine(entry.seq));
  } catch (const FileError&) {
    // The line stays set aside: a later run would write it once more. The
    // spill folder is the user's own and seldom closes while it is used.
  }
}

void UnwrittenLines::WriteInOrder(const std::function<bool(const UnwrittenLine&)>& write) {
  if (!tookOver_) TakeOverEarlierSpills();
  // Every line is in the spill before it can be marked written there.
  if (std::optional<std::string> error = Flush()) flushError_ = std::move(error);
  if (std::exchange(rereadPending_, false)) parked_.clear();
  std::set<std::string, std::less<>> failed;
  for (;;) {
    std::deque<Entry> still;
    std::size_t stillBytes = 0;
    for (Entry& entry : head_) {
      const std::string key = KeyOf(entry.line.target, entry.line.number);
      if (!failed.contains(key)) {
        if (write(entry.line)) {
          MarkDone(entry);
          const auto waiting = waiting_.find(key);
          if (--waiting->second == 0) waiting_.erase(waiting);
          --count_;
          continue;
        }
        failed.insert(key);
      }
      stillBytes += entry.line.Bytes();
      still.push_back(std::move(entry));
    }
    head_ = std::move(still);
    headBytes_ = stillBytes;
    const std::size_t before = head_.size();
    if (backlog_ && !rereadPending_) Refill(failed);
    if (head_.size() == before) break;
  }
  RemoveFinishedSpills();
}

void UnwrittenLines::RemoveFinishedSpills() {
  for (std::size_t i = 0; i < files_.size(); ++i) {
    SpillFile& file = files_[i];
    if (file.path.empty() || file.pending != 0) continue;
    if (own_ == i && !unflushed_.empty()) continue;
    std::error_code ignored;
    fs::remove(Utf8Path(file.path), ignored);
    LetGo(file.path);
    file.path.clear();
    if (own_ == i) own_.reset();
  }
}

void UnwrittenLines::DropBeyondBound() {
  // Only lines held in memory alone can be dropped; those on disk wait there.
  const auto drop = [this](std::deque<Entry>& entries, std::size_t& bytes) {
    for (auto it = entries.begin(); it != entries.end() && MemoryBytes() > memoryLimit_;) {
      if (it->file != kNoFile) {
        ++it;
        continue;
      }
      if (dropped_.count++ == 0) dropped_.first = it->line;
      const auto waiting = waiting_.find(KeyOf(it->line.target, it->line.number));
      if (--waiting->second == 0) waiting_.erase(waiting);
      --count_;
      bytes -= it->line.Bytes();
      it = entries.erase(it);
    }
  };
  drop(head_, headBytes_);
  drop(tail_, tailBytes_);
}

UnwrittenLines::Dropped UnwrittenLines::TakeDropped() { return std::exchange(dropped_, Dropped{}); }

}  // namespace umbra
