// The plug-in library inside the Windows test host's own window, as on a laboratory PC: the host's
// menu item opens the plug-in's native main window (owned by the host's window), "Добавить" asks
// the host's assay chooser, "Рассчитать" fills the result pages. Every result page then shows what
// the same run shows on the headless toolkit (the Linux build's windows, whose numbers the
// calculation cases check): the same captions and cells in every list, the same physical
// properties. With ZETA_WIN32_SHOTS=<folder> it also draws the main window after the run (the
// concentration and the physical properties pages) into BMP files there.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "demo_workspace.h"
#include "platform/string_table.h"
#include "plugin/host_services.h"
#include "plugin/toolkit_handover.h"
#include "plugin_loader.h"
#include "resources/dialog_ids.h"
#include "resources/string_ids.h"
#include "standalone_host.h"
#include "toolkit/headless.h"
#include "toolkit/win32/win32_toolkit.h"
#include "win32_host_window.h"
#include "window_capture.h"

namespace zeta::host {
namespace {

using toolkit::FromWide;
using Table = std::vector<std::vector<std::string>>;  // the header, then the rows

// Filled by both the headless and the native run, and compared field by field at the end.
struct RunResult {
  std::vector<Table> tables;  // every list of the result pages, sorted
  std::vector<std::string> physicalProperties;
  std::string mainCaption;
};

// Nine boxes, read in this order by both runs, so the two vectors are compared position by
// position.
constexpr std::int32_t kPhysPropsBoxes[] = {
    ids::kPhysPropsDensityT1,        ids::kPhysPropsDensityT2,        ids::kPhysPropsDensityT3,
    ids::kPhysPropsPressureT1,       ids::kPhysPropsExcessPressureT1, ids::kPhysPropsPressureT2,
    ids::kPhysPropsExcessPressureT2, ids::kPhysPropsOctaneBox,        ids::kPhysPropsMolarMassBox};

std::filesystem::path Folder(const char* name) {
  // The process id in the name keeps test processes running at the same time from sharing a
  // folder.
  return std::filesystem::temp_directory_path() /
         (std::string(name) + "-" + std::to_string(GetCurrentProcessId()));
}

// The demo's GOST R 54484 set: the calibrations for the first "Добавить", the analyses for the
// second.
std::vector<std::vector<std::int32_t>> Answers(const workspace::DemoWorkspace& demo) {
  // answers[0] holds the visible calibration assays of set "54484" and answers[1] the visible
  // analyses, each in demo.assays order.
  std::vector<std::vector<std::int32_t>> answers(2);
  for (const workspace::DemoAssay& assay : demo.assays) {
    if (assay.set == "54484" && !assay.hidden)
      answers[assay.calibration ? 0 : 1].push_back(assay.id);
  }
  return answers;
}

HostOptions Options(const std::filesystem::path& folder, const workspace::DemoWorkspace& demo) {
  HostOptions options;
  // The host works in the demo profile's folder, keeps its config under folder/data and uses the
  // demo database.
  options.workspace = demo.profilePath.parent_path();
  options.dataPath = (folder / "data" / "host.cfg").string();
  options.databaseUri = demo.databasePath.string();
  return options;
}

// ---- the headless run -------------------------------------------------------------------------

RunResult RunHeadless() {
  // A folder name different from the native run's, so the two demo workspaces never overlap.
  const std::filesystem::path folder = Folder("zeta-host-headless");
  const workspace::DemoWorkspace demo = workspace::WriteDemoWorkspace(folder / "demo");
  const auto answers = Answers(demo);
  RunResult result;
  {
    StandaloneHost host(Options(folder, demo));
    std::size_t answered = 0;
    host.SetAssayChooser([&](HostWindow) {
      // Each chooser call takes the next answer; once all are used it selects nothing.
      return answered < answers.size() ? answers[answered++] : std::vector<std::int32_t>{};
    });
    PluginLibrary plugin(ZETA_PLUGIN_PATH);
    plugin.Load(host.services());
    // After the plug-in has loaded, the modules-loaded event and then the menu command open its
    // main window on the headless toolkit.
    host.FireEvent(ZETA_EVENT_MODULES_LOADED);
    host.RunCommand(ZETA_COMMAND_MENU, nullptr);
    toolkit::HeadlessToolkit* kit = host.headlessToolkit();
    // If the host has no headless toolkit or no main window is found, result stays empty and the
    // test stops at ASSERT_FALSE(expected.tables.empty()).
    toolkit::HeadlessWindow* main = kit != nullptr ? kit->FindTopLevel(ids::kDlgMain) : nullptr;
    if (main != nullptr) {
      result.mainCaption = main->Caption();
      for (toolkit::HeadlessWindow* page : main->pages()) {
        if (page->dialogTemplate().id != ids::kDlgAssayList) continue;
        // Add is clicked once per answer on the assay-list page, with a pump after each so the
        // chooser call and the list update finish.
        for (std::size_t i = 0; i < answers.size(); ++i) {
          toolkit::driver::Click(*page, ids::kAssayListAdd);
          kit->Pump();
        }
      }
      toolkit::driver::Click(*main, ids::kMainCalculate);
      kit->Pump();
      for (toolkit::HeadlessWindow* page : main->pages()) {
        // Only pages hosted in the result tabs are read.
        if (page->hostControlId() != ids::kMainResultTabs) continue;
        for (const toolkit::ControlTemplate& control : page->dialogTemplate().controls) {
          if (control.kind != toolkit::ControlKind::Grid) continue;
          const toolkit::CGridCtrl& grid = page->Grid(control.id);
          // The first row of a Table is the header, as in ReadList.
          Table table(1);
          for (std::int32_t c = 0; c < grid.ColumnCount(); ++c) {
            table[0].push_back(grid.GetHeaderText(c));
          }
          for (std::int32_t r = 0; r < grid.RowCount(); ++r) {
            table.emplace_back();
            for (std::int32_t c = 0; c < grid.ColumnCount(); ++c) {
              table.back().push_back(grid.CellText(r, c));
            }
          }
          result.tables.push_back(std::move(table));
        }
        if (page->dialogTemplate().id == ids::kDlgPhysProps) {
          for (std::int32_t id : kPhysPropsBoxes)
            result.physicalProperties.push_back(page->Text(id));
        }
      }
    }
    // The plug-in's windows are destroyed while the library is still loaded, and only then is it
    // unloaded.
    host.DestroyPluginWindows();
    plugin.Unload();
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  // Sorted so that the order in which pages and grids were walked does not matter in the
  // comparison.
  std::sort(result.tables.begin(), result.tables.end());
  return result;
}

// ---- the native run ---------------------------------------------------------------------------

void Pump() { test::PumpWindowMessages(); }

std::wstring TextOf(HWND hwnd) {
  // A zeroed 512-character buffer: a failed call gives an empty text, and longer texts are cut to
  // 511 characters.
  wchar_t text[512] = {};
  GetWindowTextW(hwnd, text, 512);
  return text;
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[64] = {};
  GetClassNameW(hwnd, name, 64);
  return name;
}

BOOL CALLBACK Collect(HWND child, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
  return TRUE;
}

std::vector<HWND> Descendants(HWND parent) {
  std::vector<HWND> found;
  // EnumChildWindows visits all descendants, not only direct children, so lists inside tab pages
  // are found too.
  EnumChildWindows(parent, Collect, reinterpret_cast<LPARAM>(&found));
  return found;
}

// The plug-in's visible top-level window that has an owner (the host's window).
BOOL CALLBACK FindOwnedPluginWindow(HWND hwnd, LPARAM found) {
  // The property marks windows made by the plug-in's toolkit; of the visible, owned ones the last
  // one enumerated wins.
  if (IsWindowVisible(hwnd) && GetPropW(hwnd, L"ZetaToolkitWindow") != nullptr &&
      GetWindow(hwnd, GW_OWNER) != nullptr) {
    *reinterpret_cast<HWND*>(found) = hwnd;
  }
  return TRUE;
}

HWND VisibleButton(HWND parent, const std::wstring& text) {
  for (HWND child : Descendants(parent)) {
    // The class name is compared without case and the caption exactly; the first visible match is
    // returned.
    if (lstrcmpiW(ClassOf(child).c_str(), L"Button") == 0 && TextOf(child) == text &&
        IsWindowVisible(child)) {
      return child;
    }
  }
  return nullptr;
}

// What the timer does while the plug-in's modal dialogs and the host's chooser run.
struct Answering {
  std::vector<std::vector<std::int32_t>> answers;
  std::size_t answered = 0;
  std::vector<std::string> otherDialogs;  // captions of the message boxes closed
};
// Global because a thread timer's callback gets no user pointer; set only while answers are
// expected.
Answering* answering = nullptr;

// A picture of the plug-in's next modal dialog, which is then closed with its close box.
std::filesystem::path* capturePath = nullptr;
void SaveBmp(HWND hwnd, const std::filesystem::path& path);
// Skips hidden windows, the main window and windows not made by the toolkit; it saves only the
// first dialog found and returns FALSE to stop the enumeration.
BOOL CALLBACK CaptureDialog(HWND hwnd, LPARAM main) {
  if (capturePath == nullptr || !IsWindowVisible(hwnd) || hwnd == reinterpret_cast<HWND>(main) ||
      GetPropW(hwnd, L"ZetaToolkitWindow") == nullptr) {
    return TRUE;
  }
  SaveBmp(hwnd, *capturePath);
  // Cleared, so each button press gives one picture and later ticks capture nothing.
  capturePath = nullptr;
  PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  return FALSE;
}
// Passed to CaptureDialog, so the main window itself is never taken for the dialog.
HWND captureMain = nullptr;

BOOL CALLBACK AnswerDialog(HWND hwnd, LPARAM) {
  // Handles only standard dialog-class windows not made by the toolkit: the host's chooser and
  // message boxes.
  if (!IsWindowVisible(hwnd) || ClassOf(hwnd) != L"#32770" ||
      GetPropW(hwnd, L"ZetaToolkitWindow") != nullptr) {
    return TRUE;
  }
  if (TextOf(hwnd) == L"Выбор проб") {
    // The chooser: the assays of this answer selected, then OK.
    HWND list = GetDlgItem(hwnd, 100);
    const auto& ids = answering->answered < answering->answers.size()
                          ? answering->answers[answering->answered]
                          : std::vector<std::int32_t>{};
    ++answering->answered;
    const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      const auto id =
          static_cast<std::int32_t>(SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
      if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
        // Each item whose id is in this answer is selected in the multi-selection list.
        SendMessageW(list, LB_SETSEL, TRUE, i);
      }
    }
    // Posted rather than sent, so the dialog handles OK in its own modal loop after this callback
    // returns.
    PostMessageW(hwnd, WM_COMMAND, IDOK, 0);
    return TRUE;
  }
  // Any other dialog is recorded by caption and closed with OK; the test expects none.
  answering->otherDialogs.push_back(FromWide(TextOf(hwnd)));
  PostMessageW(hwnd, WM_COMMAND, IDOK, 0);
  return TRUE;
}

void CALLBACK AnswerTimer(HWND, UINT, UINT_PTR, DWORD) {
  // Only this thread's windows: the host, the plug-in and their dialogs all run on the test's
  // thread.
  if (answering != nullptr) EnumThreadWindows(GetCurrentThreadId(), AnswerDialog, 0);
  if (capturePath != nullptr) {
    EnumThreadWindows(GetCurrentThreadId(), CaptureDialog, reinterpret_cast<LPARAM>(captureMain));
  }
}

Table ReadList(HWND list) {
  Table table(1);
  // Header texts first, then every cell row by row, in the same layout as the headless tables.
  HWND header = ListView_GetHeader(list);
  const int columns = Header_GetItemCount(header);
  for (int c = 0; c < columns; ++c) {
    wchar_t text[512] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = 512;
    Header_GetItem(header, c, &item);
    table[0].push_back(FromWide(text));
  }
  const int rows = ListView_GetItemCount(list);
  for (int r = 0; r < rows; ++r) {
    table.emplace_back();
    for (int c = 0; c < columns; ++c) {
      wchar_t text[512] = {};
      ListView_GetItemText(list, r, c, text, 512);
      table.back().push_back(FromWide(text));
    }
  }
  return table;
}

void SelectTab(HWND tab, int index) {
  RECT item{};
  TabCtrl_GetItemRect(tab, index, &item);
  // The click goes to the middle of the tab item, so the tab control switches pages and notifies
  // its parent as it would for a user's click.
  const LPARAM point = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
  PostMessageW(tab, WM_LBUTTONDOWN, MK_LBUTTON, point);
  PostMessageW(tab, WM_LBUTTONUP, 0, point);
  Pump();
}

void SaveBmp(HWND hwnd, const std::filesystem::path& path) { test::SaveWindowBitmap(hwnd, path); }

TEST(Win32TestHost, TheMenuOpensThePlugInWhoseRunShowsWhatTheHeadlessRunShows) {
  // The headless run finishes and removes its folder before the native run starts.
  const RunResult expected = RunHeadless();
  ASSERT_FALSE(expected.tables.empty());

  const std::filesystem::path folder = Folder("zeta-host-native");
  const workspace::DemoWorkspace demo = workspace::WriteDemoWorkspace(folder / "demo");
  Answering answers;
  answers.answers = Answers(demo);
  RunResult seen;
  {
    HostOptions options = Options(folder, demo);
    // With no toolkit service from the host, the plug-in uses its own Win32 toolkit.
    options.missingServices.insert(ZETA_SERVICE_TOOLKIT);  // a real host hands over none
    StandaloneHost host(options);
    Win32HostWindow window(host, "Хост хроматографии (тестовый)");
    std::vector<AssayEntry> entries;
    for (const workspace::DemoAssay& assay : demo.assays) {
      // The chooser offers every visible assay; AnswerDialog picks among them by id.
      if (!assay.hidden) entries.push_back(AssayEntry{assay.id, assay.fileName});
    }
    host.SetAssayChooser([&](HostWindow owner) {
      return Win32HostWindow::ChooseAssays(static_cast<HWND>(owner), entries);
    });
    PluginLibrary plugin(ZETA_PLUGIN_PATH);
    plugin.Load(host.services());
    host.FireEvent(ZETA_EVENT_MODULES_LOADED);
    window.BuildMenu();
    ShowWindow(window.hwnd(), SW_SHOW);
    const StringTable strings;
    const UINT command = window.CommandOf(strings.Load(ids::kMenuItemPath));
    // CommandOf gives 0 when no menu item has that path.
    ASSERT_NE(command, 0U);
    EXPECT_NE(GetMenu(window.hwnd()), nullptr);

    // Posted and pumped, so the command comes through the message loop like a menu pick.
    PostMessageW(window.hwnd(), WM_COMMAND, command, 0);
    Pump();
    HWND main = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindOwnedPluginWindow, reinterpret_cast<LPARAM>(&main));
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(GetWindow(main, GW_OWNER), window.hwnd());
    seen.mainCaption = FromWide(TextOf(main));

    answering = &answers;
    // Set before the clicks: BM_CLICK blocks inside the modal chooser, and the timer, firing in
    // that modal loop, answers it.
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, AnswerTimer);
    HWND add = VisibleButton(main, L"Добавить");
    ASSERT_NE(add, nullptr);
    for (std::size_t i = 0; i < answers.answers.size(); ++i) {
      SendMessageW(add, BM_CLICK, 0, 0);
      Pump();
    }
    HWND calculate = VisibleButton(main, L"Рассчитать");
    ASSERT_NE(calculate, nullptr);
    SendMessageW(calculate, BM_CLICK, 0, 0);
    Pump();
    KillTimer(nullptr, timer);
    answering = nullptr;
    // Each answer was used exactly once, one per Add click.
    EXPECT_EQ(answers.answered, answers.answers.size());
    // The streamed message is evaluated only when the check fails, so front() is called only on a
    // non-empty list.
    EXPECT_TRUE(answers.otherDialogs.empty()) << answers.otherDialogs.front();

    HWND results = GetDlgItem(main, ids::kMainResultTabs);
    for (HWND child : Descendants(results)) {
      // Lists are read wherever they sit under the result tabs; FromHwnd is null for windows that
      // are not toolkit pages.
      if (ClassOf(child) == WC_LISTVIEWW) seen.tables.push_back(ReadList(child));
      auto* page = toolkit::Win32Window::FromHwnd(child);
      if (page != nullptr && page->dialogTemplate().id == ids::kDlgPhysProps) {
        for (std::int32_t id : kPhysPropsBoxes) {
          seen.physicalProperties.push_back(FromWide(TextOf(GetDlgItem(child, id))));
        }
      }
    }
    if (const char* shots = std::getenv("ZETA_WIN32_SHOTS")) {
      SetForegroundWindow(main);
      // Tabs 2 and 4 are the concentration and the physical properties pages.
      SelectTab(results, 2);
      SaveBmp(main, std::filesystem::path(shots) / "main-window-concentrations.bmp");
      SelectTab(results, 4);
      SaveBmp(main, std::filesystem::path(shots) / "main-window-physical-properties.bmp");
      // The dialogs of the main window's buttons, with the workspace's own content.
      const std::pair<const wchar_t*, const char*> dialogs[] = {
          {L"Компоненты", "components-134.bmp"},
          {L"Настройки", "calculation-settings-140.bmp"},
          {L"Условно-постоянные", "conditions-216.bmp"},
          {L"Отчет", "report-settings-138.bmp"}};
      // A slower timer for the dialogs; the same callback captures them while capturePath is set.
      const UINT_PTR shotTimer = SetTimer(nullptr, 0, 300, AnswerTimer);
      captureMain = main;
      for (const auto& [button, file] : dialogs) {
        std::filesystem::path path = std::filesystem::path(shots) / file;
        // Points at a local path for the duration of the click; BM_CLICK returns only after
        // CaptureDialog has closed the dialog.
        capturePath = &path;
        if (HWND found = VisibleButton(main, button)) SendMessageW(found, BM_CLICK, 0, 0);
        // Reset anyway, in case the button is missing or no dialog opened, so a later tick does
        // not capture a stray window.
        capturePath = nullptr;
        Pump();
      }
      KillTimer(nullptr, shotTimer);
    }
    // The host's window goes, and the plug-in's window with it; then the plug-in is unloaded.
    DestroyWindow(window.hwnd());
    Pump();
    EXPECT_FALSE(IsWindow(main));
    plugin.Unload();
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);

  std::sort(seen.tables.begin(), seen.tables.end());
  EXPECT_EQ(seen.mainCaption, expected.mainCaption);
  EXPECT_EQ(seen.tables, expected.tables);
  EXPECT_EQ(seen.physicalProperties, expected.physicalProperties);
  // The run computed something: the concentration page lists the demo's components.
  std::size_t filledRows = 0;
  // Each table's rows, less its header row.
  for (const Table& table : seen.tables) filledRows += table.size() - 1;
  EXPECT_GT(filledRows, 5U);
  // Checked as an ASSERT, so the index below is never out of range.
  ASSERT_EQ(seen.physicalProperties.size(), std::size(kPhysPropsBoxes));
  EXPECT_FALSE(seen.physicalProperties[0].empty());
}

}  // namespace
}  // namespace zeta::host
