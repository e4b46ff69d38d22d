#include "watch/history_writer.h"

#include <set>
#include <utility>

namespace umbra {

void HistoryWriter::Keep(std::string_view number, std::string_view line) {
  kept_.push_back(KeptLine{std::string(number), std::string(line)});
  ++keptPerNumber_[std::string(number)];
  while (kept_.size() > keptLimit_) {
    KeptLine& oldest = kept_.front();
    if (dropped_.count++ == 0) dropped_.first = oldest.number + ".txt: " + oldest.line;
    const auto count = keptPerNumber_.find(oldest.number);
    if (--count->second == 0) keptPerNumber_.erase(count);
    kept_.pop_front();
  }
}

std::vector<HistoryWriter::Failure> HistoryWriter::WriteKept() {
  std::vector<Failure> failures;
  if (kept_.empty()) return failures;
  std::set<std::string, std::less<>> failed;
  std::deque<KeptLine> still;
  for (KeptLine& kept : kept_) {
    if (!failed.contains(kept.number)) {
      try {
        files_.AppendLine(kept.number, kept.line);
        const auto count = keptPerNumber_.find(kept.number);
        if (--count->second == 0) keptPerNumber_.erase(count);
        continue;
      } catch (const HistoryFileError& e) {
        failed.insert(kept.number);
        failures.push_back(Failure{kept.number, e.what()});
      }
    }
    still.push_back(std::move(kept));
  }
  kept_ = std::move(still);
  return failures;
}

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

}  // namespace

void HistoryWriter::Write(std::string_view number, std::string_view line) {
  if (keptPerNumber_.contains(number)) {
    Keep(number, line);
    return;
  }
  try {
    files_.AppendLine(number, line);
  } catch (const HistoryFileError&) {
    if (NamesAFile(number)) Keep(number, line);
    throw;
  }
}

HistoryWriter::Dropped HistoryWriter::TakeDropped() { return std::exchange(dropped_, Dropped{}); }

}  // namespace umbra
