// The program's window classes on the Win32 backend: each opens from its template as a native
// window (pages inside a tab control, dialogs modal with their owner), and a result page's marked
// row is drawn in the colours the page gave it.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calc/message_log.h"
#include "calc/workspace.h"
#include "platform/string_table.h"
#include "plugin/host_api.h"
#include "resources/dialog_ids.h"
#include "support/reference_db.h"
#include "toolkit/win32/win32_grid.h"
#include "toolkit/win32/win32_toolkit.h"
#include "ui/conditions_dlg.h"
#include "ui/dlg_gost28656.h"
#include "ui/dlg_msg.h"
#include "ui/dlg_options.h"
#include "ui/dlg_out_table.h"
#include "ui/dlg_setup.h"
#include "ui/dlg_table.h"
#include "ui/result_pages.h"

namespace zeta::toolkit {
namespace {

// Margins each page is given inside the tab control; the first test expects every page's rectangle
// to equal the tab's client area shrunk by exactly these four values.
constexpr Toolkit::PageMargins kMargins{22, 1, 4, 2};

// Delivers the thread's pending messages in three rounds with a 10 ms pause after each, so
// painting started by one round can post further messages that the next round delivers.
void Pump() {
  for (int round = 0; round < 3; ++round) {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(10);
  }
}

// An empty handler: the main template is opened only to hold the pages and to be the owner the
// modal dialogs disable.
class Frame : public WindowHandler {};

// What the timer found while a modal dialog ran.
struct ModalVisit {
  Win32Toolkit* toolkit = nullptr;
  std::int32_t templateId = 0;
  // Set by the timer once the dialog's window was found visible.
  bool opened = false;
  // Whether the owner was disabled, read at the moment the dialog was found, while it still ran
  // modal.
  bool ownerDisabled = false;
  HWND owner = nullptr;
  std::vector<std::string> messageBoxes;  // captions of foreign dialogs closed on the way
  // Timer ticks spent waiting; past 100 ticks of 100 ms, about ten seconds, the timer stops and
  // the test fails on opened.
  int ticks = 0;
};
// The visit under way, kept in a global because the timer procedure gets no pointer of the test's
// choosing and the enumeration's LPARAM is left 0; RunModal sets it before the modal call and
// clears it after.
ModalVisit* visit = nullptr;

// Closes any visible window of the system dialog class that the toolkit does not know, which is
// how an unexpected message box shows up, and records its caption so the test can fail naming it.
BOOL CALLBACK CloseForeignDialog(HWND hwnd, LPARAM) {
  wchar_t name[16] = {};
  GetClassNameW(hwnd, name, 16);
  if (lstrcmpW(name, L"#32770") == 0 && Win32Window::FromHwnd(hwnd) == nullptr &&
      IsWindowVisible(hwnd)) {
    wchar_t caption[256] = {};
    GetWindowTextW(hwnd, caption, 256);
    visit->messageBoxes.push_back(FromWide(caption));
    // Both commands are posted so that a box closes whichever of OK or Cancel it answers to.
    PostMessageW(hwnd, WM_COMMAND, IDOK, 0);
    PostMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
  }
  // TRUE keeps the enumeration going over the thread's other windows.
  return TRUE;
}

// Runs inside the dialog's modal loop, which dispatches the thread timer's WM_TIMER; it either
// finds the dialog and closes it once, or clears away foreign boxes that could be holding it up
// and tries again on the next tick.
void CALLBACK VisitModal(HWND, UINT, UINT_PTR timer, DWORD) {
  if (visit == nullptr) return;
  if (Win32Window* dialog = visit->toolkit->FindTopLevel(visit->templateId);
      dialog != nullptr && IsWindowVisible(dialog->hwnd())) {
    // The timer is killed first so a later tick cannot post a second close to a dialog already
    // closing.
    KillTimer(nullptr, timer);
    visit->opened = true;
    visit->ownerDisabled = visit->owner != nullptr && IsWindowEnabled(visit->owner) == FALSE;
    // The user closes it with the close box of its title bar.
    PostMessageW(dialog->hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
    return;
  }
  EnumThreadWindows(GetCurrentThreadId(), CloseForeignDialog, 0);
  if (++visit->ticks > 100) KillTimer(nullptr, timer);
}

class WindowClassesTest : public ::testing::Test {
 protected:
  // toolkit_ and workspace_ take templates_ and strings_, which are declared before them and so
  // are built first; the members must keep this order. The frame is shown so modal dialogs have a
  // visible owner.
  WindowClassesTest() : toolkit_(templates_, strings_), workspace_(strings_) {
    frame_ = toolkit_.CreateModeless(ids::kDlgMain, frameHandler_, nullptr);
    frame_->Show(true);
  }

  // Runs a modal window class; the timer checks that its window opened and cancels it.
  template <typename Dialog>
  ModalVisit RunModal(Dialog& dialog, std::int32_t templateId) {
    ModalVisit seen;
    seen.toolkit = &toolkit_;
    seen.templateId = templateId;
    seen.owner = AsWin32Window(*frame_).hwnd();
    visit = &seen;
    // A thread timer with no window, ticking every 100 ms while ShowModal blocks; its id is kept
    // so it is killed here even if the visit never stopped it.
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, VisitModal);
    const std::int32_t result = dialog.ShowModal(toolkit_, frame_.get());
    KillTimer(nullptr, timer);
    visit = nullptr;
    // The close box must end the dialog as a cancel, destroy its window and give the owner back
    // its input.
    EXPECT_EQ(result, kIdCancel);
    EXPECT_EQ(toolkit_.FindTopLevel(templateId), nullptr);
    EXPECT_TRUE(IsWindowEnabled(seen.owner));
    return seen;
  }

  test::ReferenceDatabase reference_;
  StringTable strings_;
  DialogTemplates templates_;
  Win32Toolkit toolkit_;
  Workspace workspace_;
  HostApi host_;
  Frame frameHandler_;
  std::unique_ptr<Window> frame_;
};

TEST_F(WindowClassesTest, ThePagesOpenInsideTheTabControl) {
  HWND tab = AsWin32Window(*frame_).ControlHwnd(ids::kMainResultTabs);
  MessageLog log(strings_);
  ui::CDlgMSG messages(log);
  messages.Create(toolkit_, *frame_, ids::kMainResultTabs, kMargins);
  ui::CDlgOutTable chromatogramInfo(ui::OutTableKind::ChromatogramInfo);
  chromatogramInfo.Create(toolkit_, *frame_, ids::kMainResultTabs, kMargins);
  ui::CDlgOutTable mixtureInfo(ui::OutTableKind::MixtureInfo);
  mixtureInfo.Create(toolkit_, *frame_, ids::kMainResultTabs, kMargins);
  ui::CDlgTabCalcConc conc(strings_);
  conc.Create(toolkit_, *frame_, ids::kMainResultTabs, kMargins);
  ui::CDlgTabCalcCalib calib(strings_);
  calib.Create(toolkit_, *frame_, ids::kMainResultTabs, kMargins);
  const std::vector<ConditionEntry> conditions;
  ui::CDlgGOST28656_90 physprops(workspace_, host_, conditions);
  physprops.Create(toolkit_, *frame_, ids::kMainResultTabs, kMargins);
  const std::pair<WindowHandler*, std::int32_t> pages[] = {
      {&messages, ids::kDlgMessages},     {&chromatogramInfo, ids::kDlgTablePage},
      {&mixtureInfo, ids::kDlgTablePage}, {&conc, ids::kDlgTablePage},
      {&calib, ids::kDlgTablePage},       {&physprops, ids::kDlgPhysProps}};
  RECT area{};
  GetClientRect(tab, &area);
  for (const auto& [page, templateId] : pages) {
    SCOPED_TRACE(templateId);
    Win32Window& window = AsWin32Window(page->window());
    EXPECT_EQ(window.dialogTemplate().id, templateId);
    EXPECT_EQ(GetParent(window.hwnd()), tab);
    RECT rect{};
    GetWindowRect(window.hwnd(), &rect);
    // A RECT is two POINTs, so this maps both corners from screen coordinates into the tab's
    // client coordinates, the space GetClientRect gave area in.
    MapWindowPoints(nullptr, tab, reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, area.left + kMargins.left);
    EXPECT_EQ(rect.top, area.top + kMargins.top);
    EXPECT_EQ(rect.right, area.right - kMargins.right);
    EXPECT_EQ(rect.bottom, area.bottom - kMargins.bottom);
  }
  // The physical properties page's list has its columns in the native list view.
  Win32GridView& list = AsWin32Window(physprops.window()).GridView(ids::kPhysPropsList);
  // Each column of the page's grid must have a header item; the next check keeps the comparison
  // from passing with zero columns on both sides.
  EXPECT_EQ(Header_GetItemCount(list.header()),
            physprops.window().Grid(ids::kPhysPropsList).ColumnCount());
  EXPECT_GT(Header_GetItemCount(list.header()), 0);
}

TEST_F(WindowClassesTest, AMarkedRowOfAResultPageIsDrawnMarked) {
  ui::CDlgTabCalcConc conc(strings_);
  conc.Create(toolkit_, *frame_, ids::kMainResultTabs, kMargins);
  conc.window().Show(true);
  CGridCtrl& grid = conc.grid();
  // A column is added only when the page's template gave the grid none, so the rows below have a
  // cell for their text.
  if (grid.ColumnCount() == 0) grid.InsertColumn(0, "Компонент", 120);
  for (const char* name : {"пропан", "н-бутан", "изобутан"}) {
    const std::int32_t row = grid.AppendRow();
    grid.SetCellText(row, 0, name);
  }
  constexpr std::uint32_t kMarked = Rgb(255, 200, 200);
  // Only row 1 is marked; row 0 keeps the default colour, which tells the marking apart from a
  // colour applied to every row.
  grid.RowData(1).backColor = kMarked;
  Win32GridView& view = AsWin32Window(conc.window()).GridView(ids::kTablePageGrid);
  view.Refresh();
  // Painting is forced and delivered before DrawnRow is read, since the colours checked are those
  // the list view drew with.
  UpdateWindow(view.list());
  Pump();
  ASSERT_TRUE(view.DrawnRow(1).has_value());
  EXPECT_EQ(view.DrawnRow(1)->back, kMarked);
  ASSERT_TRUE(view.DrawnRow(0).has_value());
  EXPECT_EQ(view.DrawnRow(0)->back, kDefaultColor);
}

// The calculation settings need an opened workspace (its reference list) and are left to the
// template test of win32_toolkit_test.cpp.
TEST_F(WindowClassesTest, TheDialogsOpenModalOverTheirOwnerAndTheCloseBoxCancels) {
  // Each dialog has its own type, so RunModal is wrapped in a std::function per case to loop over
  // them.
  struct Case {
    std::int32_t templateId;
    std::function<ModalVisit()> run;
  };
  ui::CDlgOptions options(host_);
  ui::CDlgSetup setup(host_);
  ui::CDlgTable table(workspace_, host_);
  ui::ConditionsDlg conditions(workspace_);
  const Case cases[] = {
      {ids::kDlgOptions, [&] { return RunModal(options, ids::kDlgOptions); }},
      {ids::kDlgSetup, [&] { return RunModal(setup, ids::kDlgSetup); }},
      {ids::kDlgTable, [&] { return RunModal(table, ids::kDlgTable); }},
      {ids::kDlgConditions, [&] { return RunModal(conditions, ids::kDlgConditions); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templateId);
    const ModalVisit seen = c.run();
    EXPECT_TRUE(seen.opened);
    EXPECT_TRUE(seen.ownerDisabled);
    // The text after << is built only when the expectation fails, so front() is read only when at
    // least one box was closed.
    EXPECT_TRUE(seen.messageBoxes.empty()) << seen.messageBoxes.front();
  }
}

}  // namespace
}  // namespace zeta::toolkit
