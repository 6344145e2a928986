// Motor octane number of the mixture (GOST EN 589-2014, GOST R 52087-2018, GOST 34858-2022) and
// its mean molar mass.

#include "physprops/physical_properties.h"

namespace zeta::physprops {
namespace {

// Relative expanded uncertainty of the octane number of each method.
double OctaneUncertaintyFactor(OctaneMethod method) {
  return method == OctaneMethod::GostR52087_2018 ? 0.0068 : 0.007;
}

}  // namespace

// The components' tabulated octane numbers weighted by mole % (GOST EN 589-2014) or by mass %
// (the other two), whichever column the octane-number type chooses. Components without a value
// add nothing and the others are not renormalised.
void PropertyCalculator::ComputeOctaneNumber(PhysicalProperties& results) {
  const OctaneMethod method = ws_.catalogue.octGost;
  (void)OctaneTableIndex(method);                          // a method outside the list throws,
  (void)OctaneValue(nullptr, ws_.catalogue.octType, 0.0);  // and so does a type
  const bool byMole = method == OctaneMethod::GostEN589_2014;
  results.octaneNumber = 0.0;
  results.octaneUnc = 0.0;
  for (const CDataComponent& row : ws_.concTable.rows) {
    if (row.count == 0) continue;
    const double octane = OctaneValueOf(row.name, 0.0);
    if (octane <= 0.0) continue;
    const double concentration = byMole ? row.molPercent : row.massPercent;
    if (concentration < 0.0) continue;  // -1: no fraction in this unit
    results.octaneNumber += concentration * octane / 100.0;
    results.octaneUnc = results.octaneNumber * OctaneUncertaintyFactor(method);
  }
}

// The mean molar mass of the mixture, total mass over total moles: Σ xᵢ·Mᵢ / Σ xᵢ over the rows
// with a mole fraction and a molar mass. Every row counts, found or not. A component without a
// molar mass drops out and the others are taken as the whole, so the result is the same whether
// the mole fractions were measured (they then still hold that component's share) or converted
// from mass fractions (they were already normalised without it).
void PropertyCalculator::ComputeMolarMass(PhysicalProperties& results) {
  double weighted = 0.0;
  double moles = 0.0;
  for (const CDataComponent& row : ws_.concTable.rows) {
    if (row.molPercent <= 0.0) continue;
    const double molarMass = reference_.MolarMass(row.name).value_or(-1.0);
    if (molarMass <= 0.0) continue;
    weighted += row.molPercent * molarMass;
    moles += row.molPercent;
  }
  results.molarMass = moles > 0.0 ? weighted / moles : 0.0;
}

bool PropertyCalculator::HasOctaneNumber(std::string_view key) {
  return OctaneValueOf(key, -1.0) >= 0.0;
}

double PropertyCalculator::OctaneValueOf(std::string_view key, double preset) const {
  return OctaneValue(reference_.Octane(ws_.catalogue.octGost, key), ws_.catalogue.octType, preset);
}

}  // namespace zeta::physprops
