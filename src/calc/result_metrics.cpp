/*
 * Implements the operations shared by the composition methods. FinalizeChromatogram fills the
 * first free result slot of the table from its raw peak values and updates each row's extremes.
 * The three conversions all run through ConvertFractions, which takes the source and target fields
 * as member pointers, a reference lookup and a per-row formula. Both lookups return kNoValue when
 * data is missing, so a single "reference <= 0" test skips both missing and empty reference data.
 * RoundedDecimals picks the decimals from the uncertainty, and FormatRounded prints with them.
 */
#include "calc/result_metrics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/format.h"

namespace zeta {
namespace {

// Being negative, this value fails the "reference <= 0.0" test in ConvertFractions, so a component
// without reference data is skipped the same way as one whose cell is 0.
constexpr double kNoValue = std::numeric_limits<double>::lowest();
// Caps the decimals for a very small uncertainty: U = 1e-12 would otherwise ask for 12 or 13
// decimals.
constexpr int kMaxDecimals = 8;

ChromResult& FirstUnusedSlot(CDataTable& table) {
  for (ChromResult& slot : table.chroms) {
    if (!slot.used) return slot;
  }
  return table.chroms[0];
}

// These are the methods whose slot gets a sumInRange verdict; for any other method the flag is
// left untouched.
bool ChecksSumRange(CalcMethod method) {
  return method == CalcMethod::GostR54484Relative || method == CalcMethod::GostR54484Calibration ||
         method == CalcMethod::Gost10679_2019Absolute;
}

// target = source op reference value, for rows with source > 0 and reference data > 0. The sum S
// of the converted values then scales every non-zero target to percent; rows without reference
// data are not part of S.
template <typename Convert>
void ConvertFractions(CDataTable& table, double CDataComponent::*source,
                      double CDataComponent::*target, const ReferenceData& data,
                      double (*lookup)(const ReferenceData&, std::string_view), Convert convert) {
  // Example: mass 60 and 40 with molar masses 30 and 20 give 2 and 2, so sum = 4, and each target
  // becomes 2 / 4 * 100 = 50.
  double sum = 0.0;
  for (CDataComponent& row : table.rows) {
    if (row.*source <= 0.0) continue;
    const double reference = lookup(data, row.name);
    if (reference <= 0.0) continue;
    row.*target = convert(row.*source, reference);
    sum += row.*target;
  }
  // When no row took part, the targets are left unscaled, which also avoids dividing by 0.
  if (sum <= 0.0) return;
  for (CDataComponent& row : table.rows) {
    if (row.*target != 0.0) row.*target = row.*target / sum * 100.0;
  }
}

}  // namespace

void FinalizeChromatogram(CDataTable& table, const CBaseTable& settings) {
  ChromResult& slot = FirstUnusedSlot(table);
  for (ComponentValue& value : slot.values) {
    // The running sum depends on every value of the slot, including values past the last table
    // row.
    value.value = value.raw;
    slot.sum += value.value;
  }
  // Only the first count values are paired with rows by index; extra values or extra rows get no
  // percentage and no extremes.
  const std::size_t count = std::min(slot.values.size(), table.rows.size());
  for (std::size_t j = 0; j < count; ++j) {
    ComponentValue& value = slot.values[j];
    // Example: sum 200 and value 50 give 25 %.
    value.normalized = slot.sum != 0.0 ? value.value / slot.sum * 100.0 : 0.0;
    CDataComponent& row = table.rows[j];
    // These are extremes over every chromatogram finalised into this table, not just over this
    // slot.
    row.maxValue = std::max(row.maxValue, value.normalized);
    row.minValue = std::min(row.minValue, value.normalized);
  }
  if (ChecksSumRange(settings.calc_type)) slot.sumInRange = slot.sum >= 98.0 && slot.sum <= 102.0;
  // Marking the slot used makes the next call take the following slot.
  slot.used = true;
}

void MassToMole(CDataTable& table, const ReferenceData& reference) {
  ConvertFractions(table, &CDataComponent::massPercent, &CDataComponent::molPercent, reference,
                   MolarMass, [](double mass, double molarMass) { return mass / molarMass; });
}

void MoleToMass(CDataTable& table, const ReferenceData& reference) {
  ConvertFractions(table, &CDataComponent::molPercent, &CDataComponent::massPercent, reference,
                   MolarMass, [](double mole, double molarMass) { return mole * molarMass; });
}

void MassToVolume(CDataTable& table, const ReferenceData& reference) {
  ConvertFractions(table, &CDataComponent::massPercent, &CDataComponent::volPercent, reference,
                   Density20, [](double mass, double density) { return mass / density; });
}

double MolarMass(const ReferenceData& reference, std::string_view componentKey) {
  return reference.MolarMass(componentKey).value_or(kNoValue);
}

double Density20(const ReferenceData& reference, std::string_view componentKey) {
  const DensityRecord* record = reference.Density(componentKey);
  // Finds the grid position of 20 °C. A missing density row or a grid without 20 °C both yield
  // kNoValue.
  const std::optional<std::size_t> index = reference.grid.DensityIndex(20.0);
  if (record == nullptr || !index) return kNoValue;
  return record->values[*index];
}

int RoundedDecimals(const CBaseTable& settings, double uncertainty) {
  int decimals = settings.lenround;
  // With roundGost off, u is 0 and the configured lenround is used.
  const double u = settings.roundGost != 0 ? uncertainty : 0.0;
  // An infinite or NaN uncertainty also falls back to lenround.
  if (u != 0.0 && std::isfinite(u)) {
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(u))));
    decimals = -exponent;
    // Example: U = 0.023 gives exponent −2 and 2 decimals; 100 * 0.023 = 2.3 < 3, so 3 decimals
    // are used. U = 0.5 gives 1 decimal, since 10 * 0.5 = 5.
    if (std::pow(10.0, decimals) * u < 3.0) ++decimals;
    decimals = std::min(decimals, kMaxDecimals);
  }
  // A large uncertainty gives negative decimals, which are clamped to 0. Example: U = 250 gives −2
  // + 1 = −1, so 0. A negative lenround is clamped the same way.
  return std::max(decimals, 0);
}

std::string FormatRounded(const CBaseTable& settings, double value, double uncertainty) {
  return Format("%.*f", RoundedDecimals(settings, uncertainty), value);
}

}  // namespace zeta
