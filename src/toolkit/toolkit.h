#pragma once
// The window toolkit interface. Window classes (src/ui) hold the behaviour and talk to the
// toolkit only through these types; a backend (headless for tests and the command line, Qt for
// the desktop) builds real or in-memory windows from dialog templates and calls the window class
// back with events. Everything runs on one thread, the user-interface thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/dialog_template.h"

namespace zeta::toolkit {

class CGridCtrl;
class TabControl;
class Window;

inline constexpr std::int32_t kIdOk = 1;
inline constexpr std::int32_t kIdCancel = 2;

// Keys the window classes care about (Windows virtual-key numbers).
inline constexpr std::int32_t kKeyEnter = 0x0D;
inline constexpr std::int32_t kKeyEscape = 0x1B;
inline constexpr std::int32_t kKeyDelete = 0x2E;

// What happened to the control of a command.
enum class CommandCode : std::int32_t {
  Clicked = 0,    // button, check box, radio
  Changed = 1,    // the text of an edit was changed by the user
  SelChange = 2,  // the selection of a drop-down list was changed by the user
};

// A notification from a control (grid, tab control) to the window that owns it.
struct Notification {
  std::int32_t controlId = 0;
  std::int32_t code = 0;
  std::intptr_t first = 0;  // meaning depends on the code (row, column, x, ...)
  std::intptr_t second = 0;
  std::intptr_t* result = nullptr;  // a result slot some codes offer to the owner
};

// Receives the notifications of the controls of one window.
class NotificationSink {
 public:
  virtual std::intptr_t Notify(const Notification& notification) = 0;

 protected:
  ~NotificationSink() = default;
};

// The behaviour of one window: a window class derives from it. The toolkit calls these on the
// user-interface thread.
class WindowHandler {
 public:
  virtual ~WindowHandler() = default;

  // The window and its controls exist; called before it is shown.
  virtual void OnInit() {}
  virtual void OnCommand(std::int32_t controlId, CommandCode code) {
    (void)controlId;
    (void)code;
  }
  virtual std::intptr_t OnNotify(const Notification& notification) {
    (void)notification;
    return 0;
  }
  // OK (Enter, or the button with id 1) and cancel (Esc, the close box, or the button with id 2).
  // By default they close the window with kIdOk / kIdCancel.
  virtual void OnOk();
  virtual void OnCancel();
  // A key pressed while the window or one of its controls has the focus; true swallows it, so
  // Enter and Esc then neither confirm nor cancel.
  virtual bool OnKeyDown(std::int32_t key) {
    (void)key;
    return false;
  }
  // A message posted with Window::Post, delivered after the handler that posted it returned.
  virtual void OnPosted(std::uint32_t message, std::intptr_t wparam, std::intptr_t lparam) {
    (void)message;
    (void)wparam;
    (void)lparam;
  }
  // The window is being destroyed by the system (with its parent); it still exists.
  virtual void OnDestroy() {}
  // An item the window added to its system menu (Window::AddSystemMenuItem) was chosen.
  virtual void OnSystemCommand(std::int32_t itemId) { (void)itemId; }

  // The window this handler drives; valid from OnInit until the window is gone.
  Window& window() const;
  bool hasWindow() const { return window_ != nullptr; }

 private:
  friend class Window;
  Window* window_ = nullptr;
};

// One window built from a template: a top-level dialog or a child page.
class Window {
 public:
  Window(const DialogTemplate& dialog, WindowHandler& handler);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const DialogTemplate& dialogTemplate() const { return template_; }
  WindowHandler& handler() const { return handler_; }

  virtual std::string Caption() const = 0;
  virtual void SetCaption(std::string_view caption) = 0;

  // Controls, by id. Asking for a control the template does not have throws std::out_of_range.
  virtual std::string Text(std::int32_t controlId) const = 0;
  virtual void SetText(std::int32_t controlId, std::string_view text) = 0;
  virtual bool IsChecked(std::int32_t controlId) const = 0;
  virtual void SetChecked(std::int32_t controlId, bool checked) = 0;
  virtual bool IsEnabled(std::int32_t controlId) const = 0;
  virtual void Enable(std::int32_t controlId, bool enabled) = 0;
  virtual bool IsControlVisible(std::int32_t controlId) const = 0;
  virtual void ShowControl(std::int32_t controlId, bool visible) = 0;

  // Drop-down lists.
  virtual void ClearList(std::int32_t controlId) = 0;
  virtual void AddListItem(std::int32_t controlId, std::string_view text) = 0;
  virtual std::int32_t ListSelection(std::int32_t controlId) const = 0;  // -1 = none
  virtual void SetListSelection(std::int32_t controlId, std::int32_t index) = 0;

  virtual CGridCtrl& Grid(std::int32_t controlId) = 0;
  virtual TabControl& Tab(std::int32_t controlId) = 0;

  // The window itself.
  virtual void Show(bool visible) = 0;
  virtual bool IsShown() const = 0;
  // A modal dialog ends its modal loop with the result; a modeless window is hidden.
  virtual void Close(std::int32_t result) = 0;
  // Queues a message for this window's OnPosted, delivered after the current handler returns.
  virtual void Post(std::uint32_t message, std::intptr_t wparam = 0, std::intptr_t lparam = 0) = 0;
  // Adds a separator and an item to the window's system menu; choosing it calls the handler's
  // OnSystemCommand. A backend whose windows have no system menu offers the item elsewhere (Qt:
  // the window's context menu); by default the item is left out.
  virtual void AddSystemMenuItem(std::int32_t itemId, std::string_view text) {
    (void)itemId;
    (void)text;
  }

 private:
  const DialogTemplate& template_;
  WindowHandler& handler_;
};

enum class MessageIcon : std::int32_t { None, Information, Warning, Error, Question };
enum class MessageButtons : std::int32_t { Ok, OkCancel, YesNo, YesNoCancel };
// The answers carry the Windows dialog result numbers.
enum class MessageAnswer : std::int32_t { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// Creates windows and shows the system's own dialogs.
class Toolkit {
 public:
  virtual ~Toolkit() = default;

  // A modeless top-level window; parent is the host's window (or null). Calls OnInit.
  virtual std::unique_ptr<Window> CreateModeless(std::int32_t templateId, WindowHandler& handler,
                                                 void* parent) = 0;
  // A child page inside the control hostControlId of parent (a tab control): it fills the
  // control's client area less the given pixel margins. Calls OnInit; the page starts hidden.
  struct PageMargins {
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
  };
  virtual std::unique_ptr<Window> CreatePage(std::int32_t templateId, WindowHandler& handler,
                                             Window& parent, std::int32_t hostControlId,
                                             PageMargins margins) = 0;
  // Runs a modal dialog until it closes; its result (kIdOk, kIdCancel or the value given to
  // Close).
  virtual std::int32_t RunModal(std::int32_t templateId, WindowHandler& handler,
                                Window* parent) = 0;

  virtual MessageAnswer ShowMessage(Window* owner, std::string_view text, std::string_view caption,
                                    MessageIcon icon, MessageButtons buttons) = 0;
  // Asks where to save a file; none when the user cancels. filter: e.g. "HTML (*.html)".
  virtual std::optional<std::string> AskSaveFileName(Window* owner, std::string_view suggestedName,
                                                     std::string_view filter) = 0;
};

}  // namespace zeta::toolkit
