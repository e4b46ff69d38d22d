#include "session/stored_fields.h"

#include "settings/settings.h"
#include "watch/presence_query.h"

namespace umbra {

StoredFields::StoredFields() {
  settings::Settings stored = settings::LoadSettings();
  loaded_ = {std::move(stored.numbers), std::move(stored.refreshTime)};
  endpoint_ = stored.endpoint.empty() ? std::string(kDefaultPresenceEndpoint) : std::move(stored.endpoint);
}

std::optional<std::string> StoredFields::Save(const WatchFields& fields) const {
  // Nothing typed since: the file is left alone, so a file the user keeps
  // read-only costs nothing at a quit.
  if (settings::SettingsFileHolds(fields.numbers, fields.refresh)) return std::nullopt;
  try {
    settings::SaveSettings(fields.numbers, fields.refresh);
  } catch (const settings::SettingsWriteError& e) {
    return std::string(e.what());
  }
  return std::nullopt;
}

}  // namespace umbra
