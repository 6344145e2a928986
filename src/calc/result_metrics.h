#pragma once
// Numeric operations the composition methods share on the concentration table: finishing one
// analysed chromatogram, converting between mass, mole and volume fractions through molar masses
// and liquid densities, and formatting a result by its uncertainty.

#include <string>
#include <string_view>

#include "model/catalogue.h"
#include "model/reference_data.h"
#include "model/result_tables.h"

namespace zeta {

// Completes the first unused slot (slot 0 when all are used) after its peaks were entered: value
// = raw, the slot's sum, the values normalised to 100 %, each row's running minimum and maximum,
// and for the methods 0, 1 and 6 whether the sum lies within 98..102. A slot whose sum is 0 (no
// peak had a usable coefficient) normalises to 0 rather than to non-numbers.
void FinalizeChromatogram(CDataTable& table, const CBaseTable& settings);

// Conversions over all rows, each normalised to 100 % over the rows that took part; a row without
// reference data keeps its target value and is left out of the sum.
void MassToMole(CDataTable& table, const ReferenceData& reference);
void MoleToMass(CDataTable& table, const ReferenceData& reference);
void MassToVolume(CDataTable& table, const ReferenceData& reference);

// Reference data of a component key: the molar mass (g/mol) and the liquid density at 20 °C
// (kg/m³); the lowest double when the table has no row for it, 0 for an empty cell.
double MolarMass(const ReferenceData& reference, std::string_view componentKey);
double Density20(const ReferenceData& reference, std::string_view componentKey);

// The decimals FormatRounded uses: lenround, or with roundGost set and U not 0 two significant
// digits of U when it starts with 1 or 2 and one otherwise (at most 8, at least 0).
int RoundedDecimals(const CBaseTable& settings, double uncertainty);
// A result as the pages and the report show it: "%.*f" with RoundedDecimals decimals.
std::string FormatRounded(const CBaseTable& settings, double value, double uncertainty);

}  // namespace zeta
