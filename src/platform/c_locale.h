#pragma once
// Number formatting and parsing with the C locale's rules whatever locale the process (or a GUI
// toolkit) has set: a point as decimal separator, no digit grouping.

#include <string_view>

namespace zeta {

// While alive, the calling thread formats and parses numbers with the C locale. Only this thread
// is affected; the process locale stays as it is.
class CLocaleScope {
 public:
  CLocaleScope();
  ~CLocaleScope();
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  void* previous_;
};

// Reads a number the way the C library's strtod does in the C locale: leading white space is
// skipped, the longest valid prefix is read ("1,25" reads 1, "2.5e3x" reads 2500), and a text
// without a number reads 0. When consumed is given it receives the number of bytes read (0 when no
// number was found).
double ParseDouble(std::string_view text, std::size_t* consumed = nullptr);

}  // namespace zeta
