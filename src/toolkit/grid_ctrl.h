#pragma once
// CGridCtrl: the table control of every list in the program: rows of text cells under a header,
// per-row colours and user data, sorting by a kind the owner chooses, in-place editing of one
// cell at a time, and one column that stretches to fill the width. It keeps all of its state
// itself and tells its owner what happens through notifications (codes below); a backend only
// draws it (through GridView) and forwards the user's raw actions (the On... methods).

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/string_table.h"
#include "toolkit/toolkit.h"

namespace zeta::toolkit {

// Notification codes sent to the owner; payload in Notification::first / second.
inline constexpr std::int32_t kGridCellEdited = 3426;   // row, column; 0 puts the old text back
inline constexpr std::int32_t kGridBeginEdit = 3427;    // row, column; 0 refuses the edit
inline constexpr std::int32_t kGridRowSelected = 3428;  // row, column; answer ignored
inline constexpr std::int32_t kGridContextMenu = 3429;  // x, y (screen); answer ignored
inline constexpr std::int32_t kGridSortRequest = 3430;  // column, ascending; the GridSortKind
inline constexpr std::int32_t kGridColumnMoved = 3431;  // column, new order; 1 cancels
inline constexpr std::int32_t kGridBeginResize = 3432;  // column, 0; non-zero forbids
inline constexpr std::int32_t kGridEndResize = 3433;    // column, new width; 1 cancels
inline constexpr std::int32_t kGridDoubleClick = 3434;  // hit row, hit column; Notification::
                                                        // result: set non-zero to stop the grid

inline constexpr std::int32_t kGridEditCellId = 9801;

// 32-bit colour values 0x00BBGGRR; kDefaultColor = the default colour.
inline constexpr std::uint32_t kDefaultColor = 0xFF000000U;
constexpr std::uint32_t Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return static_cast<std::uint32_t>(red) | (static_cast<std::uint32_t>(green) << 8U) |
         (static_cast<std::uint32_t>(blue) << 16U);
}

struct GridRowData {
  std::uint32_t textColor = kDefaultColor;
  std::uint32_t backColor = kDefaultColor;
  std::intptr_t userData = 0;  // whatever the owner keeps per row, e.g. a record id
};

// How a header click sorts, as the owner answers kGridSortRequest. Every sort is stable.
//   Text (and any unknown kind): without regard to case, for all of Unicode.
//   Number: the texts read as C-locale decimal numbers; a text without a number reads 0.
//   Date: the texts read as the user's short dates (ParseUserDate); rows whose text is not a date
//         keep their places, the dated rows are sorted among the other places.
enum class GridSortKind : std::int32_t { None = 0, Text = 1, Number = 2, Date = 3 };
enum class ColumnAlign : std::int32_t { Left, Right, Center };
enum class SortArrow : std::int32_t { None, Ascending, Descending };

// What the drawing side knows about the grid on screen. The headless backend answers with fixed
// metrics; the desktop backend with the real widget's.
class GridView {
 public:
  virtual ~GridView() = default;
  virtual std::int32_t ClientWidth() const = 0;  // pixels
  virtual std::int32_t RowsPerPage() const = 0;  // rows that fit without scrolling
  virtual std::int32_t VerticalScrollBarWidth() const = 0;
  virtual std::int32_t TextWidth(std::string_view text) const = 0;  // header text, pixels
  virtual bool EnsureVisible(std::int32_t row) = 0;  // false when it cannot scroll there
  virtual void Refresh() = 0;                        // the grid's state changed: redraw
};

// The in-place editor over one cell. At most one exists at a time.
struct GridEditCell {
  std::int32_t row = -1;
  std::int32_t column = -1;
  bool escape = false;
  std::string startText;  // the cell's text when the edit began
  std::string text;       // the text being typed
  ColumnAlign align = ColumnAlign::Left;
};

// A column whose caption is a string-table entry: its id and its width in pixels.
struct StringColumn {
  std::int32_t stringId;
  std::int32_t width;
};

class CGridCtrl {
 public:
  CGridCtrl(std::int32_t controlId, NotificationSink& owner, const StringTable& strings);
  CGridCtrl(const CGridCtrl&) = delete;
  CGridCtrl& operator=(const CGridCtrl&) = delete;

  std::int32_t controlId() const { return id_; }
  void AttachView(GridView* view) { view_ = view; }

  // Columns.
  std::int32_t InsertColumn(std::int32_t column, std::string caption, std::int32_t width,
                            ColumnAlign align = ColumnAlign::Left);
  // A left-aligned column whose caption is the string-table entry.
  std::int32_t InsertColumnFromString(std::int32_t column, std::int32_t stringId,
                                      std::int32_t width);
  // Such columns appended after the existing ones, in order.
  void AppendColumnsFromStrings(std::span<const StringColumn> columns);
  void DeleteAllColumns();
  std::int32_t ColumnCount() const;
  std::int32_t ColumnWidth(std::int32_t column) const;
  void SetColumnWidth(std::int32_t column, std::int32_t width);
  // Sizes the column to fit its header text.
  void SizeColumnToHeader(std::int32_t column);
  // The header's caption, at most 512 characters; empty when there is no such column.
  std::string GetHeaderText(std::int32_t column) const;
  ColumnAlign ColumnAlignment(std::int32_t column) const;
  SortArrow HeaderArrow(std::int32_t column) const;
  // Column indices in the order the header shows them (changed by dragging header items).
  const std::vector<std::int32_t>& ColumnOrder() const { return columnOrder_; }

  // Rows. New rows get fresh GridRowData (default colours, user data 0).
  std::int32_t AppendRow();  // empty texts
  // Inserts a row at index (clamped to the row count) with text in column 0.
  std::int32_t InsertRow(std::int32_t index, std::string_view text);
  void DeleteRow(std::int32_t row);
  void DeleteAllRows();
  std::int32_t RowCount() const;
  void SetRowNumber(std::int32_t row, std::int32_t n);                // column 0 = n ("%d")
  std::string CellText(std::int32_t row, std::int32_t column) const;  // empty when none
  void SetCellText(std::int32_t row, std::int32_t column, std::string_view text);
  GridRowData& RowData(std::int32_t row);  // throws std::out_of_range for a row that does not exist
  const GridRowData& RowData(std::int32_t row) const;

  // Selection and focus (full rows).
  bool IsSelected(std::int32_t row) const;
  std::int32_t FirstSelectedRow() const;  // -1 = none
  std::int32_t FocusedRow() const;        // -1 = none
  // Makes row the only selected row and gives it the focus; sends kGridRowSelected when it was
  // not selected before.
  void SelectRow(std::int32_t row, std::int32_t column = 0);
  void ClearSelection();

  // Sort state of the last header click.
  std::int32_t sortColumn() const { return sortColumn_; }
  bool ascending() const { return ascending_; }
  GridSortKind sortKind() const { return sortKind_; }
  // A list with the no-sort-header style ignores header clicks.
  void SetNoSortHeader(bool noSort) { noSortHeader_ = noSort; }

  // The column widened to fill the grid's width; -1 = none.
  void SetStretchColumn(std::int32_t column) { stretchColumn_ = column; }
  std::int32_t stretchColumnIndex() const { return stretchColumn_; }
  void StretchColumn();

  // In-place editing.
  GridEditCell* BeginEdit(std::int32_t row, std::int32_t column);
  const GridEditCell* editCell() const { return editCell_.get(); }

  // Raw user actions, forwarded by the backend (rows and columns already hit-tested; -1 = none).
  // A click on the grid takes the focus from an edit cell, which ends the edit. A click selects
  // the whole row (kGridRowSelected carries column 0); a click on no row clears the selection.
  void OnClick(std::int32_t row, std::int32_t column);
  // The first double-click on a row selects it; one on the row with the focus edits the cell.
  void OnDoubleClick(std::int32_t row, std::int32_t column);
  void OnHeaderClick(std::int32_t column);
  // screen point, or none for a request from the keyboard; gridOriginX/Y: the screen position of
  // the grid's client area.
  void OnContextMenu(std::optional<std::pair<std::int32_t, std::int32_t>> screenPoint,
                     std::int32_t gridOriginX, std::int32_t gridOriginY);
  // The user starts to drag a column border; false when the resize is refused.
  bool OnBeginResize(std::int32_t column);
  void OnEndResize(std::int32_t column, std::int32_t newWidth);
  void OnColumnDragged(std::int32_t column, std::int32_t newOrder);
  void OnScroll();  // takes the focus first, which ends an edit in progress
  void OnSizeChanged();
  // Edit cell events.
  void OnEditText(std::string_view text);
  void OnEditKey(std::int32_t key);  // kKeyEscape, kKeyEnter
  void OnEditFocusLost();

 private:
  struct Column {
    std::string caption;
    std::int32_t width = 0;
    ColumnAlign align = ColumnAlign::Left;
    SortArrow arrow = SortArrow::None;
  };
  struct Row {
    std::vector<std::string> cells;
    GridRowData data;
    bool selected = false;
  };

  std::intptr_t Send(std::int32_t code, std::intptr_t first, std::intptr_t second,
                     std::intptr_t* result = nullptr);
  void EndEdit();
  void DiscardEdit();  // the edited cell is gone: drop the edit without storing or notifying
  void SortRows(std::int32_t column, GridSortKind kind, bool ascending);
  void ApplyRowOrder(const std::vector<std::size_t>& order);
  void SetSortArrow(std::int32_t column, bool ascending);
  void Refresh();
  bool ValidRow(std::int32_t row) const;
  bool ValidColumn(std::int32_t column) const;

  std::int32_t id_;
  NotificationSink& owner_;
  const StringTable& strings_;
  GridView* view_ = nullptr;
  std::vector<Column> columns_;
  std::vector<std::int32_t> columnOrder_;
  std::vector<Row> rows_;
  std::int32_t focusedRow_ = -1;
  std::int32_t sortColumn_ = -1;
  bool ascending_ = true;
  GridSortKind sortKind_ = GridSortKind::None;
  std::int32_t stretchColumn_ = -1;
  bool noSortHeader_ = false;
  std::unique_ptr<GridEditCell> editCell_;
};

}  // namespace zeta::toolkit
