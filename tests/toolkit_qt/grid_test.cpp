// The grid's Qt view: header clicks sort through the owner's answer, borders resize, items move,
// context menus, scrolling and the in-place editor, all through the real widgets.

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QScrollBar>

#include <vector>

#include "qt_fixture.h"
#include "toolkit/grid_ctrl.h"

namespace zeta::toolkit {
namespace {

using test::Cell;
using test::Settle;

// Template id of the page that holds the grid; kGrid is the grid's control id inside that page.
constexpr std::int32_t kGridPage = 90002;
constexpr std::int32_t kGrid = 1001;

// The grid fills a 300 by 120 dialog-unit rectangle at the page's origin, so every cell rectangle
// the tests click lies inside the page.
DialogTemplate GridPageTemplate() {
  return DialogTemplate{
      kGridPage, "",   620,
      175,       true, {ControlTemplate{kGrid, ControlKind::Grid, "", {0, 0, 300, 120}, 0}}};
}

// An owner that sorts column 0 as text and column 1 as numbers, allows every edit, and can refuse
// resizes and moves; it records every notification.
class SortingOwner : public WindowHandler {
 public:
  // Rows go in as б/10, А/9, в/100, so neither column starts sorted. Column 1 read as text would
  // order 10, 100, 9, while read as numbers it orders 9, 10, 100, which is how the header test
  // tells the two sort kinds apart. Column 2 gets a caption but no cell texts.
  void OnInit() override {
    CGridCtrl& grid = window().Grid(kGrid);
    grid.InsertColumn(0, "Имя", 100);
    grid.InsertColumn(1, "Число", 80);
    grid.InsertColumn(2, "Прочее", 60);
    const char* rows[][2] = {{"б", "10"}, {"А", "9"}, {"в", "100"}};
    for (const auto& texts : rows) {
      const std::int32_t row = grid.AppendRow();
      grid.SetCellText(row, 0, texts[0]);
      grid.SetCellText(row, 1, texts[1]);
    }
  }
  // Every notification is stored before it is answered, so a test can find notifications the owner
  // answered with 0 as well.
  std::intptr_t OnNotify(const Notification& notification) override {
    received.push_back(notification);
    switch (notification.code) {
      // Any column other than 0 and 1 gets 0, which the header test shows leaves the arrow where
      // it was: the grid does not sort that column.
      case kGridSortRequest:
        return notification.first == 0   ? static_cast<std::intptr_t>(GridSortKind::Text)
               : notification.first == 1 ? static_cast<std::intptr_t>(GridSortKind::Number)
                                         : 0;
      case kGridBeginEdit: return 1;
      case kGridCellEdited: return 1;
      // A nonzero answer refuses the resize: the refused drag leaves column 1 at 80 in both the
      // grid and the header.
      case kGridBeginResize: return refuseResize ? 1 : 0;
      // A nonzero answer makes the header put a moved section back.
      case kGridColumnMoved: return refuseMove ? 1 : 0;
      default: return 0;
    }
  }
  // The codes of all received notifications, oldest first.
  std::vector<std::int32_t> Codes() const {
    std::vector<std::int32_t> codes;
    for (const Notification& n : received) codes.push_back(n.code);
    return codes;
  }
  // Walks from the newest entry, so it returns the latest notification with that code, or nullptr
  // if none came. The pointer is into received, and a later push_back may invalidate it.
  const Notification* Last(std::int32_t code) const {
    for (auto it = received.rbegin(); it != received.rend(); ++it) {
      if (it->code == code) return &*it;
    }
    return nullptr;
  }

  std::vector<Notification> received;
  bool refuseResize = false;
  bool refuseMove = false;
};

// Each test builds its own fixture: the shown Qt parent with its tab control, and this grid page
// created into that tab control and shown.
class QtGridTest : public ::testing::Test {
 protected:
  QtGridTest() {
    // Creating the page runs OnInit, so the grid already has its three columns and three rows when
    // the constructor returns.
    page = ui.toolkit.CreatePage(kGridPage, owner, *ui.parent, ui.kTab, ui.margins);
    page->Show(true);
    // Queued layout work runs here, so the header and cell geometry that the click helpers measure
    // are in place.
    Settle();
  }
  // grid() is the toolkit's own control, and view() is the Qt widget that shows it. Tests act on
  // the widget and check both sides.
  CGridCtrl& grid() { return page->Grid(kGrid); }
  QtGridWidget& view() { return AsQtWindow(*page).GridWidget(kGrid); }
  // Reads the widget model's display texts in row order, so after a sort it returns the order the
  // user sees.
  std::vector<QString> Column(int column) {
    std::vector<QString> texts;
    for (int row = 0; row < view().gridModel().rowCount(); ++row) {
      texts.push_back(Cell(view(), row, column));
    }
    return texts;
  }
  void ClickHeader(int column) {
    QTest::mouseClick(view().header().viewport(), Qt::LeftButton, Qt::NoModifier,
                      test::SectionCenter(view().header(), column));
  }

  // Members are destroyed in reverse order, so the page goes first, before the owner it calls and
  // the toolkit that made it.
  test::QtFixture ui{{GridPageTemplate()}};
  SortingOwner owner;
  std::unique_ptr<Window> page;
};

// Column 1 sorts as numbers, so ascending gives 9, 10, 100 and not the text order 10, 100, 9.
TEST_F(QtGridTest, HeaderClicksSortByTheOwnersKindAndShowTheArrow) {
  ClickHeader(1);
  EXPECT_EQ(Column(1), (std::vector<QString>{"9", "10", "100"}));
  EXPECT_EQ(grid().HeaderArrow(1), SortArrow::Ascending);
  EXPECT_TRUE(view().header().isSortIndicatorShown());
  EXPECT_EQ(view().header().sortIndicatorSection(), 1);
  EXPECT_EQ(view().header().sortIndicatorOrder(), Qt::AscendingOrder);

  ClickHeader(1);  // the same header again: descending
  EXPECT_EQ(Column(1), (std::vector<QString>{"100", "10", "9"}));
  EXPECT_EQ(view().header().sortIndicatorOrder(), Qt::DescendingOrder);

  ClickHeader(0);  // another header starts ascending, without regard to case
  EXPECT_EQ(Column(0), (std::vector<QString>{QString::fromUtf8("А"), QString::fromUtf8("б"),
                                             QString::fromUtf8("в")}));
  EXPECT_EQ(view().header().sortIndicatorSection(), 0);
  EXPECT_EQ(view().header().sortIndicatorOrder(), Qt::AscendingOrder);
  // Sorting by another column clears the arrow on the column sorted before.
  EXPECT_EQ(grid().HeaderArrow(1), SortArrow::None);

  ClickHeader(2);  // the owner does not sort this one: the arrow stays where it was
  EXPECT_EQ(view().header().sortIndicatorSection(), 0);
  EXPECT_EQ(grid().HeaderArrow(0), SortArrow::Ascending);
}

// Row 2 holds 100. The ascending sort 9, 10, 100 keeps it at row 2, and the descending sort 100,
// 10, 9 moves it to row 0. The focused row and the selection follow it both times.
TEST_F(QtGridTest, TheSelectedRowMovesWithTheSort) {
  QTest::mouseClick(view().viewport(), Qt::LeftButton, Qt::NoModifier,
                    view().CellRect(2, 0).center());  // "в", 100
  ASSERT_NE(owner.Last(kGridRowSelected), nullptr);
  // The row-selected notification carries the row index in first.
  EXPECT_EQ(owner.Last(kGridRowSelected)->first, 2);
  ClickHeader(1);
  EXPECT_EQ(grid().FocusedRow(), 2);
  ClickHeader(1);
  EXPECT_EQ(grid().FocusedRow(), 0);
  EXPECT_TRUE(view().selectionModel()->isRowSelected(0, QModelIndex()));
  EXPECT_EQ(Cell(view(), 0, 0), QString::fromUtf8("в"));
}

// Row 0 is selected by the click. Down moves to row 1, End moves to the last row (2), and a
// further Down is stopped there.
TEST_F(QtGridTest, ArrowKeysMoveTheSelection) {
  view().setFocus();
  QTest::mouseClick(view().viewport(), Qt::LeftButton, Qt::NoModifier,
                    view().CellRect(0, 1).center());
  QTest::keyClick(&view(), Qt::Key_Down);
  EXPECT_TRUE(grid().IsSelected(1));
  EXPECT_FALSE(grid().IsSelected(0));
  QTest::keyClick(&view(), Qt::Key_End);
  EXPECT_EQ(grid().FocusedRow(), 2);
  QTest::keyClick(&view(), Qt::Key_Down);  // stays on the last row
  EXPECT_EQ(grid().FocusedRow(), 2);
}

TEST_F(QtGridTest, DraggingABorderResizesUnlessTheOwnerRefuses) {
  QtGridHeader& header = view().header();
  // The last pixel inside section 0 counts as its right border: BorderAt must report column 0
  // there before the drag starts.
  const QPoint border(header.sectionViewportPosition(0) + header.sectionSize(0) - 1,
                      header.height() / 2);
  ASSERT_EQ(header.BorderAt(border.x()), 0);
  QTest::mousePress(header.viewport(), Qt::LeftButton, Qt::NoModifier, border);
  QTest::mouseMove(header.viewport(), border + QPoint(30, 0));
  QTest::mouseRelease(header.viewport(), Qt::LeftButton, Qt::NoModifier, border + QPoint(30, 0));
  // The header grows by the 30 screen pixels dragged. The grid keeps that width converted back to
  // grid units, and the end-of-resize notification reports it with the column in first and the
  // width in second.
  EXPECT_EQ(header.sectionSize(0), view().ToScreen(100) + 30);
  EXPECT_EQ(grid().ColumnWidth(0), view().FromScreen(view().ToScreen(100) + 30));
  EXPECT_GT(grid().ColumnWidth(0), 100);
  ASSERT_NE(owner.Last(kGridEndResize), nullptr);
  EXPECT_EQ(owner.Last(kGridEndResize)->first, 0);
  EXPECT_EQ(owner.Last(kGridEndResize)->second, grid().ColumnWidth(0));

  owner.refuseResize = true;
  const QPoint second(header.sectionViewportPosition(1) + header.sectionSize(1) - 1,
                      header.height() / 2);
  QTest::mousePress(header.viewport(), Qt::LeftButton, Qt::NoModifier, second);
  QTest::mouseMove(header.viewport(), second + QPoint(40, 0));
  QTest::mouseRelease(header.viewport(), Qt::LeftButton, Qt::NoModifier, second + QPoint(40, 0));
  EXPECT_EQ(grid().ColumnWidth(1), 80);
  EXPECT_EQ(header.sectionSize(1), view().ToScreen(80));
}

TEST_F(QtGridTest, ProgramWidthsAndHiddenColumnsReachTheHeader) {
  // A width of 0 hides the header section, and a nonzero width shows it again at that width
  // converted to screen pixels.
  grid().SetColumnWidth(2, 0);
  EXPECT_TRUE(view().header().isSectionHidden(2));
  grid().SetColumnWidth(2, 75);
  EXPECT_FALSE(view().header().isSectionHidden(2));
  EXPECT_EQ(view().header().sectionSize(2), view().ToScreen(75));
}

TEST_F(QtGridTest, MovingAHeaderItemAsksTheOwner) {
  owner.refuseMove = true;
  // The refused move still reaches the owner as a notification, but ColumnOrder stays 0, 1, 2 and
  // the section returns to visual index 2.
  view().header().moveSection(2, 0);  // what a drag of the header item does
  EXPECT_EQ(grid().ColumnOrder(), (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(view().header().visualIndex(2), 2);  // moved back
  ASSERT_NE(owner.Last(kGridColumnMoved), nullptr);

  owner.refuseMove = false;
  view().header().moveSection(2, 0);
  // ColumnOrder lists the column indices in the order they are shown, so moving column 2 to the
  // front gives 2, 0, 1.
  EXPECT_EQ(grid().ColumnOrder(), (std::vector<std::int32_t>{2, 0, 1}));
  EXPECT_EQ(view().header().visualIndex(2), 0);
}

TEST_F(QtGridTest, ContextMenusFromMouseAndKeyboard) {
  const QPoint origin = view().mapToGlobal(view().contentsRect().topLeft());
  // A keyboard menu event carries no useful position, and the owner is told a point 5 pixels right
  // of and below the top-left of the grid's contents, in global coordinates.
  QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(0, 0), origin);
  QApplication::sendEvent(&view(), &keyboard);
  ASSERT_NE(owner.Last(kGridContextMenu), nullptr);
  EXPECT_EQ(owner.Last(kGridContextMenu)->first, origin.x() + 5);
  EXPECT_EQ(owner.Last(kGridContextMenu)->second, origin.y() + 5);

  // A mouse menu event reports its own global position to the owner.
  const QPoint local = view().CellRect(1, 0).center();
  QContextMenuEvent mouse(QContextMenuEvent::Mouse, local, view().viewport()->mapToGlobal(local));
  QApplication::sendEvent(view().viewport(), &mouse);  // where a right click is delivered
  EXPECT_EQ(owner.Last(kGridContextMenu)->first, view().viewport()->mapToGlobal(local).x());
}

TEST_F(QtGridTest, TheEditorSitsOverTheCellAndScrollingEndsTheEdit) {
  // Forty extra rows make the list taller than the view, so the vertical scroll bar has a step to
  // take.
  for (int i = 0; i < 40; ++i) grid().SetCellText(grid().AppendRow(), 0, "x");
  Settle();
  ASSERT_NE(grid().BeginEdit(1, 1), nullptr);
  QtCellEditor* editor = view().editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "9");
  // The editor covers the cell and reaches 2 pixels beyond it above and below. Typed text shows in
  // editCell before the edit ends.
  EXPECT_EQ(editor->geometry(), view().CellRect(1, 1).adjusted(0, -2, 0, 2));
  test::TypeText(*editor, QStringLiteral("42"));
  EXPECT_EQ(grid().editCell()->text, "42");
  // One scroll step ends the edit: the editor goes, the cell keeps 42, the owner is told the cell
  // was edited, and the bar moves to 1.
  view().verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(grid().editCell(), nullptr);
  EXPECT_EQ(view().editor(), nullptr);
  EXPECT_EQ(grid().CellText(1, 1), "42");
  ASSERT_NE(owner.Last(kGridCellEdited), nullptr);
  EXPECT_EQ(view().verticalScrollBar()->value(), 1);
}

TEST_F(QtGridTest, AClickElsewhereTakesTheFocusAndEndsTheEdit) {
  // The parent must be the active window, and the test stops otherwise, because the focus checks
  // below depend on it.
  QWidget* window = ui.qtParent().widget();
  window->activateWindow();
  Settle();
  ASSERT_EQ(QApplication::activeWindow(), window);
  ASSERT_NE(grid().BeginEdit(0, 0), nullptr);
  QtCellEditor* editor = view().editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->hasFocus());
  test::TypeText(*editor, QString::fromUtf8("Ё"));
  // Clicking another cell ends the edit and keeps the typed text. It also selects the clicked row
  // and gives the focus back to the grid.
  QTest::mouseClick(view().viewport(), Qt::LeftButton, Qt::NoModifier,
                    view().CellRect(2, 2).center());
  EXPECT_EQ(view().editor(), nullptr);
  EXPECT_EQ(grid().CellText(0, 0), "Ё");
  EXPECT_TRUE(grid().IsSelected(2));
  EXPECT_TRUE(view().hasFocus());
}

TEST_F(QtGridTest, TheStretchColumnFillsTheWidth) {
  // Column 2 takes the width the other columns leave. After the widget widens by 50 screen pixels,
  // the client width is the whole widget width in grid units.
  grid().SetStretchColumn(2);
  view().resize(view().width() + 50, view().height());
  Settle();
  // All rows fit, so no room is kept for a scroll bar: the columns end 7 grid pixels short.
  EXPECT_EQ(view().ClientWidth(), view().FromScreen(view().width()));
  EXPECT_EQ(grid().ColumnWidth(0) + grid().ColumnWidth(1) + grid().ColumnWidth(2),
            view().ClientWidth() - 7);
  EXPECT_EQ(view().header().sectionSize(2), view().ToScreen(grid().ColumnWidth(2)));
}

}  // namespace
}  // namespace zeta::toolkit
