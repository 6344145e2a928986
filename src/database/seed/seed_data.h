#pragma once
// Seed rows of the reference tables, in insertion order. -1 = the standard gives no value (limits,
// coefficients, octane numbers); 0 = no tabulated density or fugacity.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace zeta::DataBase::seed {

// One row of [components] with the component's Russian alias; its English alias is the key.
struct ComponentRow {
  std::string_view name;
  std::string_view russianAlias;
  double k_G33012_Tbl9;
  double k_G10679_Tbl3;
  double k_G10679_Tbl4;
  double k_G10679_19_FID;
  double k_G10679_19_TCD_mass;
  double k_G10679_19_TCD_MM;
  double minConc_G10679_19_mass;
  double maxConc_G10679_19_mass;
  double minConc_G10679_19_MM;
  double maxConc_G10679_19_MM;
};

// The user's working coefficients of [senskoef], one per component in component order.
struct SensitivityRow {
  double g33012b;
  double dtp_G10679;
  double pid_G10679;
  double fid_g10679_2019;
  double tcd_g10679_2019_mass;
  double tcd_g10679_2019_mm;
};

// A row of a CSV seed table: the component key and the values in column order.
template <std::size_t N>
struct CsvSeedRow {
  std::string_view name;
  std::array<double, N> values;
};

// [density]: 21 densities, kg/m³, from -50 to +50 °C (columns as in kDensityColumns).
using DensityRow = CsvSeedRow<21>;
// [fugacity]: the molar mass mm, g/mol, then the 32 fugacities, MPa (columns as in
// kFugacityColumns).
using FugacityRow = CsvSeedRow<33>;

// [octane]: octane numbers of the pure component.
struct OctaneRow {
  std::string_view name;
  double oct_num_1;
  double oct_num_2;
  double oct_num_3;
};

// The octane tables of migration 2: blending motor octane number by mole, mass and volume.
struct OctaneBlendingRow {
  std::string_view name;
  double octane_molar;
  double octane_mass;
  double octane_volume;
};

std::span<const ComponentRow> Components();
// The coefficients the user starts with: the tabulated ones, with two cells of their own.
std::array<SensitivityRow, 31> SensitivityCoefficients();
std::span<const DensityRow> Densities();
std::span<const FugacityRow> Fugacities();
std::span<const OctaneRow> OctaneNumbers();
std::span<const OctaneBlendingRow> OctaneGost589_2014();
std::span<const OctaneBlendingRow> OctaneGost34858_2022();
std::span<const OctaneBlendingRow> OctaneGost52087_2018();

}  // namespace zeta::DataBase::seed
