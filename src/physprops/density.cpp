// Liquid density of the components and of the mixture (GOST 28656-2019).

#include <cmath>
#include <optional>

#include "database/reference_tables.h"
#include "physprops/physical_properties.h"
#include "platform/format.h"
#include "resources/string_ids.h"

namespace zeta::physprops {
namespace {

constexpr double kGridStep = DataBase::kDensityTemperatureStep;

// The density column of the grid temperature step × 5 °C; none off the -50..+50 °C grid (such a
// temperature has no tabulated value).
std::optional<DataBase::SqlName> DensityColumnOfStep(double step) {
  const double first = DataBase::kDensityFirstTemperature / kGridStep;
  const double last = first + static_cast<double>(DataBase::kDensityColumns.size() - 1);
  if (!(step >= first && step <= last)) return std::nullopt;
  return DataBase::DensityColumn(static_cast<std::int32_t>(step * kGridStep));
}

}  // namespace

void PropertyCalculator::Warn(std::int32_t stringId, double t, std::string_view name) {
  ws_.messages.AddWarning(Format(ws_.strings.Load(stringId), t, name));
}

double PropertyCalculator::ComponentDensity(std::string_view key, double t) {
  if (reference_.DensityRowCount(key) == 0) return kNotComputed;
  const double step = t / kGridStep;
  double density = 0.0;  // 0: no tabulated value
  if (std::ceil(step) == step) {
    if (const auto column = DensityColumnOfStep(step)) density = reference_.DensityValue(key, *column);
  } else {
    const double upperStep = std::ceil(step);
    const double lowerStep = std::floor(step);
    const auto upperColumn = DensityColumnOfStep(upperStep);
    const auto lowerColumn = DensityColumnOfStep(lowerStep);
    if (upperColumn && lowerColumn) {
      const auto [upper, lower] = reference_.DensityValues(key, *upperColumn, *lowerColumn);
      if (upper != 0.0 && lower != 0.0) {
        const double upperT = upperStep * kGridStep;
        const double lowerT = lowerStep * kGridStep;
        const double slope = (lower - upper) / (lowerT - upperT);
        density = slope * t + (upper - upperT * slope);
      }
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
    if (row.count == 0) continue;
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
    const std::int32_t t =
        DataBase::kDensityFirstTemperature +
        static_cast<std::int32_t>(i) * DataBase::kDensityTemperatureStep;
    entries[i] = {t, MixtureDensity(t)};
  }
  return entries;
}

bool PropertyCalculator::HasDensityRow(std::string_view key) {
  return reference_.DensityRowId(key) >= 1;
}

}  // namespace zeta::physprops
