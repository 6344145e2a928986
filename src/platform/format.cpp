/*
 * Formats printf-style text from typed arguments. FormatArgs builds a Formatter whose Run copies
 * literal text and hands each '%' to Convert. Convert parses flags, width, precision and length
 * modifiers into a ConversionSpec and takes the arguments in order. Texts and characters are
 * padded here by code points, while numbers are rebuilt as one printf spec and passed to snprintf.
 * The FormatArg accessors turn each argument into the type its conversion needs, so a mismatched
 * argument still prints.
 */
#include "platform/format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "platform/c_locale.h"

namespace zeta {

long long FormatArg::AsSigned() const {
  switch (kind_) {
    case Kind::Signed: return signed_;
    case Kind::Unsigned: return static_cast<long long>(unsigned_);
    case Kind::Double: {
      // printf would be undefined here; truncate toward zero and clamp to the representable range.
      if (std::isnan(double_)) return 0;
      // The bound 9.2e18 lies just below 2^63, so every double that passes both tests converts to
      // long long without overflow.
      if (double_ >= 9.2e18) return std::numeric_limits<long long>::max();
      if (double_ <= -9.2e18) return std::numeric_limits<long long>::min();
      return static_cast<long long>(double_);
    }
    case Kind::Text: return 0;
  }
  return 0;
}

unsigned long long FormatArg::AsUnsigned() const {
  if (kind_ == Kind::Unsigned) return unsigned_;
  const long long value = AsSigned();
  // Narrow integers and doubles are cut to 32 bits, so -1 from an int prints 4294967295 under "%u"
  // and 5e9 gives 5000000000 - 4294967296 = 705032704; wider signed values keep all 64 bits.
  if (narrow_ || kind_ == Kind::Double) {
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(value));
  }
  return static_cast<unsigned long long>(value);
}

double FormatArg::AsDouble() const {
  switch (kind_) {
    case Kind::Signed: return static_cast<double>(signed_);
    case Kind::Unsigned: return static_cast<double>(unsigned_);
    case Kind::Double: return double_;
    case Kind::Text: return 0.0;
  }
  return 0.0;
}

namespace {

struct ConversionSpec {
  std::string flags;
  std::optional<int> width;      // negative "*" width means left-justified, as in printf
  std::optional<int> precision;  // a negative "*" precision means none, as in printf
  char conversion = '\0';
};

// Bounds a width or precision taken from a (possibly faulty) format text or argument.
constexpr long long kMaxWidth = 100000;

bool IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLengthModifier(char c) {
  return c == 'h' || c == 'l' || c == 'L' || c == 'q' || c == 'j' || c == 'z' || c == 't' ||
         c == 'I';
}

// Leaves pos after the last digit; once the value reaches kMaxWidth further digits are skipped, so
// "1234567" gives 123456 and the result stays below a million. No digits give 0.
int ReadNumber(std::string_view format, std::size_t& pos) {
  long long value = 0;
  while (pos < format.size() && IsDigit(format[pos])) {
    if (value < kMaxWidth) value = value * 10 + (format[pos] - '0');
    ++pos;
  }
  return static_cast<int>(value);
}

// Walks the format text and the arguments together.
class Formatter {
 public:
  Formatter(std::string_view format, std::span<const FormatArg> args)
      : format_(format), args_(args) {}

  // out_ is moved out at the end, so each Formatter runs once; the CLocaleScope lives through the
  // whole loop, covering every snprintf call made below.
  std::string Run() {
    const CLocaleScope cLocale;
    std::size_t pos = 0;
    while (pos < format_.size()) {
      const std::size_t percent = format_.find('%', pos);
      if (percent == std::string_view::npos) {
        out_.append(format_.substr(pos));
        break;
      }
      out_.append(format_.substr(pos, percent - pos));
      pos = Convert(percent);
    }
    return std::move(out_);
  }

 private:
  // Handles the conversion that starts at the '%' at position start; returns where to go on.
  std::size_t Convert(std::size_t start) {
    std::size_t pos = start + 1;
    ConversionSpec spec;
    while (pos < format_.size() && IsFlag(format_[pos])) spec.flags.push_back(format_[pos++]);
    bool missingArgument = false;
    // A "*" width takes the next argument before the value does, so "%*d" with 5 and 42 uses 5 as
    // the width; a missing one makes the whole conversion be copied as written.
    if (pos < format_.size() && format_[pos] == '*') {
      ++pos;
      if (const FormatArg* arg = NextArg()) {
        spec.width = static_cast<int>(std::clamp(arg->AsSigned(), -kMaxWidth, kMaxWidth));
      } else {
        missingArgument = true;
      }
    } else if (pos < format_.size() && IsDigit(format_[pos])) {
      spec.width = ReadNumber(format_, pos);
    }
    // A '.' without digits or "*" reads as precision 0, as in printf.
    if (pos < format_.size() && format_[pos] == '.') {
      ++pos;
      if (pos < format_.size() && format_[pos] == '*') {
        ++pos;
        if (const FormatArg* arg = NextArg()) {
          const auto precision = arg->AsSigned();
          if (precision >= 0) spec.precision = static_cast<int>(std::min(precision, kMaxWidth));
        } else {
          missingArgument = true;
        }
      } else {
        spec.precision = ReadNumber(format_, pos);
      }
    }
    while (pos < format_.size() && IsLengthModifier(format_[pos])) ++pos;
    // A format ending inside a conversion, such as "50%", is copied from the '%' onward.
    if (pos >= format_.size()) {
      out_.append(format_.substr(start));
      return format_.size();
    }
    spec.conversion = format_[pos++];
    const std::string_view written = format_.substr(start, pos - start);
    if (spec.conversion == '%') {
      out_.push_back('%');
      return pos;
    }
    // An unknown conversion letter is copied without taking an argument, so later conversions
    // still get their own.
    if (!IsKnownConversion(spec.conversion)) {
      out_.append(written);
      return pos;
    }
    const FormatArg* arg = missingArgument ? nullptr : NextArg();
    if (arg == nullptr) {
      out_.append(written);
      return pos;
    }
    AppendConversion(spec, *arg);
    return pos;
  }

  static bool IsKnownConversion(char c) {
    return std::string_view("diuoxXcsfFeEgGaA").find(c) != std::string_view::npos;
  }

  const FormatArg* NextArg() {
    if (next_ >= args_.size()) return nullptr;
    return &args_[next_++];
  }

  // Integers always get the "ll" modifier to match the long long values passed; the default case
  // covers f F e E g G a A, which take a double.
  void AppendConversion(const ConversionSpec& spec, const FormatArg& arg) {
    switch (spec.conversion) {
      case 's': AppendText(spec, TextOf(arg)); return;
      case 'c': AppendCharacter(spec, arg); return;
      case 'd':
      case 'i': AppendPrintf(spec, "ll", arg.AsSigned()); return;
      case 'u':
      case 'o':
      case 'x':
      case 'X': AppendPrintf(spec, "ll", arg.AsUnsigned()); return;
      default: AppendPrintf(spec, "", arg.AsDouble()); return;
    }
  }

  // A number given to "%s" is printed the way "%d" or "%g" would print it.
  static std::string TextOf(const FormatArg& arg) {
    switch (arg.kind()) {
      case FormatArg::Kind::Text: return std::string(arg.AsText());
      case FormatArg::Kind::Signed: return std::to_string(arg.AsSigned());
      case FormatArg::Kind::Unsigned: return std::to_string(arg.AsUnsigned());
      // A double goes through a nested Formatter with "%g", so 0.5 gives "0.5" and 1e20 gives
      // "1e+20".
      case FormatArg::Kind::Double: return Formatter("%g", std::span(&arg, 1)).Run();
    }
    return {};
  }

  void AppendCharacter(const ConversionSpec& spec, const FormatArg& arg) {
    std::string character;
    if (arg.kind() == FormatArg::Kind::Text) {
      // A text gives its first code point with all of its UTF-8 bytes; a number gives its low
      // byte.
      character = std::string(arg.AsText().substr(0, CodePointLength(arg.AsText(), 1)));
    } else {
      character.push_back(static_cast<char>(arg.AsSigned()));
    }
    // Precision is dropped so that "%.0c" still writes the character.
    ConversionSpec plain = spec;
    plain.precision.reset();
    AppendText(plain, character);
  }

  // Byte length of the first maxCodePoints code points of a UTF-8 text.
  static std::size_t CodePointLength(std::string_view text, std::size_t maxCodePoints) {
    std::size_t pos = 0;
    std::size_t count = 0;
    // Each step takes one lead byte and every continuation byte (10xxxxxx) after it, so the two
    // bytes of "é" count as one code point of length 2.
    while (pos < text.size() && count < maxCodePoints) {
      ++pos;
      while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0U) == 0x80U) ++pos;
      ++count;
    }
    return pos;
  }

  static std::size_t CodePointCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
      if ((static_cast<unsigned char>(c) & 0xC0U) != 0x80U) ++count;
    }
    return count;
  }

  void AppendText(const ConversionSpec& spec, std::string_view text) {
    if (spec.precision) {
      // The cut falls on a code point boundary, so "%.1s" of "éa" keeps both bytes of "é".
      text = text.substr(0, CodePointLength(text, static_cast<std::size_t>(*spec.precision)));
    }
    const int width = spec.width.value_or(0);
    // Padding is always blanks, so the '0' flag has no effect on texts; "%5s" of "ab" gives three
    // blanks, then "ab".
    const bool left = width < 0 || spec.flags.find('-') != std::string::npos;
    const std::size_t fieldWidth = static_cast<std::size_t>(std::abs(width));
    const std::size_t length = CodePointCount(text);
    const std::size_t padding = fieldWidth > length ? fieldWidth - length : 0;
    if (!left) out_.append(padding, ' ');
    out_.append(text);
    if (left) out_.append(padding, ' ');
  }

  template <typename Value>
  void AppendPrintf(const ConversionSpec& spec, std::string_view lengthModifier, Value value) {
    std::string single = "%" + spec.flags;
    // A negative width from "*" is written as "-5", which printf reads as the '-' flag and width
    // 5.
    if (spec.width) single += std::to_string(*spec.width);
    if (spec.precision) single += "." + std::to_string(*spec.precision);
    single.append(lengthModifier);
    single.push_back(spec.conversion);
    char buffer[128];
    // A result too long for the buffer is formatted again into a string with room for the
    // terminator, which resize then drops; a negative result appends nothing.
    const int needed = std::snprintf(buffer, sizeof buffer, single.c_str(), value);
    if (needed < 0) return;
    if (static_cast<std::size_t>(needed) < sizeof buffer) {
      out_.append(buffer, static_cast<std::size_t>(needed));
      return;
    }
    std::string large(static_cast<std::size_t>(needed) + 1, '\0');
    std::snprintf(large.data(), large.size(), single.c_str(), value);
    large.resize(static_cast<std::size_t>(needed));
    out_.append(large);
  }

  // Views of the caller's format and arguments, which must outlive the Formatter; next_ indexes
  // the next unused argument.
  std::string_view format_;
  std::span<const FormatArg> args_;
  std::size_t next_ = 0;
  std::string out_;
};

}  // namespace

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args) {
  return Formatter(format, args).Run();
}

}  // namespace zeta
