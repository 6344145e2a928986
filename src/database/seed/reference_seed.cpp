/*
 * Keeps the seed rows of the reference tables as constant arrays compiled into the program and
 * hands them out through accessors, each returning a view or a copy. The density and fugacity rows
 * come from generated include files. Compile-time checks compare those files' CSV headers with the
 * column lists kDensityColumns and kFugacityColumns, so a reordered or renamed CSV column stops
 * the build instead of seeding values under the wrong column. SensitivityCoefficients is the only
 * accessor that derives its rows, taking six coefficients from each component and then replacing
 * two of them.
 */
#include <algorithm>

#include "database/reference_tables.h"
#include "database/seed/seed_data.h"

namespace zeta::DataBase::seed {
namespace {

// Component keys, Russian aliases, the tabulated relative sensitivity coefficients (GOST 33012-2014
// table 9; GOST 10679-76 tables 3 and 4; GOST 10679-2019 FID, TCD by mass, TCD by mole) and the
// concentration ranges of GOST 10679-2019 (mass %, mol %). The order is the id order.
constexpr ComponentRow kComponents[] = {
    {"methane", "метан", 1.11, 0.66, 1.11, 1.1, 0.65, 2.36, 0.005, 2, 0.005, 6},
    {"ethane", "этан", 1.03, 0.87, 1.04, 1.03, 0.86, 1.66, 0.005, 2, 0.005, 4},
    {"ethene", "этен", 0.97, 0.87, 0.97, 0.97, 0.84, 1.74, 0.005, 2, 0.005, 4},
    {"propane", "пропан", 1.01, 1, 1.02, 1.01, 0.97, 1.28, 0.01, 99.98, 0.01, 99.98},
    {"propene", "пропен", 0.97, 0.96, 0.97, 0.97, 0.93, 1.28, 0.01, 99.98, 0.01, 99.98},
    {"cyclopropane", "циклопропан", 0.97, -1, -1, 0.97, 1, 1.38, 0.005, 1, 0.005, 1.5},
    {"propadiene", "пропадиен", 0.92, -1, -1, 0.92, 1.12, 1.62, -1, -1, -1, -1},
    {"methylacetylene", "метилацителен", 0.92, -1, -1, 0.97, 1.01, 1.46, 0.005, 2, 0.005, 4},
    {"isobutane", "изобутан", 1, 1.04, 1, 1, 1.02, 1.02, 0.01, 99.98, 0.01, 99.98},
    {"n_butane", "н-бутан", 1, 1, 1, 1, 1, 1, 0.01, 99.98, 0.01, 99.98},
    {"butene_1", "бутен_1", 1, 1.02, 0.97, 0.97, 0.99, 1.03, 0.01, 70, 0.01, 70},
    {"isobutylene", "изобутен", 0.97, 1, 0.97, 0.97, 0.99, 1.03, 0.01, 70, 0.01, 70},
    {"trans_butene_2", "транс_бутен_2", 0.97, 0.97, 0.97, 0.97, 0.96, 0.99, 0.01, 70, 0.01, 70},
    {"cis_butene_2", "цис_бутен_2", 0.97, 0.95, 0.97, 0.97, 0.94, 0.97, 0.01, 70, 0.01, 70},
    {"butadiene_1_3", "бутадиен_1_3", 0.93, 0.99, 0.94, 0.93, 0.99, 1.06, 0.01, 70, 0.01, 70},
    {"isopentane", "изопентан", 0.99, 1.04, 1, 0.99, 1.05, 0.85, 0.01, 6, 0.01, 6},
    {"n_pentane", "н-пентан", 0.99, 1.01, 1, 0.99, 1.01, 0.81, 0.01, 6, 0.01, 6},
    {"2_2_dimethylpropane", "2_2_диметилпропан", 0.99, 1.08, -1, 0.99, 1.06, 0.85, 0.01, 6, 0.01,
     6},
    {"pentene_1", "пентен_1", 0.97, 1.04, 0.97, 0.97, 1.06, 0.88, -1, -1, -1, -1},
    {"3_methyl_1_butene", "3_метилбутен_1", 0.97, 1.04, 0.97, 0.97, 1.06, 1.06, 0.01, 70, 0.01, 70},
    {"2_methyl_1_butene", "2_метилбутен_1", 0.97, 1.04, 0.97, 0.97, 1.06, 0.88, 0.01, 70, 0.01, 70},
    {"trans_pentene_2", "транс_пентен_2", 0.97, 0.99, 0.97, 0.97, 1.06, 0.88, 0.01, 6, 0.01, 6},
    {"cis_pentene_2", "цис_пентен_2", 0.97, 1.04, 0.97, 0.97, 1.06, 0.88, 0.01, 6, 0.01, 6},
    {"2_methyl_2_butene", "2_метилбутен_2", 0.97, 1.04, 0.97, 0.97, 1.06, 0.88, 0.01, 70, 0.01, 70},
    {"n_hexane", "н-гексан", 1, 1.08, -1, -1, -1, -1, 0.01, 6, 0.01, 5},
    {"2_3_dimethylpropane", "2_3_диметилпропан", 1, 1.08, -1, -1, -1, -1, -1, -1, -1, -1},
    {"2_methylpentane", "2_метилпентан", 1, 1.08, -1, -1, -1, -1, 0.01, 6, 0.01, 6},
    {"3_methylpentane", "3_метилпентан", 1, 1.08, -1, -1, -1, -1, 0.01, 6, 0.01, 6},
    {"2_2_dimethylbutane", "2_2_диметилбутан", 1, 1.08, -1, -1, -1, -1, -1, -1, -1, -1},
    {"2_3_dimethylbutane", "2_3_диметилбутан", 1, 1.08, -1, -1, -1, -1, -1, -1, -1, -1},
    {"methanol", "метанол", -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
};

// Octane numbers of the pure components ([octane], read by nothing, kept for the schema).
constexpr OctaneRow kOctaneNumbers[] = {
    {"methane", -1, 110, 103},
    {"ethane", 95.4, 100.7, 101.1},
    {"ethene", 95.4, 75.6, 75.8},
    {"propane", 95.4, 97.1, 97.5},
    {"propene", 83.9, 84.9, 85.2},
    {"isobutane", 97.2, 97.6, 98},
    {"n_butane", 89, 89.6, 90},
    {"butene_1", 75.8, 80.8, 81.1},
    {"isobutylene", 75.8, 87, 87.3},
    {"trans_butene_2", 75.8, 83.5, 83.8},
    {"cis_butene_2", 75.8, 83.5, 83.8},
    {"butadiene_1_3", 75.8, 83.5, 83.8},
    {"2_2_dimethylpropane", 89, -1, 80.5},
    {"isopentane", 89, 90.3, 90.7},
    {"n_pentane", 89, 62.6, 62.8},
    {"3_methyl_1_butene", 89, -1, -1},
    {"pentene_1", 89, -1, -1},
    {"2_methyl_1_butene", 89, -1, -1},
    {"trans_pentene_2", 89, -1, -1},
    {"cis_pentene_2", 89, -1, -1},
    {"2_methyl_2_butene", 89, -1, -1},
    {"n_hexane", -1, 26, 26},
    {"cyclopropane", 89, -1, -1},
};

// Blending motor octane numbers (molar, mass, volume) of GOST EN 589-2014.
constexpr OctaneBlendingRow kOctaneGost589_2014[] = {
    {"methane", -1, -1, -1},
    {"ethane", 95.4, 95.9, 95.6},
    {"ethene", 95.4, 95.9, 95.6},
    {"propane", 95.4, 95.9, 95.6},
    {"propene", 83.9, 82.9, 83.1},
    {"isobutane", 97.2, 97.1, 97.1},
    {"n_butane", 89, 88.9, 88.9},
    {"butene_1", 75.8, 76.8, 75.7},
    {"isobutylene", 75.8, 76.8, 75.7},
    {"trans_butene_2", 75.8, 76.8, 75.7},
    {"cis_butene_2", 75.8, 76.8, 75.7},
    {"butadiene_1_3", 75.8, 76.8, 75.7},
    {"2_2_dimethylpropane", 89, 88.9, 88.9},
    {"isopentane", 89, 88.9, 88.9},
    {"n_pentane", 89, 88.9, 88.9},
    {"3_methyl_1_butene", 89, 88.9, 88.9},
    {"pentene_1", 89, 88.9, 88.9},
    {"2_methyl_1_butene", 89, 88.9, 88.9},
    {"trans_pentene_2", 89, 88.9, 88.9},
    {"cis_pentene_2", 89, 88.9, 88.9},
    {"2_methyl_2_butene", 89, 88.9, 88.9},
    {"n_hexane", -1, -1, -1},
    {"cyclopropane", -1, -1, -1},
};

// Blending motor octane numbers (molar, mass, volume) of GOST 34858-2022.
constexpr OctaneBlendingRow kOctaneGost34858_2022[] = {
    {"methane", 102.6, 103, 110},
    {"ethane", 100.8, 101.1, 100.7},
    {"ethene", 75.6, 75.8, 75.6},
    {"propane", 97.2, 97.5, 97.1},
    {"propene", 84.9, 85.2, 84.9},
    {"isobutane", 97.6, 98, 97.6},
    {"n_butane", 89.6, 90, 89.6},
    {"butene_1", 80.8, 81.1, 80.8},
    {"isobutylene", 87, 87.3, 87},
    {"trans_butene_2", 83.5, 83.8, 83.5},
    {"cis_butene_2", 83.5, 83.8, 83.5},
    {"butadiene_1_3", 83.5, 83.8, 83.5},
    {"2_2_dimethylpropane", 80.3, 80.5, 80.2},
    {"isopentane", 90.3, 90.7, 90.3},
    {"n_pentane", 62.3, 62.8, 62.6},
    {"3_methyl_1_butene", -1, -1, -1},
    {"pentene_1", -1, -1, -1},
    {"2_methyl_1_butene", -1, -1, -1},
    {"trans_pentene_2", -1, -1, -1},
    {"cis_pentene_2", -1, -1, -1},
    {"2_methyl_2_butene", -1, -1, -1},
    {"n_hexane", -1, -1, -1},
    {"cyclopropane", -1, -1, -1},
};

// Blending motor octane numbers of GOST R 52087-2018: by mass only.
constexpr OctaneBlendingRow kOctaneGost52087_2018[] = {
    {"methane", -1, 110, -1},
    {"ethane", -1, 100.7, -1},
    {"ethene", -1, 75.6, -1},
    {"propane", -1, 97.1, -1},
    {"propene", -1, 84.9, -1},
    {"isobutane", -1, 97.6, -1},
    {"n_butane", -1, 89.6, -1},
    {"butene_1", -1, 80.8, -1},
    {"isobutylene", -1, 87, -1},
    {"trans_butene_2", -1, 83.5, -1},
    {"cis_butene_2", -1, 83.5, -1},
    {"butadiene_1_3", -1, 83.5, -1},
    {"2_2_dimethylpropane", -1, -1, -1},
    {"isopentane", -1, 90.3, -1},
    {"n_pentane", -1, 62.6, -1},
    {"3_methyl_1_butene", -1, -1, -1},
    {"pentene_1", -1, -1, -1},
    {"2_methyl_1_butene", -1, -1, -1},
    {"trans_pentene_2", -1, -1, -1},
    {"cis_pentene_2", -1, -1, -1},
    {"2_methyl_2_butene", -1, -1, -1},
    {"n_hexane", -1, 26, -1},
    {"cyclopropane", -1, -1, -1},
};

// Liquid densities and fugacities of GOST 28656-2019, compiled in from gost28656/*.csv.
#include "database/seed/density_seed.inc"
#include "database/seed/fugacity_seed.inc"

// Checks a CSV header at compile time: the first cell is skipped unchecked, an optional fixed
// second cell must equal firstValue, and every later cell must equal the text of the column in the
// same position.
constexpr bool HeaderMatches(std::span<const std::string_view> header, std::string_view firstValue,
                             std::span<const SqlName> columns) {
  // An empty firstValue means no extra cell. For density, 21 columns need 22 cells; for fugacity
  // with "mm", 32 columns need 34 cells. Any other count fails at once.
  if (header.size() != columns.size() + (firstValue.empty() ? 1 : 2)) return false;
  // Starts at index 1 because index 0 is the name column, whose title is never compared.
  std::size_t next = 1;
  // The post-increment moves past the extra cell only when one is expected. Fugacity therefore
  // compares columns from header[2], and density compares them from header[1].
  if (!firstValue.empty() && header[next++] != firstValue) return false;
  // The projection compares each header cell with the SqlName's text, position by position. The
  // size check above already guarantees both ranges have the same length.
  return std::ranges::equal(header.subspan(next), columns, {}, {}, &SqlName::text);
}
// Passing {} gives an empty firstValue, so density.csv must be exactly the name column followed by
// the 21 temperature columns in kDensityColumns order.
static_assert(HeaderMatches(kDensityCsvHeader, {}, kDensityColumns),
              "density.csv must have the columns Name, T - 50 ... T50");
// The fugacity CSV carries one extra column, "mm", between the name and the 32 grid columns. A CSV
// without it, or with it elsewhere, fails this assert.
static_assert(HeaderMatches(kFugacityCsvHeader, "mm", kFugacityColumns),
              "fugacity.csv must have the columns Name, mm, T-40P005 ... T45P300");

}  // namespace

// The span views the constexpr array, which has static storage, so the view stays valid for the
// whole run. Its order is the component id order.
std::span<const ComponentRow> Components() { return kComponents; }

// Builds one row per component, with row i belonging to kComponents[i], so the rows follow the id
// order.
std::array<SensitivityRow, 31> SensitivityCoefficients() {
  // Ties the fixed 31 in the return type to the table: adding or removing a component breaks the
  // build until this count and the array size are changed together.
  static_assert(std::size(kComponents) == 31);
  // Value-initialised so that any member not set below starts at zero.
  std::array<SensitivityRow, 31> rows{};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ComponentRow& c = kComponents[i];
    // Copies the component's six tabulated coefficients in this order into the row. The order of
    // the braces decides which coefficient lands in which member.
    rows[i] = {c.k_G33012_Tbl9,   c.k_G10679_Tbl3,        c.k_G10679_Tbl4,
               c.k_G10679_19_FID, c.k_G10679_19_TCD_mass, c.k_G10679_19_TCD_MM};
    // The two working coefficients that start from a value of their own.
    if (c.name == "cyclopropane") rows[i].dtp_G10679 = 0;
    // The overrides run after the copy, so they win over the tabulated value. They match the key
    // text exactly, so renaming "cyclopropane" or "n_hexane" in kComponents silently drops its
    // override.
    if (c.name == "n_hexane") rows[i].tcd_g10679_2019_mass = 1.025;
  }
  // Returned by value, so each call builds a fresh copy that the caller may change.
  return rows;
}

// Rows of the generated density include in its own order. Each row's values follow
// kDensityColumns, as the header check above enforces.
std::span<const DensityRow> Densities() { return kDensityCsvRows; }
// Rows of the generated fugacity include. Each row's values follow kFugacityColumns, as the header
// check above enforces.
std::span<const FugacityRow> Fugacities() { return kFugacityCsvRows; }
// Pure-component octane numbers, 23 rows in their own order, which differs from the component id
// order.
std::span<const OctaneRow> OctaneNumbers() { return kOctaneNumbers; }
// The three blending tables list the same 23 keys in the same order.
std::span<const OctaneBlendingRow> OctaneGost589_2014() { return kOctaneGost589_2014; }
// Same 23 keys as the GOST EN 589-2014 table, with molar, mass and volume values.
std::span<const OctaneBlendingRow> OctaneGost34858_2022() { return kOctaneGost34858_2022; }
// Only the mass value is filled in this method's rows; the molar and volume places hold -1 in
// every row.
std::span<const OctaneBlendingRow> OctaneGost52087_2018() { return kOctaneGost52087_2018; }

}  // namespace zeta::DataBase::seed
