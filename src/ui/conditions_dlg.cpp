/*
 * Shows the workspace's conditionally-constant entries in a three-column grid and edits them in
 * place. Add and Remove change the list and rebuild the grid through Fill. An edited cell
 * re-parses its whole row back into the list entry. Each entry keeps the decimals the user typed,
 * so Fill shows the numbers as they were entered.
 */
#include "ui/conditions_dlg.h"

#include "platform/c_locale.h"
#include "platform/format.h"
#include "report/settings.h"
#include "resources/dialog_ids.h"
#include "resources/string_ids.h"
#include "toolkit/grid_ctrl.h"

namespace zeta::ui {

using toolkit::CGridCtrl;
using toolkit::CommandCode;
using toolkit::kGridBeginEdit;
using toolkit::kGridCellEdited;
using toolkit::Notification;
using toolkit::Toolkit;
using toolkit::Window;

namespace {

constexpr std::int32_t kColumnWidth = 120;

// Decimals of a typed number: the characters after its first ".", 1 when there is none.
std::int32_t PrecisionOf(const std::string& text) {
  // Counts code points rather than bytes: bytes of the form 10xxxxxx continue a UTF-8 character
  // and are skipped. Example: "1.50" gives 2, "5." gives 0, "5" gives 1.
  const std::size_t point = text.find('.');
  if (point == std::string::npos) return 1;
  std::int32_t characters = 0;
  for (std::size_t i = point + 1; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0U) != 0x80U) ++characters;
  }
  return characters;
}

std::optional<double> ReadNumber(const std::string& text) {
  std::size_t consumed = 0;
  const double value = ParseDouble(text, &consumed);
  // Only an unreadable start is refused: "2.5abc" reads 2.5, because text after the parsed prefix
  // is ignored.
  if (consumed == 0) return std::nullopt;
  return value;
}

}  // namespace

void ConditionsDlg::LoadConditions(const HostApi& host) { list() = ReadConditions(host); }

void ConditionsDlg::SaveConditions(const HostApi& host) const { WriteConditions(host, list()); }

std::int32_t ConditionsDlg::ShowModal(Toolkit& toolkit, Window* parent) {
  return toolkit.RunModal(ids::kDlgConditions, *this, parent);
}

void ConditionsDlg::OnInit() {
  CGridCtrl& grid = window().Grid(ids::kConditionsGrid);
  grid.DeleteAllColumns();
  grid.InsertColumnFromString(0, ids::kConditionsComponent, kColumnWidth);
  grid.InsertColumnFromString(1, ids::kConditionsConcentration, kColumnWidth);
  grid.InsertColumnFromString(2, ids::kConditionsUncertainty, kColumnWidth);
  // Columns must exist before Fill writes cells 0 to 2.
  Fill();
}

void ConditionsDlg::Fill() {
  CGridCtrl& grid = window().Grid(ids::kConditionsGrid);
  grid.DeleteAllRows();
  for (const ConditionEntry& entry : list()) {
    const std::int32_t row = grid.AppendRow();
    grid.SetCellText(row, 0, entry.name);
    grid.SetCellText(row, 1, Format("%.*f", entry.concPrec, entry.conc));
    grid.SetCellText(row, 2, Format("%.*f", entry.uncertPrec, entry.uncert));
  }
}

void ConditionsDlg::OnCommand(std::int32_t controlId, CommandCode code) {
  (void)code;
  if (controlId == ids::kConditionsAdd) AddEntry();
  if (controlId == ids::kConditionsRemove) RemoveSelected();
}

void ConditionsDlg::AddEntry() {
  // A new entry is 0 ± 0 shown with one decimal each.
  list().push_back(
      ConditionEntry{workspace_.strings.Load(ids::kConditionsNewName), 0.0, 0.0, 1, 1});
  Fill();
}

void ConditionsDlg::RemoveSelected() {
  const std::int32_t row = window().Grid(ids::kConditionsGrid).FirstSelectedRow();
  // A negative row means nothing is selected. Grid rows match list indexes because Fill appends in
  // list order.
  if (row < 0 || static_cast<std::size_t>(row) >= list().size()) return;
  list().erase(list().begin() + row);
  Fill();
}

std::intptr_t ConditionsDlg::OnNotify(const Notification& notification) {
  if (notification.controlId != ids::kConditionsGrid) return 0;
  if (notification.code == kGridBeginEdit) return 1;
  if (notification.code == kGridCellEdited) {
    const auto row = static_cast<std::int32_t>(notification.first);
    if (row < 0 || static_cast<std::size_t>(row) >= list().size()) return 1;
    const CGridCtrl& grid = window().Grid(ids::kConditionsGrid);
    // The grid is not refilled, so the cell keeps the text as typed while the entry stores its
    // value and decimals. Example: "0.250" stores 0.25 with precision 3, and Fill later shows
    // "0.250" again.
    list()[static_cast<std::size_t>(row)] =
        ParseRow(grid.CellText(row, 0), grid.CellText(row, 1), grid.CellText(row, 2));
    return 1;
  }
  return 0;
}

ConditionEntry ConditionsDlg::ParseRow(const std::string& name, const std::string& concText,
                                       const std::string& uncertText) {
  ConditionEntry entry;
  entry.name = name;
  const std::optional<double> conc = ReadNumber(concText);
  const std::optional<double> uncert = ReadNumber(uncertText);
  entry.conc = conc.value_or(0.0);
  // An uncertainty is kept only when the concentration read. Example: concentration "abc" with
  // uncertainty "0.1" stores 0 and 0.
  entry.uncert = conc ? uncert.value_or(0.0) : 0.0;
  entry.concPrec = PrecisionOf(concText);
  entry.uncertPrec = PrecisionOf(uncertText);
  return entry;
}

}  // namespace zeta::ui
