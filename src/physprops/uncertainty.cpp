// Expanded uncertainties of GOST 28656-2019: table 1 for densities, table 2 for vapour pressures.

#include "physprops/physical_properties.h"
#include "resources/string_ids.h"

namespace zeta::physprops {

// Three linear pieces with 480 included, so 530 belongs to the first piece and 560 to the second.
// For example, 600 gives 0.0171·600 − 8.104 = 2.156. Anything outside [480, 800] gives
// kNoUncertainty.
double DensityUncertainty(double density) {
  if (density >= 480.0 && density <= 530.0) return 0.0179 * density - 8.381;
  if (density > 530.0 && density <= 560.0) return 0.0119 * density - 5.14;
  if (density > 560.0 && density <= 800.0) return 0.0171 * density - 8.104;
  return kNoUncertainty;
}

// The rows of table 2 are tried from the top; temperatures between -20 and 45 °C (exclusive) and
// above 45 °C have none.
double PressureUncertainty(double temperature, double pressure) {
  // The first two rows hold for any temperature at or below -20. For example, -30 °C and 0.1 MPa
  // give 0.271·0.1 − 0.003 = 0.0241.
  const bool coldest = temperature <= -20.0;
  if (coldest && pressure >= 0.06 && pressure <= 0.12) return 0.271 * pressure - 0.003;
  if (coldest && pressure > 0.12 && pressure <= 0.2) return 0.291 * pressure - 0.005;
  // Exact comparison: only exactly -20 or 45 reaches the rows above 0.2 MPa, so -20 °C has no
  // value above 0.5 MPa.
  const bool tableTemperature = temperature == -20.0 || temperature == 45.0;
  if (tableTemperature && pressure > 0.2 && pressure <= 0.5) return 0.079 * pressure + 0.037;
  if (temperature == 45.0 && pressure > 0.5 && pressure <= 1.0) return 0.082 * pressure + 0.035;
  if (temperature == 45.0 && pressure > 1.0 && pressure <= 2.0) return 0.115 * pressure + 0.002;
  return kNoUncertainty;
}

void PropertyCalculator::CheckDensityUncertainties(PhysicalProperties& results) {
  bool missing = false;
  for (std::size_t k = 0; k < results.density.size(); ++k) {
    results.densityUnc[k] = DensityUncertainty(results.density[k]);
    // A negative density never counts as missing. All gaps produce a single warning after the
    // loop.
    if (results.density[k] >= 0.0 && results.densityUnc[k] == kNoUncertainty) missing = true;
  }
  if (missing) ws_.messages.AddWarning(ws_.strings.Load(ids::kDensityUncertaintyMissing));
}

void PropertyCalculator::CheckPressureUncertainties(const PropertyTemperatures& temperatures,
                                                    PhysicalProperties& results) {
  bool missing = false;
  const auto check = [&missing](double value, double uncertainty) {
    if (value >= 0.0 && uncertainty == kNoUncertainty) missing = true;
  };
  for (std::size_t k = 0; k < results.pressure.size(); ++k) {
    const double t = temperatures.pressure[k];
    results.pressureUnc[k] = PressureUncertainty(t, results.pressure[k]);
    // The excess pressure is looked up in the same table at the same temperature as the pressure.
    results.excessPressureUnc[k] = PressureUncertainty(t, results.excessPressure[k]);
    check(results.pressure[k], results.pressureUnc[k]);
    check(results.excessPressure[k], results.excessPressureUnc[k]);
  }
  // Issued at most once per call, however many values lack an uncertainty.
  if (missing) ws_.messages.AddWarning(ws_.strings.Load(ids::kPressureUncertaintyMissing));
}

}  // namespace zeta::physprops
