#pragma once
// Density, saturated vapour pressure, octane number and molar mass of the liquefied gas found by
// the last calculation run (the rows of concTable with count != 0):
//   - liquid density of the mixture from the tabulated component densities (GOST 28656-2019),
//     with the expanded uncertainty of its table 1;
//   - saturated vapour pressure from the tabulated fugacities, found by walking the pressure grid
//     until the fugacity sum crosses the pressure, with the uncertainty of table 2;
//   - motor octane number by GOST EN 589-2014, GOST R 52087-2018 or GOST 34858-2022;
//   - mean molar mass of the mixture.
// Missing reference data leave a component out and add a warning to the message log; the
// calculation goes on. The reference tables come as the snapshot the run read; nothing here
// reaches the database.

#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#include "calc/workspace.h"
#include "model/reference_data.h"

namespace zeta::physprops {

// An uncertainty the tables do not give.
inline constexpr double kNoUncertainty = -std::numeric_limits<double>::max();
// A density or pressure that was not computed.
inline constexpr double kNotComputed = -1.0;
// The pressure the vapour-pressure walk starts at, MPa.
inline constexpr double kStartPressure = 1.0;
// Atmospheric pressure, MPa: excess pressure = absolute pressure - this.
inline constexpr double kAtmosphere = 0.1;

// Temperatures, °C, and whether each takes part; the first of each kind always does.
struct PropertyTemperatures {
  std::array<double, 3> density{20.0, 25.0, 30.0};
  std::array<bool, 3> densityCounts{true, false, false};
  std::array<double, 4> pressure{45.0, -20.0, -35.0, -40.0};
  std::array<bool, 4> pressureCounts{true, false, false, false};
};

// The results the page shows and the report reads.
struct PhysicalProperties {
  std::array<double, 3> density{};            // kg/m³; kNotComputed = not computed
  std::array<double, 3> densityUnc{};         // kg/m³; kNoUncertainty = none
  std::array<double, 4> pressure{};           // MPa, absolute
  std::array<double, 4> excessPressure{};     // MPa, pressure - 0.1
  std::array<double, 4> pressureUnc{};        // MPa
  std::array<double, 4> excessPressureUnc{};  // MPa
  double octaneNumber = 0.0;
  double octaneUnc = 0.0;
  double molarMass = 0.0;  // g/mol
};

struct DensityTableEntry {
  std::int32_t temperature = 0;   // °C
  double density = kNotComputed;  // kg/m³
};
inline constexpr std::size_t kDensityTableSize = kDensityGridSize;  // -50 to +50 °C, 5 °C steps
using DensityTableEntries = std::array<DensityTableEntry, kDensityTableSize>;

// The uncertainty tables of GOST 28656-2019; kNoUncertainty outside them.
double DensityUncertainty(double density);
double PressureUncertainty(double temperature, double pressure);

// The calculations on the workspace's concentration table and settings, with the reference
// tables of the snapshot handed in. Warnings go to the workspace's message log.
class PropertyCalculator {
 public:
  PropertyCalculator(Workspace& workspace, const ReferenceData& reference)
      : ws_(workspace), reference_(reference) {}

  // Density of one component at t °C, kg/m³: the tabulated value on the 5 °C grid, otherwise
  // the straight line through the two grid points around t. -1 without a row (no warning) or
  // without tabulated values (warning 311).
  double ComponentDensity(std::string_view key, double t);
  // Density of the mixture: 100 over the mass-weighted sum of the components' specific volumes;
  // -1 when no component has a density.
  double MixtureDensity(double t);
  // density[0..2] at the three density temperatures; all three are computed (and warn), the
  // second and third are kept only when they take part, otherwise -1.
  void ComputeDensities(const PropertyTemperatures& temperatures, PhysicalProperties& results);
  // The mixture density at -50, -45, ..., 50 °C.
  DensityTableEntries DensityTable();

  // Fugacity of one component in the liquid at P MPa (a grid pressure) and t °C (-40..45),
  // interpolated linearly between the grid temperatures around t. -1 outside -40..45 (no
  // warning) or without a tabulated value (warning 314, naming the alias).
  double ComponentFugacity(std::string_view key, std::string_view alias, double pressure, double t);
  // Saturated vapour pressure at t °C, MPa, walking the pressure grid from startPressure (a grid
  // pressure of 0.1 to 3.0 MPa); -1 with warning 312 (start off the grid) or 313 (no crossing).
  double VapourPressure(double t, double startPressure);
  // pressure[0..3] and excessPressure[0..3]: the first always, the others when they take part,
  // otherwise both -1. A pressure that could not be computed (-1) has no excess pressure (-1).
  void ComputePressures(const PropertyTemperatures& temperatures, PhysicalProperties& results);

  // The uncertainties of the computed values; warning 315 (316) once when a density (pressure)
  // of 0 or more has none.
  void CheckDensityUncertainties(PhysicalProperties& results);
  void CheckPressureUncertainties(const PropertyTemperatures& temperatures,
                                  PhysicalProperties& results);

  // octaneNumber and octaneUnc by the octGost and octType settings.
  void ComputeOctaneNumber(PhysicalProperties& results);
  // molarMass: the sum of mole fraction times molar mass over the components that have one.
  void ComputeMolarMass(PhysicalProperties& results);
  // Whether the octane table of the settings has a value (0 or more, NULL included) for the key.
  bool HasOctaneNumber(std::string_view key);
  // Whether [density] / [fugacity] has a row for the key.
  bool HasDensityRow(std::string_view key);
  bool HasFugacityRow(std::string_view key);

 private:
  void Warn(std::int32_t stringId, double t, std::string_view name);
  // The octane number of a key by the settings' method and type; preset without a row.
  double OctaneValueOf(std::string_view key, double preset) const;

  Workspace& ws_;
  const ReferenceData& reference_;
};

}  // namespace zeta::physprops
