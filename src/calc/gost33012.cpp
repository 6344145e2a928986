/*
 * Computes GOST 33012 method B. Run lets EnterAnalyses fill the concentration table from up to
 * three analysed chromatograms, with summed areas times each component's g33012b coefficient, and
 * CheckComponent then judges every row. With two or three analyses a row gets its relative range
 * and a limit from the tabulated lines: r for two analyses, 3.3·s for three. It also gets its
 * relative and absolute error. With one analysis only the mean is set. Tabulated picks one of five
 * a - b·w lines and serves all three public table functions.
 */
#include "calc/gost33012.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "calc/analysis_slots.h"
#include "calc/calibration_points.h"
#include "calc/result_metrics.h"
#include "platform/format.h"
#include "resources/string_ids.h"

namespace zeta {
namespace {

constexpr std::size_t kMaxChromatograms = 3;
constexpr double kCriticalRangeFactor = 3.3;

// a - b·w on one range of w.
struct Line {
  double a, b;
};

// The five rows of a table, from the top: 50 < w <= 99.8, w > 10, w > 1, w > 0.1, w >= 0.001.
double Tabulated(double w, std::span<const Line, 5> rows) {
  std::size_t row = 0;
  if (w > 50.0 && w <= 99.8) {
    row = 0;
  } else if (w > 10.0) {
    row = 1;
  } else if (w > 1.0) {
    row = 2;
  } else if (w > 0.1) {
    row = 3;
  } else if (w >= 0.001) {
    row = 4;
  } else {
    return -1.0;
  }
  return rows[row].a - rows[row].b * w;
}

constexpr Line kRepeatabilityLimit[] = {
    {2.5, 0.022}, {2.8, 0.03}, {7.2, 0.4}, {14.4, 7.5}, {21.0, 69.0}};
constexpr Line kRepeatabilityValue[] = {
    {0.9, 0.008}, {1.0, 0.01}, {2.6, 0.15}, {5.2, 2.7}, {7.5, 25.0}};
constexpr Line kRelativeError[] = {
    {3.6, 0.032}, {4.5, 0.05}, {10.0, 0.6}, {21.0, 11.0}, {30.0, 100.0}};

class Method {
 public:
  explicit Method(Workspace& workspace) : ws_(workspace), table_(workspace.concTable) {}

  void Run() {
    if (!EnterAnalyses(ws_, EntryRules())) {
      table_.valid = false;
      return;
    }
    for (std::size_t i = 0; i < table_.rows.size(); ++i) CheckComponent(i);
    table_.valid = true;
  }

 private:
  std::string Text(std::int32_t id) const { return ws_.strings.Load(id); }
  std::size_t Taken() const { return static_cast<std::size_t>(table_.chromCount); }

  // Up to three analyses; names that are no component are skipped; the table-9 coefficient, a
  // peak whose component has a negative one refused with an error; the areas are added up.
  AnalysisEntryRules EntryRules() const {
    AnalysisEntryRules rules;
    rules.maxChromatograms = kMaxChromatograms;
    rules.tooManyLeadTextId = ids::k33012TooManyChromatograms;
    rules.unknownPeakIsError = false;
    rules.sumAreas = true;
    rules.product = [this](std::size_t i, const ChromatogramPeak& peak) -> std::optional<double> {
      const double k = ws_.catalogue.components[i].g33012b;
      // Only a negative coefficient refuses the peak; 0 is accepted and makes the product 0.
      if (k < 0.0) {
        ws_.messages.AddError(Format(Text(ids::kNoSensitivityCoefficient), peak.name));
        return std::nullopt;
      }
      return k * peak.area;
    };
    return rules;
  }

  // Mean, spread, limit and relative error of component i over the taken chromatograms. A
  // component whose parallel values are all 0 (absent, or a coefficient of 0) has no spread to
  // judge.
  void CheckComponent(std::size_t i) {
    CDataComponent& row = table_.rows[i];
    // The mean below still divides by all taken analyses, so a component missing from one of them
    // counts as 0 there.
    if (row.count > 0 && row.count != table_.chromCount) {
      ws_.messages.AddError(Format(Text(ids::kOnlyInOneChromatogram), row.alias));
    }
    const double w = row.sumConc / table_.chromCount;
    row.massPercent = w;
    row.acceptable = true;
    // With one analysis the range, limit and errors keep their reset values and the row stays
    // accepted.
    if (Taken() == 1) return;

    std::vector<double> x;
    for (std::size_t n = 0; n < Taken(); ++n) x.push_back(table_.chroms[n].values[i].value);
    double total = 0.0;
    for (double value : x) total += value;
    const auto [low, high] = std::minmax_element(x.begin(), x.end());
    const double spread = Taken() == 2 ? std::fabs(x[0] - x[1]) : *high - *low;
    // The spread in percent of the mean: values 20.1 and 19.9 give total 40 and range 2·0.2·100/40
    // = 1.0, below the 2.2 limit at w = 20.
    row.range = total > 0.0 ? static_cast<double>(Taken()) * spread * 100.0 / total : 0.0;
    if (Taken() == 2) {
      row.limit = RepeatabilityLimit33012(w);
    } else {
      row.sigmaLimit = RepeatabilityValue33012(w);
      // For w = 20 this gives 3.3·0.8 = 2.64.
      row.limit = kCriticalRangeFactor * row.sigmaLimit;
    }
    row.relError = RelativeError33012(w);
    // The relative error taken in % of w: 3.5 % of w = 20 is 0.7.
    row.uncMass = row.relError * 0.01 * w;
    // With a total of 0 no row is rejected. A w below 0.001 has a negative limit, so every such
    // row with a positive total is rejected, and Reject, w being under 0.1, only warns.
    if (total > 0.0 && row.range > row.limit) Reject(row);
  }

  void Reject(CDataComponent& row) {
    row.acceptable = false;
    const double w = row.massPercent;
    // Mass fractions up to 0.1 and from 99.8 only warn under clause 19.5; the rest are errors
    // under clause 19.2.
    if (w <= 0.1) {
      ws_.messages.AddWarning(
          Format(Text(ids::k33012Clause19_5), Format(Text(ids::k76BelowPointOne), row.alias)));
    } else if (w >= 99.8) {
      ws_.messages.AddWarning(
          Format(Text(ids::k33012Clause19_5), Format(Text(ids::k33012AbovePoint998), row.alias)));
    } else {
      ws_.messages.AddError(Format(Text(ids::k33012Clause19_2),
                                   Format(Text(ids::k33012DiscrepancyExceeded), row.alias)));
    }
  }

  Workspace& ws_;
  CDataTable& table_;
};

}  // namespace

double RepeatabilityLimit33012(double w) { return Tabulated(w, kRepeatabilityLimit); }
double RepeatabilityValue33012(double w) { return Tabulated(w, kRepeatabilityValue); }
double RelativeError33012(double w) { return Tabulated(w, kRelativeError); }

void CalcGost33012(Workspace& workspace) { Method(workspace).Run(); }

}  // namespace zeta
