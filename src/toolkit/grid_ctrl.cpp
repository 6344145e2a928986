/*
 * Holds an in-memory grid: columns (caption, width, alignment, sort arrow), rows (cell texts,
 * attached data, selected flag), a display order of the columns, a focused row and at most one
 * open edit cell. Each change calls Refresh, which redraws through view_ when a view is attached;
 * with no view, sizing, stretching and visibility checks do nothing. User events arrive through
 * the On… methods, which ask the owner through Send; the owner's reply can refuse an edit, a
 * resize or a column move, and chooses how a column sorts. Row and column indices are checked on
 * every public accessor, so out-of-range input gives an empty or default result instead of
 * touching the vectors.
 */
#include "toolkit/grid_ctrl.h"

#include <algorithm>
#include <compare>
#include <numeric>
#include <stdexcept>
#include <utility>

#include "platform/c_locale.h"
#include "platform/case_mapping.h"
#include "platform/dates.h"

namespace zeta::toolkit {
namespace {

// GetHeaderText returns at most this many code points of a caption; the stored caption itself
// stays whole.
constexpr std::size_t kMaxHeaderTextCharacters = 512;
// Room the window border takes from the width the columns may fill.
constexpr std::int32_t kStretchBorderPixels = 7;
// Space around a header caption: the header's text margin on either side.
constexpr std::int32_t kHeaderTextPadding = 12;
// A context menu asked for from the keyboard opens this far right of and below the grid's corner.
constexpr std::int32_t kKeyboardMenuOffset = 5;

using RowOrder = std::vector<std::size_t>;  // new position -> old row index

// Bare casts between the signed public indices and vector indices; callers check the range first
// with ValidRow or ValidColumn.
std::size_t Index(std::int32_t value) { return static_cast<std::size_t>(value); }
std::int32_t Int32(std::size_t value) { return static_cast<std::int32_t>(value); }

// The first maxCharacters code points of a UTF-8 text.
std::string FirstCharacters(const std::string& text, std::size_t maxCharacters) {
  // A byte starts a new code point unless its top two bits are 10, the UTF-8 continuation pattern.
  // For maxCharacters 2 and "aбc", the start of 'c' is the third start seen, so "aб" is returned
  // with both bytes of 'б'.
  std::size_t characters = 0;
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    const bool startsCharacter = (static_cast<unsigned char>(text[pos]) & 0xC0U) != 0x80U;
    if (startsCharacter && characters++ == maxCharacters) return text.substr(0, pos);
  }
  return text;
}

// Builds the exception that RowData throws. RowData cannot return an empty default the way the
// other accessors do, because it hands out a reference.
std::out_of_range MissingRow(std::int32_t row) {
  return std::out_of_range("grid row " + std::to_string(row) + " does not exist");
}

// The order that leaves every row where it is: position i holds row i.
RowOrder IdentityOrder(std::size_t count) {
  RowOrder order(count);
  std::iota(order.begin(), order.end(), std::size_t{0});
  return order;
}

// Without regard to case, for all of Unicode: the lower-case texts in code point order (the byte
// order of UTF-8).
RowOrder OrderByText(const std::vector<std::string>& texts, bool ascending) {
  // Lower-casing happens once per row before sorting, not inside the comparator.
  std::vector<std::string> keys;
  keys.reserve(texts.size());
  for (const std::string& text : texts) keys.push_back(ToLower(text));
  RowOrder order = IdentityOrder(texts.size());
  // The stable sort keeps rows with equal keys in their previous order. Descending swaps the
  // operands instead of negating the test, so ties stay stable in both directions.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return ascending ? keys[a] < keys[b] : keys[b] < keys[a];
  });
  return order;
}

// Texts read as decimal numbers (a text without a number reads 0). Equal numbers keep their
// order. A "nan" cell must not break the ordering the sort relies on, so the numbers are compared
// by their total order, which puts NaN beyond the infinities.
RowOrder OrderByNumber(const std::vector<std::string>& texts, bool ascending) {
  std::vector<double> keys;
  keys.reserve(texts.size());
  for (const std::string& text : texts) keys.push_back(ParseDouble(text));
  RowOrder order = IdentityOrder(texts.size());
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    // A weak_ordering that is less than 0 means keys[a] comes first when ascending; greater than 0
    // puts it first when descending, and equal keys give false either way, which keeps the sort
    // stable.
    const std::weak_ordering result = std::weak_order(keys[a], keys[b]);
    return ascending ? result < 0 : result > 0;
  });
  return order;
}

// A text that is not a date compares equal to every other row, which no single order can honour
// together with the dated rows' own order; such rows therefore stay where they are, and the dated
// rows are sorted among the remaining places.
RowOrder OrderByDate(const std::vector<std::string>& texts, bool ascending) {
  std::vector<std::optional<std::int64_t>> keys;
  keys.reserve(texts.size());
  for (const std::string& text : texts) keys.push_back(ParseUserDate(text));
  // Lists the positions that hold a date, in row order; sorting a copy of this list gives which
  // dated row goes into each of those places.
  RowOrder datedPlaces;
  for (std::size_t row = 0; row < keys.size(); ++row) {
    if (keys[row].has_value()) datedPlaces.push_back(row);
  }
  RowOrder datedRows = datedPlaces;
  std::stable_sort(datedRows.begin(), datedRows.end(), [&](std::size_t a, std::size_t b) {
    return ascending ? *keys[a] < *keys[b] : *keys[b] < *keys[a];
  });
  RowOrder order = IdentityOrder(texts.size());
  // E.g. keys [5, none, 1, 3] ascending: places [0,2,3], sorted rows [2,3,0], so order becomes
  // [2,1,3,0] and the undated row 1 keeps position 1.
  for (std::size_t i = 0; i < datedPlaces.size(); ++i) order[datedPlaces[i]] = datedRows[i];
  return order;
}

}  // namespace

CGridCtrl::CGridCtrl(std::int32_t controlId, NotificationSink& owner, const StringTable& strings)
    : id_(controlId), owner_(owner), strings_(strings) {}

// ---- columns ------------------------------------------------------------------------------------

std::int32_t CGridCtrl::InsertColumn(std::int32_t column, std::string caption, std::int32_t width,
                                     ColumnAlign align) {
  // An out-of-range index is clamped, e.g. 99 with 3 columns inserts at 3 (appends) and -1 inserts
  // at 0; a negative width becomes 0. Every row gets an empty cell at the same index, so each row
  // keeps exactly ColumnCount() cells.
  const std::int32_t at = std::clamp(column, 0, ColumnCount());
  columns_.insert(columns_.begin() + at,
                  Column{std::move(caption), std::max(width, 0), align, SortArrow::None});
  for (Row& row : rows_) row.cells.insert(row.cells.begin() + at, std::string());
  // columnOrder_ lists model indices in display order. Indices at or after the new column move up
  // by one before the new one is inserted at the same display position, e.g. [1,0] with at 1
  // becomes [2,0], then [2,1,0].
  for (std::int32_t& shown : columnOrder_) {
    if (shown >= at) ++shown;
  }
  columnOrder_.insert(columnOrder_.begin() + at, at);
  // Keeps an open editor on the same cell after the columns to its left shift.
  if (editCell_ && editCell_->column >= at) ++editCell_->column;
  Refresh();
  return at;
}

std::int32_t CGridCtrl::InsertColumnFromString(std::int32_t column, std::int32_t stringId,
                                               std::int32_t width) {
  // Caption comes from the string table; the column is always left-aligned.
  return InsertColumn(column, strings_.Load(stringId), width, ColumnAlign::Left);
}

// Appends each column at the current end, so the span's order is the left-to-right order.
void CGridCtrl::AppendColumnsFromStrings(std::span<const StringColumn> columns) {
  for (const StringColumn& column : columns) {
    InsertColumnFromString(ColumnCount(), column.stringId, column.width);
  }
}

// The editor is discarded without storing its text because its column is about to vanish. Rows
// stay, each with no cells.
void CGridCtrl::DeleteAllColumns() {
  DiscardEdit();
  columns_.clear();
  columnOrder_.clear();
  for (Row& row : rows_) row.cells.clear();
  Refresh();
}

std::int32_t CGridCtrl::ColumnCount() const { return Int32(columns_.size()); }

std::int32_t CGridCtrl::ColumnWidth(std::int32_t column) const {
  return ValidColumn(column) ? columns_[Index(column)].width : 0;
}

void CGridCtrl::SetColumnWidth(std::int32_t column, std::int32_t width) {
  if (!ValidColumn(column)) return;
  // Negative widths become 0, the width that OnBeginResize, OnEndResize and OnColumnDragged treat
  // as a hidden column.
  columns_[Index(column)].width = std::max(width, 0);
  Refresh();
}

void CGridCtrl::SizeColumnToHeader(std::int32_t column) {
  if (view_ == nullptr || !ValidColumn(column)) return;
  // Width is the caption's measured text width plus the header margin on both sides.
  SetColumnWidth(column, view_->TextWidth(columns_[Index(column)].caption) + kHeaderTextPadding);
}

std::string CGridCtrl::GetHeaderText(std::int32_t column) const {
  if (!ValidColumn(column)) return {};
  return FirstCharacters(columns_[Index(column)].caption, kMaxHeaderTextCharacters);
}

ColumnAlign CGridCtrl::ColumnAlignment(std::int32_t column) const {
  return ValidColumn(column) ? columns_[Index(column)].align : ColumnAlign::Left;
}

SortArrow CGridCtrl::HeaderArrow(std::int32_t column) const {
  return ValidColumn(column) ? columns_[Index(column)].arrow : SortArrow::None;
}

// ---- rows ---------------------------------------------------------------------------------------

std::int32_t CGridCtrl::AppendRow() {
  // Appending at the end needs no shift of focusedRow_ or the edit cell. The new row has one empty
  // cell per column and is not selected.
  rows_.push_back(Row{std::vector<std::string>(columns_.size()), GridRowData{}, false});
  Refresh();
  return RowCount() - 1;
}

std::int32_t CGridCtrl::InsertRow(std::int32_t index, std::string_view text) {
  // Clamped like InsertColumn. The text goes into the first column only, and only when there is at
  // least one column.
  const std::int32_t at = std::clamp(index, 0, RowCount());
  Row row{std::vector<std::string>(columns_.size()), GridRowData{}, false};
  if (!row.cells.empty()) row.cells[0] = text;
  rows_.insert(rows_.begin() + at, std::move(row));
  // The focused row and the edited row keep pointing at the same rows after those at or below the
  // insertion point move down.
  if (focusedRow_ >= at) ++focusedRow_;
  if (editCell_ && editCell_->row >= at) ++editCell_->row;
  Refresh();
  return at;
}

void CGridCtrl::DeleteRow(std::int32_t row) {
  if (!ValidRow(row)) return;
  // An edit on the deleted row is dropped, not stored. An edit further down follows its row up by
  // one.
  if (editCell_ && editCell_->row == row) DiscardEdit();
  if (editCell_ && editCell_->row > row) --editCell_->row;
  rows_.erase(rows_.begin() + row);
  // Deleting the focused row leaves no focus; rows below it move up, so focus on them moves up
  // too.
  if (focusedRow_ == row) {
    focusedRow_ = -1;
  } else if (focusedRow_ > row) {
    --focusedRow_;
  }
  Refresh();
}

void CGridCtrl::DeleteAllRows() {
  DiscardEdit();
  rows_.clear();
  focusedRow_ = -1;
  Refresh();
}

std::int32_t CGridCtrl::RowCount() const { return Int32(rows_.size()); }

void CGridCtrl::SetRowNumber(std::int32_t row, std::int32_t n) {
  // The number always goes into column 0; nothing is written when the grid has no columns.
  SetCellText(row, 0, std::to_string(n));
}

std::string CGridCtrl::CellText(std::int32_t row, std::int32_t column) const {
  if (!ValidRow(row) || !ValidColumn(column)) return {};
  return rows_[Index(row)].cells[Index(column)];
}

void CGridCtrl::SetCellText(std::int32_t row, std::int32_t column, std::string_view text) {
  if (!ValidRow(row) || !ValidColumn(column)) return;
  rows_[Index(row)].cells[Index(column)] = text;
  Refresh();
}

GridRowData& CGridCtrl::RowData(std::int32_t row) {
  // Unlike the other accessors, an invalid row throws instead of giving a default.
  if (!ValidRow(row)) throw MissingRow(row);
  return rows_[Index(row)].data;
}

const GridRowData& CGridCtrl::RowData(std::int32_t row) const {
  if (!ValidRow(row)) throw MissingRow(row);
  return rows_[Index(row)].data;
}

// ---- selection ----------------------------------------------------------------------------------

bool CGridCtrl::IsSelected(std::int32_t row) const {
  return ValidRow(row) && rows_[Index(row)].selected;
}

std::int32_t CGridCtrl::FirstSelectedRow() const {
  const auto found =
      std::find_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.selected; });
  // -1 when no row is selected.
  return found == rows_.end() ? -1 : Int32(static_cast<std::size_t>(found - rows_.begin()));
}

std::int32_t CGridCtrl::FocusedRow() const { return focusedRow_; }

// Single selection: every other row is cleared and the row also becomes focused. kGridRowSelected
// is sent only when the row was not already selected, so clicking the selected row again notifies
// nothing. The column is passed on only in that notification.
void CGridCtrl::SelectRow(std::int32_t row, std::int32_t column) {
  if (!ValidRow(row)) return;
  const bool wasSelected = rows_[Index(row)].selected;
  for (Row& each : rows_) each.selected = false;
  rows_[Index(row)].selected = true;
  focusedRow_ = row;
  Refresh();
  if (!wasSelected) Send(kGridRowSelected, row, column);
}

// Leaves focusedRow_ as it is and sends no notification.
void CGridCtrl::ClearSelection() {
  for (Row& row : rows_) row.selected = false;
  Refresh();
}

// ---- sorting and stretching ---------------------------------------------------------------------

void CGridCtrl::SortRows(std::int32_t column, GridSortKind kind, bool ascending) {
  std::vector<std::string> texts;
  texts.reserve(rows_.size());
  // CellText gives "" for an invalid column, so every key is equal and stable ordering leaves the
  // text order unchanged.
  for (std::int32_t row = 0; row < RowCount(); ++row) texts.push_back(CellText(row, column));
  switch (kind) {
    case GridSortKind::Number: ApplyRowOrder(OrderByNumber(texts, ascending)); break;
    case GridSortKind::Date: ApplyRowOrder(OrderByDate(texts, ascending)); break;
    default:  // text, and any kind the grid does not know
      ApplyRowOrder(OrderByText(texts, ascending));
      break;
  }
}

// order[position] is the old index of the row that goes to position. Focus follows its row, e.g.
// order [2,0,1] with row 0 focused gives focus 1. The edit cell is not remapped and nothing is
// refreshed here; OnHeaderClick ends any edit first and refreshes afterwards.
void CGridCtrl::ApplyRowOrder(const std::vector<std::size_t>& order) {
  std::vector<Row> reordered;
  reordered.reserve(rows_.size());
  std::int32_t focused = -1;
  for (std::size_t position = 0; position < order.size(); ++position) {
    if (Int32(order[position]) == focusedRow_) focused = Int32(position);
    reordered.push_back(std::move(rows_[order[position]]));
  }
  rows_ = std::move(reordered);
  focusedRow_ = focused;
}

void CGridCtrl::SetSortArrow(std::int32_t column, bool ascending) {
  // Only one column shows an arrow at a time; the column index is used without a range check, and
  // callers pass a column they have already checked.
  for (Column& each : columns_) each.arrow = SortArrow::None;
  columns_[Index(column)].arrow = ascending ? SortArrow::Ascending : SortArrow::Descending;
}

void CGridCtrl::StretchColumn() {
  if (view_ == nullptr || !ValidColumn(stretchColumn_)) return;
  // Works in 64 bits so the sum of widths cannot overflow. E.g. client width 500, border 7 gives
  // 493; with more rows than fit on a page and a 17-pixel scroll bar, 476; if the other columns
  // add up to 300, the stretch column gets 176.
  std::int64_t available = std::int64_t{view_->ClientWidth()} - kStretchBorderPixels;
  if (RowCount() > view_->RowsPerPage()) available -= view_->VerticalScrollBarWidth();
  std::int64_t others = 0;
  for (const Column& column : columns_) others += column.width;
  others -= columns_[Index(stretchColumn_)].width;
  // The stretch column only changes when there is room to fill; when the other columns already
  // fill or exceed the space, its width is left as it is.
  if (others < available) {
    SetColumnWidth(stretchColumn_, static_cast<std::int32_t>(available - others));
  }
}

// ---- editing ------------------------------------------------------------------------------------

GridEditCell* CGridCtrl::BeginEdit(std::int32_t row, std::int32_t column) {
  // Refuses a cell the view cannot scroll into view, then asks the owner; an owner reply of 0
  // refuses the edit.
  if (!ValidRow(row) || !ValidColumn(column)) return nullptr;
  if (view_ != nullptr && !view_->EnsureVisible(row)) return nullptr;
  if (Send(kGridBeginEdit, row, column) == 0) return nullptr;
  // The new editor takes the focus, which ends an edit still in progress.
  EndEdit();
  if (!ValidRow(row) || !ValidColumn(column)) return nullptr;  // the owner changed the grid
  const std::string text = CellText(row, column);
  // Both the original and the working text start as the cell's current text; escape starts false.
  editCell_ = std::make_unique<GridEditCell>(
      GridEditCell{row, column, false, text, text, ColumnAlignment(column)});
  Refresh();
  return editCell_.get();
}

void CGridCtrl::OnEditText(std::string_view text) {
  if (editCell_) editCell_->text = text;
}

void CGridCtrl::OnEditKey(std::int32_t key) {
  if (!editCell_) return;
  if (key == kKeyEscape) {
    // Escape marks the edit so that EndEdit closes it without storing the text.
    editCell_->escape = true;
    OnEditFocusLost();  // the focus moves to the grid
  } else if (key == kKeyEnter) {
    OnEditFocusLost();
  }
}

void CGridCtrl::OnEditFocusLost() { EndEdit(); }

void CGridCtrl::EndEdit() {
  if (!editCell_) return;
  // editCell_ is emptied before any notification, so an owner handler that calls EndEdit or
  // BeginEdit again does not see this edit as still open.
  const std::unique_ptr<GridEditCell> cell = std::move(editCell_);
  Refresh();
  if (cell->escape || !ValidRow(cell->row) || !ValidColumn(cell->column)) return;
  const std::string oldText = CellText(cell->row, cell->column);
  // An unchanged text stores nothing and sends no kGridCellEdited.
  if (cell->text == oldText) return;
  SetCellText(cell->row, cell->column, cell->text);
  // The owner accepts the new text by returning nonzero; 0 restores the previous text.
  if (Send(kGridCellEdited, cell->row, cell->column) == 0) {
    SetCellText(cell->row, cell->column, oldText);
  }
}

// Closes the editor without storing its text and without notifying the owner.
void CGridCtrl::DiscardEdit() {
  if (!editCell_) return;
  editCell_.reset();
  Refresh();
}

// ---- user actions -------------------------------------------------------------------------------

void CGridCtrl::OnClick(std::int32_t row, std::int32_t column) {
  (void)column;  // the whole row is selected whichever cell was hit
  EndEdit();     // the click moves the focus to the grid
  if (ValidRow(row)) {
    SelectRow(row);
  } else {
    ClearSelection();
  }
}

// An owner that sets result nonzero has handled the double click itself. Otherwise a double click
// on the already focused row opens the editor, and on any other row only selects it, so the first
// double click selects and the next one edits.
void CGridCtrl::OnDoubleClick(std::int32_t row, std::int32_t column) {
  EndEdit();
  std::intptr_t result = 0;
  Send(kGridDoubleClick, row, column, &result);
  if (result != 0 || !ValidRow(row)) return;
  if (row == focusedRow_) {
    BeginEdit(row, column);
  } else {
    SelectRow(row);
  }
}

void CGridCtrl::OnHeaderClick(std::int32_t column) {
  if (!ValidColumn(column)) return;
  // Clicking the sorted column again reverses the direction; any other column starts ascending.
  // E.g. column 2 sorted ascending: clicking 2 gives descending, clicking 3 gives ascending.
  const bool ascending = column != sortColumn_ || !ascending_;
  if (noSortHeader_) return;
  // Sorting moves rows under an open editor, which would then store its text in another row.
  EndEdit();
  sortColumn_ = column;
  ascending_ = ascending;
  // The owner's reply chooses the sort kind. With None nothing is sorted and the arrows stay, but
  // the column and direction are already stored, so the next click on it reverses from this one.
  sortKind_ = static_cast<GridSortKind>(Send(kGridSortRequest, column, ascending ? 1 : 0));
  if (sortKind_ == GridSortKind::None) return;
  SetSortArrow(column, ascending);
  SortRows(column, sortKind_, ascending);
  Refresh();
}

void CGridCtrl::OnContextMenu(std::optional<std::pair<std::int32_t, std::int32_t>> screenPoint,
                              std::int32_t gridOriginX, std::int32_t gridOriginY) {
  // A keyboard request has no point, so the menu opens just inside the grid's corner; the owner
  // gets the screen coordinates as first and second.
  const auto [x, y] = screenPoint.value_or(
      std::pair{gridOriginX + kKeyboardMenuOffset, gridOriginY + kKeyboardMenuOffset});
  Send(kGridContextMenu, x, y);
}

bool CGridCtrl::OnBeginResize(std::int32_t column) {
  // A zero-width (hidden) column cannot be resized. Otherwise an owner reply of 0 allows the
  // resize and returns true; any other reply refuses it.
  if (!ValidColumn(column) || columns_[Index(column)].width == 0) return false;
  return Send(kGridBeginResize, column, 0) == 0;
}

void CGridCtrl::OnEndResize(std::int32_t column, std::int32_t newWidth) {
  if (!ValidColumn(column)) return;
  const std::int32_t oldWidth = columns_[Index(column)].width;
  const std::int32_t width = std::max(newWidth, 0);
  if (oldWidth == 0 || width == oldWidth) return;  // hidden, or not changed
  SetColumnWidth(column, width);
  // An owner reply of 1 puts the old width back; any other reply keeps the new width and refits
  // the stretch column to the space left.
  if (Send(kGridEndResize, column, width) == 1) {
    SetColumnWidth(column, oldWidth);
    return;
  }
  StretchColumn();
}

void CGridCtrl::OnColumnDragged(std::int32_t column, std::int32_t newOrder) {
  // Hidden columns and out-of-range positions are ignored, as is a drop at the column's current
  // display position. An owner reply of 1 refuses the move; only columnOrder_ changes, never the
  // model order of columns or cells.
  if (!ValidColumn(column) || newOrder < 0 || newOrder >= ColumnCount()) return;
  if (columns_[Index(column)].width == 0) return;
  const auto current = std::find(columnOrder_.begin(), columnOrder_.end(), column);
  if (current - columnOrder_.begin() == newOrder) return;
  if (Send(kGridColumnMoved, column, newOrder) == 1) return;
  columnOrder_.erase(current);
  columnOrder_.insert(columnOrder_.begin() + newOrder, column);
  Refresh();
}

void CGridCtrl::OnScroll() { EndEdit(); }

void CGridCtrl::OnSizeChanged() { StretchColumn(); }

// ---- helpers ------------------------------------------------------------------------------------

std::intptr_t CGridCtrl::Send(std::int32_t code, std::intptr_t first, std::intptr_t second,
                              std::intptr_t* result) {
  // Wraps the code and its two arguments with this grid's id into one notification and returns the
  // owner's answer. The optional result pointer lets the owner report a second value, as with
  // kGridDoubleClick.
  return owner_.Notify(Notification{id_, code, first, second, result});
}

void CGridCtrl::Refresh() {
  if (view_ != nullptr) view_->Refresh();
}

bool CGridCtrl::ValidRow(std::int32_t row) const { return row >= 0 && row < RowCount(); }

bool CGridCtrl::ValidColumn(std::int32_t column) const {
  return column >= 0 && column < ColumnCount();
}

}  // namespace zeta::toolkit
