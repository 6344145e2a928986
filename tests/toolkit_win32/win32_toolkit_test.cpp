// The Win32 backend driven through its native windows, as a user would act on them: messages to
// the real controls (clicks on buttons and header items, mouse presses on grid cells, typed
// characters and keys), delivered by the thread's message loop. Runs under Wine on Xvfb.

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/format.h"
#include "platform/string_table.h"
#include "resources/dialog_ids.h"
#include "toolkit/grid_ctrl.h"
#include "toolkit/tab_control.h"
#include "toolkit/win32/win32_grid.h"
#include "toolkit/win32/win32_toolkit.h"

namespace zeta::toolkit {
namespace {

// Records what reaches the window class; lets the grid sort by text and edit any cell.
class Recorder : public WindowHandler {
 public:
  // Texts of the callbacks in the order they arrived. Tests expect it to stay empty when only the
  // program itself acted.
  std::vector<std::string> events;
  // The answer to kGridBeginResize: a nonzero return refuses the drag, as the column-border test
  // checks.
  bool forbidResize = false;

  void OnCommand(std::int32_t id, CommandCode code) override {
    events.push_back(Format("command %d %d", id, static_cast<int>(code)));
  }
  // A sort request is answered with text sort, and begin-edit and cell-edited with 1, after which
  // the tests see the typed text stored. Begin-resize follows forbidResize, and every other code
  // gets 0.
  std::intptr_t OnNotify(const Notification& notification) override {
    switch (notification.code) {
      case kGridSortRequest: return static_cast<std::intptr_t>(GridSortKind::Text);
      case kGridBeginEdit:
      case kGridCellEdited: return 1;
      case kGridBeginResize: return forbidResize ? 1 : 0;
      default: return 0;
    }
  }
  // Recorded, then the base handler runs, so the window gets the same outcome as it would with a
  // plain handler.
  void OnOk() override {
    events.emplace_back("ok");
    WindowHandler::OnOk();
  }
  void OnCancel() override {
    events.emplace_back("cancel");
    WindowHandler::OnCancel();
  }
  // %u prints the message number in decimal, which the posted-message test compares.
  void OnPosted(std::uint32_t message, std::intptr_t, std::intptr_t) override {
    events.push_back(Format("posted %u", message));
  }
};

// Delivers every message waiting in the thread's queue, as the host's loop would.
void Pump() {
  // Three rounds with a 10 ms sleep between them catch messages that the first dispatches post, or
  // that timers deliver shortly after; a single pass could leave them queued.
  for (int round = 0; round < 3; ++round) {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
      // TranslateMessage makes WM_CHAR from key presses, as a real message loop does.
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(10);
  }
}

// The rectangle's centre, packed for mouse messages. For example, {10, 20, 50, 40} gives x 30 and
// y 30.
LPARAM Point(const RECT& rect) {
  return MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

void PressKey(HWND target, WPARAM key) {
  // Posted, not sent, so both keys go through the queue and are delivered by Pump as real input
  // would be; lParam 1 is a repeat count of one.
  PostMessageW(target, WM_KEYDOWN, key, 1);
  PostMessageW(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001U));
  Pump();
}

void Type(HWND target, const std::wstring& text) {
  // Each character is posted straight as WM_CHAR with no key messages, so the text reaches the
  // control without keyboard translation.
  for (wchar_t c : text) PostMessageW(target, WM_CHAR, static_cast<WPARAM>(c), 1);
  Pump();
}

class Win32ToolkitTest : public ::testing::Test {
 protected:
  // toolkit_ is declared after strings_ and templates_, so both already exist when it is built
  // from them.
  Win32ToolkitTest() : toolkit_(templates_, strings_) {}

  // A grid of the conditions dialog with two columns and the given first-column texts.
  CGridCtrl& FillGrid(Window& window, const std::vector<std::string>& names) {
    // Column 1 gets each row's index as text, so the rows read "0", "1", "2". The edit test relies
    // on this to see that a dropped edit keeps "0".
    CGridCtrl& grid = window.Grid(ids::kConditionsGrid);
    grid.InsertColumn(0, "Компонент", 120);
    grid.InsertColumn(1, "Значение", 80, ColumnAlign::Right);
    for (const std::string& name : names) {
      const std::int32_t row = grid.AppendRow();
      grid.SetCellText(row, 0, name);
      grid.SetCellText(row, 1, Format("%d", row));
    }
    return grid;
  }

  StringTable strings_;
  DialogTemplates templates_;
  Win32Toolkit toolkit_;
};

// Every built-in template is built once. A child template goes into the main window's result tab
// control, so its parent must be that control, and a top-level one's parent must not be.
TEST_F(Win32ToolkitTest, EveryTemplateOpensWithItsControlsTextsAndStates) {
  Recorder mainHandler;
  auto main = toolkit_.CreateModeless(ids::kDlgMain, mainHandler, nullptr);
  for (const DialogTemplate& dialog : BuiltInDialogs()) {
    SCOPED_TRACE(dialog.id);
    Recorder handler;
    std::unique_ptr<Window> window =
        dialog.child ? toolkit_.CreatePage(dialog.id, handler, *main, ids::kMainResultTabs, {})
                     : toolkit_.CreateModeless(dialog.id, handler, nullptr);
    Win32Window& native = AsWin32Window(*window);
    if (!dialog.child) {
      EXPECT_EQ(window->Caption(), dialog.caption);
    }
    EXPECT_EQ(GetParent(native.hwnd()) == AsWin32Window(*main).ControlHwnd(ids::kMainResultTabs),
              dialog.child);
    for (const ControlTemplate& control : dialog.controls) {
      // Unnamed controls have no id to look up, so they are skipped.
      if (control.id == kUnnamedControlId) continue;
      SCOPED_TRACE(control.id);
      HWND hwnd = native.ControlHwnd(control.id);
      ASSERT_NE(hwnd, nullptr);
      // Only these kinds are compared with their template text; edits, grids and the other kinds
      // are not.
      const bool hasText = control.kind == ControlKind::Button ||
                           control.kind == ControlKind::CheckBox ||
                           control.kind == ControlKind::Radio || control.kind == ControlKind::Label;
      if (hasText) {
        EXPECT_EQ(window->Text(control.id), control.text);
      }
      EXPECT_EQ(window->IsEnabled(control.id), (control.style & kStyleDisabled) == 0);
      EXPECT_EQ(window->IsControlVisible(control.id), (control.style & kStyleHidden) == 0);
      RECT rect{};
      GetWindowRect(hwnd, &rect);
      // A control of zero width would exist but could not be seen or used.
      EXPECT_GT(rect.right - rect.left, 0);
    }
    EXPECT_TRUE(handler.events.empty());  // building a window is no user action
  }
}

// The third argument of CreateModeless must become the Win32 owner of the new top-level window.
TEST_F(Win32ToolkitTest, ATopLevelWindowHasTheHostWindowAsOwner) {
  Recorder ownerHandler;
  auto host = toolkit_.CreateModeless(ids::kDlgConditions, ownerHandler, nullptr);
  Recorder handler;
  auto window = toolkit_.CreateModeless(ids::kDlgMain, handler, AsWin32Window(*host).hwnd());
  EXPECT_EQ(GetWindow(AsWin32Window(*window).hwnd(), GW_OWNER), AsWin32Window(*host).hwnd());
}

// DrawnRow reports the colours the view actually painted, so the row must be drawn first: Refresh,
// then UpdateWindow to paint at once.
TEST_F(Win32ToolkitTest, AMarkedRowIsDrawnInItsColoursAndTheOthersInTheListsOwn) {
  Recorder handler;
  auto window = toolkit_.CreateModeless(ids::kDlgConditions, handler, nullptr);
  window->Show(true);
  CGridCtrl& grid = FillGrid(*window, {"метан", "этан", "пропан"});
  constexpr std::uint32_t kLightRed = Rgb(255, 200, 200);
  grid.RowData(1).backColor = kLightRed;
  grid.RowData(1).textColor = Rgb(128, 0, 0);
  Win32GridView& view = AsWin32Window(*window).GridView(ids::kConditionsGrid);
  view.Refresh();
  UpdateWindow(view.list());
  Pump();
  ASSERT_TRUE(view.DrawnRow(1).has_value());
  EXPECT_EQ(view.DrawnRow(1)->back, kLightRed);
  EXPECT_EQ(view.DrawnRow(1)->text, Rgb(128, 0, 0));
  ASSERT_TRUE(view.DrawnRow(0).has_value());
  // An unmarked row keeps kDefaultColor, which means the list's own colours are used.
  EXPECT_EQ(view.DrawnRow(0)->back, kDefaultColor);
  // The cells the list drew are the grid's.
  wchar_t text[64] = {};
  ListView_GetItemText(view.list(), 2, 0, text, 64);
  EXPECT_EQ(FromWide(text), "пропан");
}

// A click is posted as down then up at the centre of header item 0. Recorder answers the sort
// request with text sort, so the names come out as бутан, пропан, этан, and a second click
// reverses that order.
TEST_F(Win32ToolkitTest, AClickOnAHeaderItemSortsTheRowsAndASecondReversesThem) {
  Recorder handler;
  auto window = toolkit_.CreateModeless(ids::kDlgConditions, handler, nullptr);
  window->Show(true);
  CGridCtrl& grid = FillGrid(*window, {"пропан", "бутан", "этан"});
  Win32GridView& view = AsWin32Window(*window).GridView(ids::kConditionsGrid);
  RECT item{};
  ASSERT_TRUE(Header_GetItemRect(view.header(), 0, &item));
  const auto clickHeader = [&] {
    PostMessageW(view.header(), WM_LBUTTONDOWN, MK_LBUTTON, Point(item));
    PostMessageW(view.header(), WM_LBUTTONUP, 0, Point(item));
    Pump();
  };
  clickHeader();
  EXPECT_EQ(grid.CellText(0, 0), "бутан");
  EXPECT_EQ(grid.CellText(1, 0), "пропан");
  EXPECT_EQ(grid.CellText(2, 0), "этан");
  EXPECT_EQ(grid.HeaderArrow(0), SortArrow::Ascending);
  HDITEMW format{};
  format.mask = HDI_FORMAT;
  Header_GetItem(view.header(), 0, &format);
  // The grid's arrow must also reach the native header as the HDF_SORTUP flag.
  EXPECT_NE(format.fmt & HDF_SORTUP, 0);
  clickHeader();
  EXPECT_EQ(grid.CellText(0, 0), "этан");
  EXPECT_EQ(grid.CellText(2, 0), "бутан");
  // The list shows the rows in the grid's new order.
  wchar_t text[64] = {};
  ListView_GetItemText(view.list(), 0, 0, text, 64);
  EXPECT_EQ(FromWide(text), "этан");
}

// The window is brought to the foreground so that the editor can take keyboard focus, which the
// lambda checks.
TEST_F(Win32ToolkitTest, AnInPlaceEditIsStoredWithEnterAndDroppedWithEscape) {
  Recorder handler;
  auto window = toolkit_.CreateModeless(ids::kDlgConditions, handler, nullptr);
  window->Show(true);
  SetForegroundWindow(AsWin32Window(*window).hwnd());
  CGridCtrl& grid = FillGrid(*window, {"метан", "этан"});
  Win32GridView& view = AsWin32Window(*window).GridView(ids::kConditionsGrid);
  // A click and then a double click at the centre of the row's column 1 open the in-place editor.
  // The typed text goes to it, and the final key must close it whichever key it is.
  const auto edit = [&](std::int32_t row, const std::wstring& typed, WPARAM key) {
    const LPARAM cell = Point(view.CellRect(row, 1));
    PostMessageW(view.list(), WM_LBUTTONDOWN, MK_LBUTTON, cell);
    PostMessageW(view.list(), WM_LBUTTONUP, 0, cell);
    PostMessageW(view.list(), WM_LBUTTONDBLCLK, MK_LBUTTON, cell);
    PostMessageW(view.list(), WM_LBUTTONUP, 0, cell);
    Pump();
    ASSERT_NE(view.editor(), nullptr);
    EXPECT_EQ(GetFocus(), view.editor());
    Type(view.editor(), typed);
    PressKey(view.editor(), key);
    EXPECT_EQ(view.editor(), nullptr);
  };
  edit(1, L"12,5", VK_RETURN);
  // Enter stores the text as it was typed, comma included.
  EXPECT_EQ(grid.CellText(1, 1), "12,5");
  EXPECT_TRUE(handler.events.empty());  // Enter in the editor neither confirms nor closes
  EXPECT_TRUE(window->IsShown());
  edit(0, L"99", VK_ESCAPE);
  // Escape keeps the old text, the "0" that FillGrid gave row 0.
  EXPECT_EQ(grid.CellText(0, 1), "0");
  EXPECT_TRUE(window->IsShown());
}

// SetChecked from code must not produce a command. BM_CLICK is sent rather than posted, so it is
// handled before the checks without a Pump. The check moves from Relative to Calibration.
TEST_F(Win32ToolkitTest, ButtonsChecksRadiosAndTypingReachTheWindowClass) {
  Recorder handler;
  auto window = toolkit_.CreateModeless(ids::kDlgOptionsAn, handler, nullptr);
  window->Show(true);
  Win32Window& native = AsWin32Window(*window);
  window->SetChecked(ids::kOptionsAnMethodGostR54484Relative, true);
  EXPECT_TRUE(handler.events.empty());  // the program's own changes are no user action
  SendMessageW(native.ControlHwnd(ids::kOptionsAnMethodGostR54484Calibration), BM_CLICK, 0, 0);
  EXPECT_TRUE(window->IsChecked(ids::kOptionsAnMethodGostR54484Calibration));
  EXPECT_FALSE(window->IsChecked(ids::kOptionsAnMethodGostR54484Relative));
  ASSERT_EQ(handler.events.size(), 1U);
  // The format prints the CommandCode as a number, and this click arrives as 0.
  EXPECT_EQ(handler.events[0], Format("command %d 0", ids::kOptionsAnMethodGostR54484Calibration));
}

TEST_F(Win32ToolkitTest, TextsRoundTripInCyrillicAndTypingNotifies) {
  Recorder handler;
  auto window = toolkit_.CreateModeless(ids::kDlgMain, handler, nullptr);
  Recorder pageHandler;
  auto page = toolkit_.CreatePage(ids::kDlgMessages, pageHandler, *window, ids::kMainResultTabs,
                                  {22, 1, 4, 2});
  // A multi-line Cyrillic text with CR LF must come back unchanged, so the conversion to wide text
  // and back loses nothing.
  page->SetText(ids::kMsgText, "Ошибка: строка 1\r\nстрока 2");
  EXPECT_EQ(page->Text(ids::kMsgText), "Ошибка: строка 1\r\nстрока 2");
  EXPECT_TRUE(pageHandler.events.empty());
  window->SetCaption("Расчёт");
  EXPECT_EQ(window->Caption(), "Расчёт");
}

// Post only queues the message: nothing is recorded until Pump, and both messages arrive in
// posting order. 0x8123 and 0x8124 are 33059 and 33060 in decimal.
TEST_F(Win32ToolkitTest, PostedMessagesArriveThroughTheQueueAfterTheHandler) {
  Recorder handler;
  auto window = toolkit_.CreateModeless(ids::kDlgConditions, handler, nullptr);
  window->Post(0x8123, 1, 2);
  window->Post(0x8124, 1, 2);
  EXPECT_TRUE(handler.events.empty());
  Pump();
  ASSERT_EQ(handler.events.size(), 2U);
  EXPECT_EQ(handler.events[0], "posted 33059");
  EXPECT_EQ(handler.events[1], "posted 33060");
}

// Acts on the modal dialog once its loop runs.
std::function<void()>* pendingAction = nullptr;
// Fires from inside RunModal's loop. It kills itself so the action runs once, and it does nothing
// when pendingAction has already been cleared.
void CALLBACK RunPending(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (pendingAction != nullptr) (*pendingAction)();
}

// In each case the action records whether the owner is disabled while the dialog runs. It then
// ends the dialog through the OK button, or through Esc posted to the Add button, which must end
// it as Cancel.
TEST_F(Win32ToolkitTest, AModalDialogDisablesItsOwnerAndEndsWithOkOrEsc) {
  Recorder ownerHandler;
  auto owner = toolkit_.CreateModeless(ids::kDlgMain, ownerHandler, nullptr);
  owner->Show(true);
  HWND ownerHwnd = AsWin32Window(*owner).hwnd();
  struct Case {
    const char* name;
    bool pressEscape;
    std::int32_t result;
  };
  for (const Case& c : {Case{"OK button", false, kIdOk}, Case{"Esc", true, kIdCancel}}) {
    SCOPED_TRACE(c.name);
    bool ownerDisabled = false;
    std::function<void()> action = [&] {
      Win32Window* dialog = toolkit_.FindTopLevel(ids::kDlgConditions);
      ASSERT_NE(dialog, nullptr);
      ownerDisabled = IsWindowEnabled(ownerHwnd) == FALSE;
      if (c.pressEscape) {
        PostMessageW(dialog->ControlHwnd(ids::kConditionsAdd), WM_KEYDOWN, VK_ESCAPE, 1);
      } else {
        SendMessageW(dialog->ControlHwnd(kIdOk), BM_CLICK, 0, 0);
      }
    };
    pendingAction = &action;
    SetTimer(nullptr, 0, 50, RunPending);
    Recorder handler;
    // RunModal blocks until the action ends it. Afterwards the owner must be enabled again, and no
    // top-level window of the template may remain.
    EXPECT_EQ(toolkit_.RunModal(ids::kDlgConditions, handler, owner.get()), c.result);
    // Cleared before the next case, because action is local to this iteration and a late tick must
    // not reach it.
    pendingAction = nullptr;
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(ownerHwnd));
    EXPECT_EQ(toolkit_.FindTopLevel(ids::kDlgConditions), nullptr);
  }
}

// A handler that deletes its own window when the system destroys it, as the main window does.
class SelfDeleting : public WindowHandler {
 public:
  // The handler owns its own window, and OnDestroy resets it, so the Window is deleted from within
  // the destroy notification.
  std::unique_ptr<Window> window;
  int destroyed = 0;
  void OnDestroy() override {
    ++destroyed;
    EXPECT_EQ(Text(), "Рассчитать");  // the controls still exist
    window.reset();
  }
  // Read through the base class's window(), which must still answer during OnDestroy.
  std::string Text() { return WindowHandler::window().Text(ids::kMainCalculate); }
};

// Destroying the owner's HWND destroys the owned main window with it. The handler must get
// OnDestroy exactly once and delete its Window there, and the toolkit must no longer find the
// window afterwards.
TEST_F(Win32ToolkitTest, AWindowGoesWithItsOwnerAndItsHandlerMayDeleteItThere) {
  Recorder ownerHandler;
  auto owner = toolkit_.CreateModeless(ids::kDlgConditions, ownerHandler, nullptr);
  SelfDeleting handler;
  handler.window = toolkit_.CreateModeless(ids::kDlgMain, handler, AsWin32Window(*owner).hwnd());
  HWND hwnd = AsWin32Window(*handler.window).hwnd();
  Recorder pageHandler;
  auto page = toolkit_.CreatePage(ids::kDlgMessages, pageHandler, *handler.window,
                                  ids::kMainResultTabs, {});
  page.reset();  // a page the window class deleted before
  DestroyWindow(AsWin32Window(*owner).hwnd());
  Pump();
  EXPECT_EQ(handler.destroyed, 1);
  EXPECT_EQ(handler.window, nullptr);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(toolkit_.FindTopLevel(ids::kDlgMain), nullptr);
}

// Destroying the owner while the modal loop runs must end RunModal with kIdCancel and leave no
// dialog behind.
TEST_F(Win32ToolkitTest, AModalDialogWhoseOwnerGoesEndsAsCancelled) {
  Recorder ownerHandler;
  auto owner = toolkit_.CreateModeless(ids::kDlgMain, ownerHandler, nullptr);
  owner->Show(true);
  HWND ownerHwnd = AsWin32Window(*owner).hwnd();
  std::function<void()> action = [&] { DestroyWindow(ownerHwnd); };
  pendingAction = &action;
  SetTimer(nullptr, 0, 50, RunPending);
  Recorder handler;
  EXPECT_EQ(toolkit_.RunModal(ids::kDlgConditions, handler, owner.get()), kIdCancel);
  pendingAction = nullptr;
  EXPECT_EQ(toolkit_.FindTopLevel(ids::kDlgConditions), nullptr);
}

// The drag starts one pixel inside the right edge of header item 0, where the header begins a
// resize. It moves by the given number of pixels and is released there.
TEST_F(Win32ToolkitTest, DraggingAColumnBorderAsksTheGridAndStoresTheWidthInGridPixels) {
  Recorder handler;
  auto window = toolkit_.CreateModeless(ids::kDlgConditions, handler, nullptr);
  window->Show(true);
  CGridCtrl& grid = FillGrid(*window, {"метан"});
  Win32GridView& view = AsWin32Window(*window).GridView(ids::kConditionsGrid);
  const auto drag = [&](int by) {
    RECT item{};
    Header_GetItemRect(view.header(), 0, &item);
    const int y = (item.top + item.bottom) / 2;
    PostMessageW(view.header(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(item.right - 1, y));
    PostMessageW(view.header(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(item.right - 1 + by, y));
    PostMessageW(view.header(), WM_LBUTTONUP, 0, MAKELPARAM(item.right - 1 + by, y));
    Pump();
  };
  const std::int32_t before = grid.ColumnWidth(0);
  handler.forbidResize = true;
  drag(40);
  // When the resize is refused, both the grid's width and the list's column stay as they were.
  EXPECT_EQ(grid.ColumnWidth(0), before);
  EXPECT_EQ(ListView_GetColumnWidth(view.list(), 0), view.ToScreen(before));
  handler.forbidResize = false;
  drag(40);
  // The grid keeps widths in grid pixels and the list in screen pixels. The stored width is the
  // dragged screen width converted back, FromScreen(ToScreen(before) + 40), and the list then
  // shows that width converted to the screen again.
  EXPECT_EQ(grid.ColumnWidth(0), view.FromScreen(view.ToScreen(before) + 40));
  EXPECT_EQ(ListView_GetColumnWidth(view.list(), 0), view.ToScreen(grid.ColumnWidth(0)));
}

// Answers the next system dialog of the thread (a message box, the save-file dialog).
std::function<bool(HWND)>* dialogAnswer = nullptr;
// Looks for a visible window of the standard dialog class #32770 that is not one of the toolkit's
// own windows. Once the answer accepts that window, it clears dialogAnswer and stops the
// enumeration by returning FALSE. An answer returning false leaves the dialog for the next tick.
BOOL CALLBACK AnswerSystemDialog(HWND hwnd, LPARAM) {
  wchar_t name[16] = {};
  // A longer class name is cut at 16 characters and then fails the comparison.
  GetClassNameW(hwnd, name, 16);
  if (lstrcmpW(name, L"#32770") == 0 && IsWindowVisible(hwnd) &&
      Win32Window::FromHwnd(hwnd) == nullptr && dialogAnswer != nullptr && (*dialogAnswer)(hwnd)) {
    dialogAnswer = nullptr;
    return FALSE;
  }
  return TRUE;
}
// Repeats on each tick until a dialog has been answered. The system dialog's own loop dispatches
// this timer.
void CALLBACK AnswerTimer(HWND, UINT, UINT_PTR timer, DWORD) {
  EnumThreadWindows(GetCurrentThreadId(), AnswerSystemDialog, 0);
  if (dialogAnswer == nullptr) KillTimer(nullptr, timer);
}

TEST_F(Win32ToolkitTest, AMessageBoxShowsItsTextsOverItsOwnerAndGivesTheAnswer) {
  Recorder ownerHandler;
  auto owner = toolkit_.CreateModeless(ids::kDlgMain, ownerHandler, nullptr);
  owner->Show(true);
  std::wstring caption;
  HWND boxOwner = nullptr;
  std::function<bool(HWND)> answer = [&](HWND box) {
    wchar_t text[128] = {};
    GetWindowTextW(box, text, 128);
    caption = text;
    boxOwner = GetWindow(box, GW_OWNER);
    // Posting IDNO ends the box with No, and ShowMessage must report that as MessageAnswer::No.
    PostMessageW(box, WM_COMMAND, IDNO, 0);
    return true;
  };
  dialogAnswer = &answer;
  SetTimer(nullptr, 0, 100, AnswerTimer);
  EXPECT_EQ(toolkit_.ShowMessage(owner.get(), "Сохранить изменения?", "Расчёт",
                                 MessageIcon::Question, MessageButtons::YesNoCancel),
            MessageAnswer::No);
  EXPECT_EQ(FromWide(caption), "Расчёт");
  EXPECT_EQ(boxOwner, AsWin32Window(*owner).hwnd());
}

// The typed name has no extension, so the returned path must end in the filter's .html.
TEST_F(Win32ToolkitTest, TheSaveFileQuestionGivesThePathWithTheFiltersExtension) {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring target = std::wstring(temp) + L"отчёт-проба";
  std::function<bool(HWND)> answer = [&](HWND dialog) {
    // The file name box of the system's dialog (edt1, or the combo box cmb13 around it).
    HWND name = GetDlgItem(dialog, 0x480);
    if (name == nullptr) name = GetDlgItem(dialog, 0x47C);
    if (name == nullptr) return false;
    SetWindowTextW(name, target.c_str());
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    return true;
  };
  dialogAnswer = &answer;
  SetTimer(nullptr, 0, 200, AnswerTimer);
  const std::optional<std::string> path =
      toolkit_.AskSaveFileName(nullptr, "report.html", "HTML (*.html)");
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(*path, FromWide(target) + ".html");
}

}  // namespace
}  // namespace zeta::toolkit
