// Liquid density of the components and of the mixture (GOST 28656-2019).

#include <cmath>
#include <optional>

#include "physprops/physical_properties.h"
#include "platform/format.h"
#include "resources/string_ids.h"

namespace zeta::physprops {
namespace {

// The distance of two grid temperatures, °C.
double GridStep(const ReferenceGrid& grid) {
  return static_cast<double>(grid.densityTemperatures[1] - grid.densityTemperatures[0]);
}

// The tabulated density at grid temperature step × the grid step; 0 off the grid (such a
// temperature has no tabulated value).
double TabulatedAtStep(const ReferenceGrid& grid, const DensityRecord& record, double step) {
  const std::optional<std::size_t> index = grid.DensityIndex(step * GridStep(grid));
  return index ? record.values[*index] : 0.0;
}

}  // namespace

void PropertyCalculator::Warn(std::int32_t stringId, double t, std::string_view name) {
  ws_.messages.AddWarning(Format(ws_.strings.Load(stringId), t, name));
}

double PropertyCalculator::ComponentDensity(std::string_view key, double t) {
  const DensityRecord* record = reference_.Density(key);
  if (record == nullptr) return kNotComputed;
  const ReferenceGrid& grid = reference_.grid;
  const double gridStep = GridStep(grid);
  const double step = t / gridStep;
  double density = 0.0;  // 0: no tabulated value
  if (std::ceil(step) == step) {
    density = TabulatedAtStep(grid, *record, step);
  } else {
    const double upperStep = std::ceil(step);
    const double lowerStep = std::floor(step);
    const double upper = TabulatedAtStep(grid, *record, upperStep);
    const double lower = TabulatedAtStep(grid, *record, lowerStep);
    if (upper != 0.0 && lower != 0.0) {
      const double upperT = upperStep * gridStep;
      const double lowerT = lowerStep * gridStep;
      const double slope = (lower - upper) / (lowerT - upperT);
      density = slope * t + (upper - upperT * slope);
    }
  }
  if (density == 0.0) {
    Warn(ids::kDensityDataMissing, t, key);
    return kNotComputed;
  }
  return density;
}

// Specific volumes add up by mass: 1/ρ = Σ wᵢ/ρᵢ. Components without a density drop out and the
// others are not renormalised.
double PropertyCalculator::MixtureDensity(double t) {
  double specificVolume = 0.0;
  for (const CDataComponent& row : ws_.concTable.rows) {
    // -1 is no mass fraction (a conditionally-constant component entered by mole): no share.
    if (row.count == 0 || row.massPercent < 0.0) continue;
    const double density = ComponentDensity(row.name, t);
    if (density > kNotComputed) specificVolume += row.massPercent / density;
  }
  return specificVolume != 0.0 ? 100.0 / specificVolume : kNotComputed;
}

void PropertyCalculator::ComputeDensities(const PropertyTemperatures& temperatures,
                                          PhysicalProperties& results) {
  for (std::size_t k = 0; k < results.density.size(); ++k) {
    const double density = MixtureDensity(temperatures.density[k]);  // warns even when unused
    results.density[k] = k == 0 || temperatures.densityCounts[k] ? density : kNotComputed;
  }
}

DensityTableEntries PropertyCalculator::DensityTable() {
  DensityTableEntries entries;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::int32_t t = reference_.grid.densityTemperatures[i];
    entries[i] = {t, MixtureDensity(t)};
  }
  return entries;
}

bool PropertyCalculator::HasDensityRow(std::string_view key) {
  const DensityRecord* record = reference_.Density(key);
  return record != nullptr && record->id >= 1;
}

}  // namespace zeta::physprops
