#include "history/history_folder.h"

#include <algorithm>
#include <system_error>

#include "base/files.h"

namespace umbra {

std::vector<std::shared_ptr<const NumberHistory>> HistoryFolder::Read() {
  namespace fs = std::filesystem;
  std::unordered_map<std::string, Known> seen;
  std::vector<std::shared_ptr<const NumberHistory>> histories;
  std::error_code error;
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!name.ends_with(".txt")) continue;
    // The type comes from the folder listing or a stat, never from opening
    // the file, which for a FIFO would wait for a writer.
    std::error_code statError;
    if (!it->is_regular_file(statError) || statError) continue;
    const std::uintmax_t size = it->file_size(statError);
    if (statError || size > kLargestHistoryFile) continue;
    const fs::file_time_type modified = it->last_write_time(statError);
    if (statError) continue;

    Known entry{size, modified, nullptr};
    const auto before = known_.find(name);
    if (before != known_.end() && before->second.size == size && before->second.modified == modified) {
      entry.history = before->second.history;
    } else {
      auto history = std::make_shared<NumberHistory>();
      try {
        history->log = ReadHistoryLog(it->path().string());
      } catch (const FileError&) {
        continue;
      }
      if (!history->log.events.empty()) {
        history->fileName = name;
        history->number = name.substr(0, name.size() - 4);
        entry.history = std::move(history);
      }
    }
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
