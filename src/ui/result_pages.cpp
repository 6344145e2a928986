#include "ui/result_pages.h"

#include "calc/gost10679_2019.h"
#include "calc/result_metrics.h"
#include "platform/format.h"
#include "resources/dialog_ids.h"
#include "resources/string_ids.h"

namespace zeta::ui {

using toolkit::CGridCtrl;
using toolkit::Toolkit;
using toolkit::Window;

namespace {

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
  return limit < 0.0 ? "-" : Format("%.*f", decimals, limit);
}

}  // namespace

void GridPage::Create(Toolkit& toolkit, Window& parent, std::int32_t tabControlId,
                      Toolkit::PageMargins margins) {
  page_ = toolkit.CreatePage(ids::kDlgTablePage, *this, parent, tabControlId, margins);
}

CGridCtrl& GridPage::grid() const { return window().Grid(ids::kTablePageGrid); }

void GridPage::Clear() {
  grid().DeleteAllRows();
  grid().DeleteAllColumns();
}

std::int32_t GridPage::AddBlankRow() { return grid().AppendRow(); }

std::int32_t GridPage::AddRow(const std::vector<std::string>& cells, bool marked) {
  CGridCtrl& table = grid();
  const std::int32_t row = table.AppendRow();
  for (std::size_t column = 0; column < cells.size(); ++column) {
    table.SetCellText(row, static_cast<std::int32_t>(column), cells[column]);
  }
  if (marked) table.RowData(row).backColor = kMarkedRowColor;
  return row;
}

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
    case CalcMethod::Gost10679_2019Absolute:
      AddColumns({{kColumnCalibConcMole, 150}, {kColumnMeanCoef, 80}});
      break;
    default: break;
  }
}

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
        cells.push_back(tabulated > 0.0 ? number(tabulated) : "---");
        cells.push_back(tabulated > 0.0 ? number(row.coefDiff) : "---");
        cells.push_back(Text(row.rejected == 0 ? kYes : kNo));
        marked = row.rejected != 0;
        break;
      }
      default:
        while (cells.size() < static_cast<std::size_t>(grid().ColumnCount()))
          cells.push_back("---");
        break;
    }
    AddRow(cells, marked);
  }
}

void CDlgTabCalcConc::FillConc54484(const Workspace& workspace) {
  SetupConcColumns(workspace.catalogue.calc_type);
  const CBaseTable& settings = workspace.catalogue;
  const int decimals = settings.lenround;
  for (const CDataComponent& row : workspace.concTable.rows) {
    if (row.count == 0) continue;
    const bool rejected = row.rejected == 1;
    AddRow({row.alias, FormatRounded(settings, row.molPercent, row.uncMol),
            Format("%.*f", decimals, row.range), LimitText(row.limit, decimals),
            FormatRounded(settings, row.uncMol, row.uncMol),
            FormatRounded(settings, row.massPercent, row.uncMass),
            FormatRounded(settings, row.uncMass, row.uncMass), Text(rejected ? kNo : kYes)},
           rejected);
  }
}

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
    if (table.chromCount >= 2) {
      cells.push_back(number(row.range));
      if (row.limit < 0.0) {
        cells.insert(cells.end(), {"-", "-", "-"});
      } else {
        cells.push_back(number(row.limit));
        cells.push_back(Format("±%.*f", decimals, row.uncMass));
        cells.push_back(Text(row.acceptable ? kYes : kNo));
        marked = !row.acceptable;
      }
    } else {
      cells.insert(cells.end(), {"-", "-", "-"});
    }
    AddRow(cells, marked);
  }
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
    if (row.molPercent == 0.0) {  // no molar mass: nothing to show but the name
      AddRow({row.alias, "-", "-", "-", "-", "-"});
      continue;
    }
    std::vector<std::string> cells = {row.alias, number(row.massPercent), number(row.molPercent)};
    bool marked = false;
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

void CDlgTabCalcConc::FillConc10679_2019(const Workspace& workspace) {
  const CBaseTable& settings = workspace.catalogue;
  const CDataTable& table = workspace.concTable;
  const int decimals = settings.lenround;
  const auto number = [decimals](double value) { return Format("%.*f", decimals, value); };
  // A marker below 0 (outside table 7) is no uncertainty to round by.
  const auto rounded = [&settings](double value, double uncertainty) {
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
    if (row.massPercent > 0.0) massSum += row.massPercent;
    if (row.molPercent > 0.0) moleSum += row.molPercent;
    if (row.volPercent > 0.0) volumeSum += row.volPercent;
    bool marked = false;
    if (table.chromCount >= 2) {
      cells.push_back(row.discrepancy > 0.0 ? number(row.discrepancy) : "---");
      cells.push_back(row.limit > 0.0 ? number(row.limit) : "---");
      cells.push_back(row.uncMass > 0.0 ? rounded(row.uncMass, row.uncMass) : "---");
      if (row.limit > 0.0) {
        cells.push_back(Text(row.acceptable ? kYes : kNo));
        marked = !row.acceptable;
      } else {
        cells.push_back("---");
      }
    } else {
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

}  // namespace zeta::ui
