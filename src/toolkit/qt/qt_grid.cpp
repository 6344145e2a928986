/*
 * Shows a CGridCtrl in a QTableView and passes the user's actions back to it. The model keeps only
 * cached row and column counts and reads every cell, caption, alignment and colour live from the
 * grid. The header and the cell editor turn mouse and key events into calls on the grid, and the
 * grid is the only place where these actions are decided. The widget registers itself with the
 * grid as its GridView. Each Refresh then resyncs the model, header, selection and editor, in that
 * order, from the grid's state. The syncing_ flag keeps the signals that the header emits while it
 * is being resynced from being sent back to the grid as user actions.
 */
#include "toolkit/qt/qt_grid.h"

#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

#include "toolkit/qt/qt_toolkit.h"

namespace zeta::toolkit {
namespace {

// The editor is this much taller than the cell above and below.
constexpr int kEditorOverhang = 2;
// Rows are the font's height plus this.
constexpr int kRowPadding = 4;

// Left, and any value outside the three cases, falls through to the left alignment after the
// switch; every result is vertically centred.
Qt::Alignment AlignmentOf(ColumnAlign align) {
  switch (align) {
    case ColumnAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case ColumnAlign::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case ColumnAlign::Left: break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

int ToInt(std::int32_t value) { return static_cast<int>(value); }

// Rounds half away from zero. For example, 100 grid pixels at scale 7/6 (a 7-pixel average width)
// is 116.67, which becomes 117.
int Scaled(double value, double scale) { return static_cast<int>(std::lround(value * scale)); }

}  // namespace

// The low byte is red. For example, 0x000080FF gives red 255, green 128 and blue 0.
std::optional<QColor> GridColor(std::uint32_t value) {
  if (value == kDefaultColor) return std::nullopt;
  return QColor(static_cast<int>(value & 0xFFU), static_cast<int>((value >> 8U) & 0xFFU),
                static_cast<int>((value >> 16U) & 0xFFU));
}

// ---- model --------------------------------------------------------------------------------------

QtGridModel::QtGridModel(const CGridCtrl& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid) {}

// The counts are cached because the view must see the same rowCount until it is told of a change.
// Any change of shape is reported as a full reset, not as inserts or removes.
bool QtGridModel::Sync() {
  const int rows = ToInt(grid_.RowCount());
  const int columns = ToInt(grid_.ColumnCount());
  if (rows != rows_ || columns != columns_) {
    beginResetModel();
    rows_ = rows;
    columns_ = columns;
    endResetModel();
    return true;
  }
  // The guard keeps an empty table from building index(-1, -1) ranges.
  if (rows_ > 0 && columns_ > 0) {
    emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1));
  }
  // Captions are read live too, so they may have changed even when the counts have not.
  if (columns_ > 0) emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
  return false;
}

// The table is flat, so a valid parent has no children.
int QtGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int QtGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_;
}

QVariant QtGridModel::data(const QModelIndex& index, int role) const {
  const std::int32_t row = index.row();
  const std::int32_t column = index.column();
  // This checks the grid's current counts, not the cached ones, because between a change and the
  // next Sync the grid may hold fewer rows than the view still believes.
  if (!index.isValid() || row >= grid_.RowCount() || column >= grid_.ColumnCount()) return {};
  switch (role) {
    case Qt::DisplayRole: return ToQString(grid_.CellText(row, column));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(AlignmentOf(grid_.ColumnAlignment(column)));
    case Qt::BackgroundRole:
      // Colours are kept per row. The default colour returns an empty variant, so the view's style
      // paints the cell.
      if (const auto color = GridColor(grid_.RowData(row).backColor)) return QBrush(*color);
      return {};
    case Qt::ForegroundRole:
      if (const auto color = GridColor(grid_.RowData(row).textColor)) return QBrush(*color);
      return {};
    default: return {};
  }
}

QVariant QtGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only the horizontal captions are served, because the vertical header is hidden.
  if (orientation != Qt::Horizontal || section >= grid_.ColumnCount()) return {};
  if (role == Qt::DisplayRole) return ToQString(grid_.GetHeaderText(section));
  if (role == Qt::TextAlignmentRole) {
    return QVariant::fromValue(AlignmentOf(grid_.ColumnAlignment(section)));
  }
  return {};
}

Qt::ItemFlags QtGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // ItemIsEditable is left out so Qt never opens its own editor; cell editing goes through
  // QtCellEditor, driven by the grid's edit cell.
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// ---- editor -------------------------------------------------------------------------------------

bool QtCellEditor::event(QEvent* event) {
  // Accepting a ShortcutOverride tells Qt that this widget wants the key, so it arrives as a
  // KeyPress here instead of triggering a dialog shortcut or default button.
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool own = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                     key->key() == Qt::Key_Escape || key->key() == Qt::Key_Delete ||
                     (key->modifiers() & Qt::ControlModifier) != 0;
    if (own) {
      event->accept();
      return true;
    }
  }
  return QLineEdit::event(event);
}

// Only Return, Enter and Escape are turned into grid keys; Delete and the Ctrl keys claimed in
// event() go through the QLineEdit's normal editing.
void QtCellEditor::keyPressEvent(QKeyEvent* event) {
  std::int32_t key = 0;
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) key = kKeyEnter;
  if (event->key() == Qt::Key_Escape) key = kKeyEscape;
  if (key == 0) {
    QLineEdit::keyPressEvent(event);
    event->accept();  // typed keys never reach the dialog
    return;
  }
  event->accept();
  if (onKey) {
    const auto handler = onKey;  // the call may detach this editor
    // Calling the local copy keeps the callable alive even if Detach clears onKey while it runs.
    handler(key);
  }
}

// The base handler runs first, so the line edit updates its own state before the grid reacts.
void QtCellEditor::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // A menu popping up does not take the focus from an edit.
  if (event->reason() == Qt::PopupFocusReason) return;
  if (onFocusLost) {
    const auto handler = onFocusLost;
    handler();
  }
}

// ---- header -------------------------------------------------------------------------------------

QtGridHeader::QtGridHeader(CGridCtrl& grid, double scale, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), grid_(grid), scale_(scale) {}

// For example, with a grip margin of 4 and a section from 100 to 180: x = 102 gives the previous
// visible column, x = 178 gives this column, and x = 140 gives -1.
int QtGridHeader::BorderAt(int x) const {
  // As the header itself finds a border: near the right edge of a section, or near the left edge
  // of one, which is the right border of the visible section before it.
  const int visual = visualIndexAt(x);
  if (visual < 0) return -1;
  const int logical = logicalIndex(visual);
  const int start = sectionViewportPosition(logical);
  const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
  if (x < start + grip) {
    // Columns hidden for zero width are skipped, so a border belongs to the nearest shown column.
    // A grip at the first visual section gives -1.
    for (int before = visual - 1; before >= 0; --before) {
      const int column = logicalIndex(before);
      if (!isSectionHidden(column)) return column;
    }
    return -1;
  }
  if (x > start + sectionSize(logical) - grip) return logical;
  return -1;
}

void QtGridHeader::mousePressEvent(QMouseEvent* event) {
  // This is cleared on every press, so one refusal never blocks a later press.
  refused_ = false;
  if (event->button() == Qt::LeftButton) {
    const int border = BorderAt(event->position().toPoint().x());
    if (border >= 0) {
      // When the grid refuses, the press is swallowed, so QHeaderView never starts its own resize.
      if (!grid_.OnBeginResize(border)) {
        refused_ = true;  // the press, its moves and its release do nothing
        event->accept();
        return;
      }
      // This is remembered so that the release can report this column's final width.
      resizing_ = border;
    }
  }
  QHeaderView::mousePressEvent(event);
}

void QtGridHeader::mouseMoveEvent(QMouseEvent* event) {
  if (refused_) {
    event->accept();
    return;
  }
  QHeaderView::mouseMoveEvent(event);
}

void QtGridHeader::mouseReleaseEvent(QMouseEvent* event) {
  if (refused_) {
    refused_ = false;
    event->accept();
    return;
  }
  // The base handler finishes the drag first, so sectionSize already holds the final width.
  QHeaderView::mouseReleaseEvent(event);
  if (resizing_ >= 0) {
    const int column = resizing_;
    resizing_ = -1;
    // The width is converted back to grid pixels. For example, 117 screen pixels at scale 7/6 is
    // 100.29, which becomes 100.
    grid_.OnEndResize(column, Scaled(sectionSize(column), 1.0 / scale_));
    // This runs SyncHeader, which applies whatever width the grid kept, so a width the grid
    // changed or clamped replaces the dragged one.
    if (afterUserAction) afterUserAction();
  }
}

void QtGridHeader::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double click on a border would size the column to its contents behind the grid's back.
  if (BorderAt(event->position().toPoint().x()) >= 0) {
    event->accept();
    return;
  }
  QHeaderView::mouseDoubleClickEvent(event);
}

// ---- view ---------------------------------------------------------------------------------------

QtGridWidget::QtGridWidget(CGridCtrl& grid, double scale, QWidget* parent)
    : QTableView(parent),
      grid_(grid),
      scale_(scale > 0.0 ? scale : 1.0),
      model_(new QtGridModel(grid, this)),
      header_(new QtGridHeader(grid, scale_, this)) {
  setHorizontalHeader(header_);
  setModel(model_);
  // Report view: no row header, grid lines, whole rows selected, no editing or sorting of Qt's
  // own; the grid decides all of that.
  verticalHeader()->hide();
  // Every row keeps the height that Refresh sets as the default section size.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setShowGrid(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Editing is opened only by SyncEditor, from the grid's edit cell.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSortingEnabled(false);
  setTabKeyNavigation(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  header_->setSectionsClickable(true);
  // Dragged sections are reported to the grid through sectionMoved below, and the grid may refuse
  // them.
  header_->setSectionsMovable(true);
  header_->setHighlightSections(false);
  header_->setStretchLastSection(false);
  header_->setSectionResizeMode(QHeaderView::Interactive);
  header_->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header_->setSortIndicatorShown(false);

  connect(header_, &QHeaderView::sectionClicked, this, [this](int logical) {
    // syncing_ is set while SyncHeader moves sections and sets the indicator, so these
    // programmatic changes are not echoed to the grid.
    if (syncing_) return;
    grid_.OnHeaderClick(logical);
    SyncHeader();  // an owner that does not sort leaves the arrows as they were
  });
  connect(header_, &QHeaderView::sectionMoved, this, [this](int logical, int, int newVisual) {
    if (syncing_) return;
    grid_.OnColumnDragged(logical, newVisual);
    SyncHeader();  // a refused move goes back
  });
  // After a finished column resize, the header takes the grid's widths again.
  header_->afterUserAction = [this] { SyncHeader(); };
  // actionTriggered fires for user actions on the scroll bars and not for setValue, so a
  // programmatic scroll such as scrollTo does not reach the grid.
  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { UserScrolls(); });
  connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this] { UserScrolls(); });

  // After attaching, the grid's changes call Refresh; the first Refresh pulls the initial state.
  grid_.AttachView(this);
  Refresh();
}

QtGridWidget::~QtGridWidget() {
  // Detaching stops the grid from calling back into a destroyed view. The editor's callbacks
  // capture this widget, so they are cleared as well.
  grid_.AttachView(nullptr);
  if (editor_ != nullptr) editor_->Detach();
}

// Row height is in screen pixels and is not scaled. For example, a 16-pixel font gives 20-pixel
// rows.
std::int32_t QtGridWidget::RowHeight() const { return fontMetrics().height() + kRowPadding; }

int QtGridWidget::ToScreen(std::int32_t gridPixels) const { return Scaled(gridPixels, scale_); }

std::int32_t QtGridWidget::FromScreen(int screenPixels) const {
  return Scaled(screenPixels, 1.0 / scale_);
}

// The width is given in grid pixels and includes the frame. For example, 700 screen pixels at
// scale 7/6 gives 600.
std::int32_t QtGridWidget::ClientWidth() const { return FromScreen(width()); }

std::int32_t QtGridWidget::RowsPerPage() const {
  // From the widget's own size: the viewport is laid out only once the window is shown.
  const int frame = 2 * frameWidth();
  // For example, a height of 300, a 1-pixel frame, a 24-pixel header and 20-pixel rows give (300 -
  // 2 - 24) / 20 = 13 rows.
  const int header = header_->isHidden() ? 0 : header_->sizeHint().height();
  const int rowsHeight = height() - frame - header;
  return std::max(0, rowsHeight / std::max(1, RowHeight()));
}

std::int32_t QtGridWidget::VerticalScrollBarWidth() const {
  return FromScreen(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
}

std::int32_t QtGridWidget::TextWidth(std::string_view text) const {
  // Text is measured with the header's font in screen pixels, then converted to grid pixels like
  // the column widths.
  return FromScreen(header_->fontMetrics().horizontalAdvance(ToQString(text)));
}

bool QtGridWidget::EnsureVisible(std::int32_t row) {
  if (row < 0 || row >= model_->rowCount() || model_->columnCount() == 0) return false;
  // The column at the header's left edge is used, so scrollTo moves only vertically. When no
  // section is there, it falls back to column 0.
  const int shownColumn = std::max(0, header_->logicalIndexAt(0));
  scrollTo(model_->index(row, shownColumn));
  return true;
}

void QtGridWidget::Refresh() {
  // A Refresh that starts while a sync is running returns at once.
  if (syncing_) return;
  syncing_ = true;
  // The row height is set before the model syncs, so rows created by a reset already get it.
  verticalHeader()->setDefaultSectionSize(RowHeight());
  model_->Sync();
  syncing_ = false;
  // The model is synced first, so the header, selection and editor steps work on indexes of the
  // current shape.
  SyncHeader();
  SyncSelection();
  SyncEditor();
}

void QtGridWidget::SyncHeader() {
  syncing_ = true;
  const int columns = model_->columnCount();
  // Widths are not applied during a border drag, so the grid's old width does not overwrite the
  // user's drag.
  if (!header_->resizing()) {
    for (int column = 0; column < columns; ++column) {
      const int width = ToScreen(grid_.ColumnWidth(column));
      // A zero width means the column is hidden, because a zero-size section could not be shown.
      if (width == 0) {
        header_->setSectionHidden(column, true);
        continue;
      }
      if (header_->isSectionHidden(column)) header_->setSectionHidden(column, false);
      if (header_->sectionSize(column) != width) header_->resizeSection(column, width);
    }
  }
  const std::vector<std::int32_t>& order = grid_.ColumnOrder();
  // Each column is moved to its position in turn. For example, order {2,0,1} from visuals 0,1,2:
  // column 2 moves from visual 2 to 0, after which 0 and 1 already sit at 1 and 2.
  for (std::size_t position = 0; position < order.size(); ++position) {
    const int column = order[position];
    const int visual = header_->visualIndex(column);
    // A column outside the header has visual index -1 and is skipped.
    if (visual >= 0 && visual != static_cast<int>(position)) {
      header_->moveSection(visual, static_cast<int>(position));
    }
  }
  int arrowColumn = -1;
  Qt::SortOrder arrowOrder = Qt::AscendingOrder;
  for (int column = 0; column < columns; ++column) {
    const SortArrow arrow = grid_.HeaderArrow(column);
    if (arrow == SortArrow::None) continue;
    // The header shows only one indicator, so if several columns report an arrow, the last one
    // wins; -1 clears it.
    arrowColumn = column;
    arrowOrder = arrow == SortArrow::Ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
  }
  header_->setSortIndicatorShown(arrowColumn >= 0);
  header_->setSortIndicator(arrowColumn, arrowOrder);
  syncing_ = false;
}

void QtGridWidget::SyncSelection() {
  QItemSelectionModel* selection = selectionModel();
  if (selection == nullptr) return;
  const int columns = model_->columnCount();
  QItemSelection selected;
  if (columns > 0) {
    // Each selected row is selected across all its columns, matching the whole-row selection
    // behaviour.
    for (int row = 0; row < model_->rowCount(); ++row) {
      if (grid_.IsSelected(row)) {
        selected.select(model_->index(row, 0), model_->index(row, columns - 1));
      }
    }
  }
  // The selection is set only when it differs, which avoids needless selection signals and
  // repaints.
  if (selected != selection->selection()) {
    selection->select(selected, QItemSelectionModel::ClearAndSelect);
  }
  const std::int32_t focused = grid_.FocusedRow();
  const QModelIndex current = selection->currentIndex();
  if (focused >= 0 && focused < model_->rowCount() && columns > 0) {
    if (current.row() != focused) {
      const int column = current.isValid() ? current.column() : 0;
      // NoUpdate moves the current row without touching the selection, and keeps the current
      // column when there is one.
      selection->setCurrentIndex(model_->index(focused, column), QItemSelectionModel::NoUpdate);
    }
  } else if (current.isValid()) {
    selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
}

void QtGridWidget::SyncEditor() {
  const GridEditCell* cell = grid_.editCell();
  if (cell == nullptr) {
    if (editor_ != nullptr) CloseEditor();
    return;
  }
  // The text is set only when opening, so a Refresh caused by OnEditText does not overwrite what
  // the user is typing. Later calls only move the editor, for example after a scroll or a column
  // resize.
  const bool opening = editor_ == nullptr;
  if (opening) {
    editor_ = new QtCellEditor(viewport());
    editor_->setFont(font());
    editor_->setFrame(true);
    editor_->setAlignment(AlignmentOf(cell->align));
    editor_->setText(ToQString(cell->text));
    connect(editor_, &QLineEdit::textEdited, this,
            [this](const QString& text) { grid_.OnEditText(FromQString(text)); });
    editor_->onKey = [this](std::int32_t key) { grid_.OnEditKey(key); };
    editor_->onFocusLost = [this] { grid_.OnEditFocusLost(); };
  }
  const QRect rect = visualRect(model_->index(cell->row, cell->column));
  // For example, a 20-pixel cell rect gives a 24-pixel editor.
  editor_->setGeometry(rect.adjusted(0, -kEditorOverhang, 0, kEditorOverhang));
  if (opening) {
    editor_->show();
    // Select-all makes the first keystroke replace the cell's text.
    editor_->selectAll();
    editor_->setFocus(Qt::OtherFocusReason);
  }
}

void QtGridWidget::CloseEditor() {
  QtCellEditor* editor = editor_;
  // Clearing and detaching first means that the focus change below, which sends the editor a
  // focus-out event, does not call OnEditFocusLost a second time.
  editor_ = nullptr;
  editor->Detach();
  // Enter and Esc give the focus back to the grid; an edit that ended because the focus went
  // elsewhere leaves it there.
  if (editor->hasFocus()) setFocus(Qt::OtherFocusReason);
  editor->hide();
  editor->deleteLater();  // this may run inside one of the editor's own event handlers
}

void QtGridWidget::UserScrolls() {
  // Scrolling takes the focus to the grid first, which ends an edit in progress.
  if (editor_ != nullptr && editor_->hasFocus()) setFocus(Qt::OtherFocusReason);
  grid_.OnScroll();
}

QRect QtGridWidget::CellRect(std::int32_t row, std::int32_t column) const {
  // A row or column outside the model gives an empty rect; visualRect is empty for hidden cells
  // too.
  if (row < 0 || row >= model_->rowCount() || column < 0 || column >= model_->columnCount()) {
    return {};
  }
  return visualRect(model_->index(row, column));
}

void QtGridWidget::mousePressEvent(QMouseEvent* event) {
  // The press is never passed to QTableView, so Qt's own selection and current index never change.
  // The grid decides through OnClick, then refreshes the view.
  event->accept();
  if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
  const QPoint point = event->position().toPoint();
  const QModelIndex hit = indexAt(point);
  // A right click selects the row under it too, before the context menu.
  if (event->button() == Qt::RightButton && !hit.isValid()) return;
  // Below the last row, the row is -1 and the column comes from x alone; it is -1 past the last
  // column.
  grid_.OnClick(hit.isValid() ? hit.row() : -1, hit.isValid() ? hit.column() : columnAt(point.x()));
}

// Moves are swallowed, so dragging never extends a selection on Qt's side.
void QtGridWidget::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void QtGridWidget::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void QtGridWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  const QPoint point = event->position().toPoint();
  const QModelIndex hit = indexAt(point);
  // Double clicks map their hit point to row and column in the same way as single clicks.
  grid_.OnDoubleClick(hit.isValid() ? hit.row() : -1,
                      hit.isValid() ? hit.column() : columnAt(point.x()));
}

void QtGridWidget::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  // The origin is the top-left of the contents in global coordinates. A keyboard request, such as
  // the menu key, passes no click point.
  const QPoint origin = mapToGlobal(contentsRect().topLeft());
  if (event->reason() == QContextMenuEvent::Keyboard) {
    grid_.OnContextMenu(std::nullopt, origin.x(), origin.y());
  } else {
    grid_.OnContextMenu(std::pair{event->globalPos().x(), event->globalPos().y()}, origin.x(),
                        origin.y());
  }
}

void QtGridWidget::keyPressEvent(QKeyEvent* event) {
  const std::int32_t count = grid_.RowCount();
  const std::int32_t focused = grid_.FocusedRow();
  // The page is one less than the rows shown, so one row stays in view. For example, focus 10 with
  // 13 rows per page moves PageDown to 22, clamped to the last row.
  const std::int32_t page = std::max(1, RowsPerPage() - 1);
  std::int32_t target = -1;
  switch (event->key()) {
    case Qt::Key_Up: target = focused <= 0 ? 0 : focused - 1; break;
    case Qt::Key_Down: target = focused < 0 ? 0 : focused + 1; break;
    case Qt::Key_PageUp: target = focused < 0 ? 0 : focused - page; break;
    case Qt::Key_PageDown: target = focused < 0 ? 0 : focused + page; break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = count - 1; break;
    default:
      event->ignore();  // the dialog's keys (Tab and the like) go on to the window
      return;
  }
  event->accept();
  // This return also keeps std::clamp from getting an upper bound of -1 below.
  if (count == 0) return;
  target = std::clamp(target, 0, count - 1);
  grid_.SelectRow(target, 0);
  EnsureVisible(target);
}

void QtGridWidget::resizeEvent(QResizeEvent* event) {
  // The base handler runs first, so the grid's size queries see the new geometry.
  QTableView::resizeEvent(event);
  grid_.OnSizeChanged();
}

void QtGridWidget::focusInEvent(QFocusEvent* event) {
  // Qt's views make the first row current when they get the focus; the grid keeps its own focus.
  QWidget::focusInEvent(event);
  // QAbstractItemView's focus handling is skipped, so only a repaint is needed to show the focus
  // and selection in their active colours.
  viewport()->update();
}

}  // namespace zeta::toolkit
