#include "ui/dlg_out_table.h"

#include <limits>

#include "platform/format.h"

namespace zeta::ui {

using toolkit::CGridCtrl;
using toolkit::Toolkit;
using toolkit::Window;

namespace {

struct ColumnSpec {
  std::int32_t stringId;
  std::int32_t width;  // pixels; 0 = sized to its header text
};

constexpr ColumnSpec kChromatogramColumns[] = {
    {174, 30}, {175, 490}, {176, 0}, {177, 90}, {178, 90}, {179, 115},
};
constexpr ColumnSpec kMixtureColumns[] = {
    {174, 40}, {180, 350}, {181, 150}, {182, 150},
};

}  // namespace

void CDlgOutTable::Create(Toolkit& toolkit, Window& parent, std::int32_t tabControlId,
                          Toolkit::PageMargins margins) {
  page_ = toolkit.CreatePage(kDlgOutTableTemplate, *this, parent, tabControlId, margins);
}

void CDlgOutTable::OnInit() { SetupColumns(); }

void CDlgOutTable::SetupColumns() {
  CGridCtrl& table = grid();
  table.DeleteAllRows();
  table.DeleteAllColumns();
  const std::span<const ColumnSpec> columns = kind_ == OutTableKind::ChromatogramInfo
                                                  ? std::span<const ColumnSpec>(kChromatogramColumns)
                                                  : std::span<const ColumnSpec>(kMixtureColumns);
  std::int32_t index = 0;
  for (const ColumnSpec& column : columns) {
    table.InsertColumnFromString(index++, column.stringId, column.width);
  }
  // A column without a width of its own is sized once every column is in place.
  for (std::int32_t i = 0; i < index; ++i) {
    if (columns[static_cast<std::size_t>(i)].width == 0) table.SizeColumnToHeader(i);
  }
}

void CDlgOutTable::SetCellValue(std::int32_t row, std::int32_t column, double value) {
  if (value == std::numeric_limits<double>::lowest()) {
    grid().SetCellText(row, column, "");
    return;
  }
  grid().SetCellText(row, column, Format("%.*f", 2, value));
}

std::int32_t CDlgOutTable::AddBlankRow() { return grid().AppendRow(); }

}  // namespace zeta::ui
