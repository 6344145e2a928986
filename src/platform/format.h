#pragma once
// The one text formatting helper of the program: printf semantics on UTF-8 texts, with numbers
// always in the C locale (a point as decimal separator) whatever locale the process runs in.
//
// Supported: flags "-+ #0", width and precision (also "*"), length modifiers (accepted and
// ignored: the argument's own type decides), conversions d i u o x X c s f F e E g G a A and "%%".
// Arguments are typed, so a format text from a translated string table can never read the wrong
// type: a number given to "%s" is printed as a number, an integer given to "%f" is converted, a
// double given to "%d" is truncated. Width and precision of "%s" count characters (code points),
// not bytes. A conversion without a matching argument, or one that is not understood, is copied
// to the output as written, so a faulty format text shows up instead of vanishing.

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zeta {

class FormatArg {
 public:
  enum class Kind { Signed, Unsigned, Double, Text };

  template <std::integral T>
  FormatArg(T value)  // NOLINT(google-explicit-constructor): built implicitly from Format's pack
      : kind_(std::is_signed_v<T> ? Kind::Signed : Kind::Unsigned), narrow_(sizeof(T) <= 4) {
    if constexpr (std::is_signed_v<T>) {
      signed_ = value;
    } else {
      unsigned_ = value;
    }
  }
  template <std::floating_point T>
  FormatArg(T value) : kind_(Kind::Double), double_(static_cast<double>(value)) {}  // NOLINT
  FormatArg(std::string_view value) : kind_(Kind::Text), text_(value) {}            // NOLINT
  FormatArg(const std::string& value) : kind_(Kind::Text), text_(value) {}          // NOLINT
  FormatArg(const char* value) : kind_(Kind::Text), text_(value ? value : "") {}    // NOLINT

  Kind kind() const { return kind_; }
  // Integer arguments of at most 32 bits print as 32-bit values under "%u", "%x" and "%o".
  bool narrow() const { return narrow_; }
  long long AsSigned() const;
  unsigned long long AsUnsigned() const;
  double AsDouble() const;
  std::string_view AsText() const { return text_; }

 private:
  Kind kind_;
  bool narrow_ = false;
  long long signed_ = 0;
  unsigned long long unsigned_ = 0;
  double double_ = 0.0;
  std::string_view text_;
};

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args);

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
  return FormatArgs(format, list);
}

}  // namespace zeta
