/*
 * Tests CGridCtrl by driving its entry points directly (header clicks, edit text and keys, clicks,
 * double clicks, resizes, drags, context menu) and checking both the grid's state and what its
 * owner was told. RecordingOwner is the NotificationSink: it logs each notification and returns an
 * answer looked up by code, so a test steers the grid by changing an answer, for example the sort
 * kind or an edit refusal. FakeGridView gives fixed metrics (400 pixels wide, 10 rows a page, a
 * 17-pixel scroll bar, 7 pixels a character), so stretched and sized widths can be worked out by
 * hand. GridTest wires one grid to both; table-driven tests build a fresh grid per case but share
 * the fixture's owner, so they clear its log first.
 */
#include "toolkit/grid_ctrl.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dates.h"

namespace zeta::toolkit {
namespace {

// Every grid here is built with this id, and Notify fails the test on any notification that
// carries another.
constexpr std::int32_t kGridId = 1042;

// The grid's owner: records every notification and answers from a table by code.
class RecordingOwner final : public NotificationSink {
 public:
  // Logs the notification, runs observe, writes doubleClickResult through the result pointer for
  // double clicks, then returns the stored answer for the code. A code with no stored answer gets
  // 0.
  std::intptr_t Notify(const Notification& notification) override {
    EXPECT_EQ(notification.controlId, kGridId);
    received.push_back(notification);
    if (observe) observe(notification);
    // A double click is answered through *result, not through the return value; a nonzero value
    // stops the grid from selecting or editing.
    if (notification.code == kGridDoubleClick) {
      EXPECT_NE(notification.result, nullptr);
      if (notification.result != nullptr) *notification.result = doubleClickResult;
    }
    // An absent code reads as 0. For begin and end of a resize and for a column move, 0 lets the
    // change stand and 1 cancels it. For begin edit and cell edited, 0 refuses.
    const auto answer = answers.find(notification.code);
    return answer == answers.end() ? 0 : answer->second;
  }

  // The codes in arrival order, for checking which notifications came and in what order.
  std::vector<std::int32_t> Codes() const {
    std::vector<std::int32_t> codes;
    for (const Notification& n : received) codes.push_back(n.code);
    return codes;
  }
  // The (first, second) pairs of one code in arrival order. Edits and double clicks carry row and
  // column; sort requests carry column and 1 or 0 for ascending; end of resize carries column and
  // width; column moves carry both drag arguments; the context menu carries screen x and y.
  std::vector<std::pair<std::intptr_t, std::intptr_t>> Payloads(std::int32_t code) const {
    std::vector<std::pair<std::intptr_t, std::intptr_t>> payloads;
    for (const Notification& n : received) {
      if (n.code == code) payloads.emplace_back(n.first, n.second);
    }
    return payloads;
  }

  // An owner that allows edits, keeps edited texts and sorts by text unless told otherwise.
  std::map<std::int32_t, std::intptr_t> answers = {
      {kGridBeginEdit, 1}, {kGridCellEdited, 1}, {kGridSortRequest, 1}};
  // Written into a double click's result slot. With 0 the grid goes on to select or edit.
  std::intptr_t doubleClickResult = 0;
  // It runs after the notification is logged and before the answer is returned, so it sees the
  // grid as it is while notifying.
  std::function<void(const Notification&)> observe;  // looks at the grid while being told
  // Tests that reuse the owner clear this before the step they check, so earlier notifications do
  // not leak into the payloads.
  std::vector<Notification> received;
};

// Screen metrics of a grid: text 7 pixels a character, a 17-pixel scroll bar.
class FakeGridView final : public GridView {
 public:
  std::int32_t ClientWidth() const override { return width; }
  std::int32_t RowsPerPage() const override { return rowsPerPage; }
  // StretchColumn takes this off its target only when the rows overflow a page: 10 rows fit, 11 do
  // not.
  std::int32_t VerticalScrollBarWidth() const override { return 17; }
  // UTF-8 continuation bytes (10xxxxxx) are skipped, so each code point counts once. The two-byte
  // "ж" and "A" are both 7 pixels, and "Компонент" is 9 characters, 63 pixels.
  std::int32_t TextWidth(std::string_view text) const override {
    std::int32_t characters = 0;
    for (const char c : text) {
      if ((static_cast<unsigned char>(c) & 0xC0U) != 0x80U) ++characters;
    }
    return 7 * characters;
  }
  // Logs the row the grid scrolls to and answers canScroll. When this is false, BeginEdit refuses
  // before asking the owner.
  bool EnsureVisible(std::int32_t row) override {
    ensuredRows.push_back(row);
    return canScroll;
  }
  // Counts the redraws the grid asks for.
  void Refresh() override { ++refreshes; }

  // The stretch cases expect a total of 393 in this 400-pixel client and 493 in 500.
  std::int32_t width = 400;
  // With 10 rows a page, an eleventh row makes StretchColumn leave room for the scroll bar.
  std::int32_t rowsPerPage = 10;
  // Set to false to make EnsureVisible fail, which refuses BeginEdit.
  bool canScroll = true;
  // Checked to see that BeginEdit scrolls the edited row into view.
  std::vector<std::int32_t> ensuredRows;
  int refreshes = 0;
};

// Columns "A", "B", "C", 100 pixels each.
void AddThreeColumns(CGridCtrl& grid) {
  // Each column is inserted at ColumnCount(), so the indices are 0, 1, 2 in caption order, 300
  // pixels in all.
  for (const char* caption : {"A", "B", "C"}) grid.InsertColumn(grid.ColumnCount(), caption, 100);
}

// Reads one column from top to bottom; tests use it to see row order after sorts, inserts and
// deletes. It works on any grid, not only the fixture's.
std::vector<std::string> ColumnTexts(const CGridCtrl& grid, std::int32_t column) {
  std::vector<std::string> texts;
  for (std::int32_t row = 0; row < grid.RowCount(); ++row) {
    texts.push_back(grid.CellText(row, column));
  }
  return texts;
}

// owner, strings and view are declared before grid, so they are constructed first and already
// exist when the grid's constructor takes them.
class GridTest : public ::testing::Test {
 protected:
  // With the fake view attached, stretching, scrolling to an edited row and sizing to a header use
  // its metrics. Tests that need no view detach it.
  GridTest() { grid.AttachView(&view); }

  // Columns "A", "B", "C" 100 pixels wide, and one row for each text of column 0.
  void Fill(const std::vector<std::string>& firstColumn) {
    // Column 1 gets "b" plus the row index at insertion time. Fill({"b", "c", "a"}) gives b0, b1,
    // b2, so after a sort column 1 shows where each row came from.
    AddThreeColumns(grid);
    for (const std::string& text : firstColumn) {
      // Inserting at RowCount() appends, so row is the new last index.
      const std::int32_t row = grid.InsertRow(grid.RowCount(), text);
      grid.SetCellText(row, 1, "b" + std::to_string(row));
    }
  }
  std::vector<std::string> Column(std::int32_t column) const { return ColumnTexts(grid, column); }
  std::vector<SortArrow> Arrows() const {
    std::vector<SortArrow> arrows;
    for (std::int32_t column = 0; column < grid.ColumnCount(); ++column) {
      arrows.push_back(grid.HeaderArrow(column));
    }
    return arrows;
  }
  // StretchColumn makes this sum equal to its target width.
  std::int32_t TotalWidth() const {
    std::int32_t total = 0;
    for (std::int32_t column = 0; column < grid.ColumnCount(); ++column) {
      total += grid.ColumnWidth(column);
    }
    return total;
  }
  // Edits a cell: the edit request, the text typed, then how the edit ends.
  void Edit(std::int32_t row, std::int32_t column, const std::string& text,
            std::optional<std::int32_t> key) {
    // A failed ASSERT returns from this helper only; the calling test then goes on to its own
    // checks.
    ASSERT_NE(grid.BeginEdit(row, column), nullptr);
    grid.OnEditText(text);
    // A key ends the edit through OnEditKey; no key ends it by losing the focus.
    if (key) {
      grid.OnEditKey(*key);
    } else {
      grid.OnEditFocusLost();
    }
  }

  RecordingOwner owner;
  StringTable strings;
  FakeGridView view;
  CGridCtrl grid{kGridId, owner, strings};
};

// ---- sorting ------------------------------------------------------------------------------------

TEST_F(GridTest, SameHeaderTogglesTheDirectionAnotherHeaderStartsAscending) {
  // The first click on column 0 sorts "b", "c", "a" ascending, the second click toggles to
  // descending, and a click on column 1 starts ascending again.
  Fill({"b", "c", "a"});
  grid.OnHeaderClick(0);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Arrows(), (std::vector{SortArrow::Ascending, SortArrow::None, SortArrow::None}));

  grid.OnHeaderClick(0);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_FALSE(grid.ascending());
  EXPECT_EQ(Arrows(), (std::vector{SortArrow::Descending, SortArrow::None, SortArrow::None}));

  grid.OnHeaderClick(1);
  EXPECT_TRUE(grid.ascending());
  EXPECT_EQ(grid.sortColumn(), 1);
  EXPECT_EQ(grid.sortKind(), GridSortKind::Text);
  EXPECT_EQ(Arrows(), (std::vector{SortArrow::None, SortArrow::Ascending, SortArrow::None}));

  using Payload = std::pair<std::intptr_t, std::intptr_t>;  // column, ascending
  // Every click sends a sort request, including the one that only toggles the direction.
  EXPECT_EQ(owner.Payloads(kGridSortRequest), (std::vector<Payload>{{0, 1}, {0, 0}, {1, 1}}));
}

// texts are in insertion order; sorted is the order after one click (ascending) or two clicks
// (descending).
struct SortCase {
  const char* name;
  GridSortKind kind;
  bool ascending;
  std::vector<std::string> texts;
  std::vector<std::string> sorted;
};

TEST_F(GridTest, SortsByTheKindTheOwnerAnswers) {
  using enum GridSortKind;
  // The last case shows that a kind value the grid does not treat specially sorts as text.
  const auto unknownKind = static_cast<GridSortKind>(7);
  // clang-format off
  const std::vector<SortCase> cases = {
      {"numbers", Number, true, {"10", "9", "-1.5", "1e1x"}, {"-1.5", "9", "10", "1e1x"}},
      {"numbers descending", Number, false, {"10", "9", "100"}, {"100", "10", "9"}},
      {"equal numbers keep their order", Number, true, {"2", "1.0", "1"}, {"1.0", "1", "2"}},
      {"no number reads 0", Number, true, {"5", "-", "-3"}, {"-3", "-", "5"}},
      {"nan after every number", Number, true, {"nan", "2", "inf", "1"}, {"1", "2", "inf", "nan"}},
      {"cyrillic, any case", Text, true, {"б", "А", "в"}, {"А", "б", "в"}},
      {"cyrillic descending", Text, false, {"б", "А", "в"}, {"в", "б", "А"}},
      {"latin, any case", Text, true, {"beta", "Alpha", "ALPHA2", "alpha"},
                                      {"Alpha", "alpha", "ALPHA2", "beta"}},
      {"digits as text", Text, true, {"10", "9"}, {"10", "9"}},
      {"an unknown kind sorts as text", unknownKind, true, {"Б", "а"}, {"а", "Б"}},
  };
  // clang-format on
  for (const SortCase& c : cases) {
    // SCOPED_TRACE labels any failure with the case name.
    SCOPED_TRACE(c.name);
    // A fresh grid with no view for each case. The owner's sort answer is set before the click, so
    // the first click sorts by the case's kind.
    CGridCtrl sorted(kGridId, owner, strings);
    sorted.InsertColumn(0, "A", 100);
    for (const std::string& text : c.texts) sorted.InsertRow(sorted.RowCount(), text);
    // The owner's return value for kGridSortRequest is read as the GridSortKind to sort by.
    owner.answers[kGridSortRequest] = static_cast<std::intptr_t>(c.kind);
    sorted.OnHeaderClick(0);
    // The second click on the same header asks the owner again, gets the same kind and sorts
    // descending.
    if (!c.ascending) {
      sorted.OnHeaderClick(0);
    }
    EXPECT_EQ(ColumnTexts(sorted, 0), c.sorted);
  }
}

TEST_F(GridTest, UnreadableDatesStayInPlaceWhileTheOthersAreSorted) {
  // The dates are formatted and parsed in the user's format, and the asserts check their order, so
  // the test does not depend on that format.
  const std::string first = FormatUserShortDate(86400 * 1000);
  const std::string second = FormatUserShortDate(86400 * 2000);
  const std::string third = FormatUserShortDate(86400 * 3000);
  ASSERT_TRUE(ParseUserDate(first) < ParseUserDate(second));
  ASSERT_TRUE(ParseUserDate(second) < ParseUserDate(third));
  // "unknown" does not parse. It stays at row 1 in both directions while the three dates fill the
  // other rows in order.
  Fill({third, "unknown", first, second});
  owner.answers[kGridSortRequest] = static_cast<std::intptr_t>(GridSortKind::Date);

  grid.OnHeaderClick(0);
  EXPECT_EQ(Column(0), (std::vector<std::string>{first, "unknown", second, third}));
  grid.OnHeaderClick(0);
  EXPECT_EQ(Column(0), (std::vector<std::string>{third, "unknown", second, first}));
}

// Sorting is stable. The two equal "day" rows keep their relative order, which column 1 shows: b2
// (earlier) first, then b0 and b1.
TEST_F(GridTest, EqualDatesKeepTheirOrder) {
  const std::string day = FormatUserShortDate(86400 * 1000);
  const std::string earlier = FormatUserShortDate(86400 * 900);
  Fill({day, day, earlier});
  owner.answers[kGridSortRequest] = static_cast<std::intptr_t>(GridSortKind::Date);
  grid.OnHeaderClick(0);
  EXPECT_EQ(Column(0), (std::vector<std::string>{earlier, day, day}));
  EXPECT_EQ(Column(1), (std::vector<std::string>{"b2", "b0", "b1"}));
}

TEST_F(GridTest, OwnerAnsweringNoSortLeavesRowsAndArrowsAlone) {
  // The click on column 1 sorts it with the default answer 1. The owner then answers 0 for column
  // 0, which changes no rows and leaves the arrow on column 1.
  Fill({"b", "a"});
  grid.OnHeaderClick(1);
  owner.answers[kGridSortRequest] = 0;
  grid.OnHeaderClick(0);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(Arrows(), (std::vector{SortArrow::None, SortArrow::Ascending, SortArrow::None}));
  EXPECT_EQ(grid.sortKind(), GridSortKind::None);
  EXPECT_EQ(grid.sortColumn(), 0);  // the request is remembered even when not sorted
}

// With the no-sort style a header click sends nothing, and sortColumn keeps -1, its value before
// any request.
TEST_F(GridTest, NoSortHeaderStyleIgnoresHeaderClicks) {
  Fill({"b", "a"});
  grid.SetNoSortHeader(true);
  grid.OnHeaderClick(0);
  EXPECT_TRUE(owner.received.empty());
  EXPECT_EQ(grid.sortColumn(), -1);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"b", "a"}));
}

// Row data moves with its row: the "b" row, with userData 20, lands at row 1. The selected "c" row
// moves to row 2, and the focus with it, since SelectRow also focuses.
TEST_F(GridTest, RowsTakeTheirDataSelectionAndFocusAlongWhenSorted) {
  Fill({"b", "c", "a"});
  grid.RowData(0).userData = 20;
  grid.RowData(0).textColor = Rgb(1, 2, 3);
  grid.SelectRow(1);
  grid.OnHeaderClick(0);
  EXPECT_EQ(grid.RowData(1).userData, 20);
  EXPECT_EQ(grid.RowData(1).textColor, Rgb(1, 2, 3));
  EXPECT_EQ(grid.RowData(0).userData, 0);
  EXPECT_EQ(grid.FirstSelectedRow(), 2);
  EXPECT_EQ(grid.FocusedRow(), 2);
}

// The open edit on the "b" row is stored before the sort, so "edited" ends up beside "b" at row 1,
// not in the row that moves to index 0.
TEST_F(GridTest, HeaderClickStoresAnOpenEditInItsOwnRowBeforeSorting) {
  Fill({"b", "a"});
  grid.BeginEdit(0, 1);
  grid.OnEditText("edited");
  grid.OnHeaderClick(0);
  EXPECT_EQ(grid.editCell(), nullptr);
  EXPECT_EQ(grid.CellText(1, 0), "b");
  EXPECT_EQ(grid.CellText(1, 1), "edited");
}

// ---- editing ------------------------------------------------------------------------------------

struct EditCase {
  const char* name;
  std::string typed;
  std::optional<std::int32_t> key;  // none: the edit loses the focus
  // What the owner returns for kGridCellEdited. With 0 the cell keeps "old" even though the owner
  // was told.
  std::intptr_t ownerAnswer;
  std::string cellAfter;
  // Whether kGridCellEdited arrives once with (1, 1).
  bool notified;
};

// Escape and an unchanged text tell the owner nothing. A change in case alone counts as a change.
// Delete leaves the edit open.
TEST_F(GridTest, EndOfAnEditStoresAChangedTextUnlessEscapedOrRefused) {
  const std::vector<EditCase> cases = {
      {"enter stores", "new", kKeyEnter, 1, "new", true},
      {"focus loss stores", "new", std::nullopt, 1, "new", true},
      {"escape keeps the old text", "new", kKeyEscape, 1, "old", false},
      {"the same text again", "old", kKeyEnter, 1, "old", false},
      {"differs only in case", "OLD", kKeyEnter, 1, "OLD", true},
      {"emptied", "", kKeyEnter, 1, "", true},
      {"owner answers 0", "new", kKeyEnter, 0, "old", true},
      {"delete key does not end it", "new", kKeyDelete, 1, "old", false},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    CGridCtrl edited(kGridId, owner, strings);
    edited.InsertColumn(0, "A", 100);
    edited.InsertColumn(1, "B", 100);
    edited.AppendRow();
    edited.AppendRow();
    edited.SetCellText(1, 1, "old");
    owner.received.clear();
    owner.answers[kGridCellEdited] = c.ownerAnswer;

    ASSERT_NE(edited.BeginEdit(1, 1), nullptr);
    edited.OnEditText(c.typed);
    // Cases with no key still send key 0 before the focus is lost.
    edited.OnEditKey(c.key.value_or(0));
    if (!c.key) edited.OnEditFocusLost();

    EXPECT_EQ(edited.CellText(1, 1), c.cellAfter);
    const auto expected = c.notified ? std::vector<std::pair<std::intptr_t, std::intptr_t>>{{1, 1}}
                                     : std::vector<std::pair<std::intptr_t, std::intptr_t>>{};
    EXPECT_EQ(owner.Payloads(kGridCellEdited), expected);
    // The edit is still open only in the Delete case.
    EXPECT_EQ(edited.editCell() == nullptr, c.key != kKeyDelete);
  }
}

// The text is already in the cell when the owner is told; first and second are the row and column.
TEST_F(GridTest, OwnerSeesTheNewTextInTheCellWhenTold) {
  Fill({"x"});
  std::string seen;
  owner.observe = [&](const Notification& n) {
    if (n.code == kGridCellEdited) {
      seen = grid.CellText(static_cast<std::int32_t>(n.first), static_cast<std::int32_t>(n.second));
    }
  };
  Edit(0, 0, "typed", kKeyEnter);
  EXPECT_EQ(seen, "typed");
}

// BeginEdit first scrolls the row into view, then asks the owner with (row, column). It then
// returns a cell whose start and current text are the cell's text, with the column's alignment.
TEST_F(GridTest, EditCellStartsWithTheCellTextAndTheColumnAlignment) {
  grid.InsertColumn(0, "A", 100);
  grid.InsertColumn(1, "Right", 100, ColumnAlign::Right);
  grid.AppendRow();
  grid.AppendRow();
  grid.SetCellText(1, 1, "12.5");
  const GridEditCell* cell = grid.BeginEdit(1, 1);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->row, 1);
  EXPECT_EQ(cell->column, 1);
  EXPECT_EQ(cell->startText, "12.5");
  EXPECT_EQ(cell->text, "12.5");
  EXPECT_FALSE(cell->escape);
  EXPECT_EQ(cell->align, ColumnAlign::Right);
  EXPECT_EQ(view.ensuredRows, std::vector<std::int32_t>{1});
  EXPECT_EQ(owner.Payloads(kGridBeginEdit),
            (std::vector<std::pair<std::intptr_t, std::intptr_t>>{{1, 1}}));
}

// With 2 rows and 3 columns, row 2 and column 3 are past the end. Range errors and a failed scroll
// refuse without asking the owner; only the owner's 0 costs one request.
TEST_F(GridTest, BeginEditIsRefused) {
  Fill({"a", "b"});
  struct Refusal {
    const char* name;
    std::int32_t row;
    std::int32_t column;
    bool canScroll;
    std::intptr_t ownerAnswer;
    bool asksOwner;
  };
  const std::vector<Refusal> refusals = {
      {"owner answers 0", 1, 1, true, 0, true},   {"cannot scroll there", 1, 1, false, 1, false},
      {"negative row", -1, 0, true, 1, false},    {"negative column", 0, -1, true, 1, false},
      {"row past the end", 2, 0, true, 1, false}, {"column past the end", 0, 3, true, 1, false},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    owner.received.clear();
    view.canScroll = r.canScroll;
    owner.answers[kGridBeginEdit] = r.ownerAnswer;
    EXPECT_EQ(grid.BeginEdit(r.row, r.column), nullptr);
    EXPECT_EQ(grid.editCell(), nullptr);
    EXPECT_EQ(owner.Payloads(kGridBeginEdit).size(), r.asksOwner ? 1U : 0U);
  }
}

// Without a view there is nothing to scroll, so the edit opens, here on the empty column C.
TEST_F(GridTest, BeginEditWithoutAViewNeedsNoScrolling) {
  grid.AttachView(nullptr);
  Fill({"a"});
  EXPECT_NE(grid.BeginEdit(0, 2), nullptr);
}

// Beginning a new edit stores the open one first and tells the owner (0, 0), then opens the new
// cell.
TEST_F(GridTest, ANewEditEndsTheOneInProgress) {
  Fill({"a", "b"});
  grid.BeginEdit(0, 0);
  grid.OnEditText("first");
  const GridEditCell* second = grid.BeginEdit(1, 0);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->row, 1);
  EXPECT_EQ(grid.CellText(0, 0), "first");
  EXPECT_EQ(owner.Payloads(kGridCellEdited),
            (std::vector<std::pair<std::intptr_t, std::intptr_t>>{{0, 0}}));
}

// OnScroll stores the open edit and closes it.
TEST_F(GridTest, ScrollingEndsAnEditInProgress) {
  Fill({"a"});
  grid.BeginEdit(0, 0);
  grid.OnEditText("scrolled");
  grid.OnScroll();
  EXPECT_EQ(grid.editCell(), nullptr);
  EXPECT_EQ(grid.CellText(0, 0), "scrolled");
}

// The insert at 0 moves the edit to row 2, and the two deletes bring it back to row 0, still on
// the "b" row, where Enter stores it. Deleting an edited row drops its edit without storing it or
// telling the owner.
TEST_F(GridTest, AnEditFollowsItsRowWhenRowsAreInsertedOrDeleted) {
  Fill({"a", "b", "c"});
  grid.BeginEdit(1, 0);
  grid.OnEditText("edited b");
  grid.InsertRow(0, "new");
  grid.DeleteRow(0);
  grid.DeleteRow(0);  // "a"
  grid.OnEditKey(kKeyEnter);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"edited b", "c"}));

  grid.BeginEdit(1, 0);
  grid.OnEditText("lost");
  grid.DeleteRow(1);  // the edited row goes, and its edit with it
  EXPECT_EQ(grid.editCell(), nullptr);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"edited b"}));
  EXPECT_EQ(owner.Payloads(kGridCellEdited).size(), 1U);
}

// ---- clicks and selection -----------------------------------------------------------------------

TEST_F(GridTest, FirstDoubleClickSelectsASecondOneEdits) {
  // The first double click on an unselected row tells the owner, then selects the row. A second
  // double click on the selected row begins an edit on the clicked cell.
  Fill({"a", "b"});
  grid.OnDoubleClick(1, 2);
  EXPECT_TRUE(grid.IsSelected(1));
  EXPECT_EQ(grid.FocusedRow(), 1);
  EXPECT_EQ(grid.editCell(), nullptr);
  EXPECT_EQ(owner.Codes(), (std::vector<std::int32_t>{kGridDoubleClick, kGridRowSelected}));

  owner.received.clear();
  grid.OnDoubleClick(1, 2);
  ASSERT_NE(grid.editCell(), nullptr);
  EXPECT_EQ(grid.editCell()->row, 1);
  EXPECT_EQ(grid.editCell()->column, 2);
  EXPECT_EQ(owner.Codes(), (std::vector<std::int32_t>{kGridDoubleClick, kGridBeginEdit}));
  EXPECT_EQ(owner.Payloads(kGridDoubleClick),
            (std::vector<std::pair<std::intptr_t, std::intptr_t>>{{1, 2}}));
}

// A result of 1 stops both the selection of unselected row 0 and the edit of selected row 1; only
// the double clicks are reported.
TEST_F(GridTest, OwnerStopsTheDoubleClickWithANonZeroResult) {
  Fill({"a", "b"});
  grid.SelectRow(1);
  owner.received.clear();
  owner.doubleClickResult = 1;
  grid.OnDoubleClick(0, 0);
  grid.OnDoubleClick(1, 0);
  EXPECT_FALSE(grid.IsSelected(0));
  EXPECT_EQ(grid.editCell(), nullptr);
  EXPECT_EQ(owner.Codes(), (std::vector<std::int32_t>{kGridDoubleClick, kGridDoubleClick}));
}

// Rows that are negative or past the end are reported to the owner and change nothing else; row 0
// stays selected.
TEST_F(GridTest, DoubleClickOutsideTheRowsOnlyTellsTheOwner) {
  Fill({"a"});
  grid.SelectRow(0);
  owner.received.clear();
  grid.OnDoubleClick(-1, -1);
  grid.OnDoubleClick(5, 0);
  EXPECT_EQ(owner.Codes(), (std::vector<std::int32_t>{kGridDoubleClick, kGridDoubleClick}));
  EXPECT_EQ(grid.editCell(), nullptr);
  EXPECT_TRUE(grid.IsSelected(0));
}

// Clicking an already selected row announces nothing. Selecting row 2 deselects row 1. A click
// outside the rows clears the selection without an announcement, so row 2 is announced again on
// the next click.
TEST_F(GridTest, SelectionIsAnnouncedOnlyWhenARowBecomesSelected) {
  Fill({"a", "b", "c"});
  grid.OnClick(1, 2);
  grid.OnClick(1, 0);
  grid.SelectRow(1);
  grid.OnClick(2, 0);
  EXPECT_EQ(owner.Payloads(kGridRowSelected),
            (std::vector<std::pair<std::intptr_t, std::intptr_t>>{{1, 0}, {2, 0}}));
  EXPECT_FALSE(grid.IsSelected(1));
  EXPECT_TRUE(grid.IsSelected(2));
  EXPECT_EQ(grid.FocusedRow(), 2);

  grid.OnClick(-1, -1);
  EXPECT_EQ(grid.FirstSelectedRow(), -1);
  EXPECT_EQ(owner.Payloads(kGridRowSelected).size(), 2U);
  grid.OnClick(2, 0);  // selected anew after the selection was cleared
  EXPECT_EQ(owner.Payloads(kGridRowSelected).size(), 3U);
}

// The selection is already changed when the owner is told.
TEST_F(GridTest, OwnerReadsTheNewSelectionWhenTold) {
  Fill({"a", "b"});
  std::int32_t seen = -2;
  owner.observe = [&](const Notification& n) {
    if (n.code == kGridRowSelected) seen = grid.FirstSelectedRow();
  };
  grid.OnClick(1, 0);
  EXPECT_EQ(seen, 1);
}

// ---- resizing, stretching and moving columns ----------------------------------------------------

TEST_F(GridTest, AHiddenColumnCannotBeResizedAndTheOwnerIsNotAsked) {
  // A width of 0 hides a column. Its resize is refused and its end of resize ignored, with no
  // question to the owner.
  Fill({"a"});
  grid.SetColumnWidth(1, 0);
  EXPECT_FALSE(grid.OnBeginResize(1));
  grid.OnEndResize(1, 50);
  EXPECT_TRUE(owner.received.empty());
  EXPECT_EQ(grid.ColumnWidth(1), 0);
}

// With no stored answer (0) a resize may start; 1 stops it. Each request carries the column and 0.
TEST_F(GridTest, OwnerDecidesWhetherAResizeMayStart) {
  Fill({"a"});
  EXPECT_TRUE(grid.OnBeginResize(1));
  owner.answers[kGridBeginResize] = 1;
  EXPECT_FALSE(grid.OnBeginResize(1));
  EXPECT_EQ(owner.Payloads(kGridBeginResize),
            (std::vector<std::pair<std::intptr_t, std::intptr_t>>{{1, 0}, {1, 0}}));
}

TEST_F(GridTest, EndOfAResizeKeepsTheWidthAndStretchesUnlessCancelled) {
  struct ResizeCase {
    const char* name;
    std::int32_t newWidth;
    std::intptr_t ownerAnswer;
    std::int32_t widthAfter;
    std::int32_t stretchedAfter;
    bool notified;
  };
  // Columns 100, 100 and the stretched 100 in 400 pixels: the last one fills to 393 - 200.
  const std::vector<ResizeCase> cases = {
      {"kept", 150, 0, 150, 143, true},
      {"kept with another answer", 150, 2, 150, 143, true},
      {"cancelled", 150, 1, 100, 100, true},
      {"unchanged", 100, 0, 100, 100, false},
  };
  for (const ResizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    CGridCtrl resized(kGridId, owner, strings);
    resized.AttachView(&view);
    AddThreeColumns(resized);
    resized.SetStretchColumn(2);
    owner.received.clear();
    owner.answers[kGridEndResize] = c.ownerAnswer;
    // Widening column 0 to 150 leaves 393 - 150 - 100 = 143 for stretched column 2. Only answer 1
    // cancels and restores 100, with no stretch. An unchanged width tells nothing and stretches
    // nothing.
    resized.OnEndResize(0, c.newWidth);
    EXPECT_EQ(resized.ColumnWidth(0), c.widthAfter);
    EXPECT_EQ(resized.ColumnWidth(2), c.stretchedAfter);
    const auto expected =
        c.notified ? std::vector<std::pair<std::intptr_t, std::intptr_t>>{{0, c.newWidth}}
                   : std::vector<std::pair<std::intptr_t, std::intptr_t>>{};
    EXPECT_EQ(owner.Payloads(kGridEndResize), expected);
  }
}

TEST_F(GridTest, StretchColumnFillsTheWidthLessTheScrollBarWhenRowsOverflow) {
  struct StretchCase {
    const char* name;
    std::int32_t rows;
    std::int32_t total;
  };
  const std::vector<StretchCase> cases = {
      {"rows fit", 10, 400 - 7},
      {"rows overflow", 11, 400 - 7 - 17},
  };
  for (const StretchCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both rows and columns are cleared so that Fill starts each case on an empty grid.
    grid.DeleteAllRows();
    grid.DeleteAllColumns();
    Fill(std::vector<std::string>(static_cast<std::size_t>(c.rows), "x"));
    grid.SetStretchColumn(1);
    // With 10 rows the total is 393; with 11 it is 376, so stretched column 1 gets 376 - 200 =
    // 176.
    grid.StretchColumn();
    EXPECT_EQ(TotalWidth(), c.total);
    EXPECT_EQ(grid.ColumnWidth(0), 100);
    EXPECT_EQ(grid.ColumnWidth(2), 100);
  }
}

TEST_F(GridTest, StretchColumnNeverNarrowsAndNeedsAViewAndAColumn) {
  Fill({"a"});
  grid.SetColumnWidth(0, 300);
  grid.SetStretchColumn(1);
  // Columns 0 and 2 already take 300 + 100 = 400, at least 393, so column 1 is not narrowed below
  // its 100.
  grid.StretchColumn();  // others 400 >= 393
  EXPECT_EQ(grid.ColumnWidth(1), 100);

  grid.SetColumnWidth(0, 100);
  // A stretch column that does not exist, or a grid with no view, leaves the widths alone, so the
  // total stays 100 + 100 + 100.
  grid.SetStretchColumn(5);
  grid.StretchColumn();
  grid.SetStretchColumn(1);
  grid.AttachView(nullptr);
  grid.StretchColumn();
  EXPECT_EQ(TotalWidth(), 300);

  grid.AttachView(&view);
  view.width = 500;
  // A size change stretches again to 493, so column 1 becomes 293.
  grid.OnSizeChanged();
  EXPECT_EQ(TotalWidth(), 493);
}

TEST_F(GridTest, DraggingAColumnChangesTheOrderUnlessTheOwnerCancels) {
  Fill({"a"});
  // A drag to the same place sends nothing. Dragging 0 to 2 gives the display order 1, 2, 0, and
  // the owner's 1 cancels the next drag. The payload is both drag arguments.
  grid.OnColumnDragged(0, 0);  // no change
  EXPECT_TRUE(owner.received.empty());

  grid.OnColumnDragged(0, 2);
  EXPECT_EQ(grid.ColumnOrder(), (std::vector<std::int32_t>{1, 2, 0}));
  owner.answers[kGridColumnMoved] = 1;
  grid.OnColumnDragged(1, 2);
  EXPECT_EQ(grid.ColumnOrder(), (std::vector<std::int32_t>{1, 2, 0}));
  EXPECT_EQ(owner.Payloads(kGridColumnMoved),
            (std::vector<std::pair<std::intptr_t, std::intptr_t>>{{0, 2}, {1, 2}}));
  EXPECT_EQ(grid.CellText(0, 0), "a");  // the cells keep their column numbers
}

TEST_F(GridTest, InsertingAColumnKeepsTheOrderOfTheOthers) {
  Fill({"a"});
  // After the order 1, 2, 0, inserting index 1 shifts the old 1 and 2 to 2 and 3. The new column
  // is shown at position 1, and the old column 1's cells are now read as column 2.
  grid.OnColumnDragged(0, 2);  // order 1, 2, 0
  grid.InsertColumn(1, "New", 50);
  EXPECT_EQ(grid.ColumnOrder(),
            (std::vector<std::int32_t>{2, 1, 3, 0}));  // shown where its index says
  EXPECT_EQ(grid.GetHeaderText(1), "New");
  EXPECT_EQ(grid.CellText(0, 1), "");
  EXPECT_EQ(grid.CellText(0, 2), "b0");
}

// ---- context menu -------------------------------------------------------------------------------

TEST_F(GridTest, ContextMenuPointIsOnTheScreen) {
  // A mouse point goes to the owner as given. A keyboard request with no point sends a point the
  // grid derives from 100, 200, which the test fixes as 105, 205.
  grid.OnContextMenu(std::pair{300, 400}, 100, 200);
  grid.OnContextMenu(std::nullopt, 100, 200);  // from the keyboard
  EXPECT_EQ(owner.Payloads(kGridContextMenu),
            (std::vector<std::pair<std::intptr_t, std::intptr_t>>{{300, 400}, {105, 205}}));
}

// ---- columns and rows ---------------------------------------------------------------------------

TEST_F(GridTest, HeaderTextIsCutTo512Characters) {
  std::string longCaption;
  // "ж" is two bytes, so the cut to 512 counts characters, not bytes. A missing column's header
  // reads "".
  for (int i = 0; i < 600; ++i) longCaption += "ж";
  grid.InsertColumn(0, longCaption, 100);
  grid.InsertColumn(1, "Short", 100);
  std::string expected;
  for (int i = 0; i < 512; ++i) expected += "ж";
  EXPECT_EQ(grid.GetHeaderText(0), expected);
  EXPECT_EQ(grid.GetHeaderText(1), "Short");
  EXPECT_EQ(grid.GetHeaderText(2), "");
  EXPECT_EQ(grid.GetHeaderText(-1), "");
}

TEST_F(GridTest, ColumnFromTheStringTableIsLeftAligned) {
  static const StringEntry kEntries[] = {{90001, "Компонент"}};
  // The override makes id 90001 resolve to the caption. InsertColumnFromString returns the new
  // column's index.
  strings.SetOverride(kEntries);
  EXPECT_EQ(grid.InsertColumnFromString(0, 90001, 120), 0);
  EXPECT_EQ(grid.GetHeaderText(0), "Компонент");
  EXPECT_EQ(grid.ColumnWidth(0), 120);
  EXPECT_EQ(grid.ColumnAlignment(0), ColumnAlign::Left);
}

TEST_F(GridTest, SizeColumnToHeaderFitsTheCaptionWithItsMargins) {
  // The header is 9 × 7 = 63 pixels plus 12 of margin, 75 in all. Without a view the width is not
  // changed.
  grid.InsertColumn(0, "Компонент", 10);  // 9 characters of 7 pixels, 12 pixels of margin
  grid.SizeColumnToHeader(0);
  EXPECT_EQ(grid.ColumnWidth(0), 9 * 7 + 12);
  grid.AttachView(nullptr);
  grid.SetColumnWidth(0, 10);
  grid.SizeColumnToHeader(0);
  EXPECT_EQ(grid.ColumnWidth(0), 10);
}

TEST_F(GridTest, NewRowsHaveDefaultDataAndEmptyCells) {
  // InsertRow clamps its index: -5 inserts at 0 and 99 appends, here at 2. New rows start with
  // kDefaultColor and userData 0.
  Fill({});
  const std::int32_t appended = grid.AppendRow();
  const std::int32_t inserted = grid.InsertRow(-5, "first");
  EXPECT_EQ(appended, 0);
  EXPECT_EQ(inserted, 0);
  EXPECT_EQ(grid.InsertRow(99, "last"), 2);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"first", "", "last"}));
  const GridRowData& data = grid.RowData(1);
  EXPECT_EQ(data.textColor, kDefaultColor);
  EXPECT_EQ(data.backColor, kDefaultColor);
  EXPECT_EQ(data.userData, 0);
  // SetRowNumber writes the number as text into column 0.
  grid.SetRowNumber(1, -42);
  EXPECT_EQ(grid.CellText(1, 0), "-42");
}

TEST_F(GridTest, DeletingRowsKeepsFocusAndSelectionOnTheirRows) {
  // Deleting row 0 moves the selected, focused row 2 to 1, and inserting at 0 moves it to 2.
  // Deleting that row clears both focus and selection to -1.
  Fill({"a", "b", "c", "d"});
  grid.SelectRow(2);
  grid.DeleteRow(0);
  EXPECT_EQ(grid.FocusedRow(), 1);
  EXPECT_EQ(grid.FirstSelectedRow(), 1);
  grid.InsertRow(0, "z");
  EXPECT_EQ(grid.FocusedRow(), 2);
  EXPECT_EQ(grid.CellText(2, 0), "c");
  grid.DeleteRow(2);
  EXPECT_EQ(grid.FocusedRow(), -1);
  EXPECT_EQ(grid.FirstSelectedRow(), -1);
  grid.SelectRow(1);
  grid.DeleteAllRows();
  EXPECT_EQ(grid.RowCount(), 0);
  EXPECT_EQ(grid.FocusedRow(), -1);
  EXPECT_EQ(grid.FirstSelectedRow(), -1);
}

// The exception names the missing row. The const overload throws as well.
TEST_F(GridTest, RowDataOfAMissingRowThrowsNamingTheRow) {
  Fill({"a"});
  EXPECT_NO_THROW(grid.RowData(0));
  try {
    grid.RowData(7);
    FAIL() << "no exception";
  } catch (const std::out_of_range& error) {
    EXPECT_NE(std::string(error.what()).find('7'), std::string::npos) << error.what();
  }
  const CGridCtrl& constGrid = grid;
  EXPECT_THROW(constGrid.RowData(-1), std::out_of_range);
}

TEST_F(GridTest, OutOfRangeRowsAndColumnsAreHarmless) {
  // Out-of-range rows and columns are ignored. Getters return "", 0, None, Left or false, and the
  // owner is told nothing, not even for clicks.
  Fill({"a"});
  for (const std::int32_t row : {-1, 1, 1000}) {
    SCOPED_TRACE("row " + std::to_string(row));
    grid.SetCellText(row, 0, "x");
    grid.SetRowNumber(row, 1);
    EXPECT_EQ(grid.CellText(row, 0), "");
    grid.SelectRow(row, 0);
    EXPECT_FALSE(grid.IsSelected(row));
    grid.DeleteRow(row);
    grid.OnClick(row, 0);
  }
  for (const std::int32_t column : {-1, 3, 1000}) {
    SCOPED_TRACE("column " + std::to_string(column));
    grid.SetCellText(0, column, "x");
    EXPECT_EQ(grid.CellText(0, column), "");
    grid.SetColumnWidth(column, 5);
    grid.SizeColumnToHeader(column);
    EXPECT_EQ(grid.ColumnWidth(column), 0);
    EXPECT_EQ(grid.HeaderArrow(column), SortArrow::None);
    EXPECT_EQ(grid.ColumnAlignment(column), ColumnAlign::Left);
    EXPECT_FALSE(grid.OnBeginResize(column));
    grid.OnEndResize(column, 10);
    grid.OnColumnDragged(column, 0);
    grid.OnColumnDragged(0, column);
    grid.OnHeaderClick(column);
  }
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(Column(0), std::vector<std::string>{"a"});
  EXPECT_EQ(grid.ColumnOrder(), (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_TRUE(owner.received.empty());
}

TEST_F(GridTest, DeletingAllColumnsEndsTheEditAndEmptiesTheCells) {
  // Deleting all columns closes the edit and keeps the rows, but their texts are gone: a new
  // column 0 reads "".
  Fill({"a"});
  grid.BeginEdit(0, 1);
  grid.OnEditText("typed");
  grid.DeleteAllColumns();
  EXPECT_EQ(grid.editCell(), nullptr);
  EXPECT_EQ(grid.ColumnCount(), 0);
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.CellText(0, 0), "");
  grid.InsertColumn(0, "A", 10);
  EXPECT_EQ(grid.CellText(0, 0), "");
}

}  // namespace
}  // namespace zeta::toolkit
