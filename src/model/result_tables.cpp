#include "model/result_tables.h"

#include <cfloat>

namespace zeta {
namespace {

std::vector<CDataComponent> RowsFor(const CBaseTable& catalogue) {
  std::vector<CDataComponent> rows(catalogue.components.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i].name = catalogue.components[i].name;
    rows[i].alias = catalogue.components[i].alias;
  }
  return rows;
}

std::vector<ComponentValue> ValuesFor(const CBaseTable& catalogue) {
  std::vector<ComponentValue> values(catalogue.components.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    values[i].name = catalogue.components[i].name;
    values[i].alias = catalogue.components[i].alias;
  }
  return values;
}

void ResetConcentrationRow(CDataComponent& row) {
  row.base = nullptr;
  row.calibConc = row.meanConc = row.coef = row.range = row.limit = 0.0;
  row.discrepancy = row.sigmaLimit = row.relError = 0.0;
  row.coefDiff = -DBL_MAX;
  row.rejected = 0;
  row.count = 0;
  row.sumConc = row.sumCoef = 0.0;
  row.minValue = DBL_MAX;
  row.maxValue = -DBL_MAX;
  row.molPercent = row.massPercent = row.uncMol = row.uncMass = 0.0;
  // The volume fractions are renormalised over every row that holds one, so a value left from the
  // previous run would distort the new result.
  row.volPercent = 0.0;
  row.acceptable = true;
}

void ResetSlot(ChromResult& slot) {
  slot.used = false;
  slot.sumInRange = false;
  slot.sum = 0.0;
  slot.rawSum = 0.0;
  slot.fileName.clear();
  for (ComponentValue& value : slot.values) value.raw = value.value = value.normalized = 0.0;
}

void ResetCalibrationRow(CDataComponent& row) {
  row.sumConc = row.sumCoef = row.coef = row.range = row.limit = row.uncMol = row.uncMass = 0.0;
  row.count = 0;
  row.rejected = 0;
  row.minValue = DBL_MAX;
  row.maxValue = -DBL_MAX;
}

}  // namespace

void CDataTable::InitFromCatalogue(const CBaseTable& catalogue) {
  rows = RowsFor(catalogue);
  for (ChromResult& slot : chroms) {
    slot = ChromResult{};
    slot.values = ValuesFor(catalogue);
  }
  Reset();
}

void CDataTable::Reset() {
  for (CDataComponent& row : rows) ResetConcentrationRow(row);
  for (ChromResult& slot : chroms) ResetSlot(slot);
  massSum = 0.0;
  chromCount = 0;
  valid = false;
  // The methods keep the last non-empty operator of the chromatograms they take; a name left from
  // the previous run would otherwise be reported for chromatograms that name none.
  operatorName.clear();
}

void CDataCalibTable::InitFromCatalogue(const CBaseTable& catalogue) {
  rows = RowsFor(catalogue);
  Reset();
}

void CDataCalibTable::Reset() {
  computed = false;
  for (CDataComponent& row : rows) ResetCalibrationRow(row);
}

std::int32_t CDataCalibTable::CheckSameComponents() {
  chromCount = 0;
  std::int32_t reference = 0;
  for (const CDataComponent& row : rows) {
    if (row.count == 0) continue;
    if (reference == 0) {
      reference = row.count;
    } else if (row.count > 0 && row.count != reference) {
      return -1;
    }
  }
  chromCount = reference;
  return 0;
}

}  // namespace zeta
