#pragma once
// The time locale (LC_TIME) for the length of a test, as the programs set it
// from the user's environment; the one before comes back at the end.

#include <clocale>
#include <string>

namespace umbra::test {

class ScopedTimeLocale {
 public:
  explicit ScopedTimeLocale(const char* name) : saved_(std::setlocale(LC_TIME, nullptr)) {
    available_ = std::setlocale(LC_TIME, name) != nullptr;
  }
  ~ScopedTimeLocale() { std::setlocale(LC_TIME, saved_.c_str()); }
  ScopedTimeLocale(const ScopedTimeLocale&) = delete;
  ScopedTimeLocale& operator=(const ScopedTimeLocale&) = delete;
  // False where the system has no such locale; the test then skips.
  bool Available() const { return available_; }

 private:
  std::string saved_;
  bool available_ = false;
};

}  // namespace umbra::test
