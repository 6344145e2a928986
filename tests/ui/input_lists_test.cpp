// The chromatogram and mixture list pages on the headless toolkit, over a tiny host database:
// what the grids and the two information pages show, the commands and notifications, and the
// recalculation message every change posts to the owner window. The host database must be byte
// for byte unchanged after every test (the host fixture checks it).

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <ctime>
#include <string>
#include <vector>

#include "platform/dates.h"
#include "resources/dialog_ids.h"
#include "resources/string_ids.h"
#include "support/headless_fixture.h"
#include "support/host_workspace.h"
#include "ui/dlg_assay_list.h"
#include "ui/dlg_mixture_list.h"
#include "ui/dlg_out_table.h"

namespace zeta::ui {
namespace {

using toolkit::CGridCtrl;
using toolkit::driver::Click;
using toolkit::driver::ClickHeader;
using toolkit::driver::ClickRow;
using toolkit::driver::DoubleClickRow;
using workspace::HostAssay;

// Seconds since 1970 of a local time.
std::int64_t LocalTime(int year, int month, int day, int hour, int minute) {
  // Zero-initialised, so seconds and the other unused fields are 0.
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  // A value of -1 lets mktime work out daylight saving for that date. The result then matches the
  // local time the grids print.
  fields.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&fields));
}

// Only the display fields vary; every peak gets the same nameId.
ChromatogramPeak Peak(const std::string& name, std::int32_t channel, double area,
                      double concentration, double time) {
  ChromatogramPeak peak;
  peak.nameId = "n";
  peak.name = name;
  peak.channel = channel;
  peak.area = area;
  peak.concentration = concentration;
  peak.time = time;
  return peak;
}

// The main window stand-in: records the messages posted to it.
struct RecordingOwner : toolkit::WindowHandler {
  // Keeps only the message id and ignores both parameters. Recalculations counts the ids
  // afterwards.
  void OnPosted(std::uint32_t message, std::intptr_t, std::intptr_t) override {
    posted.push_back(message);
  }
  std::vector<std::uint32_t> posted;
};

std::vector<std::string> ColumnOf(const CGridCtrl& grid, std::int32_t column) {
  std::vector<std::string> texts;
  for (std::int32_t row = 0; row < grid.RowCount(); ++row)
    texts.push_back(grid.CellText(row, column));
  return texts;
}

std::vector<std::string> RowOf(const CGridCtrl& grid, std::int32_t row) {
  std::vector<std::string> texts;
  for (std::int32_t column = 0; column < grid.ColumnCount(); ++column) {
    texts.push_back(grid.CellText(row, column));
  }
  return texts;
}

// The two information pages are declared before the list pages, because each list page takes them
// by reference in its initializer. The cache and workspace likewise come before the pages that use
// them.
struct InputListsTest : ::testing::Test {
  InputListsTest() {
    // The owner uses the recording handler, so posts from the pages are recorded once Pump
    // delivers them.
    owner =
        ui.toolkit.CreateModeless(test::HeadlessFixture::kParentTemplate, ownerHandler, nullptr);
    chromatogramInfo.Create(ui.toolkit, *owner, ui.kTab, ui.margins);
    mixtureInfo.Create(ui.toolkit, *owner, ui.kTab, ui.margins);
    mixtureList.Create(ui.toolkit, *owner, ui.kTab, ui.margins);
    // All four pages are children of the owner, so their posts go to ownerHandler.
    assayList.Create(ui.toolkit, *owner, ui.kTab, ui.margins);
  }

  // An assay with a file of one channel; mixture and peaks as given.
  HostAssay Assay(std::int32_t id, bool calibration, const std::string& mixture = "",
                  const std::string& sample = "Проба#ГС") {
    workspace::ChromatogramFileContents contents;
    contents.sample = sample;
    // The written file holds one default channel and the given sample name.
    contents.channels.emplace_back();
    HostAssay assay;
    assay.id = id;
    assay.date = LocalTime(2024, 3, 3, 14, 5);
    // The grid shows this file name, "Assay-<id>.chr", in column 1.
    assay.fileName = host.WriteFile("Assay-" + std::to_string(id) + ".chr", contents);
    assay.sample = sample;
    assay.method = "Метод СУГ";
    assay.mixture = mixture;
    assay.isCalibration = calibration;
    return assay;
  }
  static Mixture MixtureOf(std::int32_t id, const std::string& name) {
    Mixture mixture;
    mixture.id = id;
    mixture.name = name;
    mixture.cylinder = "Б-" + std::to_string(id);
    mixture.releaseDate = LocalTime(2024, 1, 15, 0, 0);
    mixture.expiryDate = LocalTime(2025, 1, 15, 0, 0);
    mixture.components = {MixtureComponent{"1", "propane", 40.126, 1.5},
                          MixtureComponent{"2", "n_butane", 59.874, DBL_MAX}};
    return mixture;
  }

  // Chooses the ids in the host's dialog and presses "Добавить"; then delivers the posts.
  void Add(std::vector<std::int32_t> ids) {
    // The host's chooser returns the queued ids when the button is clicked. Posts reach the owner
    // only through Pump, so a recalculation can be counted once Add returns.
    host.choices.push_back(std::move(ids));
    Click(assayList.window(), ids::kAssayListAdd);
    ui.toolkit.Pump();
  }
  std::vector<std::int32_t> ListedIds() const {
    std::vector<std::int32_t> ids;
    for (const Chromatogram& chromatogram : workspace.chromatograms) ids.push_back(chromatogram.id);
    return ids;
  }
  // Counts only the recalculation messages among everything posted.
  int Recalculations() const {
    return static_cast<int>(
        std::count(ownerHandler.posted.begin(), ownerHandler.posted.end(), kRecalculateMessage));
  }

  test::HostWorkspace host;
  test::HeadlessFixture ui;
  RecordingOwner ownerHandler;
  std::unique_ptr<toolkit::Window> owner;
  Workspace workspace{ui.strings};
  MixtureCache cache;
  CDlgOutTable chromatogramInfo{OutTableKind::ChromatogramInfo};
  CDlgOutTable mixtureInfo{OutTableKind::MixtureInfo};
  DlgMixtureList mixtureList{ui.strings, cache, mixtureInfo};
  DlgAssayList assayList{workspace, host.api(), cache, mixtureList, chromatogramInfo};
  CGridCtrl& chromatograms() { return assayList.grid(); }
  CGridCtrl& mixtures() { return mixtureList.grid(); }
};

TEST_F(InputListsTest, AddedChromatogramsAreListedAndTheRunFollows) {
  host.writer().AddMixture(MixtureOf(4, "ГСО-1"));
  host.writer().AddAssay(Assay(1, true, "ГСО-1"));
  host.writer().AddAssay(Assay(2, false));
  host.Freeze();

  // One Add of two chromatograms posts a single recalculation.
  Add({1, 2});
  EXPECT_EQ(ListedIds(), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(Recalculations(), 1);
  ASSERT_EQ(chromatograms().RowCount(), 2);
  EXPECT_EQ(RowOf(chromatograms(), 0),
            (std::vector<std::string>{"1", "Assay-1.chr", "Проба#ГС", "Метод СУГ", "ГСО-1",
                                      "03.03.24  14:05", "Градуировочная"}));
  EXPECT_EQ(RowOf(chromatograms(), 1),
            (std::vector<std::string>{"2", "Assay-2.chr", "Проба#ГС", "Метод СУГ", "---",
                                      "03.03.24  14:05", "Расчетная"}));
  // userData holds the chromatogram id, which is how a row maps back to its chromatogram.
  EXPECT_EQ(chromatograms().RowData(1).userData, 2);
  EXPECT_EQ(chromatograms().GetHeaderText(5), "Дата анализа");

  ASSERT_EQ(mixtures().RowCount(), 1);
  // Only assay 1's mixture is listed, with userData 4. The type reads "ГС" for the sample
  // "Проба#ГС"; a later test shows it empty for "без типа".
  EXPECT_EQ(RowOf(mixtures(), 0),
            (std::vector<std::string>{"1", "ГСО-1", "Б-4", "ГС",
                                      FormatUserShortDate(LocalTime(2024, 1, 15, 0, 0)),
                                      FormatUserShortDate(LocalTime(2025, 1, 15, 0, 0))}));
  EXPECT_EQ(mixtures().RowData(0).userData, 4);
}

TEST_F(InputListsTest, ChoosingListedChromatogramsAgainAddsNothingButRunsAgain) {
  host.writer().AddAssay(Assay(1, false));
  host.Freeze();
  Add({1});
  // Adding an id that is already listed adds no row but still posts a recalculation. An empty
  // choice posts nothing.
  Add({1});
  EXPECT_EQ(ListedIds(), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(chromatograms().RowCount(), 1);
  EXPECT_EQ(Recalculations(), 2);
  Add({});  // nothing chosen: no change
  EXPECT_EQ(Recalculations(), 2);
}

TEST_F(InputListsTest, RemovingTheLastChromatogramOfAMixtureRemovesTheMixture) {
  host.writer().AddMixture(MixtureOf(4, "shared"));
  host.writer().AddMixture(MixtureOf(5, "own"));
  host.writer().AddAssay(Assay(1, true, "shared"));
  host.writer().AddAssay(Assay(2, true, "shared"));
  host.writer().AddAssay(Assay(3, true, "own"));
  host.Freeze();
  Add({1, 2, 3});
  ASSERT_EQ(ColumnOf(mixtures(), 1), (std::vector<std::string>{"shared", "own"}));

  // Remove with no row selected changes nothing and posts nothing.
  Click(assayList.window(), ids::kAssayListRemove);  // nothing selected
  ui.toolkit.Pump();
  EXPECT_EQ(ListedIds().size(), 3U);
  EXPECT_EQ(Recalculations(), 1);

  // Removing assay 3 drops the mixture "own". Removing assay 1 keeps "shared", because assay 2
  // still uses it. Two removals before one Pump bring the count from 1 to 3, and the row left is
  // renumbered "1".
  ClickRow(assayList.window(), ids::kAssayListGrid, 2);  // the one of "own"
  Click(assayList.window(), ids::kAssayListRemove);
  ClickRow(assayList.window(), ids::kAssayListGrid, 0);  // one of two sharing "shared"
  Click(assayList.window(), ids::kAssayListRemove);
  ui.toolkit.Pump();
  EXPECT_EQ(ListedIds(), (std::vector<std::int32_t>{2}));
  EXPECT_EQ(ColumnOf(mixtures(), 1), (std::vector<std::string>{"shared"}));
  EXPECT_EQ(ColumnOf(chromatograms(), 0), (std::vector<std::string>{"1"}));
  EXPECT_EQ(Recalculations(), 3);
}

TEST_F(InputListsTest, RemoveAllEmptiesFourGridsAndRunsOnce) {
  host.writer().AddMixture(MixtureOf(4, "ГСО"));
  host.writer().AddAssay(Assay(1, true, "ГСО"), {Peak("propane", 0, 1.0, 0.0, 1.0)});
  host.writer().AddAssay(Assay(2, false));
  host.Freeze();
  Add({1, 2});
  // Selecting a row on each list fills both information pages, so the test can see Remove All
  // empty them too.
  ClickRow(assayList.window(), ids::kAssayListGrid, 0);
  ClickRow(mixtureList.window(), ids::kMixtureListGrid, 0);
  ASSERT_GT(chromatogramInfo.grid().RowCount(), 0);
  ASSERT_GT(mixtureInfo.grid().RowCount(), 0);
  const int before = Recalculations();

  Click(assayList.window(), ids::kAssayListRemoveAll);
  ui.toolkit.Pump();
  EXPECT_TRUE(workspace.chromatograms.empty());
  EXPECT_TRUE(cache.mixtures().empty());
  EXPECT_EQ(chromatograms().RowCount(), 0);
  EXPECT_EQ(chromatogramInfo.grid().RowCount(), 0);
  EXPECT_EQ(mixtures().RowCount(), 0);
  EXPECT_EQ(mixtureInfo.grid().RowCount(), 0);
  EXPECT_EQ(Recalculations(), before + 1);

  // With nothing left, Remove All posts no recalculation.
  Click(assayList.window(), ids::kAssayListRemoveAll);  // nothing left to remove
  ui.toolkit.Pump();
  EXPECT_EQ(Recalculations(), before + 1);
}

TEST_F(InputListsTest, TheSelectedChromatogramsPeaksWithAChannelSeparator) {
  // Assay 1 has two peaks on channel 0 and one on channel 2. Assay 2 starts on channel 1 and ends
  // on channel INT_MAX.
  host.writer().AddAssay(Assay(1, false), {
                                              Peak("propane", 0, 12.346, 40.0, 1.5),
                                              Peak("n_butane", 0, 7.0, 0.0, 2.5),
                                              Peak("i_butane", 2, DBL_MAX, 0.0, 3.5),
                                          });
  host.writer().AddAssay(Assay(2, false),
                         {Peak("methane", 1, 1.0, 0.0, 0.5), Peak("odd", INT_MAX, 1.0, 0.0, 0.7)});
  host.Freeze();
  Add({1, 2});

  ClickRow(assayList.window(), ids::kAssayListGrid, 0);
  const CGridCtrl& info = chromatogramInfo.grid();
  // Three peaks plus one separator where the channel changes. Channels print one higher, so 0
  // shows as "1" and 2 as "3". Values use two decimals: 12.346 shows as 12.35, and an area of
  // DBL_MAX shows as dashes.
  ASSERT_EQ(info.RowCount(), 4);
  EXPECT_EQ(RowOf(info, 0),
            (std::vector<std::string>{"1", "propane", "1", "12.35", "40.00", "1.50"}));
  EXPECT_EQ(RowOf(info, 1),
            (std::vector<std::string>{"2", "n_butane", "1", "7.00", "0.00", "2.50"}));
  // The separator row is blank except for 34 dashes in the name column, and it takes no number.
  EXPECT_EQ(RowOf(info, 2), (std::vector<std::string>{"", std::string(34, '-'), "", "", "", ""}));
  EXPECT_EQ(RowOf(info, 3),
            (std::vector<std::string>{"3", "i_butane", "3", "---", "0.00", "3.50"}));

  ClickRow(assayList.window(), ids::kAssayListGrid, 1);  // starts on channel 1: separator first
  // Assay 2 gives a separator, methane, another separator, then the odd peak: a separator goes
  // before each peak whose channel differs from the one before, counting from channel 0.
  ASSERT_EQ(info.RowCount(), 4);
  EXPECT_EQ(info.CellText(0, 1), std::string(34, '-'));
  EXPECT_EQ(RowOf(info, 1),
            (std::vector<std::string>{"1", "methane", "2", "1.00", "0.00", "0.50"}));
  EXPECT_EQ(info.CellText(3, 2), "---");  // the largest channel number stands for none
}

TEST_F(InputListsTest, TheSelectedMixturesComposition) {
  host.writer().AddMixture(MixtureOf(4, "first"));
  Mixture second = MixtureOf(5, "second");
  second.components = {MixtureComponent{"1", "methane", 99.5, 0.25}};
  // A release date of -1 is printed as dashes in the mixture grid.
  second.releaseDate = -1;
  host.writer().AddMixture(second);
  host.writer().AddAssay(Assay(1, true, "first"));
  host.writer().AddAssay(Assay(2, true, "second", "без типа"));
  host.Freeze();
  Add({1, 2});

  EXPECT_EQ(mixtures().CellText(1, 3), "");     // type not determined
  EXPECT_EQ(mixtures().CellText(1, 4), "---");  // no release date
  ClickRow(mixtureList.window(), ids::kMixtureListGrid, 0);
  const CGridCtrl& info = mixtureInfo.grid();
  ASSERT_EQ(info.RowCount(), 2);
  EXPECT_EQ(RowOf(info, 0), (std::vector<std::string>{"1", "propane", "40.13", "1.50"}));
  EXPECT_EQ(RowOf(info, 1), (std::vector<std::string>{"2", "n_butane", "59.87", "---"}));
  // Choosing the second mixture replaces the two rows of the first with its single row.
  ClickRow(mixtureList.window(), ids::kMixtureListGrid, 1);  // the page is emptied first
  ASSERT_EQ(info.RowCount(), 1);
  EXPECT_EQ(RowOf(info, 0), (std::vector<std::string>{"1", "methane", "99.50", "0.25"}));
}

TEST_F(InputListsTest, SortingTheChromatogramGridByNumberDateAndText) {
  // Ten analyses a day apart, added newest first, with file names of mixed case.
  const char* names[] = {"b.chr", "C.chr", "a.chr", "D.chr", "e.chr",
                         "F.chr", "g.chr", "H.chr", "i.chr", "J.chr"};
  for (std::int32_t id = 1; id <= 10; ++id) {
    HostAssay assay = Assay(id, false);
    assay.fileName = host.WriteFile(names[id - 1], {});
    assay.date = LocalTime(2024, 3, 20 - id, 8, 0);
    host.writer().AddAssay(assay);
  }
  host.Freeze();
  // Three separate Add calls still give the list order 1 to 10.
  Add({1, 2, 3, 4});
  Add({5, 6, 7, 8});
  Add({9, 10});
  ASSERT_EQ(chromatograms().RowCount(), 10);

  struct Case {
    const char* name;
    std::int32_t column;
    int clicks;
    std::vector<std::string> firstColumn;  // "№" after the clicks
  };
  // Numbers sort as numbers, so 10 comes after 9. Dates ascending give 10 down to 1, because assay
  // 10 is the oldest. Names ignore case: a.chr (3), b.chr (1), C.chr (2), D.chr (4) and so on.
  const Case cases[] = {
      {"numbers: 10 after 9", 0, 1, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
      {"numbers descending", 0, 2, {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}},
      {"dates: oldest first", 5, 1, {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}},
      {"dates descending", 5, 2, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
      {"file names without regard to case",
       1,
       1,
       {"3", "1", "2", "4", "5", "6", "7", "8", "9", "10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Refilling restores the list order. Clicking header 6 first means the clicks on c.column
    // begin a new ascending sort instead of reversing an earlier sort of that column.
    assayList.FillChromatogramGrid();                         // list order again
    ClickHeader(assayList.window(), ids::kAssayListGrid, 6);  // another column first
    for (int i = 0; i < c.clicks; ++i)
      ClickHeader(assayList.window(), ids::kAssayListGrid, c.column);
    EXPECT_EQ(ColumnOf(chromatograms(), 0), c.firstColumn);
  }
  // A sorted row still names its chromatogram.
  ClickRow(assayList.window(), ids::kAssayListGrid, 0);
  // After the last case, sorted by name, row 0 holds a.chr. Its userData still names assay 3.
  EXPECT_EQ(chromatograms().RowData(0).userData, 3);
}

TEST_F(InputListsTest, SortKindsOfTheMixtureGrid) {
  host.Freeze();
  struct Case {
    std::int32_t column;
    toolkit::GridSortKind kind;
  };
  const Case cases[] = {{0, toolkit::GridSortKind::Number},
                        {1, toolkit::GridSortKind::Text},
                        {3, toolkit::GridSortKind::Text},
                        {4, toolkit::GridSortKind::Date},
                        {5, toolkit::GridSortKind::Date}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    // Each header click sets the grid's sort kind for that column: number, text or date.
    ClickHeader(mixtureList.window(), ids::kMixtureListGrid, c.column);
    EXPECT_EQ(mixtures().sortKind(), c.kind);
  }
}

TEST_F(InputListsTest, OpenInTheHostByButtonAndByDoubleClick) {
  host.writer().AddAssay(Assay(1, false));
  host.writer().AddAssay(Assay(2, false));
  host.Freeze();
  Add({1, 2});
  ClickRow(assayList.window(), ids::kAssayListGrid, 1);
  Click(assayList.window(), ids::kAssayListOpenInHost);
  // A double-click: the first click of it selects the row.
  ClickRow(assayList.window(), ids::kAssayListGrid, 0);
  DoubleClickRow(assayList.window(), ids::kAssayListGrid, 0);
  // Files open in click order: the button on row 1 opens Assay-2, then the double click on row 0
  // opens Assay-1.
  EXPECT_EQ(host.host().openedAssayFiles(),
            (std::vector<std::string>{host.folder().File("Assay-2.chr"),
                                      host.folder().File("Assay-1.chr")}));
  // Opening in the host leaves the shared connection pointing back at the reference database.
  EXPECT_EQ(test::HostWorkspace::CurrentLocation(), test::HostWorkspace::kReferenceLocation);
}

TEST_F(InputListsTest, ADatabaseFailureIsShownAndWhatWasReadStaysListed) {
  host.writer().AddMixture(MixtureOf(4, "ГСО"));
  host.writer().AddAssay(Assay(1, false));
  host.writer().AddAssay(Assay(2, true, "ГСО"));
  {
    // A host database without the mixture components table: reading the second assay fails.
    DataBase::Connection db = DataBase::OpenDatabase(host.databasePath());
    // With the table gone, reading assay 2's mixture fails.
    DataBase::Prepare(db, "DROP TABLE [mixturecomp];").Execute();
  }
  host.Freeze();

  Add({1, 2});
  // Assay 1 was read before the failure, so it stays listed and one recalculation still posts. The
  // message box names the missing table.
  EXPECT_EQ(ListedIds(), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(chromatograms().RowCount(), 1);
  EXPECT_EQ(Recalculations(), 1);
  ASSERT_EQ(ui.toolkit.messageBoxes().size(), 1U);
  EXPECT_NE(ui.toolkit.messageBoxes()[0].text.find("mixturecomp"), std::string::npos)
      << ui.toolkit.messageBoxes()[0].text;
  EXPECT_EQ(test::HostWorkspace::CurrentLocation(), test::HostWorkspace::kReferenceLocation);
}

TEST(InputListsNoDatabase, OpeningWithoutAHostDatabaseIsShown) {
  host::HostOptions options;
  test::HostWorkspace host(options, false);  // "DB/GetConnectionUri" gives nothing
  host.Freeze();
  test::HeadlessFixture ui;
  RecordingOwner ownerHandler;
  auto owner =
      ui.toolkit.CreateModeless(test::HeadlessFixture::kParentTemplate, ownerHandler, nullptr);
  Workspace workspace(ui.strings);
  // The workspace starts with chromatogram 1, so the grid has a row to select even without a host
  // database.
  workspace.chromatograms.emplace_back();
  workspace.chromatograms.back().id = 1;
  MixtureCache cache;
  CDlgOutTable chromatogramInfo(OutTableKind::ChromatogramInfo);
  CDlgOutTable mixtureInfo(OutTableKind::MixtureInfo);
  chromatogramInfo.Create(ui.toolkit, *owner, ui.kTab, ui.margins);
  mixtureInfo.Create(ui.toolkit, *owner, ui.kTab, ui.margins);
  DlgMixtureList mixtureList(ui.strings, cache, mixtureInfo);
  mixtureList.Create(ui.toolkit, *owner, ui.kTab, ui.margins);
  DlgAssayList assayList(workspace, host.api(), cache, mixtureList, chromatogramInfo);
  assayList.Create(ui.toolkit, *owner, ui.kTab, ui.margins);
  assayList.FillChromatogramGrid();

  host.choices = {{1}};
  Click(assayList.window(), ids::kAssayListAdd);
  ClickRow(assayList.window(), ids::kAssayListGrid, 0);
  Click(assayList.window(), ids::kAssayListOpenInHost);
  // Two message boxes appear, and the first is the error for an unknown host database. The
  // connection still ends back at the reference location.
  ASSERT_EQ(ui.toolkit.messageBoxes().size(), 2U);
  EXPECT_EQ(ui.toolkit.messageBoxes()[0].text, ui.strings.Load(ids::kHostDatabaseUnknown));
  EXPECT_EQ(ui.toolkit.messageBoxes()[0].icon, toolkit::MessageIcon::Error);
  EXPECT_EQ(test::HostWorkspace::CurrentLocation(), test::HostWorkspace::kReferenceLocation);
}

}  // namespace
}  // namespace zeta::ui
