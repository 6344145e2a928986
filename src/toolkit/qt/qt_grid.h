#pragma once
// The Qt view of a CGridCtrl: a QTableView over a small model that reads the grid's rows, cells
// and colours where they are kept, in CGridCtrl. The view keeps no data of its own; when the grid
// reports a change (GridView::Refresh) it takes the row and column counts, column widths, order,
// sort arrow, selection and edit cell from the grid. The user's mouse and keyboard actions on the
// view, its header and its editor go to the grid's On... methods, which decide what happens.
//
// The window classes give column widths in pixels of the classic 8-point dialog font, whose
// average character is 6 pixels wide. The view scales every width it shows or reports (columns,
// its own width, text widths, the scroll bar) by the dialog font's average width over 6, so that
// a column keeps its room for the same text in any font; CGridCtrl keeps the unscaled widths.

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

#include <cstdint>
#include <functional>
#include <string_view>

#include "toolkit/grid_ctrl.h"

namespace zeta::toolkit {

// 0x00BBGGRR to a Qt colour; none for kDefaultColor.
std::optional<QColor> GridColor(std::uint32_t value);

class QtGridModel final : public QAbstractTableModel {
 public:
  QtGridModel(const CGridCtrl& grid, QObject* parent);

  // Takes the grid's row and column counts; resets the model and returns true when they changed,
  // otherwise tells the view that every cell and caption may have changed.
  bool Sync();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  const CGridCtrl& grid_;
  int rows_ = 0;
  int columns_ = 0;
};

// The in-place editor over one cell. Enter, Esc, Delete and keys with Ctrl are its own: the
// dialog never sees them.
class QtCellEditor final : public QLineEdit {
 public:
  explicit QtCellEditor(QWidget* parent) : QLineEdit(parent) {}

  std::function<void(std::int32_t key)> onKey;  // kKeyEnter, kKeyEscape
  std::function<void()> onFocusLost;
  void Detach() {
    onKey = nullptr;
    onFocusLost = nullptr;
  }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

// The header: a click asks the grid to sort, dragging a border asks it whether the column may be
// resized and tells it the new width, dragging an item tells it the new order.
class QtGridHeader final : public QHeaderView {
 public:
  QtGridHeader(CGridCtrl& grid, double scale, QWidget* parent);

  std::function<void()> afterUserAction;  // the view takes the grid's state again
  bool resizing() const { return resizing_ >= 0; }
  // The column whose right border is at x (viewport coordinates), within the grip margin; -1.
  int BorderAt(int x) const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  CGridCtrl& grid_;
  double scale_;
  int resizing_ = -1;
  bool refused_ = false;
};

class QtGridWidget final : public QTableView, public GridView {
 public:
  // scale: screen pixels per grid pixel (the dialog font's average width over 6).
  QtGridWidget(CGridCtrl& grid, double scale, QWidget* parent);
  ~QtGridWidget() override;

  // GridView
  std::int32_t ClientWidth() const override;
  std::int32_t RowsPerPage() const override;
  std::int32_t VerticalScrollBarWidth() const override;
  std::int32_t TextWidth(std::string_view text) const override;
  bool EnsureVisible(std::int32_t row) override;
  void Refresh() override;

  CGridCtrl& grid() const { return grid_; }
  QtGridHeader& header() const { return *header_; }
  QtGridModel& gridModel() const { return *model_; }
  // The open in-place editor, or null.
  QtCellEditor* editor() const { return editor_; }
  // Grid pixels to screen pixels and back.
  int ToScreen(std::int32_t gridPixels) const;
  std::int32_t FromScreen(int screenPixels) const;
  // A cell's rectangle in viewport coordinates (empty when it is not shown).
  QRect CellRect(std::int32_t row, std::int32_t column) const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void SyncHeader();
  void SyncSelection();
  void SyncEditor();
  void CloseEditor();
  void UserScrolls();
  std::int32_t RowHeight() const;

  CGridCtrl& grid_;
  double scale_;
  QtGridModel* model_;
  QtGridHeader* header_;
  QtCellEditor* editor_ = nullptr;
  bool syncing_ = false;
};

}  // namespace zeta::toolkit
