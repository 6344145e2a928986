#pragma once
// Dialog units to pixels, as the classic dialog managers convert them: the dialog font's average
// character width (the width of "A".."Z" "a".."z" over 52, rounded) and its character height are
// the base units; a horizontal dialog unit is a quarter of the width, a vertical one an eighth of
// the height.

#include <cstdint>

#include "toolkit/dialog_template.h"

namespace zeta::toolkit {

struct DialogBaseUnits {
  std::int32_t charWidth = 6;    // average character width, pixels
  std::int32_t charHeight = 13;  // character height, pixels

  // The average width from the width of the 52 letters, rounded as the dialog managers do.
  static constexpr std::int32_t AverageWidth(std::int32_t alphabetWidth) {
    return (alphabetWidth / 26 + 1) / 2;
  }

  // value * numerator / denominator, rounded half away from zero.
  static constexpr std::int32_t MulDiv(std::int32_t value, std::int32_t numerator,
                                       std::int32_t denominator) {
    const std::int64_t product = std::int64_t{value} * numerator;
    const std::int64_t half = denominator / 2;
    return static_cast<std::int32_t>(product >= 0 ? (product + half) / denominator
                                                  : -((-product + half) / denominator));
  }

  constexpr std::int32_t ToPixelsX(std::int32_t dlu) const { return MulDiv(dlu, charWidth, 4); }
  constexpr std::int32_t ToPixelsY(std::int32_t dlu) const { return MulDiv(dlu, charHeight, 8); }
  // A rectangle maps its edges, so that controls that touch in dialog units touch on screen.
  constexpr Rect ToPixels(const Rect& dlu) const {
    const std::int32_t left = ToPixelsX(dlu.x);
    const std::int32_t top = ToPixelsY(dlu.y);
    return Rect{left, top, ToPixelsX(dlu.x + dlu.width) - left,
                ToPixelsY(dlu.y + dlu.height) - top};
  }
};

}  // namespace zeta::toolkit
