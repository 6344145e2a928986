#pragma once
// The Win32 view of a CGridCtrl: a list view (SysListView32) in report style with virtual data
// (LVS_OWNERDATA): the list view asks for every cell it draws (LVN_GETDISPINFO) and the view reads
// it where it is kept, in CGridCtrl, so no second copy can go stale. When the grid reports a change
// (GridView::Refresh) the view takes the row count, the columns (captions, widths, alignment,
// order, sort arrow), the selection and the edit cell from the grid. The user's mouse and keyboard
// actions on the list, its header and its editor go to the grid's On... methods, which decide what
// happens; the list view's own selection, sorting and editing are never used.
//
// Column widths are pixels of the classic 8-point dialog font (6 pixels an average character); the
// view scales every width it shows or reports by the dialog font's average width over 6, as the Qt
// backend does.

#ifdef _WIN32

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/grid_ctrl.h"

namespace zeta::toolkit {

class Win32GridView final : public GridView {
 public:
  // list: the list view the dialog manager created for the grid's control; scale: screen pixels
  // per grid pixel.
  Win32GridView(CGridCtrl& grid, HWND list, double scale);
  ~Win32GridView() override;
  Win32GridView(const Win32GridView&) = delete;
  Win32GridView& operator=(const Win32GridView&) = delete;

  // GridView
  std::int32_t ClientWidth() const override;
  std::int32_t RowsPerPage() const override;
  std::int32_t VerticalScrollBarWidth() const override;
  std::int32_t TextWidth(std::string_view text) const override;
  bool EnsureVisible(std::int32_t row) override;
  void Refresh() override;

  // The list view's notifications to its parent (the dialog); true when handled, with the answer.
  bool OnNotify(const NMHDR& header, LRESULT& result);

  CGridCtrl& grid() const { return grid_; }
  HWND list() const { return list_; }
  HWND header() const;
  HWND editor() const { return editor_; }
  int ToScreen(std::int32_t gridPixels) const;
  std::int32_t FromScreen(int screenPixels) const;
  // A cell's rectangle in the list's client coordinates (empty when there is no such cell).
  RECT CellRect(std::int32_t row, std::int32_t column) const;
  // The colours the custom draw last gave a row (0x00BBGGRR, kDefaultColor for the list's own),
  // as the list view drew it; none before the row was drawn.
  struct DrawnColors {
    std::uint32_t text = kDefaultColor;
    std::uint32_t back = kDefaultColor;
  };
  std::optional<DrawnColors> DrawnRow(std::int32_t row) const;

 private:
  static LRESULT CALLBACK ListProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                   UINT_PTR id, DWORD_PTR data);
  static LRESULT CALLBACK EditorProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                     UINT_PTR id, DWORD_PTR data);
  LRESULT ListMessage(UINT message, WPARAM wparam, LPARAM lparam, bool& handled);
  LRESULT EditorMessage(HWND editor, UINT message, WPARAM wparam, LPARAM lparam, bool& handled);
  bool HeaderNotify(const NMHDR& header, LRESULT& result);
  void SyncColumns();
  void SyncHeader();
  void SyncSelection();
  void SyncEditor();
  void CloseEditor();
  void UserScrolls();
  void HitTest(LPARAM point, std::int32_t& row, std::int32_t& column) const;

  CGridCtrl& grid_;
  HWND list_;
  double scale_;
  HWND editor_ = nullptr;
  std::int32_t shownColumns_ = 0;
  std::wstring cellText_;  // the text last handed to the list view
  std::map<std::int32_t, DrawnColors> drawn_;
  bool syncing_ = false;
};

}  // namespace zeta::toolkit

#endif  // _WIN32
