#pragma once
// Fixed lists of the reference tables' names. A statement that needs a table or column chosen at
// run time (a density temperature, a fugacity grid point, the octane table of a method) picks it
// from these lists, never from data.

#include <array>
#include <cstdint>
#include <optional>

#include "database/sql_text.h"

namespace zeta::DataBase {

// Liquid density columns of [density], -50 to +50 °C in steps of 5 °C. Negative temperatures are
// written with blanks around the minus sign.
inline constexpr std::array<SqlName, 21> kDensityColumns = {
    "T - 50", "T - 45", "T - 40", "T - 35", "T - 30", "T - 25", "T - 20",
    "T - 15", "T - 10", "T - 5",  "T0",     "T5",     "T10",    "T15",
    "T20",    "T25",    "T30",    "T35",    "T40",    "T45",    "T50"};
inline constexpr std::int32_t kDensityFirstTemperature = -50;  // °C of kDensityColumns[0]
inline constexpr std::int32_t kDensityTemperatureStep = 5;

// Fugacity grid of [fugacity]: temperatures (°C) times total pressures (MPa × 100).
inline constexpr std::array<std::int32_t, 4> kFugacityTemperatures = {-40, -35, -20, 45};
inline constexpr std::array<std::int32_t, 8> kFugacityPressures = {5,   10,  50,  100,
                                                                   150, 200, 250, 300};

// "T" + temperature + "P" + pressure × 100 in three digits, temperature-major.
inline constexpr std::array<SqlName, 32> kFugacityColumns = {
    "T-40P005", "T-40P010", "T-40P050", "T-40P100", "T-40P150", "T-40P200", "T-40P250", "T-40P300",
    "T-35P005", "T-35P010", "T-35P050", "T-35P100", "T-35P150", "T-35P200", "T-35P250", "T-35P300",
    "T-20P005", "T-20P010", "T-20P050", "T-20P100", "T-20P150", "T-20P200", "T-20P250", "T-20P300",
    "T45P005",  "T45P010",  "T45P050",  "T45P100",  "T45P150",  "T45P200",  "T45P250",  "T45P300"};

// The density column of a temperature (°C) on the 5 °C grid, none off the grid.
constexpr std::optional<SqlName> DensityColumn(std::int32_t temperature) {
  const std::int32_t offset = temperature - kDensityFirstTemperature;
  if (offset < 0 || offset % kDensityTemperatureStep != 0) return std::nullopt;
  const auto index = static_cast<std::size_t>(offset / kDensityTemperatureStep);
  if (index >= kDensityColumns.size()) return std::nullopt;
  return kDensityColumns[index];
}

// The fugacity column of a grid temperature (°C) and pressure (MPa × 100), none off the grid.
constexpr std::optional<SqlName> FugacityColumn(std::int32_t temperature, std::int32_t pressure) {
  for (std::size_t t = 0; t < kFugacityTemperatures.size(); ++t) {
    for (std::size_t p = 0; p < kFugacityPressures.size(); ++p) {
      if (kFugacityTemperatures[t] == temperature && kFugacityPressures[p] == pressure) {
        return kFugacityColumns[t * kFugacityPressures.size() + p];
      }
    }
  }
  return std::nullopt;
}

// The octane tables of the three methods, in the order migration 2 creates them.
inline constexpr SqlName kOctaneTableGost589_2014 = "octTbl_gost_589_2014";
inline constexpr SqlName kOctaneTableGost34858_2022 = "octTbl_gost_34858_2022";
inline constexpr SqlName kOctaneTableGost52087_2018 = "octTbl_gost_52087_2018";

}  // namespace zeta::DataBase
