/*
 * Computes GOST 10679-76 mass fractions. Run hands EnterAnalyses the entry rules below, and that
 * fills the concentration table from at most two analysed chromatograms. CheckComponents then
 * walks the rows and averages each found component over the taken analyses. It logs components
 * without a coefficient or found in only one analysis, and with two analyses compares their
 * difference with PermissibleDiscrepancy10679_76. The table is marked valid only when entry
 * succeeded; after a failed entry no row is checked.
 */
#include "calc/gost10679_76.h"

#include <cmath>

#include "calc/analysis_slots.h"
#include "calc/result_metrics.h"
#include "platform/format.h"
#include "resources/string_ids.h"

namespace zeta {
namespace {

constexpr std::size_t kMaxChromatograms = 2;

// Tcd reads dtp_G10679; every other detector type reads pid_G10679.
double Coefficient(const CBaseComponent& component, DetectorType detector) {
  return detector == DetectorType::Tcd ? component.dtp_G10679 : component.pid_G10679;
}

class Method {
 public:
  explicit Method(Workspace& workspace)
      : ws_(workspace), table_(workspace.concTable), strings_(workspace.strings) {}

  void Run() {
    if (!EnterAnalyses(ws_, EntryRules())) {
      table_.valid = false;
      return;
    }
    CheckComponents();
    table_.valid = true;
  }

 private:
  std::string Text(std::int32_t id) const { return strings_.Load(id); }

  // Up to two analyses; an unknown peak is an error; the detector's tabulated coefficient, a
  // peak without a positive one adding 0 (the component is reported once, below).
  AnalysisEntryRules EntryRules() const {
    AnalysisEntryRules rules;
    rules.maxChromatograms = kMaxChromatograms;
    rules.tooManyLeadTextId = ids::k76TooManyChromatograms;
    rules.unknownPeakIsError = true;
    rules.sumAreas = false;
    rules.product = [this](std::size_t i, const ChromatogramPeak& peak) -> std::optional<double> {
      const double k = Coefficient(ws_.catalogue.components[i], ws_.catalogue.detect_type);
      return k > 0.0 ? k * peak.area : 0.0;
    };
    return rules;
  }

  void CheckComponents() {
    const DetectorType detector = ws_.catalogue.detect_type;
    for (std::size_t i = 0; i < table_.rows.size(); ++i) {
      CDataComponent& row = table_.rows[i];
      // A count of 0 means the component was found in no analysis, so the row keeps its reset
      // values.
      if (row.count == 0) continue;
      if (Coefficient(ws_.catalogue.components[i], detector) <= 0.0) {
        ws_.messages.AddError(Format(Text(ids::kNoSensitivityCoefficient), row.alias));
      }
      // The mean below still divides by chromCount, so a component at 0.4 in one of two analyses
      // gets 0.2.
      if (row.count != table_.chromCount) {
        ws_.messages.AddError(Format(Text(ids::kOnlyInOneChromatogram), row.alias));
      }
      // sumConc holds the per-analysis values added up; e.g. 12.3 and 12.5 over two analyses give
      // 12.4.
      row.massPercent = row.sumConc / table_.chromCount;
      if (table_.chromCount == 2) CheckDiscrepancy(row, i);
    }
  }

  void CheckDiscrepancy(CDataComponent& row, std::size_t i) {
    row.discrepancy =
        std::fabs(table_.chroms[0].values[i].value - table_.chroms[1].values[i].value);
    row.limit = PermissibleDiscrepancy10679_76(row.massPercent);
    row.acceptable = true;
    // E.g. w = 5 gives a limit of 0.3: values 5.1 and 4.8 pass, while 5.2 and 4.8 (0.4 apart) fail
    // with an error. For w up to 0.1 the limit is -1, so the row is always marked unacceptable,
    // and only a positive w is reported, as a warning.
    if (row.discrepancy <= row.limit) return;
    row.acceptable = false;
    if (row.massPercent > 0.1) {
      ws_.messages.AddError(
          Format(Text(ids::k76Table5Clause), Format(Text(ids::k76DiscrepancyExceeded), row.alias)));
    } else if (row.massPercent > 0.0) {
      ws_.messages.AddWarning(
          Format(Text(ids::k76Table5Clause), Format(Text(ids::k76BelowPointOne), row.alias)));
    }
  }

  Workspace& ws_;
  CDataTable& table_;
  const StringTable& strings_;
};

}  // namespace

// Each range is open below: w = 10 falls to the "> 3" row and gets 0.3, while w = 10.01 gets 0.5.
double PermissibleDiscrepancy10679_76(double w) {
  if (w > 30.0) return 0.7;
  if (w > 10.0) return 0.5;
  if (w > 3.0) return 0.3;
  if (w > 1.0) return 0.15;
  if (w > 0.3) return 0.07;
  if (w > 0.1) return 0.025;
  return -1.0;
}

void CalcGost10679_76(Workspace& workspace) { Method(workspace).Run(); }

}  // namespace zeta
