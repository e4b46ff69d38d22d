#pragma once
// A window's two fields as Config.ini keeps them between runs, and the
// presence endpoint it names. Read when the window is made, written when it
// closes, in the working directory of that moment.

#include <optional>
#include <string>

#include "watch/watch_report.h"

namespace umbra {

class StoredFields {
 public:
  // Reads Config.ini now. A missing or unreadable file gives the defaults.
  StoredFields();

  const WatchFields& Loaded() const { return loaded_; }
  // The endpoint Config.ini names, the public one where it names none.
  const std::string& Endpoint() const { return endpoint_; }

  // Writes the fields into Config.ini, unless it holds them already. A quit
  // must never wait for a person, so nothing here asks one: where the file
  // cannot be written, the text that says so comes back ("Unable to write
  // to .\Config.ini"), and the file on disk stays as it was.
  std::optional<std::string> Save(const WatchFields& fields) const;

 private:
  WatchFields loaded_;
  std::string endpoint_;
};

}  // namespace umbra
