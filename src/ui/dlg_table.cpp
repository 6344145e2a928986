/*
 * Shows the catalogue's components in a grid with their number, name, alias and, depending on
 * method, detector and units, one coefficient column. The alias and some coefficients can be
 * edited in place. Each committed edit is written straight into ws_.catalogue, and an alias also
 * into the calibration table's row with the same index. OnOk saves the whole catalogue and closes;
 * if the save fails, the edits stay in memory and the dialog stays open.
 */
#include "ui/dlg_table.h"

#include "model/reference_store.h"
#include "platform/case_mapping.h"
#include "platform/format.h"
#include "report/report.h"
#include "resources/dialog_ids.h"
#include "resources/string_ids.h"
#include "toolkit/grid_ctrl.h"
#include "ui/calculation_run.h"
#include "ui/dialog_data.h"

namespace zeta::ui {

using toolkit::CGridCtrl;
using toolkit::Notification;

namespace {

// Grid column indices. Column 3 exists only when the coefficient column is shown.
constexpr std::int32_t kNumberColumn = 0;
constexpr std::int32_t kKeyColumn = 1;
constexpr std::int32_t kAliasColumn = 2;
constexpr std::int32_t kCoefficientColumn = 3;

constexpr std::uint16_t kLanguageEnglish = 1033;

// The methods under which only the alias may be edited; their coefficient column shows "---".
bool HasNoEditableCoefficient(CalcMethod method) {
  return method == CalcMethod::GostR54484Relative || method == CalcMethod::GostR54484Calibration ||
         method == CalcMethod::Gost10679_2019Absolute;
}

}  // namespace

// Chooses whether the coefficient column is shown, its caption and the component member it shows.
// For example, GOST 10679-76 with a TCD shows dtp_G10679 under the TCD mass caption. GOST 33012
// method B shows g33012b whatever the detector.
CoefficientColumn CoefficientColumnFor(const CBaseTable& catalogue) {
  // Shown with no member, so every cell of the column reads "---".
  const CoefficientColumn none{true, ids::kTableColumnFidMass, nullptr};
  const bool tcd = catalogue.detect_type == DetectorType::Tcd;
  const bool fid = catalogue.detect_type == DetectorType::Fid;
  switch (catalogue.calc_type) {
    case CalcMethod::Gost33012MethodB:
      return {true, ids::kTableColumnFidMass, &CBaseComponent::g33012b};
    case CalcMethod::Gost10679_76:
      if (tcd) return {true, ids::kTableColumnTcdMass, &CBaseComponent::dtp_G10679};
      if (fid) return {true, ids::kTableColumnFidMass, &CBaseComponent::pid_G10679};
      return none;
    case CalcMethod::Gost10679_2019Relative:
      if (fid) return {true, ids::kTableColumnFidMass, &CBaseComponent::fid_g10679_2019};
      if (!tcd) return none;
      if (catalogue.grad_units == CalibUnits::MassPercent) {
        return {true, ids::kTableColumnTcdMass, &CBaseComponent::tcd_g10679_2019_mass};
      }
      if (catalogue.grad_units == CalibUnits::MolePercent) {
        return {true, ids::kTableColumnTcdMolar, &CBaseComponent::tcd_g10679_2019_mm};
      }
      // With a TCD and units that are neither mass nor mole %, the column is left out entirely.
      return {false, 0, nullptr};
    default: return none;
  }
}

std::int32_t CDlgTable::ShowModal(toolkit::Toolkit& toolkit, toolkit::Window* parent) {
  toolkit_ = &toolkit;
  const std::int32_t result = toolkit.RunModal(ids::kDlgTable, *this, parent);
  toolkit_ = nullptr;
  return result;
}

void CDlgTable::OnInit() {
  // Worked out once per opening; the method and detector cannot change while this dialog runs.
  coefficient_ = CoefficientColumnFor(ws_.catalogue);
  CGridCtrl& grid = window().Grid(ids::kTableGrid);
  grid.DeleteAllColumns();
  grid.InsertColumnFromString(kNumberColumn, ids::kTableColumnNumber, 40);
  grid.InsertColumnFromString(kKeyColumn, ids::kTableColumnComponent, 200);
  grid.InsertColumnFromString(kAliasColumn, ids::kTableColumnAlias, 200);
  if (coefficient_.shown) {
    grid.InsertColumnFromString(kCoefficientColumn, coefficient_.captionId, 180);
  }
  FillComponentGrid();
}

std::string CDlgTable::CoefficientText(double value) const {
  // The negated comparison makes zero, negative values and NaN all show "---". For example, with
  // lenround 3, 1.23456 is shown as "1.235".
  if (!(value > 0.0)) return "---";
  return Format("%.*f", ws_.catalogue.lenround, value);
}

void CDlgTable::FillComponentGrid() {
  CGridCtrl& grid = window().Grid(ids::kTableGrid);
  grid.DeleteAllRows();
  // Displayed numbers start at 1, while rows start at 0.
  std::int32_t position = 1;
  for (const CBaseComponent& component : ws_.catalogue.components) {
    const std::int32_t row = grid.AppendRow();
    grid.SetCellText(row, kNumberColumn, Format("%i", position++));
    grid.SetCellText(row, kKeyColumn, component.name);
    grid.SetCellText(row, kAliasColumn, component.alias);
    if (coefficient_.shown) {
      grid.SetCellText(
          row, kCoefficientColumn,
          coefficient_.field != nullptr ? CoefficientText(component.*coefficient_.field) : "---");
    }
  }
}

std::intptr_t CDlgTable::OnNotify(const Notification& notification) {
  // Notifications from other controls, and other codes, answer 0.
  if (notification.controlId != ids::kTableGrid) return 0;
  // The notification carries the row and column in first and second.
  const auto row = static_cast<std::int32_t>(notification.first);
  const auto column = static_cast<std::int32_t>(notification.second);
  if (notification.code == toolkit::kGridBeginEdit) return GridBeginEdit(row, column) ? 1 : 0;
  if (notification.code == toolkit::kGridCellEdited) {
    GridCellEdited(row, column);
    return 1;  // the cell keeps the text as typed
  }
  return 0;
}

bool CDlgTable::GridBeginEdit(std::int32_t row, std::int32_t column) const {
  (void)row;
  // The column alone decides: the alias is always editable, and the coefficient only under methods
  // outside HasNoEditableCoefficient.
  if (column == kAliasColumn) return true;
  return column == kCoefficientColumn && !HasNoEditableCoefficient(ws_.catalogue.calc_type);
}

void CDlgTable::GridCellEdited(std::int32_t row, std::int32_t column) {
  // Rows outside the catalogue are ignored, so a row index always addresses an existing component
  // below.
  if (row < 0 || static_cast<std::size_t>(row) >= ws_.catalogue.components.size()) return;
  const auto index = static_cast<std::size_t>(row);
  CBaseComponent& component = ws_.catalogue.components[index];
  const std::string text = window().Grid(ids::kTableGrid).CellText(row, column);
  if (column == kAliasColumn) {
    // Peak names are matched lower-cased, so the catalogue keeps its aliases lower-cased.
    component.alias = ToLower(text);
    // Only an existing calibration row with the same index is updated; a shorter table is left as
    // it is.
    if (index < ws_.calibrationTable.rows.size()) {
      ws_.calibrationTable.rows[index].alias = component.alias;
    }
  } else if (column == kCoefficientColumn && coefficient_.field != nullptr) {
    // The whole text is read: one that is no number ("1,25" too), or no finite one, reads 0 and
    // shows "---" at the next filling.
    component.*coefficient_.field = ParseNumber(text).value_or(0.0);
  }
}

void CDlgTable::OnOk() {
  try {
    // The aliases go back to the locale they were read from.
    const std::uint16_t language =
        ws_.catalogue.aliasLocale == "ru" ? kLanguageRussian : kLanguageEnglish;
    // A throw from the save is caught below, so ws_.catalogue keeps its edits either way.
    SaveCatalogue(ws_.catalogue, language);
  } catch (const std::exception& error) {
    // Nothing is lost: the edits stay in memory and the dialog stays open.
    ShowFailure(ws_.strings, *toolkit_, &window(), DescribeFailure(error));
    return;
  }
  // Closes only after a successful save.
  window().Close(toolkit::kIdOk);
}

}  // namespace zeta::ui
