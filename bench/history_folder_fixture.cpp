#include "bench/history_folder_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "base/local_epoch.h"

namespace umbra::bench {

HistoryFolderFixture::HistoryFolderFixture() {
  // 上线了!!! in the morning and evening, 隐身中! after each, in GBK.
  const std::pair<int, const char*> changes[] = {{7, "\xC9\xCF\xCF\xDF\xC1\xCB!!!"},
                                                 {9, "\xD2\xFE\xC9\xED\xD6\xD0!"},
                                                 {19, "\xC9\xCF\xCF\xDF\xC1\xCB!!!"},
                                                 {23, "\xD2\xFE\xC9\xED\xD6\xD0!"}};
  for (int n = 0; n < kFolderNumbers; ++n) {
    std::string text;
    char line[96];
    for (int day = 0; day < kFolderDays; ++day) {
      for (const auto& [hour, event] : changes) {
        std::snprintf(line, sizeof line, "2026/11/%d %d:%02d:00-----%s\r\n", day + 1, hour, n % 60, event);
        text += line;
      }
    }
    std::ofstream(std::to_string(kFirstNumber + n) + ".txt", std::ios::binary) << text;
  }
}

long long HistoryFolderFixture::DayAfter() {
  return LocalToEpochSeconds({2026, 11, kFolderDays + 1, 0, 0, 0});
}

std::size_t ReadOneFile(const std::string& path, std::string& buffer) {
  std::ifstream file(path, std::ios::binary);
  buffer.assign(std::istreambuf_iterator<char>(file), {});
  return buffer.size();
}

std::size_t ReadEveryFile(const std::string& folder, std::string& buffer) {
  std::size_t total = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    total += ReadOneFile(entry.path().string(), buffer);
  }
  return total;
}

}  // namespace umbra::bench
