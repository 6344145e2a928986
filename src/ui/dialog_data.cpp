/*
 * Parses whole numbers and decimals from field texts and turns failures into refusals for a
 * dialog. The free functions hold the rules. DialogData reads a control's text and passes it
 * through them. On failure it shows a warning naming the expected kind and puts the focus on that
 * control. Stored reports a failed save in an error box.
 */
#include "ui/dialog_data.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <string_view>

#include "platform/c_locale.h"
#include "platform/format.h"
#include "resources/string_ids.h"

namespace zeta::ui {
namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// An optional sign (a minus only when allowed) and at least one decimal digit, nothing else; the
// value when it fits in a signed 32-bit integer.
std::optional<std::int32_t> ParseWhole(const std::string& text, bool allowMinus) {
  // Surrounding white space is dropped first, so "  42 " reads 42.
  std::string_view digits = Trimmed(text);
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    // The sign is checked before any digit, so "-0" is refused as unsigned.
    if (negative && !allowMinus) return std::nullopt;
    digits.remove_prefix(1);
  }
  if (digits.empty()) return std::nullopt;
  // The negative limit is 2147483648, so "-2147483648" is accepted while "2147483648" is not.
  const std::int64_t limit =
      negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
               : std::numeric_limits<std::int32_t>::max();
  std::int64_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Checking after every digit keeps value at or below 2^31 before the next multiply, so the
    // 64-bit sum cannot overflow.
    if (value > limit) return std::nullopt;
  }
  // Negating 2147483648 gives the int32 minimum, which still fits the cast.
  return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace

std::optional<std::int32_t> ParseInteger(const std::string& text) { return ParseWhole(text, true); }

std::optional<std::int32_t> ParseUnsignedInteger(const std::string& text) {
  return ParseWhole(text, false);
}

std::optional<double> ParseNumber(const std::string& text) {
  const std::string_view trimmed = Trimmed(text);
  if (trimmed.empty()) return std::nullopt;
  std::size_t consumed = 0;
  const double value = ParseDouble(trimmed, &consumed);
  // The whole trimmed text must be consumed: "1,5" stops after "1" and is refused. Infinities and
  // NaN are refused as well.
  if (consumed != trimmed.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Example: 0.1 gives "0.1" and 1e20 gives "1e+20".
std::string NumberFieldText(double value) { return Format("%.15g", value); }

std::optional<std::int32_t> DialogData::Integer(std::int32_t controlId) {
  const std::optional<std::int32_t> value = ParseInteger(window_.Text(controlId));
  if (!value) Refuse(controlId, strings_.Load(ids::kEnterInteger));
  return value;
}

std::optional<std::int32_t> DialogData::UnsignedInteger(std::int32_t controlId) {
  const std::optional<std::int32_t> value = ParseUnsignedInteger(window_.Text(controlId));
  if (!value) Refuse(controlId, strings_.Load(ids::kEnterUnsignedInteger));
  return value;
}

std::optional<double> DialogData::Number(std::int32_t controlId) {
  const std::optional<double> value = ParseNumber(window_.Text(controlId));
  if (!value) Refuse(controlId, strings_.Load(ids::kEnterNumber));
  return value;
}

std::optional<double> DialogData::NumberBetween(std::int32_t controlId, double min, double max) {
  // A text that is no number is refused as in any number field; only a number is held against the
  // range.
  const std::optional<double> value = Number(controlId);
  if (!value) return std::nullopt;
  if (*value < min || *value > max) {
    // The bounds appear in %g form; for example 0 and 100 read "0" and "100".
    Refuse(controlId,
           Format(strings_.Load(ids::kEnterNumberBetween), Format("%g", min), Format("%g", max)));
    return std::nullopt;
  }
  return value;
}

bool DialogData::Stored(bool stored) {
  if (!stored) {
    toolkit_.ShowMessage(&window_, strings_.Load(ids::kSettingsNotStored),
                         strings_.Load(ids::kFailureCaption), toolkit::MessageIcon::Error,
                         toolkit::MessageButtons::Ok);
  }
  return stored;
}

void DialogData::Refuse(std::int32_t controlId, const std::string& message) {
  toolkit_.ShowMessage(&window_, message, strings_.Load(ids::kFailureCaption),
                       toolkit::MessageIcon::Warning, toolkit::MessageButtons::Ok);
  // The focus moves only after the box is dismissed, so the user lands on the refused field.
  window_.FocusControl(controlId);
}

}  // namespace zeta::ui
