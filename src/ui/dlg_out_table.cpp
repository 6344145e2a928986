/*
 * Fills one grid page whose columns depend on the page kind, and writes numbers into its cells.
 * OnInit replaces all rows and columns with the kind's column set. Callers then empty the grid,
 * append rows and write cells through Clear, AddBlankRow and SetCellValue, and the columns stay in
 * place throughout.
 */
#include "ui/dlg_out_table.h"

#include <limits>

#include "platform/format.h"
#include "resources/dialog_ids.h"
#include "resources/string_ids.h"

namespace zeta::ui {

using toolkit::CGridCtrl;
using toolkit::Toolkit;
using toolkit::Window;

namespace {

// A width of 0: sized to the header text.
constexpr toolkit::StringColumn kChromatogramColumns[] = {
    {ids::kInfoColumnNumber, 30},        {ids::kInfoColumnPeak, 490},
    {ids::kInfoColumnChannel, 0},        {ids::kInfoColumnArea, 90},
    {ids::kInfoColumnConcentration, 90}, {ids::kInfoColumnRetention, 115},
};
// Every mixture column has its own width, so none of them is sized to its header.
constexpr toolkit::StringColumn kMixtureColumns[] = {
    {ids::kInfoColumnNumber, 40},
    {ids::kInfoColumnComponent, 350},
    {ids::kInfoColumnMixtureConc, 150},
    {ids::kInfoColumnMixtureUnc, 150},
};

}  // namespace

void CDlgOutTable::Create(Toolkit& toolkit, Window& parent, std::int32_t tabControlId,
                          Toolkit::PageMargins margins) {
  page_ = toolkit.CreatePage(ids::kDlgTablePage, *this, parent, tabControlId, margins);
}

void CDlgOutTable::OnInit() { SetupColumns(); }

void CDlgOutTable::SetupColumns() {
  CGridCtrl& table = grid();
  // Deleting the rows and columns first means a repeated initialisation still ends with exactly
  // one column set.
  table.DeleteAllRows();
  table.DeleteAllColumns();
  using Columns = std::span<const toolkit::StringColumn>;
  const Columns columns = kind_ == OutTableKind::ChromatogramInfo ? Columns(kChromatogramColumns)
                                                                  : Columns(kMixtureColumns);
  table.AppendColumnsFromStrings(columns);
  // A column without a width of its own is sized once every column is in place.
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // In the chromatogram set only the channel column (index 2) has width 0, so it alone is sized
    // to its header.
    if (columns[i].width == 0) table.SizeColumnToHeader(static_cast<std::int32_t>(i));
  }
}

void CDlgOutTable::SetCellValue(std::int32_t row, std::int32_t column, double value) {
  if (value == std::numeric_limits<double>::lowest()) {
    grid().SetCellText(row, column, "");
    return;
  }
  if (value == std::numeric_limits<double>::max()) {
    grid().SetCellText(row, column, "---");
    return;
  }
  grid().SetCellText(row, column, Format("%.*f", 2, value));
}

std::int32_t CDlgOutTable::AddBlankRow() { return grid().AppendRow(); }

}  // namespace zeta::ui
