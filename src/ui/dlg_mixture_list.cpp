// The mixture list page (see dlg_mixture_list.h and docs/host-input.md).

#include "ui/dlg_mixture_list.h"

#include "platform/dates.h"
#include "platform/format.h"
#include "resources/dialog_ids.h"
#include "resources/string_ids.h"

namespace zeta::ui {

using toolkit::CGridCtrl;
using toolkit::GridSortKind;
using toolkit::Notification;

namespace {

// The grid's columns in the order FillMixtureGrid fills its cells: 0 is the row number, 1 the
// name, 2 the cylinder, 3 the type, 4 and 5 the release and expiry dates.
constexpr toolkit::StringColumn kColumns[] = {
    {ids::kListColumnNumber, 40},       {ids::kMixtureColumnName, 350},
    {ids::kMixtureColumnCylinder, 180}, {ids::kMixtureColumnType, 50},
    {ids::kMixtureColumnReleased, 110}, {ids::kMixtureColumnExpires, 110},
};
// Column 1, the name, is the one the grid stretches.
constexpr std::int32_t kStretchColumn = 1;

// A release or expiry date: the user's short date, "---" for none (negative).
std::string DateCell(std::int64_t seconds) {
  // A negative count of seconds stands for no date.
  return seconds < 0 ? std::string("---") : FormatUserShortDate(seconds);
}

}  // namespace

void DlgMixtureList::Create(toolkit::Toolkit& toolkit, toolkit::Window& parent,
                            std::int32_t tabControlId, toolkit::Toolkit::PageMargins margins) {
  page_ = toolkit.CreatePage(ids::kDlgMixtureList, *this, parent, tabControlId, margins);
}

void DlgMixtureList::OnInit() {
  CGridCtrl& table = grid();
  table.AppendColumnsFromStrings(kColumns);
  table.SetStretchColumn(kStretchColumn);
  table.StretchColumn();
}

void DlgMixtureList::FillMixtureGrid() {
  CGridCtrl& table = grid();
  table.DeleteAllRows();
  info_.Clear();
  std::int32_t position = 0;
  // Rows follow the cache's order. The position counter numbers them from 1, so the third mixture
  // shows 3.
  for (const auto& [id, mixture] : cache_.mixtures()) {
    const std::int32_t row = table.AppendRow();
    table.SetRowNumber(row, ++position);
    table.SetCellText(row, 1, mixture->name);
    table.SetCellText(row, 2, mixture->cylinder);
    const std::int32_t typeText = MixtureTypeTextId(mixture->type);
    // A type with no text id (0) leaves the cell empty instead of loading string 0.
    table.SetCellText(row, 3, typeText == 0 ? std::string() : strings_.Load(typeText));
    table.SetCellText(row, 4, DateCell(mixture->releaseDate));
    table.SetCellText(row, 5, DateCell(mixture->expiryDate));
    // The mixture id stays with the row, so a selection still finds its mixture after the grid is
    // sorted.
    table.RowData(row).userData = id;
  }
}

void DlgMixtureList::ShowMixtureComposition(std::int32_t id) {
  const std::shared_ptr<Mixture> mixture = cache_.Get(id);
  // An id that is not cached leaves the information page as it was.
  if (mixture == nullptr) return;
  CGridCtrl& table = info_.grid();
  std::int32_t position = 0;
  for (const MixtureComponent& component : mixture->components) {
    // Rows are appended to what the page holds, so callers clear it first, as OnNotify does.
    const std::int32_t row = info_.AddBlankRow();
    table.SetCellText(row, 0, Format("%d", ++position));
    table.SetCellText(row, 1, component.name);
    info_.SetCellValue(row, 2, component.concentration);
    info_.SetCellValue(row, 3, component.deviation);
  }
}

std::intptr_t DlgMixtureList::OnNotify(const Notification& notification) {
  if (notification.controlId != ids::kMixtureListGrid) return 0;
  if (notification.code == toolkit::kGridRowSelected) {
    const auto row = static_cast<std::int32_t>(notification.first);
    // A row index outside the grid is ignored, and the information page keeps its contents.
    if (row < 0 || row >= grid().RowCount()) return 0;
    info_.Clear();
    ShowMixtureComposition(static_cast<std::int32_t>(grid().RowData(row).userData));
    return 0;
  }
  if (notification.code == toolkit::kGridSortRequest) {
    // The sort kind matches kColumns: the number column sorts as numbers, the two date columns as
    // dates, the others as text.
    switch (notification.first) {
      case 0: return static_cast<std::intptr_t>(GridSortKind::Number);
      case 4:
      case 5: return static_cast<std::intptr_t>(GridSortKind::Date);
      default: return static_cast<std::intptr_t>(GridSortKind::Text);
    }
  }
  return 0;
}

}  // namespace zeta::ui
