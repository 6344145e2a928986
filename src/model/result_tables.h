#pragma once
// Result tables: one row per catalogue component, in catalogue order, so that row i always
// describes catalogue entry i.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/catalogue.h"

namespace zeta {

// One result row. The start values below are those Reset gives the concentration table.
struct CDataComponent {
  std::string name;   // component key
  std::string alias;  // display name; every message that names a component uses it
  const CBaseComponent* base = nullptr;  // set when a chromatogram yields the component
  double calibConc = 0.0;                // concentration in the last calibration point added
  double meanConc = 0.0;                 // sumConc / count
  double coef = 0.0;          // mean calibration coefficient (concTable: the coefficient used)
  double range = 0.0;         // relative range R, %, or discrepancy of parallel results
  double limit = 0.0;         // permissible value for range; -1 = none
  double discrepancy = 0.0;   // absolute discrepancy of two analyses
  double sigmaLimit = 0.0;    // limit for three analyses before its factor
  double relError = 0.0;      // relative error of the result, %
  double coefDiff = 0.0;      // calculated minus tabulated coefficient
  std::int32_t rejected = 0;  // bool: range exceeds limit
  std::int32_t count = 0;     // chromatograms in which the component was found
  double sumConc = 0.0;
  double sumCoef = 0.0;
  double minValue = 0.0;
  double maxValue = 0.0;
  double molPercent = 0.0;   // result, mol %; -1 = not given
  double massPercent = 0.0;  // result, mass %; -1 = not given
  double volPercent = 0.0;   // result, volume %
  double uncMol = 0.0;       // absolute expanded uncertainty, mol %
  double uncMass = 0.0;      // absolute expanded uncertainty or error, mass %
  bool acceptable = true;
};

// One component's value within one analysed chromatogram.
struct ComponentValue {
  std::string name;
  std::string alias;
  double area = 0.0;
  double raw = 0.0;         // coefficient times area
  double value = 0.0;       // working value
  double normalized = 0.0;  // value normalised to 100, %
};

// One analysed chromatogram's slot of the concentration table.
struct ChromResult {
  std::vector<ComponentValue> values;  // one per catalogue component
  double sum = 0.0;                    // sum of value, taken when the slot is finished
  double rawSum = 0.0;                 // running sum of raw
  bool sumInRange = false;
  bool used = false;     // slot taken
  std::string fileName;  // file name without folder
};

// The concentration table.
class CDataTable {
 public:
  static constexpr std::size_t kSlotCount = 4;

  std::vector<CDataComponent> rows;
  double massSum = 0.0;  // sum of molar mass times mole fraction
  std::array<ChromResult, kSlotCount> chroms;
  std::int32_t chromCount = 0;  // analysed chromatograms taken
  bool valid = false;           // the last run produced results
  std::string operatorName;

  // Sizes the rows and every slot to the catalogue, copies names and aliases, then resets.
  void InitFromCatalogue(const CBaseTable& catalogue);
  // Start values of a calculation run.
  void Reset();
};

// A calibration table (calibration chromatograms) or check table (check chromatograms).
class CDataCalibTable {
 public:
  std::vector<CDataComponent> rows;
  // Chromatograms every found component was found in; 0 when the counts differ.
  std::int32_t chromCount = 0;
  bool computed = false;  // the calibration was calculated and its acceptance tests made

  void InitFromCatalogue(const CBaseTable& catalogue);
  void Reset();
  // 0 when every found component was found in the same number of chromatograms (chromCount then
  // holds that number, 0 when none was found); -1 otherwise (chromCount stays 0).
  std::int32_t CheckSameComponents();
};

}  // namespace zeta
