#include "history/history_folder.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "base/files.h"
#include "base/gbk.h"

namespace umbra {

void HistoryFolder::ReadRecord() {
  const std::string path = WatchRecordPath(folder_);
  const std::optional<FileStatus> status = StatFile(path);
  if (!status || !status->regular) {
    recordIdentity_.reset();
    record_.reset();
    return;
  }
  if (recordIdentity_ == status->identity) return;
  try {
    record_ = std::make_shared<const WatchRecord>(WatchRecord::Parse(ReadWholeFile(path)));
    recordIdentity_ = status->identity;
  } catch (const FileError&) {
    recordIdentity_.reset();
    record_.reset();
  }
}

std::vector<std::shared_ptr<const NumberHistory>> HistoryFolder::Read(
    const std::function<void(std::size_t filesSeen)>& progress) {
  // Often enough for a count that moves, seldom enough to cost nothing.
  constexpr std::size_t kProgressEvery = 64;
  std::size_t filesSeen = 0;
  namespace fs = std::filesystem;
  ReadRecord();
  std::unordered_map<std::string, Known> seen;
  seen.reserve(known_.size());
  std::vector<std::shared_ptr<const NumberHistory>> histories;
  summary_ = HistoryReadSummary{};
  std::error_code error;
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!name.ends_with(".txt")) continue;
    if (progress && ++filesSeen % kProgressEvery == 0) progress(filesSeen);
    // The type comes from a stat, never from opening the file, which for a
    // FIFO would wait for a writer. One stat tells all this needs of a
    // file, and a read of ten thousand files pays for each call.
    const std::optional<FileStatus> status = StatFile(it->path().string());
    if (!status || !status->regular) continue;
    if (static_cast<std::uintmax_t>(status->identity.size) > kLargestHistoryFile) {
      summary_.AddUnreadableFile(name, "larger than " + std::to_string(kLargestHistoryFile >> 20) +
                                           " MiB, too large for a history file");
      continue;
    }

    Known entry{status->identity, nullptr};
    const auto before = known_.find(name);
    if (before != known_.end() && before->second.identity == status->identity) {
      entry = before->second;
    } else {
      auto history = std::make_shared<NumberHistory>();
      try {
        history->log = ReadHistoryLog(it->path().string());
      } catch (const FileError& e) {
        summary_.AddUnreadableFile(name, GbkToUtf8(e.what()));
        continue;
      }
      entry.skippedLines = history->log.skippedLines.size();
      entry.dayMonthUndecided = history->log.dayMonthUndecided;
      if (!history->log.events.empty()) {
        history->fileName = name;
        history->number = name.substr(0, name.size() - 4);
        entry.history = std::move(history);
      }
    }
    summary_.Add(name, entry.skippedLines, entry.dayMonthUndecided);
    if (entry.history) histories.push_back(entry.history);
    seen.emplace(name, std::move(entry));
  }
  known_ = std::move(seen);
  std::sort(histories.begin(), histories.end(), [](const auto& a, const auto& b) {
    if (a->number.size() != b->number.size()) return a->number.size() < b->number.size();
    return a->number < b->number;
  });
  return histories;
}

}  // namespace umbra
