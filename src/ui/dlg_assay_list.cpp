// The chromatogram list page (see dlg_assay_list.h and docs/host-input.md).

#include "ui/dlg_assay_list.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "platform/dates.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "resources/dialog_ids.h"
#include "resources/string_ids.h"
#include "ui/calculation_run.h"

namespace zeta::ui {

using toolkit::CGridCtrl;
using toolkit::GridSortKind;
using toolkit::Notification;

namespace {

// Column order fixes the cell indexes AppendRow writes: 0 number, 1 file name, 2 sample, 3 method,
// 4 mixture, 5 date, 6 role.
constexpr toolkit::StringColumn kColumns[] = {
    {ids::kListColumnNumber, 35},   {ids::kListColumnFileName, 200},
    {ids::kListColumnSample, 185},  {ids::kListColumnMethod, 120},
    {ids::kListColumnMixture, 120}, {ids::kListColumnAnalysisDate, 90},
    {ids::kListColumnRole, 110},
};
// The file-name column takes the width left over by the others.
constexpr std::int32_t kStretchColumn = 1;
// Must equal the date column's position in kColumns, or the date sort in OnNotify would be asked
// for on the wrong column.
constexpr std::int32_t kDateColumn = 5;
// Day, month, two-digit year, two spaces, then hours:minutes. This form does not sort as text,
// which is why SortByDate sorts by the stored date.
constexpr const char* kDateFormat = "%d.%m.%y  %R";
constexpr const char* kChannelSeparator = "----------------------------------";  // 34 hyphens

}  // namespace

void DlgAssayList::Create(toolkit::Toolkit& toolkit, toolkit::Window& owner,
                          std::int32_t tabControlId, toolkit::Toolkit::PageMargins margins) {
  toolkit_ = &toolkit;
  owner_ = &owner;
  // toolkit_ and owner_ are set here, so before Create RefreshLists posts nothing and failures
  // cannot be shown.
  page_ = toolkit.CreatePage(ids::kDlgAssayList, *this, owner, tabControlId, margins);
}

void DlgAssayList::OnInit() {
  CGridCtrl& table = grid();
  table.AppendColumnsFromStrings(kColumns);
  table.SetStretchColumn(kStretchColumn);
  table.StretchColumn();
}

void DlgAssayList::RefreshLists() {
  FillChromatogramGrid();
  mixtureList_.FillMixtureGrid();
  if (owner_ != nullptr) owner_->Post(kRecalculateMessage);
}

void DlgAssayList::AppendRow(std::size_t index) {
  const Chromatogram& chromatogram = workspace_.chromatograms[index];
  CGridCtrl& table = grid();
  const std::int32_t row = table.AppendRow();
  // The number is the position in the workspace list, not the grid row, so after a date sort the
  // numbers keep the order of adding.
  table.SetRowNumber(row, static_cast<std::int32_t>(index) + 1);
  table.SetCellText(row, 1, FileNameOf(chromatogram.filePath));
  table.SetCellText(row, 2, chromatogram.sample);
  table.SetCellText(row, 3, chromatogram.method);
  table.SetCellText(row, 4, chromatogram.mixture ? chromatogram.mixture->name : "---");
  table.SetCellText(row, 5, FormatLocalTime(chromatogram.date, kDateFormat));
  const std::int32_t roleText = RoleTextId(chromatogram.role);
  // A role with text id 0 leaves the cell empty.
  table.SetCellText(row, 6, roleText == 0 ? std::string() : workspace_.strings.Load(roleText));
  // The chromatogram id travels with the row, so selection, sorting and the peak view map rows
  // back by id rather than by row position.
  table.RowData(row).userData = chromatogram.id;
}

void DlgAssayList::FillChromatogramGrid() {
  grid().DeleteAllRows();
  // The peaks shown on the information page belonged to a row that no longer exists.
  info_.Clear();
  for (std::size_t i = 0; i < workspace_.chromatograms.size(); ++i) AppendRow(i);
}

void DlgAssayList::ShowChromatogramPeaks(std::int32_t id) {
  info_.Clear();
  const auto& list = workspace_.chromatograms;
  const auto found = std::find_if(list.begin(), list.end(),
                                  [id](const Chromatogram& entry) { return entry.id == id; });
  if (found == list.end()) return;
  CGridCtrl& table = info_.grid();
  // Starting at 0 means peaks of channel 0 at the top get no separator. Example: peak channels 0,
  // 0, 1 give rows 1, 2, a separator, then 3 with channel "2".
  std::int32_t previousChannel = 0;
  std::int32_t counter = 0;
  for (const ChromatogramPeak& peak : found->peaks) {
    if (peak.channel != previousChannel) {
      const std::int32_t separator = info_.AddBlankRow();
      table.SetCellText(separator, 1, kChannelSeparator);
      previousChannel = peak.channel;
    }
    const std::int32_t row = info_.AddBlankRow();
    // Only peaks are numbered; separator rows have no number.
    table.SetCellText(row, 0, Format("%d", ++counter));
    table.SetCellText(row, 1, peak.name);
    table.SetCellText(row, 2,
                      peak.channel == std::numeric_limits<std::int32_t>::max()
                          ? std::string("---")
                          : Format("%d", peak.channel + 1));
    info_.SetCellValue(row, 3, peak.area);
    info_.SetCellValue(row, 4, peak.concentration);
    info_.SetCellValue(row, 5, peak.time);
  }
}

std::vector<std::int32_t> DlgAssayList::SelectedIds() {
  std::vector<std::int32_t> selected;
  CGridCtrl& table = grid();
  for (std::int32_t row = 0; row < table.RowCount(); ++row) {
    if (table.IsSelected(row)) {
      selected.push_back(static_cast<std::int32_t>(table.RowData(row).userData));
    }
  }
  return selected;
}

int DlgAssayList::RemoveChromatograms(bool all) {
  info_.Clear();
  std::vector<Chromatogram>& list = workspace_.chromatograms;
  int removed = 0;
  if (all) {
    // Clearing everything drops every cached mixture and empties the mixture page at once, instead
    // of releasing mixtures one by one.
    cache_.ClearMixtures();
    mixtureList_.grid().DeleteAllRows();
    mixtureList_.info().Clear();
    removed = static_cast<int>(list.size());
    list.clear();
  }
  // After a full clear the list is empty, so the selected ids match nothing and the count stays
  // the list size.
  for (const std::int32_t id : SelectedIds()) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [id](const Chromatogram& entry) { return entry.id == id; });
    if (found == list.end()) continue;
    // The mixture is released before erase, while found still points at the entry.
    if (found->mixture) cache_.ReleaseMixture(found->mixture->id);
    list.erase(found);
    ++removed;
  }
  return removed;
}

void DlgAssayList::ShowFailureOf(const std::exception_ptr& failure) {
  std::string text;
  try {
    // Rethrowing recovers the message of a failure captured in a catch-all handler.
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    text = DescribeFailure(error);
  } catch (...) {
    text = workspace_.strings.Load(ids::kUnknownFailure);
  }
  ShowFailure(workspace_.strings, *toolkit_, &window(), text);
}

void DlgAssayList::Add() {
  const std::size_t before = workspace_.chromatograms.size();
  try {
    if (AddChromatogramsFromHost(host_, hostWindow_,
                                 {workspace_.chromatograms, cache_, workspace_.strings})) {
      // The lists are refreshed and a recalculation posted only when the host call reports true.
      RefreshLists();
    }
  } catch (...) {
    // What was read before the failure stays in the list, and the lists show it.
    if (workspace_.chromatograms.size() != before) RefreshLists();
    ShowFailureOf(std::current_exception());
  }
}

void DlgAssayList::OpenSelectedInHost() {
  try {
    OpenChromatogramsInHost(host_, SelectedIds(), workspace_.strings);
  } catch (...) {
    ShowFailureOf(std::current_exception());
  }
}

void DlgAssayList::OnCommand(std::int32_t controlId, toolkit::CommandCode) {
  switch (controlId) {
    case ids::kAssayListAdd: Add(); break;
    case ids::kAssayListRemove:
      // Nothing is refreshed and no recalculation is posted when no row was removed.
      if (RemoveChromatograms(false) > 0) RefreshLists();
      break;
    case ids::kAssayListRemoveAll:
      if (RemoveChromatograms(true) > 0) RefreshLists();
      break;
    case ids::kAssayListOpenInHost: OpenSelectedInHost(); break;
    default: break;
  }
}

void DlgAssayList::SortByDate(bool ascending) {
  const std::vector<std::int32_t> selected = SelectedIds();
  // Sorting a permutation of indexes reorders only the grid; the workspace list and the numbers
  // AppendRow shows keep their order.
  std::vector<std::size_t> order(workspace_.chromatograms.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  const auto& list = workspace_.chromatograms;
  // The stable sort keeps chromatograms with equal dates in the order they were added.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return ascending ? list[a].date < list[b].date : list[b].date < list[a].date;
  });
  // Selected ids were taken before the rows were deleted, and are reselected by id below.
  grid().DeleteAllRows();
  for (const std::size_t index : order) AppendRow(index);
  for (std::int32_t row = 0; row < grid().RowCount(); ++row) {
    const auto id = static_cast<std::int32_t>(grid().RowData(row).userData);
    if (std::find(selected.begin(), selected.end(), id) != selected.end()) grid().SelectRow(row);
  }
}

std::intptr_t DlgAssayList::OnNotify(const Notification& notification) {
  if (notification.controlId != ids::kAssayListGrid) return 0;
  switch (notification.code) {
    case toolkit::kGridRowSelected: {
      const auto row = static_cast<std::int32_t>(notification.first);
      if (row >= 0 && row < grid().RowCount()) {
        ShowChromatogramPeaks(static_cast<std::int32_t>(grid().RowData(row).userData));
      }
      return 0;
    }
    case toolkit::kGridDoubleClick: OpenSelectedInHost(); return 0;
    case toolkit::kGridSortRequest:
      // Column 0 holds row numbers, so it is compared as numbers rather than text.
      if (notification.first == 0) return static_cast<std::intptr_t>(GridSortKind::Number);
      if (notification.first == kDateColumn) {
        // notification.second set to non-zero sorts ascending.
        SortByDate(notification.second != 0);
        return static_cast<std::intptr_t>(GridSortKind::None);  // sorted here
      }
      return static_cast<std::intptr_t>(GridSortKind::Text);
    default: return 0;
  }
}

}  // namespace zeta::ui
