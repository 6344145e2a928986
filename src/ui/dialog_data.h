#pragma once
// Reading the typed fields of a settings dialog when it is confirmed, as a dialog framework's data
// exchange does: a field whose text is not a value of its kind (or lies outside its range) is
// refused with the framework's standard message for that kind of field, in a warning box, and the
// field is marked (it takes the focus with its text selected) so that the user can correct it. The
// dialog then stores nothing and stays open. Texts are read under the C locale: "1,5" is refused.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/string_table.h"
#include "toolkit/toolkit.h"

namespace zeta::ui {

// The rules alone, without a window: the value of a whole text (white space around it allowed),
// none when the text holds anything else.
std::optional<std::int32_t> ParseInteger(const std::string& text);          // signed 32-bit
std::optional<std::int32_t> ParseUnsignedInteger(const std::string& text);  // 0 to 2^31-1
std::optional<double> ParseNumber(const std::string& text);                 // finite only
// The text a number field starts with: up to 15 significant digits, no trailing zeros.
std::string NumberFieldText(double value);

class DialogData {
 public:
  // The messages come from the toolkit's texts.
  DialogData(toolkit::Toolkit& toolkit, toolkit::Window& window)
      : toolkit_(toolkit), window_(window), strings_(toolkit.strings()) {}

  // Each gives the field's value, or refuses the field (message, mark) and gives none.
  std::optional<std::int32_t> Integer(std::int32_t controlId);
  std::optional<std::int32_t> UnsignedInteger(std::int32_t controlId);
  std::optional<double> Number(std::int32_t controlId);
  // A number from min to max, both included.
  std::optional<double> NumberBetween(std::int32_t controlId, double min, double max);

  // After storing the confirmed values: when the host did not store them all, says so in an
  // error box and gives false, and the dialog stays open.
  bool Stored(bool stored);

 private:
  void Refuse(std::int32_t controlId, const std::string& message);

  toolkit::Toolkit& toolkit_;
  toolkit::Window& window_;
  const StringTable& strings_;
};

}  // namespace zeta::ui
