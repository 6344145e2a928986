/*
 * Runs GOST R 54484 in the relative or absolute mode that calc_type selects. Method works in a
 * fixed order. Calibration and check chromatograms go into their tables and their components are
 * compared. The coefficients are judged once the calibration count fits, then copied into the
 * concentration rows. At most two analyses are entered with those coefficients, and results and
 * verdicts follow only when the analyses agree and the calibration fits. CheckCalibration,
 * ComputeResults54484 and CheckAnalysis54484 stand apart from Method; CheckCalibration also serves
 * the GOST 10679-2019 relative calibration through AddRejections2019.
 */
#include "calc/gost_r54484.h"

#include <cmath>

#include "calc/analysis_slots.h"
#include "calc/calibration_points.h"
#include "calc/gost10679_2019.h"
#include "calc/result_metrics.h"
#include "model/catalogue_lookup.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "resources/string_ids.h"

namespace zeta {
namespace {

constexpr std::size_t kMaxAnalyses = 2;
constexpr std::int32_t kAbsoluteCalibrations = 3;
constexpr std::int32_t kMinRelativeCalibrations = 5;
// The factor handed to PermissibleValue54484 for the discrepancy of two analyses.
constexpr double kAnalysisLimitFactor = 1.3;

using PointOperation = bool (*)(const CalibrationTarget&, const CalibrationPoint&);

class Method {
 public:
  Method(Workspace& workspace, MethodView& view)
      : ws_(workspace), view_(view), conc_(workspace.concTable) {}

  void Run() {
    // Without a chosen standard the relative mode shows a message box and stops before any table
    // is touched, so the tables keep their reset state.
    if (Relative() && ws_.catalogue.Standart < 0) {
      view_.ShowExclamation(Text(ids::k54484SetStandard), Text(ids::k54484Caption));
      return;
    }
    if (!TakeCalibrations()) return;
    CheckSameCalibrationComponents();
    if (CalibrationFits()) {
      CheckCalibration(ws_, view_);
      ws_.calibrationTable.computed = true;
    }
    // Copied whether or not the calibration fits. It must come before TakeAnalyses, because
    // EnterAnalysis multiplies areas by these coefficients.
    for (std::size_t i = 0; i < conc_.rows.size(); ++i) {
      conc_.rows[i].coef = ws_.calibrationTable.rows[i].coef;
    }
    TakeAnalyses();
    CheckSameAnalysisComponents();
    // chromCount comes from CheckSameAnalysisComponents and is 0 when the counts differ or nothing
    // was found, so no result is computed then.
    if ((conc_.chromCount == 1 || conc_.chromCount == 2) && CalibrationFits()) {
      ComputeResults54484(conc_, ws_.reference);
      CheckAnalysis54484(ws_, view_);
      conc_.valid = true;
    }
  }

 private:
  std::string Text(std::int32_t id) const { return ws_.strings.Load(id); }
  bool Relative() const { return ws_.catalogue.calc_type == CalcMethod::GostR54484Relative; }

  // Relative coefficients need at least five calibration chromatograms, absolute ones exactly
  // three; only then are the coefficients judged and the results computed.
  bool CalibrationFits() const {
    const std::int32_t taken = ws_.calibrationTable.chromCount;
    // E.g. four relative calibrations, or two or four absolute ones, do not fit, and the run then
    // neither judges coefficients nor computes results.
    return Relative() ? taken >= kMinRelativeCalibrations : taken == kAbsoluteCalibrations;
  }

  // The calibration and check chromatograms into their tables; false when the method has to end
  // (a relative calibration chromatogram without the standard).
  bool TakeCalibrations() {
    std::int32_t calibrations = 0;
    for (const Chromatogram& chromatogram : ws_.chromatograms) {
      if (!chromatogram.isCalibration) continue;
      // In relative mode every calibration chromatogram is taken. The first one without a usable
      // standard ends the run, and the peaks of earlier ones stay in the tables.
      if (Relative()) {
        const double factor = StandardFactor(chromatogram);
        if (!PointNumberUsable(factor)) {
          ReportUnusableStandardPeaks(chromatogram);
          view_.ShowExclamation(Format(Text(ids::k54484StandardNotFound), chromatogram.filePath),
                                Text(ids::k54484Caption));
          return false;
        }
        EnterCalibrationPeaks(chromatogram, factor, AddRelativePoint);
        continue;
      }
      // Only Calibration-role chromatograms count towards three, but once three are counted any
      // further calibration or check chromatogram ends the loop.
      if (calibrations == kAbsoluteCalibrations) {
        ws_.messages.AddWarning(Text(ids::k54484TooManyCalibrations));
        break;
      }
      if (chromatogram.role == ChromatogramRole::Calibration) ++calibrations;
      // Absolute points take a factor of 1.
      EnterCalibrationPeaks(chromatogram, 1.0, AddAbsolutePoint);
    }
    return true;
  }

  bool IsStandard(const ChromatogramPeak& peak) const {
    // ResolvePeak gives an optional index; an unresolved name compares unequal, so it is never the
    // standard.
    return ResolvePeak(ws_.catalogue, ws_.reference, peak.name) ==
           static_cast<std::size_t>(ws_.catalogue.Standart);
  }

  // Area per concentration of the standard substance's peak (the last one whose concentration and
  // area are positive finite numbers); -1 when the chromatogram has none.
  double StandardFactor(const Chromatogram& chromatogram) const {
    // A later usable standard peak overwrites an earlier one; e.g. area 500 at concentration 2
    // gives 250.
    double factor = -1.0;
    for (const ChromatogramPeak& peak : chromatogram.peaks) {
      if (!PeakNumbersUsable(peak)) continue;
      if (IsStandard(peak)) factor = peak.area / peak.concentration;
    }
    return factor;
  }

  // The standard's peaks that could not give the factor, each an error, so that the log says why
  // the chromatogram has no standard.
  void ReportUnusableStandardPeaks(const Chromatogram& chromatogram) {
    for (const ChromatogramPeak& peak : chromatogram.peaks) {
      // A chromatogram with no standard peak at all logs nothing here; only the message box
      // reports it.
      if (!IsStandard(peak) || PeakNumbersUsable(peak)) continue;
      const auto standard = static_cast<std::size_t>(ws_.catalogue.Standart);
      ReportRefusedPoint(ws_, ids::kCalibrationPointRefused, chromatogram, peak,
                         ws_.calibrationTable.rows.at(standard).alias);
    }
  }

  void EnterCalibrationPeaks(const Chromatogram& chromatogram, double factor,
                             PointOperation addPoint) {
    // A chromatogram with neither role still has its peak names resolved, so unknown names are
    // logged, but none of its points is entered.
    CDataCalibTable* table = nullptr;
    if (chromatogram.role == ChromatogramRole::Calibration) table = &ws_.calibrationTable;
    if (chromatogram.role == ChromatogramRole::Check) table = &ws_.checkTable;
    for (const ChromatogramPeak& peak : chromatogram.peaks) {
      const std::optional<std::size_t> index = ResolvePeak(ws_.catalogue, ws_.reference, peak.name);
      if (!index) {
        ws_.messages.AddError(Format(Text(ids::kPeakNotFound), peak.name));
        continue;
      }
      if (table == nullptr) continue;
      const std::string& alias = table->rows[*index].alias;
      if (!PeakNumbersUsable(peak)) {
        ReportRefusedPoint(ws_, ids::kCalibrationPointRefused, chromatogram, peak, alias);
        continue;
      }
      const CalibrationTarget target{*table, conc_, ws_.catalogue};
      // A false return from the point operation is logged as a non-finite point.
      if (!addPoint(target, {*index, peak.concentration, peak.area, factor})) {
        ReportRefusedPoint(ws_, ids::kCalibrationPointNotFinite, chromatogram, peak, alias);
      }
    }
  }

  void CheckSameCalibrationComponents() {
    if (ws_.calibrationTable.CheckSameComponents() == -1) {
      ws_.messages.AddError(Text(ids::k54484CalibrationsDiffer));
    }
    if (ws_.checkTable.CheckSameComponents() == -1) {
      ws_.messages.AddError(Text(ids::k54484ChecksDiffer));
    }
  }

  void TakeAnalyses() {
    std::size_t taken = 0;
    for (const Chromatogram& chromatogram : ws_.chromatograms) {
      if (chromatogram.isCalibration) continue;
      // A third analysed chromatogram ends the loop with one warning, and the rest are not looked
      // at.
      if (taken == kMaxAnalyses) {
        WarnAboutTheRest();
        return;
      }
      EnterAnalysis(chromatogram, taken++);
    }
  }

  void WarnAboutTheRest() {
    std::string text = Text(ids::k54484TooManyAnalyses);
    for (std::size_t n = 0; n < kMaxAnalyses; ++n) {
      // Both slots are filled by now, so the warning names the two files used.
      text += Format(Text(ids::k54484AnalysisUsedLine), conc_.chroms[n].fileName);
    }
    ws_.messages.AddWarning(std::move(text));
  }

  // The slot takes the file name before the peaks, so that a chromatogram without a usable peak
  // is still named in the messages about it.
  void EnterAnalysis(const Chromatogram& chromatogram, std::size_t slot) {
    const std::string fileName = FileNameOf(chromatogram.filePath);
    conc_.chroms[slot].fileName = fileName;
    // The last non-empty operator name among the analyses wins.
    if (!chromatogram.operatorName.empty()) conc_.operatorName = chromatogram.operatorName;
    for (const ChromatogramPeak& peak : chromatogram.peaks) {
      const std::optional<std::size_t> index = ResolvePeak(ws_.catalogue, ws_.reference, peak.name);
      if (!index) {
        ws_.messages.AddError(Format(Text(ids::kPeakNotFound), peak.name));
        continue;
      }
      if (!AreaNotNegative(ws_, peak, conc_.rows[*index].alias, fileName)) continue;
      // This product only decides whether the peak fits the slot; AddAnalysisPeak gets the bare
      // area.
      const double raw = peak.area * conc_.rows[*index].coef;
      if (!FitsInSlot(ws_, conc_.chroms[slot], raw, peak)) continue;
      AddAnalysisPeak(conc_, ws_.catalogue, *index, peak.area, fileName);
    }
    // Runs once, after every peak of the chromatogram.
    FinalizeChromatogram(conc_, ws_.catalogue);
  }

  // Every component found must have been found in the same number of analysed chromatograms.
  void CheckSameAnalysisComponents() {
    // The first non-zero count sets the reference. E.g. counts 2, 2, 1 log one error and leave
    // chromCount 0, which stops the results in Run. If every found component has count 1 after two
    // analyses, chromCount becomes 1.
    std::int32_t reference = 0;
    for (const CDataComponent& row : conc_.rows) {
      if (row.count == 0) continue;
      if (reference == 0) {
        reference = row.count;
      } else if (row.count != reference) {
        ws_.messages.AddError(Text(ids::k54484AnalysesDiffer));
        reference = 0;
        break;
      }
    }
    conc_.chromCount = reference;
  }

  Workspace& ws_;
  MethodView& view_;
  CDataTable& conc_;
};

// The text of a rejected calibration coefficient, with its range and permissible value.
std::string RejectionText(const Workspace& ws, const CDataComponent& row) {
  const StringTable& strings = ws.strings;
  std::string text;
  switch (ws.catalogue.calc_type) {
    case CalcMethod::GostR54484Relative:
      text = strings.Load(ids::k54484RelativeCoefficientOf) + " " + row.alias + " " +
             strings.Load(ids::k54484RelativeCoefficientClause);
      break;
    case CalcMethod::GostR54484Calibration:
      text = Format(strings.Load(ids::k54484CoefficientOf), row.alias) +
             strings.Load(ids::k54484CoefficientClause);
      break;
    // Any other method gets an empty text, which CheckCalibration does not log.
    default: return {};  // GOST 10679-2019: RejectionTexts2019
  }
  // lenround sets the decimals of the range and the limit.
  const int decimals = ws.catalogue.lenround;
  text += Format(strings.Load(ids::k54484RangeLine), decimals, row.range);
  text += Format(strings.Load(ids::k54484LimitLine), decimals, row.limit);
  return text;
}

// GOST 10679-2019, relative calibration: appendix Г (the range beyond R*) and the note to table 6
// (the coefficient more than 0.05 from the tabulated one), each its own error.
void AddRejections2019(Workspace& ws, const CDataComponent& row) {
  const StringTable& strings = ws.strings;
  const int decimals = ws.catalogue.lenround;
  // Only a positive limit is judged, so a row with no tabulated limit gets no appendix error, even
  // though its rejected flag brought it here.
  if (row.limit > 0.0 && row.range > row.limit) {
    ws.messages.AddError(Format(strings.Load(ids::k2019CoefficientOf), row.alias) +
                         strings.Load(ids::k2019AppendixClause) +
                         Format(strings.Load(ids::k2019RangeLine), decimals, row.range) +
                         Format(strings.Load(ids::k2019LimitLine), decimals, row.limit));
  }
  if (row.coefDiff > kTableCoefficientTolerance2019) {
    ws.messages.AddError(strings.Load(ids::k54484RelativeCoefficientOf) + " " + row.alias + " " +
                         strings.Load(ids::k2019Table6Clause) +
                         strings.Load(ids::k2019Table6Tolerance) +
                         Format(strings.Load(ids::k2019Table6DiffLine), decimals, row.coefDiff));
  }
}

}  // namespace

// Rows with count 0 are skipped. acceptable follows rejected, which is set before this call. Each
// rejected row gets the 2019 messages under Gost10679_2019Relative and the GOST R 54484 text
// otherwise.
void CheckCalibration(Workspace& workspace, MethodView& view) {
  view.FillCalibTab(workspace);
  for (CDataComponent& row : workspace.calibrationTable.rows) {
    if (row.count == 0) continue;
    row.acceptable = row.rejected == 0;
    if (row.rejected == 0) continue;
    if (workspace.catalogue.calc_type == CalcMethod::Gost10679_2019Relative) {
      AddRejections2019(workspace, row);
      continue;
    }
    std::string text = RejectionText(workspace, row);
    if (!text.empty()) workspace.messages.AddError(std::move(text));
  }
}

void ComputeResults54484(CDataTable& concTable, const ReferenceData& reference) {
  const ChromResult& first = concTable.chroms[0];
  const ChromResult& second = concTable.chroms[1];
  // Nothing is computed when neither slot is used.
  if (!first.used && !second.used) return;
  for (std::size_t i = 0; i < concTable.rows.size(); ++i) {
    CDataComponent& row = concTable.rows[i];
    if (row.count == 0) continue;
    const double x1 = first.values[i].normalized;
    // With one analysis x2 is 0, so the range is 0 and the mean is x1; a second analysis reading 0
    // is treated the same way.
    const double x2 = second.used ? second.values[i].normalized : 0.0;
    // The limit comes from the 1.3 factor and the bounds at the calibration concentration; a
    // negative limit never rejects.
    row.limit = PermissibleValue54484(kAnalysisLimitFactor, BoundU54484(i, row.calibConc),
                                      BoundV54484(i, row.calibConc));
    row.range = x2 > 0.0 ? std::fabs(x1 - x2) : 0.0;
    // E.g. 2.10 and 2.00 give range 0.10 and mean 2.05; with a limit of 0.08 the row is rejected.
    row.rejected = row.limit >= 0.0 && row.range > row.limit ? 1 : 0;
    row.molPercent = x2 > 0.0 ? (x1 + x2) * 0.5 : x1;
    const double molarMass = MolarMass(reference, row.name);
    if (molarMass > 0.0) {
      // Here massPercent is M·x, not yet a percentage, and only components with a known molar mass
      // enter massSum.
      row.massPercent = molarMass * row.molPercent;
      concTable.massSum += row.massPercent;
    }
    row.uncMol = BoundU54484(i, row.molPercent);
  }
  // With no molar mass at all, or every mole fraction 0, the mass fractions stay 0; a mole
  // fraction of 0 has no relative uncertainty to carry over.
  for (std::size_t i = 0; i < concTable.rows.size(); ++i) {
    CDataComponent& row = concTable.rows[i];
    if (row.count == 0) continue;
    // E.g. 50 mol% at M 16 and 50 mol% at M 30 give 800 and 1500, summing to 2300, hence 34.78 %
    // and 65.22 %.
    if (concTable.massSum > 0.0) row.massPercent = row.massPercent / concTable.massSum * 100.0;
    // The relative uncertainty of the mole fraction, in %, is applied to the mass fraction: a
    // bound of 0.02 at 2.05 mol% is 0.976 %, which on 10 mass % gives about 0.098.
    row.uncMass = row.molPercent > 0.0 ? BoundU54484(i, row.molPercent) / row.molPercent * 100.0 *
                                             row.massPercent / 100.0
                                       : 0.0;
  }
}

void CheckAnalysis54484(Workspace& workspace, MethodView& view) {
  const StringTable& strings = workspace.strings;
  CDataTable& table = workspace.concTable;
  view.FillConc54484(workspace);
  const auto checkSum = [&](const ChromResult& slot) {
    // A slot whose sum lies in range logs nothing; a failing slot logs its file name and sum.
    if (slot.sumInRange) return;
    workspace.messages.AddError(
        Format(strings.Load(ids::k54484MoleSum),
               Format(strings.Load(ids::k54484ChromatogramClause), slot.fileName), slot.sum));
  };
  checkSum(table.chroms[0]);
  // The second slot is checked only when two analyses were taken.
  if (table.chromCount == 2) checkSum(table.chroms[1]);
  for (CDataComponent& row : table.rows) {
    if (row.count == 0) continue;
    row.acceptable = true;
    // rejected comes from ComputeResults54484; each rejected row logs one error and is marked
    // unacceptable.
    if (row.rejected != 1) continue;
    workspace.messages.AddError(Format(strings.Load(ids::k54484ResultRejectedLine),
                                       strings.Load(ids::k54484ResultRejected)));
    row.acceptable = false;
  }
}

void CalcGostR54484(Workspace& workspace, MethodView& view) { Method(workspace, view).Run(); }

}  // namespace zeta
