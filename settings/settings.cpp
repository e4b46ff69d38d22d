#include "settings/settings.h"

#include <optional>
#include <string_view>
#include <utility>

#include "settings/profile_file.h"
#include "settings/profile_text.h"
#include "base/files.h"

namespace umbra::settings {

namespace {

// The file as users know it from the message: ".\Config.ini" for the file in
// the working directory.
std::string ShownName(const std::string& path) {
  return path.find('/') == std::string::npos ? ".\\" + path : path;
}

}  // namespace

Settings LoadSettings(const std::string& path) {
  std::string text = ReadFileIfReadable(path).value_or(std::string());
  // Cut into lines once for all three values. The numbers are most of the
  // file: rather than copied into memory of their own, they are moved to the
  // front of the file's text, which then becomes the value.
  Settings settings;
  std::optional<std::string_view> numbers;
  {
    const ProfileReader profile(text);
    settings.refreshTime = profile.Read(kSection, kRefreshTimeKey, kDefaultRefreshTime);
    settings.endpoint = profile.Read(kSection, kEndpointKey, "");
    numbers = profile.Find(kSection, kNumbersKey);
  }
  if (numbers && !numbers->empty()) {
    const std::size_t start = static_cast<std::size_t>(numbers->data() - text.data());
    text.erase(start + numbers->size());
    text.erase(0, start);
    settings.numbers = std::move(text);
  }
  return settings;
}

void SaveSettings(const std::string& numbers, const std::string& refreshTime,
                  const std::string& path) {
  try {
    std::string text = ReadFileForEdit(path);
    text = WithProfileValue(text, kSection, kNumbersKey, numbers);
    text = WithProfileValue(text, kSection, kRefreshTimeKey, refreshTime);
    ReplaceFileWhole(path, text);
  } catch (const FileError& e) {
    throw SettingsWriteError("Unable to write to " + ShownName(path), e.Errno());
  }
}

bool SettingsFileHolds(const std::string& numbers, const std::string& refreshTime, const std::string& path) {
  const std::optional<std::string> text = ReadFileIfReadable(path);
  if (!text) return false;
  const ProfileReader profile(*text);
  return profile.Read(kSection, kNumbersKey, "") == numbers &&
         profile.Read(kSection, kRefreshTimeKey, kDefaultRefreshTime) == refreshTime;
}

const std::vector<std::string>& RefreshChoices() {
  static const std::vector<std::string> choices{"15", "60", "120", "180", "240"};
  return choices;
}

}  // namespace umbra::settings
