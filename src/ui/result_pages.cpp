#include "ui/result_pages.h"

#include "calc/result_metrics.h"
#include "platform/format.h"
#include "platform/string_ids.h"

namespace zeta::ui {

using toolkit::CGridCtrl;
using toolkit::Toolkit;
using toolkit::Window;

namespace {

constexpr std::int32_t kGridId = 1001;
constexpr std::int32_t kPageTemplate = 103;

constexpr std::int32_t kComponent = ids::kConditionsComponent;  // "Компонент"
using ids::kNo;
using ids::kYes;

// Column captions (string ids).
constexpr std::int32_t kCalibConcMole = 387, kCalibConcMass = 388, kMeanCoef = 389,
                       kRelativeRange = 390, kRangeTolerance = 391, kVerdict = 392,
                       kDifference = 393, kNorm = 394, kTableCoef = 395, kCoefDiff = 396,
                       kMeanMole = 397, kDiscrMole = 398, kToleranceMole = 399, kUncMole = 400,
                       kMeanMass = 401, kUncMass = 402, kAvgMass = 403, kAvgMole = 404,
                       kDiscrPercent = 405, kRepeatPercent = 406, kRelError = 407,
                       kDiscrMass = 408, kRepeatMass = 409, kConcVolume = 410,
                       kExpandedUncMass = 411, kConcMass = ids::kPropsColumnConcMass,
                       kConcMole = ids::kPropsColumnConcMole;

// A limit below 0 is no permissible value; its cell reads "-".
std::string LimitText(double limit, int decimals) {
  return limit < 0.0 ? "-" : Format("%.*f", decimals, limit);
}

}  // namespace

void GridPage::Create(Toolkit& toolkit, Window& parent, std::int32_t tabControlId,
                      Toolkit::PageMargins margins) {
  page_ = toolkit.CreatePage(kPageTemplate, *this, parent, tabControlId, margins);
}

CGridCtrl& GridPage::grid() const { return window().Grid(kGridId); }

void GridPage::Clear() {
  grid().DeleteAllRows();
  grid().DeleteAllColumns();
}

std::int32_t GridPage::AddBlankRow() { return grid().AppendRow(); }

void GridPage::AddColumns(std::initializer_list<Column> columns) {
  for (const Column& column : columns) {
    grid().InsertColumnFromString(grid().ColumnCount(), column.stringId, column.width);
  }
}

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
      AddColumns({{kCalibConcMole, 150}, {kMeanCoef, 80}, {kRelativeRange, 120},
                  {kRangeTolerance, 90}, {kVerdict, 70}});
      break;
    case CalcMethod::Gost10679_2019Relative:
      AddColumns({{detector == DetectorType::Tcd ? kCalibConcMole : kCalibConcMass, 130},
                  {kMeanCoef, 80}, {kDifference, 100}, {kNorm, 70}, {kTableCoef, 100},
                  {kCoefDiff, 120}, {kVerdict, 70}});
      break;
    case CalcMethod::Gost10679_2019Absolute:
      AddColumns({{kCalibConcMole, 150}, {kMeanCoef, 80}});
      break;
    default: break;
  }
}

void CDlgTabCalcConc::SetupConcColumns(CalcMethod method) {
  Clear();
  AddColumns({{kComponent, 130}});
  switch (method) {
    case CalcMethod::Gost33012MethodB:
      AddColumns({{kAvgMass, 100}, {kAvgMole, 100}, {kDiscrPercent, 120}, {kRepeatPercent, 135},
                  {kRelError, 155}, {kVerdict, 60}});
      break;
    case CalcMethod::Gost10679_76:
      AddColumns({{kMeanMass, 120}, {kMeanMole, 110}, {kDiscrMass, 105}, {kRepeatMass, 135},
                  {kVerdict, 60}});
      break;
    case CalcMethod::Gost10679_2019Relative:
    case CalcMethod::Gost10679_2019Absolute:
      AddColumns({{kConcMass, 100}, {kConcMole, 100}, {kConcVolume, 90}, {kDiscrPercent, 125},
                  {kRepeatMass, 135}, {kExpandedUncMass, 145}, {kVerdict, 60}});
      break;
    default:  // GOST R 54484 and any method without a page of its own
      AddColumns({{kMeanMole, 110}, {kDiscrMole, 105}, {kToleranceMole, 95}, {kUncMole, 95},
                  {kMeanMass, 120}, {kUncMass, 95}, {kVerdict, 70}});
      break;
  }
}

void CDlgTabCalcCalib::FillCalibTab(const Workspace& workspace) {
  const int decimals = workspace.catalogue.lenround;
  const CalcMethod method = workspace.catalogue.calc_type;
  const auto number = [decimals](double value) { return Format("%.*f", decimals, value); };
  for (const CDataComponent& row : workspace.calibrationTable.rows) {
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
      // GOST 10679-2019, relative calibration (calc_type 5): its cells (range, limit, tabulated
      // coefficient, difference, verdict) come with that method.
      default:
        while (cells.size() < static_cast<std::size_t>(grid().ColumnCount())) cells.push_back("---");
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

}  // namespace zeta::ui
