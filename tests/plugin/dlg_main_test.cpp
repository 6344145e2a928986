// The main window inside the plug-in's own lifecycle (linked in, so its state can be seen): the
// page swap, the recalculation message, hiding and showing again, the components command, the
// About box and the destruction with the parent.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "database/database.h"
#include "platform/string_table.h"
#include "plugin/plugin_entry.h"
#include "plugin/plugin_state.h"
#include "report/settings.h"
#include "resources/dialog_ids.h"
#include "resources/string_ids.h"
#include "support/test_host.h"
#include "toolkit/headless.h"
#include "toolkit/tab_control.h"
#include "ui/dlg_main.h"

namespace zeta::test {
namespace {

using toolkit::HeadlessToolkit;
using toolkit::HeadlessWindow;
namespace driver = toolkit::driver;

class MainWindowTest : public ::testing::Test {
 protected:
  // Each test loads the plug-in into a fresh test host, announces that the modules are loaded and
  // runs the menu command. Every test therefore starts with the main window built and shown.
  MainWindowTest() : host_(Options(folder_)) {
    Load(host_.host.services());
    host_.host.FireEvent(ZETA_EVENT_MODULES_LOADED);
    host_.host.RunCommand(ZETA_COMMAND_MENU, nullptr);
  }
  // The plug-in's windows are destroyed first and the plug-in is unloaded after, the reverse of
  // the order used in the constructor.
  ~MainWindowTest() override {
    host_.host.DestroyPluginWindows();
    Unload();
  }

  // Points the host at the test's temporary folder and puts its data file in a "data" subfolder
  // there.
  static host::HostOptions Options(const TempDir& folder) {
    host::HostOptions options;
    options.workspace = folder.path();
    options.dataPath = (folder.path() / "data" / "host.cfg").string();
    return options;
  }

  // Throws rather than returning through a null pointer, so a test that runs after the window went
  // fails with a clear error.
  ui::CDlgMain& main() {
    ui::CDlgMain* window = plugin::State()->mainWindow.get();
    if (window == nullptr) throw std::logic_error("no main window");
    return *window;
  }
  HeadlessWindow& mainWindow() { return driver::Headless(main().mainWindow()); }
  HeadlessToolkit& toolkit() { return *host_.host.headlessToolkit(); }
  // The messages page sits at result position 5, and its text control holds the rendered message
  // log.
  std::string MessagesText() { return main().ResultPageAt(5).window().Text(ids::kMsgText); }
  bool PageShown(std::size_t position) { return main().ResultPageAt(position).window().IsShown(); }

  // Declared before host_, so the folder exists when the host is built from it and is removed only
  // after the host is destroyed.
  TempDir folder_;
  TestHost host_;
};

TEST_F(MainWindowTest, BuildsItsPagesInTableOrderWithTheFirstOfEachShown) {
  HeadlessWindow& window = mainWindow();
  EXPECT_TRUE(window.IsShown());
  const StringTable strings;
  const toolkit::TabControl& upper = window.Tab(ids::kMainInputTabs);
  ASSERT_EQ(upper.Count(), 2);
  EXPECT_EQ(upper.Caption(0), strings.Load(ids::kTabChromatograms));
  EXPECT_EQ(upper.Caption(1), strings.Load(ids::kTabMixtures));
  const toolkit::TabControl& lower = window.Tab(ids::kMainResultTabs);
  const std::int32_t captions[] = {ids::kTabChromatogramInfo, ids::kTabMixtureInfo,
                                   ids::kTabConcentrations,   ids::kTabCalibrations,
                                   ids::kTabPhysProps,        ids::kTabMessages};
  ASSERT_EQ(lower.Count(), 6);
  for (std::int32_t i = 0; i < 6; ++i) EXPECT_EQ(lower.Caption(i), strings.Load(captions[i]));
  EXPECT_TRUE(PageShown(0));
  // At start only the first page of the lower tabs is shown; the other five are hidden.
  for (std::size_t i = 1; i < 6; ++i) EXPECT_FALSE(PageShown(i)) << i;
  EXPECT_EQ(main().ResultPageAt(5).window().dialogTemplate().id, ids::kDlgMessages);
  EXPECT_EQ(main().ResultPageAt(4).window().dialogTemplate().id, ids::kDlgPhysProps);
  // What a run fills.
  const ui::ResultPages& pages = main().resultPages();
  // The result pages point back to the main window as their page swapper. The report's grids are
  // the grids of the metrics and gradInfo pages, so a run fills what the swap shows.
  EXPECT_EQ(pages.pageSwap, &main());
  EXPECT_NE(pages.metrics, nullptr);
  EXPECT_NE(pages.gradInfo, nullptr);
  EXPECT_EQ(pages.report.metricsGrid, &pages.metrics->grid());
  EXPECT_EQ(pages.report.gradInfoGrid, &pages.gradInfo->grid());
}

TEST_F(MainWindowTest, TheSwapKeepsTheSelectedTabAndShowsWhatStandsThere) {
  ui::CDlgMain& window = main();
  toolkit::WindowHandler& conc = window.ResultPageAt(2);
  toolkit::WindowHandler& calib = window.ResultPageAt(3);
  driver::SelectTab(mainWindow(), ids::kMainResultTabs, 2);
  EXPECT_TRUE(conc.window().IsShown());

  // The swaps put the metrics and gradInfo pages at positions 2 and 3 in place of the
  // concentration and calibration pages. Only the page under the selected tab, 2, is shown.
  window.SwapConcentrationPage(true);
  window.SwapCalibrationPage(true);
  toolkit::WindowHandler& metrics = window.ResultPageAt(2);
  toolkit::WindowHandler& info = window.ResultPageAt(3);
  EXPECT_EQ(&metrics, window.resultPages().metrics);
  EXPECT_EQ(&info, window.resultPages().gradInfo);
  EXPECT_EQ(mainWindow().Tab(ids::kMainResultTabs).Selection(), 2);
  EXPECT_TRUE(metrics.window().IsShown());
  EXPECT_FALSE(conc.window().IsShown());
  EXPECT_FALSE(info.window().IsShown());

  driver::SelectTab(mainWindow(), ids::kMainResultTabs, 3);
  EXPECT_TRUE(info.window().IsShown());
  EXPECT_FALSE(metrics.window().IsShown());

  // Swapping back restores the original pages and keeps the selection, now 3, so the calibration
  // page appears and every swapped-out page is hidden.
  window.SwapConcentrationPage(false);
  window.SwapCalibrationPage(false);
  EXPECT_EQ(&window.ResultPageAt(2), &conc);
  EXPECT_EQ(&window.ResultPageAt(3), &calib);
  EXPECT_EQ(mainWindow().Tab(ids::kMainResultTabs).Selection(), 3);
  EXPECT_TRUE(calib.window().IsShown());
  EXPECT_FALSE(info.window().IsShown());
  EXPECT_FALSE(conc.window().IsShown());
  EXPECT_FALSE(metrics.window().IsShown());
}

TEST_F(MainWindowTest, ThePostedMessageRecalculates) {
  // A run reads the reference tables through one connection and renders the message log anew.
  auto& location = DataBase::DataBaseConnectionBase::Instance();
  // The count of opened database connections is how these tests tell whether a calculation ran.
  const std::uint64_t connections = location.connectionsOpened();
  main().ResultPageAt(5).window().SetText(ids::kMsgText, "before the run");
  mainWindow().Post(ui::kRecalculateMessage, 0, 0);
  // Post only queues the message: the text stays unchanged until Pump delivers it, and Pump
  // reports one message handled.
  EXPECT_EQ(MessagesText(), "before the run");  // delivered after the current handler
  EXPECT_EQ(toolkit().Pump(), 1);
  EXPECT_EQ(location.connectionsOpened(), connections + 1);
  EXPECT_EQ(MessagesText(), main().workspace().messages.RenderText());
  // Another message than the recalculation does nothing.
  mainWindow().Post(ui::kRecalculateMessage + 1, 0, 0);
  toolkit().Pump();
  // Still one more than before, so the second message opened no connection.
  EXPECT_EQ(location.connectionsOpened(), connections + 1);
}

TEST_F(MainWindowTest, ClosingHidesAndTheMenuCommandShowsTheSameWindowWithItsResults) {
  // Calculating first gives the messages page a text to compare after the window has been hidden
  // and shown again.
  driver::Click(mainWindow(), ids::kMainCalculate);
  const std::string messages = MessagesText();
  ASSERT_FALSE(messages.empty());
  driver::SelectTab(mainWindow(), ids::kMainResultTabs, 5);
  driver::SelectTab(mainWindow(), ids::kMainInputTabs, 1);
  // Kept as a raw pointer to check that the menu command shows this same window again rather than
  // building a new one.
  HeadlessWindow* before = &mainWindow();

  driver::CloseBox(mainWindow());
  EXPECT_FALSE(before->IsShown());
  driver::PressKey(*before, toolkit::kKeyEnter);  // Enter neither closes nor confirms
  host_.host.RunCommand(ZETA_COMMAND_MENU, nullptr);
  EXPECT_EQ(&mainWindow(), before);
  EXPECT_TRUE(before->IsShown());
  EXPECT_EQ(MessagesText(), messages);
  EXPECT_EQ(before->Tab(ids::kMainResultTabs).Selection(), 5);
  EXPECT_EQ(before->Tab(ids::kMainInputTabs).Selection(), 1);
  EXPECT_TRUE(PageShown(5));

  driver::PressKey(*before, toolkit::kKeyEscape);
  EXPECT_FALSE(before->IsShown());
}

TEST_F(MainWindowTest, TheComponentsCommandGivesEveryRowItsCatalogueAliasAgain) {
  Workspace& workspace = main().workspace();
  ASSERT_FALSE(workspace.concTable.rows.empty());
  // Every alias is spoiled first, so the check below shows that each one was written again.
  for (CDataComponent& row : workspace.concTable.rows) row.alias = "stale";
  // Cancelled: the aliases are refreshed all the same.
  toolkit().ExpectModal(ids::kDlgTable,
                        [](HeadlessWindow& dialog) { driver::Click(dialog, toolkit::kIdCancel); });
  // ExpectModal queues a script for the next modal dialog with that template id. The click opens
  // the table dialog and the script cancels it, after which no script and no message box may
  // remain.
  driver::Click(mainWindow(), ids::kMainComponents);
  EXPECT_EQ(toolkit().pendingModalScripts(), 0U);
  EXPECT_TRUE(toolkit().messageBoxes().empty());
  // Rows and catalogue components are compared by index, so the rows must be in catalogue order.
  for (std::size_t i = 0; i < workspace.concTable.rows.size(); ++i) {
    EXPECT_EQ(workspace.concTable.rows[i].alias, workspace.catalogue.components[i].alias) << i;
  }
}

// The calculation settings recalculate on OK only, and the report settings run with a report.
TEST_F(MainWindowTest, TheSettingsCommandsRecalculateOnlyWhenConfirmed) {
  auto& location = DataBase::DataBaseConnectionBase::Instance();
  const std::uint64_t before = location.connectionsOpened();
  // Cancelled first, to measure the connections the dialog opens by itself: afterCancel - before.
  toolkit().ExpectModal(ids::kDlgOptionsAn,
                        [](HeadlessWindow& dialog) { driver::Click(dialog, toolkit::kIdCancel); });
  driver::Click(mainWindow(), ids::kMainSettings);
  const std::uint64_t afterCancel = location.connectionsOpened();
  toolkit().ExpectModal(ids::kDlgOptionsAn,
                        [](HeadlessWindow& dialog) { driver::Click(dialog, toolkit::kIdOk); });
  driver::Click(mainWindow(), ids::kMainSettings);
  // Opening the settings reads the coefficients; the run reads the reference tables once more.
  EXPECT_EQ(location.connectionsOpened() - afterCancel, afterCancel - before + 1);
  EXPECT_EQ(toolkit().pendingModalScripts(), 0U);

  // No calculation has valid results here, so the report step refuses with its notice.
  toolkit().ExpectModal(ids::kDlgOptions,
                        [](HeadlessWindow& dialog) { driver::Click(dialog, toolkit::kIdOk); });
  // The report settings are confirmed, yet with no valid results the report step shows a message
  // box instead of running.
  driver::Click(mainWindow(), ids::kMainReport);
  EXPECT_EQ(toolkit().pendingModalScripts(), 0U);
  ASSERT_FALSE(toolkit().messageBoxes().empty());
  EXPECT_EQ(toolkit().messageBoxes().back().text, StringTable().Load(327));
}

TEST_F(MainWindowTest, TheAboutBoxShowsTheVersionAndTheInformation) {
  const StringTable strings;
  // The window's system menu gets exactly one added item: the About entry, with its caption from
  // the string table.
  ASSERT_EQ(mainWindow().systemMenuItems().size(), 1U);
  EXPECT_EQ(mainWindow().systemMenuItems()[0].first, ids::kSystemMenuAbout);
  EXPECT_EQ(mainWindow().systemMenuItems()[0].second, strings.Load(ids::kAboutCaption));

  std::string caption, version, info;
  // The script copies the texts while the dialog is open and then closes it with OK.
  toolkit().ExpectModal(ids::kDlgAbout, [&](HeadlessWindow& about) {
    caption = about.Caption();
    version = about.Text(ids::kAboutVersionText);
    info = about.Text(ids::kAboutInfoText);
    driver::Click(about, toolkit::kIdOk);
  });
  driver::ChooseSystemMenuItem(mainWindow(), ids::kSystemMenuAbout);
  EXPECT_EQ(toolkit().pendingModalScripts(), 0U);
  EXPECT_EQ(caption, "Сведения о расчете Zeta");
  EXPECT_EQ(version, "Дополнительный расчет Zeta.\tверсия 1.1.0.15");
  // The information text is string 108, a line break and string 109, followed for each of strings
  // 110 to 115 by a tab, two dashes, a line break and that string.
  std::string expected = strings.Load(108) + "\r\n" + strings.Load(109);
  for (std::int32_t id = 110; id <= 115; ++id) expected += "\t--\r\n" + strings.Load(id);
  EXPECT_EQ(info, expected);
}

TEST_F(MainWindowTest, DestroyedWithItsParentItSavesTheConditionallyConstantValues) {
  main().workspace().conditions = {{"Азот", 1.25, 0.05, 2, 2}};
  // Destruction with the parent removes exactly one plug-in window and clears the state's pointer.
  // It also writes the conditions to the profile under the plug-in's prefix, as a count and one
  // name per index.
  EXPECT_EQ(host_.host.DestroyPluginWindows(), 1);
  EXPECT_EQ(plugin::State()->mainWindow, nullptr);
  EXPECT_EQ(host_.host.profile().GetInt("plugins\\plugZeta\\Conditions/Count"), 1);
  EXPECT_EQ(host_.host.profile().GetString("plugins\\plugZeta\\Conditions/Name_0"), "Азот");
}

// The host's window goes while a modal dialog of a command is open: the values are saved at once,
// but the object stays until the command has returned into it, and goes then.
TEST_F(MainWindowTest, DestroyedUnderAnOpenModalDialogItGoesWhenTheCommandReturns) {
  struct Case {
    const char* name;
    std::int32_t dialog;
    std::function<void(HeadlessWindow&)> open;
  };
  const Case cases[] = {
      {"components", ids::kDlgTable,
       [](HeadlessWindow& w) { driver::Click(w, ids::kMainComponents); }},
      {"conditions", ids::kDlgConditions,
       [](HeadlessWindow& w) { driver::Click(w, ids::kMainConditions); }},
      {"calculation settings", ids::kDlgOptionsAn,
       [](HeadlessWindow& w) { driver::Click(w, ids::kMainSettings); }},
      {"about", ids::kDlgAbout,
       [](HeadlessWindow& w) { driver::ChooseSystemMenuItem(w, ids::kSystemMenuAbout); }},
  };
  const auto& profile = host_.host.profile();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A previous case leaves the window destroyed, so the menu command builds it again before each
    // case.
    if (plugin::State()->mainWindow == nullptr) host_.host.RunCommand(ZETA_COMMAND_MENU, nullptr);
    ui::CDlgMain* opened = &main();
    opened->workspace().conditions = {{"Азот", 1.25, 0.05, 2, 2}};
    bool keptDuringTheDialog = false;
    // The host destroys the window inside the modal dialog. The conditions are saved at once, but
    // the object must still be the one that opened the dialog.
    toolkit().ExpectModal(c.dialog, [&](HeadlessWindow& dialog) {
      EXPECT_EQ(host_.host.DestroyPluginWindows(), 1);
      keptDuringTheDialog = plugin::State()->mainWindow.get() == opened;
      EXPECT_EQ(profile.GetString("plugins\\plugZeta\\Conditions/Name_0"), "Азот");
      // Changed after the save: not saved again when the object goes.
      if (keptDuringTheDialog) opened->workspace().conditions = {{"Гелий", 2.5, 0.1, 2, 2}};
      driver::Click(dialog, c.dialog == ids::kDlgAbout ? toolkit::kIdOk : toolkit::kIdCancel);
    });
    c.open(mainWindow());
    // Once the command returns, the object is gone and no modal script or top-level window
    // remains. The profile still holds the values saved before the change.
    EXPECT_TRUE(keptDuringTheDialog);
    EXPECT_EQ(plugin::State()->mainWindow, nullptr);
    EXPECT_EQ(toolkit().pendingModalScripts(), 0U);
    EXPECT_TRUE(toolkit().topLevelWindows().empty());
    EXPECT_EQ(profile.GetInt("plugins\\plugZeta\\Conditions/Count"), 1);
    EXPECT_EQ(profile.GetString("plugins\\plugZeta\\Conditions/Name_0"), "Азот");
  }
}

// Confirmed after the window went, the calculation settings start no run into the gone pages.
TEST_F(MainWindowTest, SettingsConfirmedAfterTheWindowWentRunNoCalculation) {
  auto& location = DataBase::DataBaseConnectionBase::Instance();
  const std::uint64_t before = location.connectionsOpened();
  toolkit().ExpectModal(ids::kDlgOptionsAn,
                        [](HeadlessWindow& dialog) { driver::Click(dialog, toolkit::kIdCancel); });
  driver::Click(mainWindow(), ids::kMainSettings);
  // The reads made by the settings dialog alone, measured through a cancelled run.
  const std::uint64_t opening = location.connectionsOpened() - before;  // the dialog's own reads
  // The host destroys the window while the dialog is open, and the dialog is then confirmed. The
  // connections opened afterwards must equal the dialog's own reads alone, with none for a
  // calculation.
  toolkit().ExpectModal(ids::kDlgOptionsAn, [&](HeadlessWindow& dialog) {
    host_.host.DestroyPluginWindows();
    driver::Click(dialog, toolkit::kIdOk);
  });
  const std::uint64_t confirmed = location.connectionsOpened();
  driver::Click(mainWindow(), ids::kMainSettings);
  EXPECT_EQ(plugin::State()->mainWindow, nullptr);
  EXPECT_EQ(location.connectionsOpened() - confirmed, opening);
}

TEST_F(MainWindowTest, TheConditionsCommandShowsTheDialogWithoutRecalculating) {
  auto& location = DataBase::DataBaseConnectionBase::Instance();
  driver::Click(mainWindow(), ids::kMainCalculate);
  const std::uint64_t connections = location.connectionsOpened();
  toolkit().ExpectModal(ids::kDlgConditions,
                        [](HeadlessWindow& dialog) { driver::Click(dialog, toolkit::kIdOk); });
  driver::Click(mainWindow(), ids::kMainConditions);
  EXPECT_EQ(toolkit().pendingModalScripts(), 0U);
  // Confirming the conditions dialog opened no connection, so no calculation ran.
  EXPECT_EQ(location.connectionsOpened(), connections);
  // The calculate button does run.
  driver::Click(mainWindow(), ids::kMainCalculate);
  EXPECT_EQ(location.connectionsOpened(), connections + 1);
}

// The conditionally-constant values come from the profile when the window is built.
TEST(MainWindowOpening, LoadsTheConditionallyConstantValuesOfTheProfile) {
  TempDir folder;
  host::HostOptions options;
  options.workspace = folder.path();
  options.dataPath = (folder.path() / "data" / "host.cfg").string();
  TestHost host(std::move(options));
  // The prefix is set before writing so the conditions land where the plug-in looks for them. They
  // are written before Load, so the window built by the menu command reads them.
  host.api.SetProfilePrefix(plugin::kProfilePrefix);
  WriteConditions(host.api, {{"Азот", 0.15, 0.02, 2, 2}});
  Load(host.host.services());
  host.host.FireEvent(ZETA_EVENT_MODULES_LOADED);
  host.host.RunCommand(ZETA_COMMAND_MENU, nullptr);
  ASSERT_NE(plugin::State()->mainWindow, nullptr);
  const auto& conditions = plugin::State()->mainWindow->workspace().conditions;
  ASSERT_EQ(conditions.size(), 1U);
  EXPECT_EQ(conditions[0].name, "Азот");
  EXPECT_EQ(conditions[0].conc, 0.15);
  // This test builds its own host instead of using the fixture, so it destroys the windows and
  // unloads the plug-in itself.
  host.host.DestroyPluginWindows();
  Unload();
}

TEST(MainWindowNames, FileVersionAndReferenceDatabasePath) {
  EXPECT_EQ(ui::FormatFileVersion(ui::kFileVersion), "1.1.0.15");
  // Below the folder of the host's data file, with the system's separator.
#ifdef _WIN32
  EXPECT_EQ(ui::ReferenceDatabasePath("C:\\CDS\\data\\host.cfg"),
            "C:\\CDS\\data\\plugZeta\\DataBase\\plugZeta.sqlite");
  // With no folder in the data path, or an empty path, the database path is relative and starts at
  // the "plugZeta" subfolder.
  EXPECT_EQ(ui::ReferenceDatabasePath("host.cfg"), "plugZeta\\DataBase\\plugZeta.sqlite");
  EXPECT_EQ(ui::ReferenceDatabasePath(""), "plugZeta\\DataBase\\plugZeta.sqlite");
#else
  EXPECT_EQ(ui::ReferenceDatabasePath("/srv/cds/data/host.cfg"),
            "/srv/cds/data/plugZeta/DataBase/plugZeta.sqlite");
  EXPECT_EQ(ui::ReferenceDatabasePath("host.cfg"), "plugZeta/DataBase/plugZeta.sqlite");
  EXPECT_EQ(ui::ReferenceDatabasePath(""), "plugZeta/DataBase/plugZeta.sqlite");
#endif
}

}  // namespace
}  // namespace zeta::test
