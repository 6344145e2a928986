// Saturated vapour pressure of the mixture from the tabulated fugacities (GOST 28656-2019): the
// pressure P at which the mole-weighted fugacity sum Σ xᵢ·fᵢ(t, P) equals P, found on the grid of
// tabulated pressures and interpolated between the two grid points where the residual changes
// sign.

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "database/reference_tables.h"
#include "physprops/physical_properties.h"
#include "platform/format.h"
#include "resources/string_ids.h"

namespace zeta::physprops {
namespace {

// The pressure grid of the walk, highest first, in MPa and in MPa × 100 (the column suffixes).
constexpr std::array<double, 8> kGridPressures = {3.0, 2.5, 2.0, 1.5, 1.0, 0.5, 0.1, 0.05};
constexpr std::array<std::int32_t, 8> kGridHundredths = {300, 250, 200, 150, 100, 50, 10, 5};
// The walk stays between 3.0 MPa (index 0) and 0.1 MPa; the 0.05 MPa columns are not used.
constexpr std::size_t kLowestWalkIndex = 6;

constexpr double kLowestFugacityTemperature = -40.0;
constexpr double kHighestFugacityTemperature = 45.0;

std::optional<std::size_t> WalkIndexOf(double pressure) {
  for (std::size_t m = 0; m <= kLowestWalkIndex; ++m) {
    if (kGridPressures[m] == pressure) return m;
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
  if (t < kLowestFugacityTemperature || t > kHighestFugacityTemperature) return kNotComputed;
  const std::optional<std::int32_t> hundredths = PressureHundredths(pressure);
  const auto& grid = DataBase::kFugacityTemperatures;
  double fugacity = 0.0;  // 0: no tabulated value
  for (std::size_t i = 0; hundredths && i < grid.size(); ++i) {
    const double lowerT = grid[i];
    if (t == lowerT) {
      if (const auto column = DataBase::FugacityColumn(grid[i], *hundredths)) {
        fugacity = reference_.FugacityValue(key, *column);
      }
      break;
    }
    if (i + 1 < grid.size() && t > lowerT && t < grid[i + 1]) {
      const auto lowerColumn = DataBase::FugacityColumn(grid[i], *hundredths);
      const auto upperColumn = DataBase::FugacityColumn(grid[i + 1], *hundredths);
      if (lowerColumn && upperColumn) {
        const auto [lower, upper] = reference_.FugacityValues(key, *lowerColumn, *upperColumn);
        if (lower != 0.0 && upper != 0.0) {
          const double upperT = grid[i + 1];
          const double slope = (upper - lower) / (upperT - lowerT);
          fugacity = slope * t + (lower - slope * lowerT);
        }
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
  return reference_.FugacityRowId(key) >= 1;
}

double PropertyCalculator::VapourPressure(double t, double startPressure) {
  const std::optional<std::size_t> start = WalkIndexOf(startPressure);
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
    if (row.count == 0) continue;
    const double molarMass = reference_.MolarMass(row.name);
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
      const double f = ComponentFugacity(share.key, share.alias, kGridPressures[m], t);
      if (f != kNotComputed) sum += f * share.fraction;
    }
    return sum;
  };

  std::size_t m = *start;
  std::size_t previous = m;  // grid index of the previous step; m itself before the first step
  double previousResidual = 0.0;
  for (;;) {
    const double gridPressure = kGridPressures[m];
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
      return gridPressure +
             (kGridPressures[previous] - gridPressure) * residual / (residual - previousResidual);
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
      results.excessPressure[k] = results.pressure[k] - kAtmosphere;
    } else {
      results.pressure[k] = kNotComputed;
      results.excessPressure[k] = kNotComputed;
    }
  }
}

}  // namespace zeta::physprops
