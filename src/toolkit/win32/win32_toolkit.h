#pragma once
// The Win32 backend of the window toolkit: native windows of the Windows API built from the dialog
// templates. Every window is a dialog of the system's dialog manager, made from an in-memory
// extended dialog template (DLGTEMPLATEEX, dialog units, the dialog font "MS Shell Dlg" at 8
// points): the dialog manager converts the units with the font, keeps the tab order and draws the
// standard controls. The backend follows the headless backend's rules: OnInit before the window is
// shown, OnCommand for the user's actions only, OnOk / OnCancel for Enter, Esc, the close box and
// the buttons 1 and 2, OnKeyDown first for every key, messages posted with Window::Post delivered
// through the thread's message queue, pages inside a tab control less the margins given; grids
// and tab controls keep their state in CGridCtrl and TabControl, and the native controls only
// show it and forward the user's actions.
//
// Texts are UTF-8 in the program and UTF-16 at the Windows API; they are converted here only.
// Only this backend, its tests and the Windows test host include this header.

#ifdef _WIN32

#include <windows.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/string_table.h"
#include "toolkit/grid_ctrl.h"
#include "toolkit/tab_control.h"
#include "toolkit/toolkit.h"

namespace zeta::toolkit {

class Win32GridView;
class Win32TabView;
class Win32Toolkit;

// UTF-8 inside the program, UTF-16 at the Windows API.
std::wstring ToWide(std::string_view text);
std::string FromWide(std::wstring_view text);

// The in-memory extended dialog template of a dialog template, as DialogBoxIndirect and
// CreateDialogIndirect take it (DWORD-aligned), the controls in the template's order (the tab
// order).
std::vector<std::uint8_t> BuildDialogTemplate(const DialogTemplate& dialog, bool page);

class Win32Window final : public Window, public NotificationSink {
 public:
  enum class Kind { Modeless, Modal, Page };

  // parent: the owner (modeless: the host's window; modal: the owner's top-level window) or the
  // tab control a page lies in.
  Win32Window(Win32Toolkit& toolkit, const DialogTemplate& dialog, WindowHandler& handler,
              Kind kind, HWND parent);
  ~Win32Window() override;

  std::string Caption() const override;
  void SetCaption(std::string_view caption) override;
  std::string Text(std::int32_t controlId) const override;
  void SetText(std::int32_t controlId, std::string_view text) override;
  bool IsChecked(std::int32_t controlId) const override;
  void SetChecked(std::int32_t controlId, bool checked) override;
  bool IsEnabled(std::int32_t controlId) const override;
  void Enable(std::int32_t controlId, bool enabled) override;
  bool IsControlVisible(std::int32_t controlId) const override;
  void ShowControl(std::int32_t controlId, bool visible) override;
  void FocusControl(std::int32_t controlId) override;
  void ClearList(std::int32_t controlId) override;
  void AddListItem(std::int32_t controlId, std::string_view text) override;
  std::int32_t ListSelection(std::int32_t controlId) const override;
  void SetListSelection(std::int32_t controlId, std::int32_t index) override;
  CGridCtrl& Grid(std::int32_t controlId) override;
  TabControl& Tab(std::int32_t controlId) override;
  void Show(bool visible) override;
  bool IsShown() const override;
  void Close(std::int32_t result) override;
  void Post(std::uint32_t message, std::intptr_t wparam, std::intptr_t lparam) override;
  void AddSystemMenuItem(std::int32_t itemId, std::string_view text) override;

  std::intptr_t Notify(const Notification& notification) override;

  // The native windows, for the toolkit, the tests and the test host. Throw std::out_of_range
  // for an id the template does not have and std::logic_error when the window is gone.
  Kind kind() const { return kind_; }
  HWND hwnd() const;
  HWND ControlHwnd(std::int32_t controlId) const;
  Win32GridView& GridView(std::int32_t controlId) const;
  std::optional<std::int32_t> closedWith() const { return closedWith_; }
  // False once the system destroyed the window (with its parent or owner).
  bool exists() const { return hwnd_ != nullptr && IsWindow(hwnd_) != FALSE; }

  // The window of a native window handle (the dialog itself), or null.
  static Win32Window* FromHwnd(HWND hwnd);
  // Used by the toolkit's keyboard hook: a key pressed in this window or one of its controls
  // (the innermost window of ours that holds the focus); true when it was used up.
  bool HandleKey(HWND target, std::int32_t key);

 private:
  struct Control {
    const ControlTemplate* source = nullptr;
    HWND hwnd = nullptr;
    std::unique_ptr<CGridCtrl> grid;
    std::unique_ptr<Win32GridView> gridView;  // destroyed before the grid it shows
    std::unique_ptr<TabControl> tab;
    std::unique_ptr<Win32TabView> tabView;
    std::vector<std::int32_t> radioGroup;  // the radios of its group, itself included
  };

  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void BuildControls();
  void Command(std::int32_t controlId, std::uint32_t code);
  void Clicked(std::int32_t controlId);
  void ClickedRadio(std::int32_t controlId);
  bool NotifyFromControl(const NMHDR& header, LRESULT& result);
  void DeliverPosted();
  void Destroyed();
  Control& At(std::int32_t controlId);
  const Control& At(std::int32_t controlId) const;
  HWND HwndOf(const Control& control) const;

  Win32Toolkit& toolkit_;
  const StringTable& strings_;
  Kind kind_;
  HWND hwnd_ = nullptr;
  std::map<std::int32_t, Control> controls_;
  std::deque<std::tuple<std::uint32_t, std::intptr_t, std::intptr_t>> posted_;
  std::vector<std::int32_t> systemMenuItems_;
  std::optional<std::int32_t> closedWith_;
  bool destroyingByUs_ = false;
  bool inSystemDestroy_ = false;
  bool settingText_ = false;
};

class Win32Toolkit final : public Toolkit {
 public:
  // Runs on the calling thread, whose message loop (the host's) delivers the windows' messages.
  // The templates and the strings must outlive the toolkit.
  Win32Toolkit(const DialogTemplates& templates, const StringTable& strings);
  ~Win32Toolkit() override;
  Win32Toolkit(const Win32Toolkit&) = delete;
  Win32Toolkit& operator=(const Win32Toolkit&) = delete;

  // parent: the host's window (an HWND), which becomes the owner; null for none.
  std::unique_ptr<Window> CreateModeless(std::int32_t templateId, WindowHandler& handler,
                                         void* parent) override;
  std::unique_ptr<Window> CreatePage(std::int32_t templateId, WindowHandler& handler,
                                     Window& parent, std::int32_t hostControlId,
                                     PageMargins margins) override;
  std::int32_t RunModal(std::int32_t templateId, WindowHandler& handler, Window* parent) override;
  MessageAnswer ShowMessage(Window* owner, std::string_view text, std::string_view caption,
                            MessageIcon icon, MessageButtons buttons) override;
  std::optional<std::string> AskSaveFileName(Window* owner, std::string_view suggestedName,
                                             std::string_view filter) override;
  const StringTable& strings() const override { return strings_; }

  // The top-level windows (modeless and modal) that exist now, in creation order: a driver of
  // the loaded plug-in finds its windows here, as through the headless toolkit.
  const std::vector<Win32Window*>& topLevelWindows() const { return topLevel_; }
  Win32Window* FindTopLevel(std::int32_t templateId) const;

 private:
  friend class Win32Window;
  static LRESULT CALLBACK MessageHook(int code, WPARAM wparam, LPARAM lparam);

  const DialogTemplates& templates_;
  const StringTable& strings_;
  HHOOK hook_ = nullptr;
  std::vector<Win32Window*> topLevel_;
};

Win32Window& AsWin32Window(Window& window);  // throws std::logic_error for another backend's

}  // namespace zeta::toolkit

#endif  // _WIN32
