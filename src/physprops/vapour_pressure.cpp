// Saturated vapour pressure of the mixture from the tabulated fugacities (GOST 28656-2019): the
// pressure P at which the mole-weighted fugacity sum Σ xᵢ·fᵢ(t, P) equals P, found on the grid of
// tabulated pressures and interpolated between the two grid points where the residual changes
// sign.

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "physprops/physical_properties.h"
#include "platform/format.h"
#include "resources/string_ids.h"

namespace zeta::physprops {
namespace {

// The walk goes over the tabulated pressures highest first: index 0 is the highest (3.0 MPa),
// kLowestWalkIndex the second lowest (0.1 MPa); the lowest (0.05 MPa) is not walked.
constexpr std::size_t kLowestWalkIndex = kFugacityPressureCount - 2;

// The pressure of walk index m, MPa.
double WalkPressure(const ReferenceGrid& grid, std::size_t m) {
  return grid.fugacityPressures[kFugacityPressureCount - 1 - m] / 100.0;
}

std::optional<std::size_t> WalkIndexOf(const ReferenceGrid& grid, double pressure) {
  for (std::size_t m = 0; m <= kLowestWalkIndex; ++m) {
    if (WalkPressure(grid, m) == pressure) return m;
  }
  return std::nullopt;
}

// P × 100 truncated, as the fugacity columns name pressures; none for a pressure no column can
// carry.
std::optional<std::int32_t> PressureHundredths(double pressure) {
  const double hundredths = pressure * 100.0;
  if (!(hundredths >= 0.0 && hundredths < 1000.0)) return std::nullopt;
  return static_cast<std::int32_t>(hundredths);
}

// A component of the mixture with a molar mass, and its mole fraction.
struct MoleShare {
  std::string key;
  std::string alias;
  double fraction = 0.0;
};

}  // namespace

double PropertyCalculator::ComponentFugacity(std::string_view key, std::string_view alias,
                                             double pressure, double t) {
  const auto& grid = reference_.grid.fugacityTemperatures;
  if (t < grid.front() || t > grid.back()) return kNotComputed;
  const std::optional<std::int32_t> hundredths = PressureHundredths(pressure);
  const std::optional<std::size_t> pressureIndex =
      hundredths ? reference_.grid.FugacityPressureIndex(*hundredths) : std::nullopt;
  // The tabulated fugacity at grid temperature i; 0 without a value (no row, or a pressure off
  // the grid).
  const FugacityRecord* record = pressureIndex ? reference_.Fugacity(key) : nullptr;
  const std::size_t pressureColumn = pressureIndex.value_or(0);
  const auto tabulated = [&](std::size_t i) {
    return record != nullptr ? record->At(i, pressureColumn) : 0.0;
  };
  double fugacity = 0.0;  // 0: no tabulated value
  for (std::size_t i = 0; hundredths && i < grid.size(); ++i) {
    const double lowerT = grid[i];
    if (t == lowerT) {
      fugacity = tabulated(i);
      break;
    }
    if (i + 1 < grid.size() && t > lowerT && t < grid[i + 1]) {
      const double lower = tabulated(i);
      const double upper = tabulated(i + 1);
      if (lower != 0.0 && upper != 0.0) {
        const double upperT = grid[i + 1];
        const double slope = (upper - lower) / (upperT - lowerT);
        fugacity = slope * t + (lower - slope * lowerT);
      }
      break;
    }
  }
  if (fugacity == 0.0) {
    Warn(ids::kFugacityDataMissing, t, alias);
    return kNotComputed;
  }
  return fugacity;
}

bool PropertyCalculator::HasFugacityRow(std::string_view key) {
  const FugacityRecord* record = reference_.Fugacity(key);
  return record != nullptr && record->id >= 1;
}

double PropertyCalculator::VapourPressure(double t, double startPressure) {
  const ReferenceGrid& grid = reference_.grid;
  const std::optional<std::size_t> start = WalkIndexOf(grid, startPressure);
  if (!start) {
    ws_.messages.AddWarning(ws_.strings.Load(ids::kPressureIndexMissing));
    return kNotComputed;
  }

  // Mole fractions from the mass fractions over the components with a molar mass (a row in
  // [fugacity]); the molar masses are read once for the whole walk.
  std::vector<MoleShare> shares;
  std::vector<double> molarMasses;
  double moles = 0.0;
  for (const CDataComponent& row : ws_.concTable.rows) {
    // -1 is no mass fraction (a conditionally-constant component entered by mole): no share.
    if (row.count == 0 || row.massPercent < 0.0) continue;
    const double molarMass = reference_.MolarMass(row.name).value_or(-1.0);
    if (molarMass < 0.0) continue;
    moles += row.massPercent / molarMass;
    shares.push_back({row.name, row.alias, row.massPercent});
    molarMasses.push_back(molarMass);
  }
  for (std::size_t i = 0; i < shares.size(); ++i) {
    const double scale = molarMasses[i] * moles;
    shares[i].fraction = scale != 0.0 ? shares[i].fraction / scale : 0.0;
  }

  const auto fugacitySum = [&](std::size_t m) {
    double sum = 0.0;
    for (const MoleShare& share : shares) {
      const double f = ComponentFugacity(share.key, share.alias, WalkPressure(grid, m), t);
      if (f != kNotComputed) sum += f * share.fraction;
    }
    return sum;
  };

  std::size_t m = *start;
  std::size_t previous = m;  // grid index of the previous step; m itself before the first step
  double previousResidual = 0.0;
  for (;;) {
    const double gridPressure = WalkPressure(grid, m);
    const double sum = fugacitySum(m);
    if (sum == gridPressure) return sum;
    const double residual = sum - gridPressure;
    const bool upward = sum > gridPressure;  // the mixture's pressure lies higher
    const bool atEnd = upward ? m == 0 : m == kLowestWalkIndex;
    if (atEnd) {
      ws_.messages.AddWarning(Format(ws_.strings.Load(ids::kVapourPressureNotFound), t));
      return kNotComputed;
    }
    const std::size_t next = upward ? m - 1 : m + 1;
    if (previous == next) {  // came from there: the residual changed sign in between
      return gridPressure + (WalkPressure(grid, previous) - gridPressure) * residual /
                                (residual - previousResidual);
    }
    previous = m;
    previousResidual = residual;
    m = next;
  }
}

void PropertyCalculator::ComputePressures(const PropertyTemperatures& temperatures,
                                          PhysicalProperties& results) {
  for (std::size_t k = 0; k < results.pressure.size(); ++k) {
    if (k == 0 || temperatures.pressureCounts[k]) {
      results.pressure[k] = VapourPressure(temperatures.pressure[k], kStartPressure);
      // The excess pressure only of a computed pressure: the marker is no pressure.
      results.excessPressure[k] =
          results.pressure[k] == kNotComputed ? kNotComputed : results.pressure[k] - kAtmosphere;
    } else {
      results.pressure[k] = kNotComputed;
      results.excessPressure[k] = kNotComputed;
    }
  }
}

}  // namespace zeta::physprops
