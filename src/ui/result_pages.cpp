/*
 * Builds the column sets and rows of the result grids that the main window's lower tab control
 * shows after a run. GridPage creates its page and wraps the page's one grid with helpers that
 * clear it, append captioned columns and append rows of texts, giving a flagged row
 * kMarkedRowColor. The Setup methods clear the grid and lay out columns by method. The Fill
 * methods then append rows, reading either the workspace's calibration and concentration tables or
 * a Gost10679Evaluation, and put "-" or "---" where a value is unknown. FillCalibTab and every
 * concentration Fill method except FillConc54484 append to the columns a Setup call laid out
 * before, while the metrics and calibration information fills clear the grid and build their own
 * columns.
 */
#include "ui/result_pages.h"

#include <algorithm>
#include <utility>

#include "calc/gost10679_2019.h"
#include "calc/result_metrics.h"
#include "model/catalogue_lookup.h"
#include "platform/format.h"
#include "resources/dialog_ids.h"
#include "resources/string_ids.h"

namespace zeta::ui {

using toolkit::CGridCtrl;
using toolkit::Toolkit;
using toolkit::Window;

namespace {

// Caption of the first column of both the calibration and the concentration layouts.
constexpr std::int32_t kComponent = ids::kConditionsComponent;  // "Компонент"
using ids::kNo;
using ids::kYes;

// Column captions.
using ids::kColumnAvgMass;
using ids::kColumnAvgMole;
using ids::kColumnCalibConcMass;
using ids::kColumnCalibConcMole;
using ids::kColumnCoefDiff;
using ids::kColumnConcVolume;
using ids::kColumnDifference;
using ids::kColumnDiscrMass;
using ids::kColumnDiscrMole;
using ids::kColumnDiscrPercent;
using ids::kColumnExpandedUncMass;
using ids::kColumnMeanCoef;
using ids::kColumnMeanMass;
using ids::kColumnMeanMole;
using ids::kColumnNorm;
using ids::kColumnRangeTolerance;
using ids::kColumnRelativeRange;
using ids::kColumnRelError;
using ids::kColumnRepeatMass;
using ids::kColumnRepeatPercent;
using ids::kColumnTableCoef;
using ids::kColumnToleranceMole;
using ids::kColumnUncMass;
using ids::kColumnUncMole;
using ids::kColumnVerdict;
using ids::kPropsColumnConcMass;
using ids::kPropsColumnConcMole;

// A limit below 0 is no permissible value; its cell reads "-".
std::string LimitText(double limit, int decimals) {
  // With 3 decimals, a limit of -1 gives "-" and 0.25 gives "0.250"; a limit of exactly 0 still
  // prints as "0.000".
  return limit < 0.0 ? "-" : Format("%.*f", decimals, limit);
}

}  // namespace

void GridPage::Create(Toolkit& toolkit, Window& parent, std::int32_t tabControlId,
                      Toolkit::PageMargins margins) {
  // page_ owns the page window the toolkit creates from the table page dialog; the grid helpers
  // below work only after this has run.
  page_ = toolkit.CreatePage(ids::kDlgTablePage, *this, parent, tabControlId, margins);
}

// The grid is looked up by its control id on every call rather than cached.
CGridCtrl& GridPage::grid() const { return window().Grid(ids::kTablePageGrid); }

// Rows are removed before columns, leaving a grid with no captions, so a Setup or Fill call must
// lay out columns again.
void GridPage::Clear() {
  grid().DeleteAllRows();
  grid().DeleteAllColumns();
}

void GridPage::AddColumn(std::string caption, std::int32_t width) {
  // Inserting at the current column count places the new column after the last one.
  grid().InsertColumn(grid().ColumnCount(), std::move(caption), width);
}

std::int32_t GridPage::AddBlankRow() { return grid().AppendRow(); }

// Cells are set left to right from column 0. When fewer texts are given than the grid has columns,
// the rest of the row is left untouched.
std::int32_t GridPage::AddRow(const std::vector<std::string>& cells, bool marked) {
  CGridCtrl& table = grid();
  const std::int32_t row = table.AppendRow();
  for (std::size_t column = 0; column < cells.size(); ++column) {
    table.SetCellText(row, static_cast<std::int32_t>(column), cells[column]);
  }
  if (marked) table.RowData(row).backColor = kMarkedRowColor;
  return row;
}

// Every layout starts with the component column. Methods not listed here get only that column.
void CDlgTabCalcCalib::SetupCalibColumns(CalcMethod method, DetectorType detector) {
  Clear();
  AddColumns({{kComponent, 130}});
  switch (method) {
    case CalcMethod::GostR54484Relative:
    case CalcMethod::GostR54484Calibration:
      AddColumns({{kColumnCalibConcMole, 150},
                  {kColumnMeanCoef, 80},
                  {kColumnRelativeRange, 120},
                  {kColumnRangeTolerance, 90},
                  {kColumnVerdict, 70}});
      break;
    case CalcMethod::Gost10679_2019Relative: {
      // With a TCD detector the calibration concentration is shown as a mole fraction; any other
      // detector shows it as a mass fraction.
      const std::int32_t conc =
          detector == DetectorType::Tcd ? kColumnCalibConcMole : kColumnCalibConcMass;
      AddColumns({{conc, 130},
                  {kColumnMeanCoef, 80},
                  {kColumnDifference, 100},
                  {kColumnNorm, 70},
                  {kColumnTableCoef, 100},
                  {kColumnCoefDiff, 120},
                  {kColumnVerdict, 70}});
      break;
    }
    // Absolute calibration has no checks, so there is no verdict column, only the concentration
    // and the mean coefficient.
    case CalcMethod::Gost10679_2019Absolute:
      AddColumns({{kColumnCalibConcMole, 150}, {kColumnMeanCoef, 80}});
      break;
    default: break;
  }
}

// Each layout ends with a verdict column. The Fill method for the method must push its cells in
// this same column order.
void CDlgTabCalcConc::SetupConcColumns(CalcMethod method) {
  Clear();
  AddColumns({{kComponent, 130}});
  switch (method) {
    case CalcMethod::Gost33012MethodB:
      AddColumns({{kColumnAvgMass, 100},
                  {kColumnAvgMole, 100},
                  {kColumnDiscrPercent, 120},
                  {kColumnRepeatPercent, 135},
                  {kColumnRelError, 155},
                  {kColumnVerdict, 60}});
      break;
    case CalcMethod::Gost10679_76:
      AddColumns({{kColumnMeanMass, 120},
                  {kColumnMeanMole, 110},
                  {kColumnDiscrMass, 105},
                  {kColumnRepeatMass, 135},
                  {kColumnVerdict, 60}});
      break;
    case CalcMethod::Gost10679_2019Relative:
    case CalcMethod::Gost10679_2019Absolute:
      AddColumns({{kPropsColumnConcMass, 100},
                  {kPropsColumnConcMole, 100},
                  {kColumnConcVolume, 90},
                  {kColumnDiscrPercent, 125},
                  {kColumnRepeatMass, 135},
                  {kColumnExpandedUncMass, 145},
                  {kColumnVerdict, 60}});
      break;
    default:  // GOST R 54484 and any method without a page of its own
      AddColumns({{kColumnMeanMole, 110},
                  {kColumnDiscrMole, 105},
                  {kColumnToleranceMole, 95},
                  {kColumnUncMole, 95},
                  {kColumnMeanMass, 120},
                  {kColumnUncMass, 95},
                  {kColumnVerdict, 70}});
      break;
  }
}

// Runs by index because row i of the calibration table is paired with catalogue component i for
// the tabulated coefficient. Rows no chromatogram yielded (count 0) are skipped. Call
// SetupCalibColumns first, because this only appends rows.
void CDlgTabCalcCalib::FillCalibTab(const Workspace& workspace) {
  const int decimals = workspace.catalogue.lenround;
  const CalcMethod method = workspace.catalogue.calc_type;
  const auto number = [decimals](double value) { return Format("%.*f", decimals, value); };
  const std::vector<CDataComponent>& rows = workspace.calibrationTable.rows;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const CDataComponent& row = rows[i];
    if (row.count == 0) continue;
    std::vector<std::string> cells = {row.alias, number(row.meanConc), number(row.coef)};
    bool marked = false;
    switch (method) {
      case CalcMethod::GostR54484Relative:
      case CalcMethod::GostR54484Calibration:
        cells.push_back(number(row.range));
        // The R 54484 layout shows a limit below 0 as "-", while the 2019 branch below prints its
        // limit as a number whatever its sign.
        cells.push_back(LimitText(row.limit, decimals));
        cells.push_back(Text(row.rejected == 0 ? kYes : kNo));
        marked = row.rejected != 0;
        break;
      case CalcMethod::Gost10679_2019Relative: {
        // A component without a tabulated coefficient has neither Kt nor a difference to show.
        const double tabulated =
            i < workspace.catalogue.components.size()
                ? TabulatedCoefficient2019(workspace.catalogue, workspace.catalogue.components[i])
                : -1.0;
        cells.push_back(number(row.range));
        cells.push_back(number(row.limit));
        // An index past the catalogue gives -1. That case, and any coefficient not above 0, fills
        // both the Kt and the difference cells with "---".
        cells.push_back(tabulated > 0.0 ? number(tabulated) : "---");
        cells.push_back(tabulated > 0.0 ? number(row.coefDiff) : "---");
        cells.push_back(Text(row.rejected == 0 ? kYes : kNo));
        marked = row.rejected != 0;
        break;
      }
      default:
        // Pads the row with "---" up to the column count. For the 2019 absolute layout, the three
        // cells already fill its three columns.
        while (cells.size() < static_cast<std::size_t>(grid().ColumnCount()))
          cells.push_back("---");
        break;
    }
    AddRow(cells, marked);
  }
}

// The only concentration fill that lays out its own columns. A row counts as rejected only when
// its flag equals 1, and then it shows "нет" and is marked.
void CDlgTabCalcConc::FillConc54484(const Workspace& workspace) {
  SetupConcColumns(workspace.catalogue.calc_type);
  const CBaseTable& settings = workspace.catalogue;
  const int decimals = settings.lenround;
  for (const CDataComponent& row : workspace.concTable.rows) {
    if (row.count == 0) continue;
    const bool rejected = row.rejected == 1;
    // Each fraction is rounded by its own uncertainty through FormatRounded, and each uncertainty
    // by itself. The range is printed with plain lenround decimals.
    AddRow({row.alias, FormatRounded(settings, row.molPercent, row.uncMol),
            Format("%.*f", decimals, row.range), LimitText(row.limit, decimals),
            FormatRounded(settings, row.uncMol, row.uncMol),
            FormatRounded(settings, row.massPercent, row.uncMass),
            FormatRounded(settings, row.uncMass, row.uncMass), Text(rejected ? kNo : kYes)},
           rejected);
  }
}

// The sums cover only the rows shown, those with a count above 0. They use 2 decimals whatever
// lenround is.
void CDlgTabCalcConc::FillConc33012(const Workspace& workspace) {
  const CDataTable& table = workspace.concTable;
  const int decimals = workspace.catalogue.lenround;
  const auto number = [decimals](double value) { return Format("%.*f", decimals, value); };
  double massSum = 0.0;
  double moleSum = 0.0;
  for (const CDataComponent& row : table.rows) {
    if (row.count == 0) continue;
    massSum += row.massPercent;
    moleSum += row.molPercent;
    std::vector<std::string> cells = {row.alias, number(row.massPercent), number(row.molPercent)};
    bool marked = false;
    // With fewer than two chromatograms there is no discrepancy to show, so three "-" cells follow
    // the two fractions.
    if (table.chromCount >= 2) {
      cells.push_back(number(row.range));
      // A negative limit keeps the range cell but puts "-" in the limit, uncertainty and verdict
      // cells; such a row is never marked.
      if (row.limit < 0.0) {
        cells.insert(cells.end(), {"-", "-", "-"});
      } else {
        cells.push_back(number(row.limit));
        // The uncertainty carries a "±" prefix; 0.123 with 3 decimals reads "±0.123".
        cells.push_back(Format("±%.*f", decimals, row.uncMass));
        cells.push_back(Text(row.acceptable ? kYes : kNo));
        marked = !row.acceptable;
      }
    } else {
      cells.insert(cells.end(), {"-", "-", "-"});
    }
    AddRow(cells, marked);
  }
  // The mole sum is printed even when it is 0; only the mass sum decides whether the sum rows
  // appear.
  if (massSum > 0.0) {
    AddBlankRow();
    AddRow({Text(ids::k33012SumRow), Format("%.2f", massSum), Format("%.2f", moleSum)});
  }
}

void CDlgTabCalcConc::FillConc10679_76(const Workspace& workspace) {
  const CDataTable& table = workspace.concTable;
  const int decimals = workspace.catalogue.lenround;
  const auto number = [decimals](double value) { return Format("%.*f", decimals, value); };
  for (const CDataComponent& row : table.rows) {
    if (row.count == 0) continue;
    // The name is followed by five "-", one for each column after the component column in the GOST
    // 10679-76 layout.
    if (row.molPercent == 0.0) {  // no molar mass: nothing to show but the name
      AddRow({row.alias, "-", "-", "-", "-", "-"});
      continue;
    }
    std::vector<std::string> cells = {row.alias, number(row.massPercent), number(row.molPercent)};
    bool marked = false;
    // Unlike the other methods, discrepancy columns are filled only for exactly two chromatograms.
    // A limit equal to -1 means no permissible value, which leaves the limit and verdict cells as
    // "-".
    if (table.chromCount == 2) {
      cells.push_back(number(row.discrepancy));
      if (row.limit == -1.0) {
        cells.insert(cells.end(), {"-", "-"});
      } else {
        cells.push_back(number(row.limit));
        cells.push_back(Text(row.acceptable ? kYes : kNo));
        marked = !row.acceptable;
      }
    } else {
      cells.insert(cells.end(), {"-", "-", "-"});
    }
    AddRow(cells, marked);
  }
}

// Row cells: name, mass, mole and volume fractions, discrepancy, limit, expanded uncertainty,
// verdict. That is eight, matching the 2019 concentration layout.
void CDlgTabCalcConc::FillConc10679_2019(const Workspace& workspace) {
  const CBaseTable& settings = workspace.catalogue;
  const CDataTable& table = workspace.concTable;
  const int decimals = settings.lenround;
  const auto number = [decimals](double value) { return Format("%.*f", decimals, value); };
  // A marker below 0 (outside table 7) is no uncertainty to round by.
  const auto rounded = [&settings](double value, double uncertainty) {
    // FormatRounded is given 0 instead of a negative uncertainty.
    return FormatRounded(settings, value, uncertainty > 0.0 ? uncertainty : 0.0);
  };
  double massSum = 0.0;
  double moleSum = 0.0;
  double volumeSum = 0.0;
  for (const CDataComponent& row : table.rows) {
    if (row.count == 0) continue;
    if (row.molPercent <= 0.0 && row.massPercent <= 0.0) {
      AddRow({row.alias, "---", "---", "---", "---", "---", "---", "---"});
      continue;
    }
    // Without a molar mass the fraction of the other unit, without a density the volume
    // fraction, is not known: "---", not 0.
    std::vector<std::string> cells = {
        row.alias, row.massPercent > 0.0 ? rounded(row.massPercent, row.uncMass) : "---",
        row.molPercent > 0.0 ? rounded(row.molPercent, row.uncMol) : "---",
        row.volPercent > 0.0 ? FormatRounded(settings, row.volPercent, 0.0) : "---"};
    // Only positive fractions add to the sums, so a fraction that is not known adds nothing to the
    // sum rows.
    if (row.massPercent > 0.0) massSum += row.massPercent;
    if (row.molPercent > 0.0) moleSum += row.molPercent;
    if (row.volPercent > 0.0) volumeSum += row.volPercent;
    bool marked = false;
    if (table.chromCount >= 2) {
      cells.push_back(row.discrepancy > 0.0 ? number(row.discrepancy) : "---");
      cells.push_back(row.limit > 0.0 ? number(row.limit) : "---");
      // The expanded uncertainty is rounded by itself; 0 or below reads "---".
      cells.push_back(row.uncMass > 0.0 ? rounded(row.uncMass, row.uncMass) : "---");
      // The verdict, and so the marking, appears only where a positive limit exists to compare
      // against.
      if (row.limit > 0.0) {
        cells.push_back(Text(row.acceptable ? kYes : kNo));
        marked = !row.acceptable;
      } else {
        cells.push_back("---");
      }
    } else {
      // With a single chromatogram the four repeatability cells read "---".
      cells.insert(cells.end(), {"---", "---", "---", "---"});
    }
    AddRow(cells, marked);
  }
  if (massSum > 0.0) {
    AddBlankRow();
    AddRow({Text(ids::k2019SumRow), Format("%.2f", massSum), Format("%.2f", moleSum),
            Format("%.2f", volumeSum)});
  }
}

void CalcMetrics::FillMetrics(const Workspace& workspace, const Gost10679Evaluation& evaluation) {
  Clear();
  const CBaseTable& settings = workspace.catalogue;
  const int decimals = settings.lenround;
  // The unit decides the captions of the check columns and which uncertainty is shown.
  const bool mole = evaluation.MoleResults();  // the unit of the evaluation's results
  const std::string unit = Text(mole ? ids::kMetricsUnitMole : ids::kMetricsUnitMass);
  const std::size_t n = evaluation.analysisCount;
  const auto fixed = [](double value, int places) { return Format("%.*f", places, value); };
  // A value below 0 was not computed or is not known.
  const auto known = [&fixed](double value, int places) {
    return value >= 0.0 ? fixed(value, places) : std::string("---");
  };
  // The decimals of a fraction and its uncertainty: by the uncertainty under roundGost.
  const auto places = [&settings](double uncertainty) {
    return RoundedDecimals(settings, uncertainty > 0.0 ? uncertainty : 0.0);
  };

  AddColumns({{ids::kPropsColumnComponent, 150},
              {ids::kMetricsConcMass, 90},
              {ids::kMetricsConcMole, 90},
              {ids::kMetricsConcVolume, 90}});
  // Columns grow with n. For n = 3 there are 4 fraction columns, discrepancy, repeatability,
  // critical range, uncertainty, then 3 mass and 3 mole analysis columns: 14 in all.
  if (n > 1) {
    AddColumn(Format(Text(ids::kMetricsDiscrepancy), unit), 120);
    AddColumn(Format(Text(ids::kMetricsRepeatability), unit), 150);
  }
  if (n > 2) AddColumn(Format(Text(ids::kMetricsCriticalRange), unit), 140);
  AddColumn(Format(Text(ids::kMetricsUncertainty), unit), 180);
  const bool perAnalysis = n >= 2;
  if (perAnalysis) {
    for (const std::int32_t unitId : {ids::kMetricsUnitMass, ids::kMetricsUnitMole}) {
      for (std::size_t i = 1; i <= n; ++i) {
        AddColumn(
            Format(Text(ids::kMetricsAnalysisColumn), static_cast<std::int32_t>(i), Text(unitId)),
            120);
      }
    }
  }
  // Per-analysis values are filled only when the evaluation holds exactly n analyses. Otherwise
  // their cells stay empty.
  const bool analysesShown = perAnalysis && evaluation.analyses.size() == n;
  // The "Конц. X" cells of one analysis item: the mass group first.
  const auto groupValues = [mole](double value, double other) {
    // value is in the evaluation's unit and other in the opposite one; the pair is returned as
    // (mass, mole). With mole results, value 12.5 and other 10.1 give mass 10.1 and mole 12.5.
    return mole ? std::pair{other, value} : std::pair{value, other};
  };

  for (std::size_t j = 0; j < evaluation.results.size(); ++j) {
    const ComponentResult& result = evaluation.results[j];
    std::vector<std::string> cells = {AliasById(settings, workspace.reference, result.componentId),
                                      known(result.massFraction, places(result.uncMass)),
                                      known(result.moleFraction, places(result.uncMole)),
                                      known(result.volumeFraction, decimals)};
    bool marked = false;
    if (n > 1) {
      cells.push_back(known(result.discrepancy, decimals));
      std::string limit = known(result.repeatabilityLimit, decimals);
      // A failed check appends " *" and marks the row; the critical range check at n > 2 can mark
      // it too.
      if (!result.repeatabilityOk) limit += " *";
      cells.push_back(limit);
      marked = !result.repeatabilityOk;
    }
    if (n > 2) {
      std::string range = known(result.criticalRange, decimals);
      if (!result.criticalRangeOk) range += " *";
      cells.push_back(range);
      marked = marked || !result.criticalRangeOk;
    }
    // Only the uncertainty in the evaluation's unit is shown, rounded by itself. A value of 0 or
    // below reads "---".
    const double uncertainty = mole ? result.uncMole : result.uncMass;
    cells.push_back(uncertainty > 0.0 ? fixed(uncertainty, places(uncertainty)) : "---");
    if (perAnalysis) {
      std::vector<std::string> massCells;
      std::vector<std::string> moleCells;
      for (std::size_t i = 0; i < n; ++i) {
        if (!analysesShown) {
          massCells.emplace_back();
          moleCells.emplace_back();
          continue;
        }
        // The items are matched by component: item j of every analysis is result j's component
        // whenever every component has a result; otherwise find it.
        const std::vector<AnalysisItem>& items = evaluation.analyses[i].items;
        const auto item = std::find_if(items.begin(), items.end(), [&](const AnalysisItem& x) {
          return x.componentId == result.componentId;
        });
        // An analysis with no item for this component gets "---" in both its mass and mole cells.
        if (item == items.end()) {
          massCells.emplace_back("---");
          moleCells.emplace_back("---");
          continue;
        }
        const auto [massValue, moleValue] = groupValues(item->value, item->otherValue);
        massCells.push_back(known(massValue, decimals));
        moleCells.push_back(known(moleValue, decimals));
      }
      // All mass cells come before all mole cells, matching the order the analysis columns were
      // added in.
      cells.insert(cells.end(), massCells.begin(), massCells.end());
      cells.insert(cells.end(), moleCells.begin(), moleCells.end());
    }
    AddRow(cells, marked);
  }

  // The conditionally-constant components, in the column of the unit they were entered in.
  const bool conditionsByMole = settings.grad_units == CalibUnits::MolePercent;
  // Index of the uncertainty column: 4 for one analysis, 6 for two, 7 for three or more.
  const std::size_t uncertaintyColumn = 4u + (n > 1 ? 2u : 0u) + (n > 2 ? 1u : 0u);
  double conditionsSum = 0.0;
  for (const ConditionEntry* entry : evaluation.conditions) {
    // Rows have only uncertaintyColumn + 1 cells, so the per-analysis columns stay empty and the
    // row is never marked.
    std::vector<std::string> cells(uncertaintyColumn + 1);
    cells[0] = entry->name;
    // The concentration goes to the mole column (2) when calibration units are mole percent, else
    // to the mass column (1). It is printed with the entry's own precision.
    cells[conditionsByMole ? 2 : 1] = fixed(entry->conc, entry->concPrec);
    cells[uncertaintyColumn] = fixed(entry->uncert, entry->uncertPrec);
    conditionsSum += entry->conc;
    AddRow(cells);
  }

  // An evaluation with no results and no conditions leaves the grid with captions only, with no
  // blank row or sums.
  if (evaluation.results.empty() && evaluation.conditions.empty()) return;
  AddBlankRow();
  // The conditions' sum is added only to the total of the unit they were entered in.
  std::vector<std::string> sums = {
      Text(ids::kMetricsSumRow),
      fixed(evaluation.totalMass + (conditionsByMole ? 0.0 : conditionsSum), decimals),
      fixed(evaluation.totalMole + (conditionsByMole ? conditionsSum : 0.0), decimals),
      fixed(evaluation.totalVolume, decimals)};
  if (perAnalysis) {
    // Empty cells pad the sums row up to the uncertainty column. The per-analysis sums then
    // follow: mass group first, then mole group.
    sums.resize(uncertaintyColumn + 1);
    std::vector<std::string> moleCells;
    for (std::size_t i = 0; i < n; ++i) {
      if (!analysesShown) {
        sums.emplace_back();
        moleCells.emplace_back();
        continue;
      }
      const AnalysisValues& values = evaluation.analyses[i];
      const auto [massSum, moleSum] = groupValues(values.sumValue, values.sumOther);
      sums.push_back(fixed(massSum, decimals));
      moleCells.push_back(fixed(moleSum, decimals));
    }
    sums.insert(sums.end(), moleCells.begin(), moleCells.end());
  }
  AddRow(sums);
}

void GradInfo::FillGradInfo(const Workspace& workspace, const Gost10679Evaluation& evaluation) {
  Clear();
  AddColumns({{ids::kPropsColumnComponent, 90},
              {ids::kGradInfoCoef, 90},
              {ids::kGradInfoAcceptable, 90},
              {ids::kGradInfoTableCoef, 120},
              {kColumnDifference, 90}});
  // When the evaluation did not calibrate, the page keeps its five captions and no rows.
  if (!evaluation.calibrated) return;
  const int decimals = workspace.catalogue.lenround;
  for (const CalibrationResult& result : evaluation.calibrationResults) {
    // A tabulated coefficient of 0 or below means there is none: its cell and the difference read
    // "---".
    const bool tabulated = result.tableCoef > 0.0;
    std::string difference = tabulated ? Format("%.*f", decimals, result.tableDiff) : "---";
    if (tabulated && !result.tableAgrees) difference += " *";
    // The row is marked when the coefficient is not acceptable or tableAgrees is false, whether or
    // not a tabulated coefficient exists.
    AddRow({AliasById(workspace.catalogue, workspace.reference, result.componentId),
            Format("%.*f", decimals, result.coef), Text(result.acceptable ? kYes : kNo),
            tabulated ? Format("%.*f", decimals, result.tableCoef) : "---", difference},
           !result.acceptable || !result.tableAgrees);
  }
}

void GradInfo::FillAbsoluteCoefficients(const Workspace& workspace,
                                        const Gost10679Evaluation& evaluation) {
  Clear();
  AddColumns({{ids::kPropsColumnComponent, 90}, {ids::kGradInfoAbsoluteCoef, 100}});
  // One row per absolute coefficient, with no verdict and no marking.
  for (const AbsoluteCoefficient& coefficient : evaluation.coefficients) {
    AddRow({AliasById(workspace.catalogue, workspace.reference, coefficient.componentId),
            Format("%.*f", workspace.catalogue.lenround, coefficient.coef)});
  }
}

}  // namespace zeta::ui
