#pragma once
// A conditionally-constant component: one the chromatograph does not measure, entered with a
// fixed concentration and its expanded uncertainty (both in the calibration unit of the settings).

#include <cstdint>
#include <string>

namespace zeta {

struct ConditionEntry {
  std::string name;
  double conc = 0.0;
  double uncert = 0.0;
  std::int32_t concPrec = 1;    // decimals to show conc with
  std::int32_t uncertPrec = 1;  // decimals to show uncert with
};

}  // namespace zeta
