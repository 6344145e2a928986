/*
 * Shows a CGridCtrl in a Win32 list view in owner-data mode: the grid holds rows, columns, widths,
 * order, sort arrows, selection and the cell being edited, and Refresh copies them into the list,
 * its header and a child edit control. The list and the editor are subclassed, and their
 * procedures turn clicks, keys, scrolling, header drags and edit changes into calls on the grid,
 * which calls Refresh back. syncing_ makes a Refresh that arrives while the view is syncing return
 * at once. Header moves and resizes the user makes are undone by a posted message that puts the
 * grid's state back. Grid pixels become screen pixels through scale_.
 */
#include "toolkit/win32/win32_grid.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/win32/win32_toolkit.h"

namespace zeta::toolkit {
namespace {

// The editor is this much taller than the cell above and below.
constexpr int kEditorOverhang = 2;
// Posted to the list view: the editor that ended may go now (it may have ended inside one of its
// own messages).
constexpr UINT kDestroyEditor = WM_APP + 0x2A1;
// Subclass ids; the pair given to SetWindowSubclass must be given again to RemoveWindowSubclass
// for the removal to find it.
constexpr UINT_PTR kListSubclass = 0x5A4C;
constexpr UINT_PTR kEditorSubclass = 0x5A45;

// Left, and any value not listed, falls through to left alignment.
int FormatOf(ColumnAlign align) {
  switch (align) {
    case ColumnAlign::Right: return LVCFMT_RIGHT;
    case ColumnAlign::Center: return LVCFMT_CENTER;
    case ColumnAlign::Left: break;
  }
  return LVCFMT_LEFT;
}

DWORD EditAlignOf(ColumnAlign align) {
  switch (align) {
    case ColumnAlign::Right: return ES_RIGHT;
    case ColumnAlign::Center: return ES_CENTER;
    case ColumnAlign::Left: break;
  }
  return ES_LEFT;
}

// Allocates room for the terminator GetWindowTextW writes, then trims to the count actually
// copied, so a failed call gives an empty string.
std::wstring WindowText(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(copied, 0)));
  return text;
}

}  // namespace

// A scale of zero or below becomes 1.0, so FromScreen never divides by zero; with 1.5, a 100-pixel
// grid column is drawn 150 pixels wide.
Win32GridView::Win32GridView(CGridCtrl& grid, HWND list, double scale)
    : grid_(grid), list_(list), scale_(scale > 0.0 ? scale : 1.0) {
  // Report view with whole rows selected, grid lines and movable header items; the list keeps no
  // data of its own (LVS_OWNERDATA, set in the template).
  ListView_SetExtendedListViewStyle(
      list_, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP | LVS_EX_DOUBLEBUFFER);
  // The list's messages now reach ListProc with this object as data, so the destructor must remove
  // the subclass before the object goes.
  SetWindowSubclass(list_, ListProc, kListSubclass, reinterpret_cast<DWORD_PTR>(this));
  grid_.AttachView(this);
  // Attached first so the grid can call Refresh back; this first Refresh fills the item count,
  // columns, header and selection.
  Refresh();
}

// Detaches before anything else so the grid never calls a view being destroyed; an open editor is
// destroyed at once, since no posted message can reach this object later.
Win32GridView::~Win32GridView() {
  grid_.AttachView(nullptr);
  if (editor_ != nullptr && IsWindow(editor_)) {
    RemoveWindowSubclass(editor_, EditorProc, kEditorSubclass);
    DestroyWindow(editor_);
  }
  // list_ is already null when the list was destroyed first (WM_NCDESTROY in ListProc).
  if (list_ != nullptr && IsWindow(list_)) RemoveWindowSubclass(list_, ListProc, kListSubclass);
}

HWND Win32GridView::header() const { return ListView_GetHeader(list_); }

// Rounds to the nearest pixel: 33 grid pixels at scale 1.25 give 41.25, so 41.
int Win32GridView::ToScreen(std::int32_t gridPixels) const {
  return static_cast<int>(std::lround(gridPixels * scale_));
}

// The reverse rounding: 41 screen pixels at 1.25 give 32.8, so 33.
std::int32_t Win32GridView::FromScreen(int screenPixels) const {
  return static_cast<std::int32_t>(std::lround(screenPixels / scale_));
}

std::int32_t Win32GridView::ClientWidth() const {
  // The whole control, as the other backends report it: the grid subtracts the scroll bar.
  RECT rect{};
  GetWindowRect(list_, &rect);
  return FromScreen(rect.right - rect.left);
}

std::int32_t Win32GridView::RowsPerPage() const {
  return static_cast<std::int32_t>(ListView_GetCountPerPage(list_));
}

std::int32_t Win32GridView::VerticalScrollBarWidth() const {
  // The system's scroll bar width, in grid pixels.
  return FromScreen(GetSystemMetrics(SM_CXVSCROLL));
}

// Measures with the header's font when the list has a header, else the list's; the previous font
// is put back before the DC is released, and no DC gives 0.
std::int32_t Win32GridView::TextWidth(std::string_view text) const {
  const std::wstring wide = ToWide(text);
  HWND measured = header() != nullptr ? header() : list_;
  HDC dc = GetDC(measured);
  if (dc == nullptr) return 0;
  auto font = reinterpret_cast<HFONT>(SendMessageW(measured, WM_GETFONT, 0, 0));
  HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
  SIZE size{};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  if (old != nullptr) SelectObject(dc, old);
  ReleaseDC(measured, dc);
  return FromScreen(size.cx);
}

bool Win32GridView::EnsureVisible(std::int32_t row) {
  if (row < 0 || row >= grid_.RowCount()) return false;
  // FALSE asks for the whole row to be scrolled into view, not just part of it.
  return ListView_EnsureVisible(list_, row, FALSE) != FALSE;
}

void Win32GridView::Refresh() {
  // The guard also stops the Refresh that a change made below might trigger.
  if (syncing_ || list_ == nullptr) return;
  syncing_ = true;
  const std::int32_t rows = grid_.RowCount();
  if (ListView_GetItemCount(list_) != rows) {
    // LVSICF_NOSCROLL keeps the scroll position when the row count changes.
    ListView_SetItemCountEx(list_, rows, LVSICF_NOSCROLL);
  }
  SyncColumns();
  // Lowered here because SyncHeader and SyncSelection each raise and lower it themselves.
  syncing_ = false;
  SyncHeader();
  SyncSelection();
  // Colours recorded by custom draw belong to the old contents; the repaint below records them
  // afresh.
  drawn_.clear();
  InvalidateRect(list_, nullptr, TRUE);
  // Last, so the editor is placed on the cell rectangles of the updated layout.
  SyncEditor();
}

// Columns past the grid's count are deleted from the end, e.g. 5 shown and 3 in the grid deletes 4
// then 3; existing columns get caption and alignment only, since SyncHeader sets widths, while new
// ones are inserted with their width.
void Win32GridView::SyncColumns() {
  const std::int32_t columns = grid_.ColumnCount();
  while (shownColumns_ > columns) ListView_DeleteColumn(list_, --shownColumns_);
  for (std::int32_t column = 0; column < columns; ++column) {
    std::wstring caption = ToWide(grid_.GetHeaderText(column));
    LVCOLUMNW item{};
    item.mask = LVCF_TEXT | LVCF_FMT | LVCF_SUBITEM;
    item.fmt = FormatOf(grid_.ColumnAlignment(column));
    item.pszText = caption.data();
    item.iSubItem = column;
    if (column >= shownColumns_) {
      item.mask |= LVCF_WIDTH;
      item.cx = ToScreen(grid_.ColumnWidth(column));
      ListView_InsertColumn(list_, column, &item);
      ++shownColumns_;
    } else {
      ListView_SetColumn(list_, column, &item);
    }
  }
}

void Win32GridView::SyncHeader() {
  syncing_ = true;
  const std::int32_t columns = std::min(grid_.ColumnCount(), shownColumns_);
  HWND head = header();
  for (std::int32_t column = 0; column < columns; ++column) {
    const int width = ToScreen(grid_.ColumnWidth(column));
    if (ListView_GetColumnWidth(list_, column) != width) {
      ListView_SetColumnWidth(list_, column, width);
    }
    if (head == nullptr) continue;
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    Header_GetItem(head, column, &item);
    // Keeps the item's other format bits and replaces only the two sort-arrow bits.
    int format = item.fmt & ~(HDF_SORTUP | HDF_SORTDOWN);
    const SortArrow arrow = grid_.HeaderArrow(column);
    if (arrow == SortArrow::Ascending) format |= HDF_SORTUP;
    if (arrow == SortArrow::Descending) format |= HDF_SORTDOWN;
    // The header item is written only when its format actually changed.
    if (format != item.fmt) {
      item.fmt = format;
      Header_SetItem(head, column, &item);
    }
  }
  std::vector<int> order(grid_.ColumnOrder().begin(), grid_.ColumnOrder().end());
  // Applied only when the grid gives an order for every shown column and it differs from the
  // list's; an order of another length is left alone.
  if (static_cast<std::int32_t>(order.size()) == columns && columns > 0) {
    std::vector<int> shown(order.size());
    ListView_GetColumnOrderArray(list_, static_cast<int>(shown.size()), shown.data());
    if (shown != order) {
      ListView_SetColumnOrderArray(list_, static_cast<int>(order.size()), order.data());
      // A new order moves cells, so the whole list is repainted.
      InvalidateRect(list_, nullptr, TRUE);
    }
  }
  syncing_ = false;
}

void Win32GridView::SyncSelection() {
  syncing_ = true;
  // Index -1 clears selection and focus on every row before the grid's own are set.
  ListView_SetItemState(list_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  const std::int32_t rows = grid_.RowCount();
  for (std::int32_t row = 0; row < rows; ++row) {
    if (grid_.IsSelected(row)) ListView_SetItemState(list_, row, LVIS_SELECTED, LVIS_SELECTED);
  }
  const std::int32_t focused = grid_.FocusedRow();
  if (focused >= 0 && focused < rows) {
    ListView_SetItemState(list_, focused, LVIS_FOCUSED, LVIS_FOCUSED);
  }
  syncing_ = false;
}

RECT Win32GridView::CellRect(std::int32_t row, std::int32_t column) const {
  RECT rect{};
  if (row < 0 || row >= grid_.RowCount() || column < 0 || column >= shownColumns_) return rect;
  // LVIR_BOUNDS of sub-item 0 is the whole row: the first column's own rectangle is its label's.
  ListView_GetSubItemRect(list_, row, column, column == 0 ? LVIR_LABEL : LVIR_BOUNDS, &rect);
  // LVIR_LABEL gives the row's height; left comes from the row bounds, which include the
  // horizontal scroll offset, and right from the first column's width.
  if (column == 0) {
    RECT bounds{};
    ListView_GetSubItemRect(list_, row, 0, LVIR_BOUNDS, &bounds);
    rect.left = bounds.left;
    rect.right = bounds.left + ListView_GetColumnWidth(list_, 0);
  }
  return rect;
}

// The colours custom draw last applied to a row, or none when it has not been drawn since the last
// Refresh.
std::optional<Win32GridView::DrawnColors> Win32GridView::DrawnRow(std::int32_t row) const {
  const auto found = drawn_.find(row);
  if (found == drawn_.end()) return std::nullopt;
  return found->second;
}

// No cell being edited closes any open editor; otherwise the editor is created on the first call
// and moved to the cell on every call, so it follows scrolling and column resizes.
void Win32GridView::SyncEditor() {
  const GridEditCell* cell = grid_.editCell();
  if (cell == nullptr) {
    if (editor_ != nullptr) CloseEditor();
    return;
  }
  const bool opening = editor_ == nullptr;
  if (opening) {
    const std::wstring text = ToWide(cell->text);
    editor_ = CreateWindowExW(0, L"EDIT", text.c_str(),
                              WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | EditAlignOf(cell->align), 0,
                              0, 0, 0, list_, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Creation failed: no editor, and the next Refresh tries again.
    if (editor_ == nullptr) return;
    SendMessageW(editor_, WM_SETFONT, static_cast<WPARAM>(SendMessageW(list_, WM_GETFONT, 0, 0)),
                 FALSE);
    SetWindowSubclass(editor_, EditorProc, kEditorSubclass, reinterpret_cast<DWORD_PTR>(this));
  }
  RECT rect = CellRect(cell->row, cell->column);
  // The editor is taller than the cell by the overhang on each side: a cell from top 40 to bottom
  // 57 gives top 38 and height 21.
  SetWindowPos(editor_, HWND_TOP, rect.left, rect.top - kEditorOverhang, rect.right - rect.left,
               rect.bottom - rect.top + 2 * kEditorOverhang, SWP_NOACTIVATE);
  // Only a newly opened editor is shown with its text all selected and takes the focus.
  if (opening) {
    ShowWindow(editor_, SW_SHOW);
    SendMessageW(editor_, EM_SETSEL, 0, -1);
    SetFocus(editor_);
  }
}

void Win32GridView::CloseEditor() {
  HWND editor = editor_;
  // editor_ is cleared and the subclass removed first, so the focus change below reaches no
  // EditorProc and the grid hears of no second focus loss.
  editor_ = nullptr;
  RemoveWindowSubclass(editor, EditorProc, kEditorSubclass);
  // Enter and Esc give the focus back to the grid; an edit that ended because the focus went
  // elsewhere leaves it there.
  if (GetFocus() == editor) SetFocus(list_);
  // Hidden now and destroyed later through kDestroyEditor, since closing may happen inside one of
  // the editor's own messages.
  ShowWindow(editor, SW_HIDE);
  PostMessageW(list_, kDestroyEditor, reinterpret_cast<WPARAM>(editor), 0);
}

void Win32GridView::UserScrolls() {
  // Scrolling takes the focus to the grid first, which ends an edit in progress.
  if (editor_ != nullptr && GetFocus() == editor_) SetFocus(list_);
  grid_.OnScroll();
}

// row is set only for a point on an item; beside the rows the columns are walked in display order
// from the scrolled-off left edge, e.g. scrolled 30 with widths 100 and 80, x 90 falls in 70 to
// 150, the second column shown.
void Win32GridView::HitTest(LPARAM point, std::int32_t& row, std::int32_t& column) const {
  LVHITTESTINFO hit{};
  hit.pt.x = GET_X_LPARAM(point);
  hit.pt.y = GET_Y_LPARAM(point);
  const int item = ListView_SubItemHitTest(list_, &hit);
  row = (item >= 0 && (hit.flags & LVHT_ONITEM) != 0) ? item : -1;
  column = hit.iSubItem;
  if (row < 0) {
    // A click beside the rows: the column under the point, or none.
    column = -1;
    int left = -GetScrollPos(list_, SB_HORZ);
    std::vector<int> order(static_cast<std::size_t>(shownColumns_));
    if (shownColumns_ > 0) ListView_GetColumnOrderArray(list_, shownColumns_, order.data());
    for (int shown : order) {
      const int width = ListView_GetColumnWidth(list_, shown);
      if (hit.pt.x >= left && hit.pt.x < left + width) column = shown;
      left += width;
    }
  }
}

bool Win32GridView::OnNotify(const NMHDR& header, LRESULT& result) {
  switch (header.code) {
    case LVN_GETDISPINFOW: {
      auto& info = const_cast<NMLVDISPINFOW&>(reinterpret_cast<const NMLVDISPINFOW&>(header));
      if ((info.item.mask & LVIF_TEXT) != 0 && info.item.pszText != nullptr &&
          info.item.cchTextMax > 0) {
        // cellText_ holds the text past this call; it is cut to the buffer less its terminator, so
        // with cchTextMax 260 at most 259 characters are copied.
        cellText_ = ToWide(grid_.CellText(info.item.iItem, info.item.iSubItem));
        const std::size_t room = static_cast<std::size_t>(info.item.cchTextMax) - 1;
        const std::size_t length = std::min(cellText_.size(), room);
        std::copy_n(cellText_.c_str(), length, info.item.pszText);
        info.item.pszText[length] = L'\0';
      }
      result = 0;
      return true;
    }
    case NM_CUSTOMDRAW: {
      auto& draw = const_cast<NMLVCUSTOMDRAW&>(reinterpret_cast<const NMLVCUSTOMDRAW&>(header));
      if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) {
        // Asks for one notification per row so each row can get its own colours.
        result = CDRF_NOTIFYITEMDRAW;
        return true;
      }
      if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
        const auto row = static_cast<std::int32_t>(draw.nmcd.dwItemSpec);
        DrawnColors colors;
        if (row >= 0 && row < grid_.RowCount()) {
          const GridRowData& data = grid_.RowData(row);
          // A selected row is drawn in the highlight colours instead.
          if (!grid_.IsSelected(row)) {
            if (data.textColor != kDefaultColor) {
              draw.clrText = data.textColor;
              colors.text = data.textColor;
            }
            if (data.backColor != kDefaultColor) {
              draw.clrTextBk = data.backColor;
              colors.back = data.backColor;
            }
          }
        }
        // Recorded for every painted row, default colours included; CDRF_NEWFONT makes the list
        // use the colours set in draw.
        drawn_[row] = colors;
        result = CDRF_NEWFONT;
        return true;
      }
      // Every other drawing stage is left to the list.
      result = CDRF_DODEFAULT;
      return true;
    }
    case LVN_COLUMNCLICK: {
      const auto& view = reinterpret_cast<const NMLISTVIEW&>(header);
      grid_.OnHeaderClick(view.iSubItem);
      SyncHeader();  // an owner that does not sort leaves the arrows as they were
      result = 0;
      return true;
    }
    default: return false;
  }
}

bool Win32GridView::HeaderNotify(const NMHDR& header, LRESULT& result) {
  const auto& item = reinterpret_cast<const NMHEADERW&>(header);
  switch (header.code) {
    case HDN_BEGINTRACKW:
    case HDN_BEGINTRACKA:
      // TRUE refuses the drag.
      result = grid_.OnBeginResize(item.iItem) ? FALSE : TRUE;
      return true;
    case HDN_ENDTRACKW:
    case HDN_ENDTRACKA: {
      if (item.pitem != nullptr && (item.pitem->mask & HDI_WIDTH) != 0) {
        // The dragged width goes to the grid in grid pixels; the grid decides whether to keep it.
        grid_.OnEndResize(item.iItem, FromScreen(item.pitem->cxy));
      }
      // The header keeps the dragged width until the grid's own is put back.
      PostMessageW(list_, kDestroyEditor, 0, 1);
      result = 0;
      return true;
    }
    case HDN_DIVIDERDBLCLICKW:
    case HDN_DIVIDERDBLCLICKA:
      // Sizing a column to its contents would go behind the grid's back.
      result = 0;
      return true;
    case HDN_ENDDRAG:
      // iItem is the column dragged and iOrder its new display position.
      if (item.pitem != nullptr) grid_.OnColumnDragged(item.iItem, item.pitem->iOrder);
      // The header's own move is refused; the grid's order (moved or not) is shown instead.
      PostMessageW(list_, kDestroyEditor, 0, 1);
      result = TRUE;
      return true;
    default: return false;
  }
}

// On WM_NCDESTROY the subclass goes and list_ becomes null, so later Refresh calls and the
// destructor skip the dead window; messages not handled go to the list's own procedure.
LRESULT CALLBACK Win32GridView::ListProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                         UINT_PTR id, DWORD_PTR data) {
  (void)id;
  auto* view = reinterpret_cast<Win32GridView*>(data);
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, ListProc, kListSubclass);
    if (view != nullptr) view->list_ = nullptr;
    return DefSubclassProc(hwnd, message, wparam, lparam);
  }
  bool handled = false;
  LRESULT result = 0;
  try {
    result = view->ListMessage(message, wparam, lparam, handled);
  } catch (...) {
    // Nothing unwinds through the system's window procedure.
    handled = true;
  }
  return handled ? result : DefSubclassProc(hwnd, message, wparam, lparam);
}

LRESULT Win32GridView::ListMessage(UINT message, WPARAM wparam, LPARAM lparam, bool& handled) {
  // Preset so each case handles the message fully unless it sets handled to false to let the
  // list's default run.
  handled = true;
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
      std::int32_t row = -1;
      std::int32_t column = -1;
      HitTest(lparam, row, column);
      // Clicks never reach the list's own selection logic; the grid decides what is selected and
      // Refreshes the list.
      SetFocus(list_);
      // A right click selects the row under it too, before the context menu; one beside the rows
      // does nothing.
      if (message == WM_RBUTTONDOWN && row < 0) return 0;
      grid_.OnClick(row, column);
      return 0;
    }
    case WM_LBUTTONDBLCLK: {
      std::int32_t row = -1;
      std::int32_t column = -1;
      HitTest(lparam, row, column);
      SetFocus(list_);
      grid_.OnDoubleClick(row, column);
      return 0;
    }
    // The list never sees its right-button messages, so the context menu is raised here with the
    // point in screen coordinates.
    case WM_RBUTTONUP: {
      POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      ClientToScreen(list_, &point);
      SendMessageW(list_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list_),
                   MAKELPARAM(point.x, point.y));
      return 0;
    }
    case WM_CONTEXTMENU: {
      POINT origin{0, 0};
      ClientToScreen(list_, &origin);
      // -1 is the keyboard's context menu: the grid gets no point, only the list's screen origin
      // to place the menu.
      if (lparam == -1) {
        grid_.OnContextMenu(std::nullopt, origin.x, origin.y);
      } else {
        grid_.OnContextMenu(std::pair{static_cast<std::int32_t>(GET_X_LPARAM(lparam)),
                                      static_cast<std::int32_t>(GET_Y_LPARAM(lparam))},
                            origin.x, origin.y);
      }
      return 0;
    }
    case WM_KEYDOWN: {
      const std::int32_t count = grid_.RowCount();
      const std::int32_t focused = grid_.FocusedRow();
      // A page is the visible rows less one, at least 1: focused row 3 with 20 rows per page makes
      // Page Down target 22, then clamped to the last row.
      const std::int32_t page = std::max(1, RowsPerPage() - 1);
      std::int32_t target = -1;
      switch (wparam) {
        case VK_UP: target = focused <= 0 ? 0 : focused - 1; break;
        case VK_DOWN: target = focused < 0 ? 0 : focused + 1; break;
        case VK_PRIOR: target = focused < 0 ? 0 : focused - page; break;
        case VK_NEXT: target = focused < 0 ? 0 : focused + page; break;
        case VK_HOME: target = 0; break;
        case VK_END: target = count - 1; break;
        default: handled = false; return 0;
      }
      // An empty grid ignores navigation keys; other keys went to the list's default above.
      if (count == 0) return 0;
      target = std::clamp(target, 0, count - 1);
      grid_.SelectRow(target, 0);
      EnsureVisible(target);
      return 0;
    }
    case WM_CHAR:
      // The list view's own search by typed letters would move its selection behind the grid.
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL:
      UserScrolls();
      // The grid is told first; the list then scrolls by its default handling.
      handled = false;
      return 0;
    case WM_SIZE: {
      // The list resizes first, so the grid asks for widths and rows per page of the new size.
      const LRESULT result = DefSubclassProc(list_, message, wparam, lparam);
      grid_.OnSizeChanged();
      return result;
    }
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lparam);
      LRESULT result = 0;
      // Only the header's notifications are handled here; the rest go to the list's default.
      if (header.hwndFrom == this->header() && HeaderNotify(header, result)) return result;
      handled = false;
      return 0;
    }
    case WM_COMMAND:
      // The editor is the list's child, so its EN_CHANGE arrives here; the grid gets the whole
      // text, converted to UTF-8.
      if (editor_ != nullptr && reinterpret_cast<HWND>(lparam) == editor_ &&
          HIWORD(wparam) == EN_CHANGE) {
        grid_.OnEditText(FromWide(WindowText(editor_)));
        return 0;
      }
      handled = false;
      return 0;
    case kDestroyEditor:
      // wparam carries an editor to destroy and lparam 1 puts the grid's widths and order back on
      // the header; both may come in one message.
      if (wparam != 0) DestroyWindow(reinterpret_cast<HWND>(wparam));
      if (lparam == 1) SyncHeader();
      return 0;
    default: handled = false; return 0;
  }
}

LRESULT CALLBACK Win32GridView::EditorProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                           UINT_PTR id, DWORD_PTR data) {
  (void)id;
  auto* view = reinterpret_cast<Win32GridView*>(data);
  // editor_ is cleared only if it is still this window, not a newer editor opened since.
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, EditorProc, kEditorSubclass);
    if (view != nullptr && view->editor_ == hwnd) view->editor_ = nullptr;
    return DefSubclassProc(hwnd, message, wparam, lparam);
  }
  bool handled = false;
  LRESULT result = 0;
  try {
    result = view->EditorMessage(hwnd, message, wparam, lparam, handled);
  } catch (...) {
    handled = true;
  }
  return handled ? result : DefSubclassProc(hwnd, message, wparam, lparam);
}

LRESULT Win32GridView::EditorMessage(HWND editor, UINT message, WPARAM wparam, LPARAM lparam,
                                     bool& handled) {
  handled = true;
  switch (message) {
    case WM_GETDLGCODE:
      // Enter, Esc and every other key are the editor's own, never the dialog's.
      return DLGC_WANTALLKEYS | DefSubclassProc(editor, message, wparam, lparam);
    case WM_KEYDOWN:
      if (wparam == VK_RETURN || wparam == VK_ESCAPE) {
        // The grid may close the editor inside this very message, which is why CloseEditor posts
        // the destruction.
        grid_.OnEditKey(wparam == VK_RETURN ? kKeyEnter : kKeyEscape);
        return 0;
      }
      handled = false;
      return 0;
    case WM_CHAR:
      if (wparam == L'\r' || wparam == 0x1B || wparam == L'\n') return 0;  // no beep
      handled = false;
      return 0;
    case WM_KILLFOCUS: {
      // The default runs first so the focus change completes; only the current editor reports its
      // loss to the grid.
      const LRESULT result = DefSubclassProc(editor, message, wparam, lparam);
      if (editor_ == editor) grid_.OnEditFocusLost();
      return result;
    }
    default: handled = false; return 0;
  }
}

}  // namespace zeta::toolkit
