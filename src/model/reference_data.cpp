// The reference snapshot's lookups: the answers the reference tables' queries would give.

#include "model/reference_data.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace zeta {
namespace {

// Linear search of a small fixed grid of 4 to 21 entries. It returns the first matching position,
// so a repeated grid value always resolves to its first index.
template <std::size_t N>
std::optional<std::size_t> IndexOf(const std::array<std::int32_t, N>& grid, std::int32_t value) {
  for (std::size_t i = 0; i < N; ++i) {
    if (grid[i] == value) return i;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::size_t> ReferenceGrid::DensityIndex(double temperature) const {
  // The negated range test also rejects NaN, which fails both comparisons. Values such as -55.0 or
  // 51.0 give nullopt, and the check keeps the later cast to int32 within range.
  if (!(temperature >= densityTemperatures.front() && temperature <= densityTemperatures.back())) {
    return std::nullopt;
  }
  // Only whole degrees can lie on the integer grid: 20.5 gives nullopt, while 20.0 converts to 20
  // and is then looked up.
  if (std::trunc(temperature) != temperature) return std::nullopt;
  return IndexOf(densityTemperatures, static_cast<std::int32_t>(temperature));
}

std::optional<std::size_t> ReferenceGrid::FugacityTemperatureIndex(std::int32_t temperature) const {
  return IndexOf(fugacityTemperatures, temperature);
}

std::optional<std::size_t> ReferenceGrid::FugacityPressureIndex(std::int32_t hundredths) const {
  return IndexOf(fugacityPressures, hundredths);
}

// Without a row, either named type returns the preset. A type value outside the named ones, which
// the int32 enum can hold from settings, falls past the switch and throws even when a row exists.
double OctaneValue(const OctaneRecord* record, OctaneType type, double preset) {
  switch (type) {
    case OctaneType::Mass: return record != nullptr ? record->mass : preset;
    case OctaneType::Molar: return record != nullptr ? record->molar : preset;
  }
  throw std::invalid_argument("octType " + std::to_string(ToInt(type)) +
                              " names no octane-number type");
}

// The returned position indexes the octane tables of ReferenceData; the three cases cover all
// kOctaneMethodCount tables.
std::size_t OctaneTableIndex(OctaneMethod method) {
  switch (method) {
    case OctaneMethod::GostEN589_2014: return 0;
    case OctaneMethod::GostR52087_2018: return 1;
    case OctaneMethod::Gost34858_2022: return 2;
  }
  throw std::invalid_argument("octGost " + std::to_string(ToInt(method)) +
                              " names no octane-number method");
}

// The map answers ComponentIdByAlias with the last row added for an alias. aliases_ keeps every
// row for AliasOf, which likewise lets the last matching row win.
void ReferenceData::AddAlias(ComponentAlias alias) {
  componentByAlias_[alias.alias] = alias.componentId;  // a later row wins
  aliases_.push_back(std::move(alias));
}

std::int32_t ReferenceData::ComponentIdByAlias(std::string_view alias) const {
  const auto found = componentByAlias_.find(alias);
  return found != componentByAlias_.end() ? found->second : -1;
}

std::string ReferenceData::ComponentName(std::int32_t componentId) const {
  // Returns the name of the first component with the id; an unknown id gives an empty string.
  for (const ReferenceComponent& component : components_) {
    if (component.id == componentId) return component.tabulated.name;
  }
  return {};
}

std::string ReferenceData::AliasOf(std::int32_t componentId, std::string_view locale) const {
  std::string alias;
  for (const ComponentAlias& row : aliases_) {
    if (row.componentId == componentId && row.locale == locale) alias = row.alias;
  }
  return alias;
}

// A row whose molar mass was NULL reads as 0 and returns 0, whereas a missing row returns nullopt.
std::optional<double> ReferenceData::MolarMass(std::string_view key) const {
  const FugacityRecord* record = Fugacity(key);
  if (record == nullptr) return std::nullopt;
  return record->molarMass;
}

}  // namespace zeta
