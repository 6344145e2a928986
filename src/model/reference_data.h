#pragma once
// The reference tables of the reference database as one snapshot: the components with their
// tabulated coefficients, the aliases of every locale, the user's sensitivity coefficients, the
// liquid densities, the molar masses and fugacities, the octane numbers of the three octane-number
// methods, and the temperature and pressure grid the density and fugacity tables are tabulated on.
//
// The snapshot is read through one connection when an operation starts (the opening of the
// workspace, a calculation run; see model/reference_store.h) and handed to the calculations, which
// never reach the database themselves. It answers what the tables' queries would answer: a key
// without a row has no record, a NULL cell reads as 0, and where several rows match, the last row
// (in the table's row order) wins.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/catalogue.h"
#include "model/enums.h"

namespace zeta {

// The grid of the tabulated values. Densities: -50 to +50 °C in steps of 5 °C. Fugacities: four
// temperatures (°C) times eight total pressures (MPa × 100), both ascending.
inline constexpr std::size_t kDensityGridSize = 21;
inline constexpr std::size_t kFugacityTemperatureCount = 4;
inline constexpr std::size_t kFugacityPressureCount = 8;

struct ReferenceGrid {
  std::array<std::int32_t, kDensityGridSize> densityTemperatures{};
  std::array<std::int32_t, kFugacityTemperatureCount> fugacityTemperatures{};
  std::array<std::int32_t, kFugacityPressureCount> fugacityPressures{};  // MPa × 100

  // The index of a density temperature (°C) on the grid; none off the grid.
  std::optional<std::size_t> DensityIndex(double temperature) const;
  // The index of a fugacity temperature (°C) / pressure (MPa × 100); none off the grid.
  std::optional<std::size_t> FugacityTemperatureIndex(std::int32_t temperature) const;
  std::optional<std::size_t> FugacityPressureIndex(std::int32_t hundredths) const;
};

// One row of [components]: its id and tabulated values (the key is tabulated.name).
struct ReferenceComponent {
  std::int32_t id = -1;
  ComponentReference tabulated;
};

// One row of [aliases].
struct ComponentAlias {
  std::int32_t componentId = -1;
  std::string locale;
  std::string alias;
};

// One row of [senskoef]: the user's sensitivity coefficients, in component-id order.
struct SensitivityCoefficients {
  double g33012b = 0.0;
  double dtp_G10679 = 0.0;
  double pid_G10679 = 0.0;
  double fid_g10679_2019 = 0.0;
  double tcd_g10679_2019_mass = 0.0;
  double tcd_g10679_2019_mm = 0.0;
};

// One row of [density]: the liquid density, kg/m³, at each grid temperature; 0 = no value.
struct DensityRecord {
  std::int32_t id = -1;
  std::array<double, kDensityGridSize> values{};
};

// One row of [fugacity]: the molar mass, g/mol (0 = none), and the fugacity at each grid
// temperature and pressure, temperature-major; 0 = no value.
struct FugacityRecord {
  std::int32_t id = -1;
  double molarMass = 0.0;
  std::array<double, kFugacityTemperatureCount * kFugacityPressureCount> values{};

  double At(std::size_t temperatureIndex, std::size_t pressureIndex) const {
    return values[temperatureIndex * kFugacityPressureCount + pressureIndex];
  }
};

// One row of an octane table: the blending octane numbers by mole and by mass; 0 = NULL.
struct OctaneRecord {
  double molar = 0.0;
  double mass = 0.0;
};

// The value of an octane-number type in a row, preset without a row; std::invalid_argument for a
// type outside the list, row or not (such a setting ends the calculation that asked).
double OctaneValue(const OctaneRecord* record, OctaneType type, double preset);

inline constexpr std::size_t kOctaneMethodCount = 3;
// The position of an octane-number method's table; std::invalid_argument for a method outside
// the list (such a setting ends the calculation that asked).
std::size_t OctaneTableIndex(OctaneMethod method);

class ReferenceData {
 public:
  template <typename Record>
  using ByKey = std::map<std::string, Record, std::less<>>;

  // Filling, in the tables' row order.
  void AddComponent(ReferenceComponent component) { components_.push_back(std::move(component)); }
  void AddAlias(ComponentAlias alias);
  void AddCoefficients(const SensitivityCoefficients& row) { coefficients_.push_back(row); }
  void SetDensity(std::string key, const DensityRecord& record) {
    densities_[std::move(key)] = record;
  }
  void SetFugacity(std::string key, const FugacityRecord& record) {
    fugacities_[std::move(key)] = record;
  }
  void SetOctane(std::size_t table, std::string key, const OctaneRecord& record) {
    octanes_.at(table)[std::move(key)] = record;
  }
  ReferenceGrid grid;

  // The components in id order, and the coefficient rows in component-id order.
  const std::vector<ReferenceComponent>& components() const { return components_; }
  const std::vector<SensitivityCoefficients>& coefficients() const { return coefficients_; }

  // The component id an alias (any locale) stands for, compared exactly; -1 when none.
  std::int32_t ComponentIdByAlias(std::string_view alias) const;
  // The key of a component id; empty when none.
  std::string ComponentName(std::int32_t componentId) const;
  // The alias of a component id in a locale; empty when none.
  std::string AliasOf(std::int32_t componentId, std::string_view locale) const;

  // The rows of a component key; null when the table has none.
  const DensityRecord* Density(std::string_view key) const { return Find(densities_, key); }
  const FugacityRecord* Fugacity(std::string_view key) const { return Find(fugacities_, key); }
  const OctaneRecord* Octane(OctaneMethod method, std::string_view key) const {
    return Find(octanes_.at(OctaneTableIndex(method)), key);
  }
  // The molar mass of a key (column mm of [fugacity], 0 for NULL); none without a row.
  std::optional<double> MolarMass(std::string_view key) const;

 private:
  template <typename Record>
  static const Record* Find(const ByKey<Record>& records, std::string_view key) {
    const auto found = records.find(key);
    return found != records.end() ? &found->second : nullptr;
  }

  std::vector<ReferenceComponent> components_;
  std::vector<ComponentAlias> aliases_;
  std::map<std::string, std::int32_t, std::less<>> componentByAlias_;
  std::vector<SensitivityCoefficients> coefficients_;
  ByKey<DensityRecord> densities_;
  ByKey<FugacityRecord> fugacities_;
  std::array<ByKey<OctaneRecord>, kOctaneMethodCount> octanes_;
};

}  // namespace zeta
