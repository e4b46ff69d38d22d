#include "watch/history_writer.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "base/user_folders.h"
#include "history/watch_record.h"

namespace umbra {

namespace {

// Whether the number text names a file at all. One that leads out of the
// working directory, or is no GBK text, is refused at every scan alike.
bool NamesAFile(std::string_view number) {
  try {
    (void)HistoryFilePath(number);
    return true;
  } catch (const HistoryFileError&) {
    return false;
  }
}

// The working folder as the spill names it: absolute, UTF-8.
std::string WorkingFolder() {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::canonical(".", error);
  if (error) folder = std::filesystem::absolute(".", error);
  const std::u8string text = folder.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

HistoryWriter::Keeping HistoryWriter::Keeping::Default() {
  Keeping keeping;
  if (const std::optional<std::string> state = os::UserStateFolder()) {
    keeping.spillFolder = *state + "/umbrascope/unwritten";
  }
  return keeping;
}

HistoryWriter::HistoryWriter(Keeping keeping) : keeping_(std::move(keeping)) {}

UnwrittenLines& HistoryWriter::Kept() {
  if (!kept_) kept_.emplace(keeping_.memoryLimit, keeping_.spillFolder, WorkingFolder());
  return *kept_;
}

void HistoryWriter::Keep(UnwrittenLine::Target target, std::string_view number, std::string_view text) {
  Kept().Keep(UnwrittenLine{target, std::string(number), std::string(text)});
}

std::vector<HistoryWriter::Failure> HistoryWriter::WriteKept() {
  std::vector<Failure> failures;
  Kept().WriteInOrder([&](const UnwrittenLine& line) {
    try {
      if (line.target == UnwrittenLine::Target::Record) {
        record_.Append(line.text);
      } else {
        files_.AppendLine(line.number, line.text);
      }
      return true;
    } catch (const HistoryFileError& e) {
      failures.push_back(
          Failure{line.number, e.what(), e.Cause(), line.target == UnwrittenLine::Target::Record});
      return false;
    }
  });
  return failures;
}

void HistoryWriter::Write(std::string_view number, std::string_view line) {
  if (Kept().Waiting(UnwrittenLine::Target::History, number)) {
    Keep(UnwrittenLine::Target::History, number, line);
    return;
  }
  try {
    files_.AppendLine(number, line);
  } catch (const HistoryFileError&) {
    if (NamesAFile(number)) Keep(UnwrittenLine::Target::History, number, line);
    throw;
  }
}

void HistoryWriter::WriteRecord(std::string_view lines) {
  if (Kept().Waiting(UnwrittenLine::Target::Record, {})) {
    Keep(UnwrittenLine::Target::Record, {}, lines);
    return;
  }
  try {
    record_.Append(lines);
  } catch (const HistoryFileError&) {
    Keep(UnwrittenLine::Target::Record, {}, lines);
    throw;
  }
}

std::optional<std::string> HistoryWriter::Flush() { return kept_ ? kept_->Flush() : std::nullopt; }

HistoryWriter::Dropped HistoryWriter::TakeDropped() {
  Dropped dropped;
  if (!kept_) return dropped;
  UnwrittenLines::Dropped taken = kept_->TakeDropped();
  dropped.count = taken.count;
  if (taken.first) {
    dropped.first = taken.first->target == UnwrittenLine::Target::Record
                        ? std::string(kWatchRecordFileName) + ": " + taken.first->text
                        : taken.first->number + ".txt: " + taken.first->text;
  }
  return dropped;
}

}  // namespace umbra
