#pragma once
// Switches the process to a locale whose decimal separator is a comma for the life of the object,
// as a GUI toolkit or the host may do, and restores the previous locale afterwards.

#include <clocale>
#include <string>

namespace zeta::test {

class CommaLocale {
 public:
  CommaLocale() {
    previous_ = std::setlocale(LC_ALL, nullptr);
    // The POSIX names, then the names the C runtime of Windows knows.
    for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8", "de_DE.UTF-8", "de_DE.utf8",
                             "Russian_Russia.1251", "German_Germany.1252"}) {
      if (std::setlocale(LC_ALL, name) != nullptr) {
        active_ = true;
        break;
      }
    }
  }
  ~CommaLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  // False when the machine has no such locale (tools/setup-debian.sh generates ru_RU.UTF-8).
  bool active() const { return active_; }

 private:
  std::string previous_;
  bool active_ = false;
};

}  // namespace zeta::test
