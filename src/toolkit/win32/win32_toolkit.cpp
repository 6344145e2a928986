/*
 * Builds Win32 dialogs from the toolkit's dialog templates and turns what happens in them into
 * calls on window handlers. BuildDialogTemplate writes an in-memory DLGTEMPLATEEX whose control
 * classes and styles come from NativeOf, and Win32Window creates the dialog from it, binds itself
 * to the window in WM_INITDIALOG and pairs grid and tab controls with their Win32 views.
 * WM_COMMAND, WM_NOTIFY, system-menu commands and posted messages then reach the handler through
 * Command, NotifyFromControl and DeliverPosted. Win32Toolkit installs a thread message hook that
 * offers key presses to the innermost dialog of this backend before any message loop dispatches
 * them, runs modal loops and wraps the system's message box and save-file dialog. Texts cross into
 * the API as UTF-16 through ToWide and FromWide.
 */
#include "toolkit/win32/win32_toolkit.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/format.h"
#include "platform/utf.h"
#include "toolkit/win32/native_toolkit.h"
#include "toolkit/win32/win32_grid.h"

namespace zeta::toolkit {

// ---- texts --------------------------------------------------------------------------------------

std::wstring ToWide(std::string_view text) {
  // wchar_t is 16 bits on Windows, so each UTF-16 code unit is copied one to one into the wide
  // string.
  const std::u16string wide = Utf8ToUtf16(text);
  return std::wstring(wide.begin(), wide.end());
}

std::string FromWide(std::wstring_view text) {
  const std::u16string wide(text.begin(), text.end());
  return Utf16ToUtf8(wide);
}

namespace {

// The window property that marks a dialog of this backend (the toolkit's key hook looks for it).
constexpr const wchar_t* kWindowProperty = L"ZetaToolkitWindow";
// Posted to a window: the next of its messages queued by Window::Post is due.
constexpr UINT kPostedMessage = WM_APP + 0x2A0;

std::wstring WindowText(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  // The extra character holds the terminator that GetWindowTextW always writes.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(hwnd, text.data(), length + 1);
  // Trims to the characters actually copied, which drops the terminator and anything unused if the
  // text got shorter between the two calls; a negative count becomes an empty string.
  text.resize(static_cast<std::size_t>(std::max(copied, 0)));
  return text;
}

// ---- the in-memory dialog template --------------------------------------------------------------

class TemplateWriter {
 public:
  // Values are appended as their in-memory bytes, which on Windows are little-endian, the order
  // the dialog manager reads templates in.
  void Word(std::uint16_t value) { Bytes(&value, sizeof value); }
  void Dword(std::uint32_t value) { Bytes(&value, sizeof value); }
  void Short(std::int16_t value) { Bytes(&value, sizeof value); }
  void Byte(std::uint8_t value) { bytes_.push_back(value); }
  // Writes the text as zero-terminated UTF-16, the form template strings take; an empty text
  // becomes the single 0 word that means "no text".
  void Text(std::string_view text) {
    for (wchar_t c : ToWide(text)) Word(static_cast<std::uint16_t>(c));
    Word(0);
  }
  // Each item of an extended dialog template must start on a 4-byte boundary, so WriteControl pads
  // before every control.
  void AlignDword() {
    while (bytes_.size() % 4 != 0) bytes_.push_back(0);
  }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  void Bytes(const void* data, std::size_t size) {
    const auto* begin = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), begin, begin + size);
  }
  std::vector<std::uint8_t> bytes_;
};

// Template coordinates are 16-bit, so out-of-range values are clamped rather than wrapped: 40000
// becomes 32767 and -40000 becomes -32768.
std::int16_t Dlu(std::int32_t value) {
  return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

struct NativeControl {
  const wchar_t* windowClass;
  DWORD style;
  DWORD exStyle;
};

// Maps a control template to the system class and window styles it is created with; the hidden and
// disabled flags apply to every kind.
NativeControl NativeOf(const ControlTemplate& control) {
  const std::uint32_t style = control.style;
  DWORD common = WS_CHILD;
  if ((style & kStyleHidden) == 0) common |= WS_VISIBLE;
  if ((style & kStyleDisabled) != 0) common |= WS_DISABLED;
  switch (control.kind) {
    case ControlKind::Button:
      return {
          L"BUTTON",
          common | WS_TABSTOP |
              static_cast<DWORD>((style & kStyleDefault) != 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
          0};
    case ControlKind::CheckBox:
      return {L"BUTTON", common | WS_TABSTOP | BS_AUTOCHECKBOX | BS_MULTILINE, 0};
    // BS_RADIOBUTTON, unlike BS_AUTORADIOBUTTON, never changes its own check, which leaves
    // ClickedRadio as the only place that sets it.
    case ControlKind::Radio:
      // Checked by the window as the template groups them (ClickedRadio), not by the system.
      return {L"BUTTON",
              common | BS_RADIOBUTTON | BS_MULTILINE |
                  static_cast<DWORD>((style & kStyleGroupStart) != 0 ? WS_GROUP | WS_TABSTOP : 0),
              0};
    case ControlKind::Label: return {L"STATIC", common | SS_LEFT | SS_NOPREFIX, 0};
    case ControlKind::Edit: {
      DWORD edit = common | WS_TABSTOP | ES_AUTOHSCROLL;
      // A multi-line edit trades horizontal scrolling for wrapping, a vertical scroll bar and
      // Enter inserting a line break (TakesEnter relies on ES_WANTRETURN).
      if ((style & kStyleMultiLine) != 0) {
        edit = (edit & ~static_cast<DWORD>(ES_AUTOHSCROLL)) | ES_MULTILINE | ES_AUTOVSCROLL |
               ES_WANTRETURN | WS_VSCROLL;
      }
      if ((style & kStyleReadOnly) != 0) edit |= ES_READONLY;
      return {L"EDIT", edit, WS_EX_CLIENTEDGE};
    }
    case ControlKind::ComboBox:
      return {L"COMBOBOX", common | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0};
    case ControlKind::GroupBox: return {L"BUTTON", common | BS_GROUPBOX, 0};
    case ControlKind::TabControl:
      return {WC_TABCONTROLW, common | WS_TABSTOP | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT};
    // LVS_OWNERDATA makes the list view virtual: it holds no item data and asks for every cell,
    // which Win32GridView answers from the grid.
    case ControlKind::Grid:
      return {WC_LISTVIEWW,
              common | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS | LVS_SINGLESEL,
              WS_EX_CLIENTEDGE};
  }
  // Reached only for a kind the switch does not list; such a control becomes a plain static.
  return {L"STATIC", common, 0};
}

// Writes one DLGITEMTEMPLATEEX: help id, extended style, style, position and size in dialog units,
// a 32-bit id, the class name, the title and the creation-data size.
void WriteControl(TemplateWriter& out, const ControlTemplate& control) {
  const NativeControl native = NativeOf(control);
  out.AlignDword();
  out.Dword(0);  // help id
  out.Dword(native.exStyle);
  out.Dword(native.style);
  out.Short(Dlu(control.rect.x));
  out.Short(Dlu(control.rect.y));
  out.Short(Dlu(control.rect.width));
  out.Short(Dlu(control.rect.height));
  out.Dword(static_cast<std::uint32_t>(control.id));  // kUnnamedControlId: 0xFFFFFFFF
  for (const wchar_t* c = native.windowClass; *c != L'\0'; ++c) {
    out.Word(static_cast<std::uint16_t>(*c));
  }
  out.Word(0);
  // Grids, tab controls and combo boxes get an empty title because their content is filled in
  // after creation (views, SetText, AddListItem), not taken from the window text.
  out.Text(control.kind == ControlKind::Grid || control.kind == ControlKind::TabControl ||
                   control.kind == ControlKind::ComboBox
               ? std::string_view{}
               : std::string_view{control.text});
  out.Word(0);  // no creation data
}

// Resolves to the top-level window that contains the given one, so a page used as owner yields its
// dialog; a null window or one of another backend gives no owner.
HWND OwnerOf(Window* owner) {
  if (owner == nullptr) return nullptr;
  auto* window = dynamic_cast<Win32Window*>(owner);
  if (window == nullptr) return nullptr;
  HWND hwnd = window->hwnd();
  return GetAncestor(hwnd, GA_ROOT);
}

bool IsPushButton(HWND hwnd) {
  // WM_GETDLGCODE lets the control report itself as a default or ordinary push button without
  // comparing class names or styles.
  const LRESULT code = SendMessageW(hwnd, WM_GETDLGCODE, 0, 0);
  return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// True only for an editable multi-line edit with ES_WANTRETURN or a combo box whose list is open;
// class names are compared case-insensitively.
bool TakesEnter(HWND hwnd) {
  wchar_t name[16] = {};
  GetClassNameW(hwnd, name, 16);
  if (lstrcmpiW(name, L"Edit") == 0) {
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    return (style & ES_MULTILINE) != 0 && (style & ES_WANTRETURN) != 0 &&
           (style & ES_READONLY) == 0;
  }
  if (lstrcmpiW(name, L"ComboBox") == 0) return SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0) != 0;
  return false;
}

bool IsDroppedCombo(HWND hwnd) {
  wchar_t name[16] = {};
  GetClassNameW(hwnd, name, 16);
  return lstrcmpiW(name, L"ComboBox") == 0 && SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

}  // namespace

// page selects a child dialog (a tab page) with DS_CONTROL, so the dialog manager treats its
// controls as part of the parent's tab order; otherwise a centered modal-frame popup with a
// caption is built.
std::vector<std::uint8_t> BuildDialogTemplate(const DialogTemplate& dialog, bool page) {
  TemplateWriter out;
  const DWORD style = page ? (WS_CHILD | DS_CONTROL | DS_SETFONT | DS_FIXEDSYS)
                           : (WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME |
                              DS_SETFONT | DS_FIXEDSYS | DS_CENTER);
  out.Word(1);       // dlgVer
  out.Word(0xFFFF);  // signature: DLGTEMPLATEEX
  out.Dword(0);      // help id
  out.Dword(page ? WS_EX_CONTROLPARENT : WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME);
  out.Dword(style);
  // The control count is a 16-bit field, so it must match the number of WriteControl calls below.
  out.Word(static_cast<std::uint16_t>(dialog.controls.size()));
  out.Short(0);
  out.Short(0);
  out.Short(Dlu(dialog.width));
  out.Short(Dlu(dialog.height));
  out.Word(0);  // no menu
  out.Word(0);  // the system's dialog class
  // A page has no caption bar, so its title is left empty.
  out.Text(page ? std::string_view{} : std::string_view{dialog.caption});
  // The dialog font: "MS Shell Dlg" at 8 points, the size the templates are laid out for.
  out.Word(8);    // points
  out.Word(400);  // weight
  out.Byte(0);    // not italic
  out.Byte(DEFAULT_CHARSET);
  out.Text("MS Shell Dlg");
  // The controls in the template's order, which is the tab order. A group box paints only its
  // frame and caption, so the controls it holds show through it whatever the stacking.
  for (const ControlTemplate& control : dialog.controls) WriteControl(out, control);
  return out.Take();
}

// ---- window -------------------------------------------------------------------------------------

class Win32TabView final : public TabView {
 public:
  // Attaches itself to the tab model and fills the native tab strip at once, so the strip matches
  // the model from the start.
  Win32TabView(TabControl& tab, HWND hwnd) : tab_(tab), hwnd_(hwnd) {
    tab_.AttachView(this);
    Refresh();
  }
  // Detaches so the tab model never calls a destroyed view.
  ~Win32TabView() { tab_.AttachView(nullptr); }
  Win32TabView(const Win32TabView&) = delete;
  Win32TabView& operator=(const Win32TabView&) = delete;

  void Refresh() override {
    if (!IsWindow(hwnd_)) return;
    const int count = TabCtrl_GetItemCount(hwnd_);
    // Surplus tabs are deleted from the end down so the indices of those still to be deleted stay
    // valid; with 5 native tabs and a count of 3, items 4 then 3 go.
    for (int index = count - 1; index >= tab_.Count(); --index) TabCtrl_DeleteItem(hwnd_, index);
    for (std::int32_t index = 0; index < tab_.Count(); ++index) {
      std::wstring caption = ToWide(tab_.Caption(index));
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      // The item points into caption, which lives until the end of this iteration, past the insert
      // or set call that copies it.
      item.pszText = caption.data();
      if (index >= TabCtrl_GetItemCount(hwnd_)) {
        TabCtrl_InsertItem(hwnd_, index, &item);
      } else {
        TabCtrl_SetItem(hwnd_, index, &item);
      }
    }
    // Selecting by message sends no TCN_SELCHANGE: a selection the program makes notifies nobody.
    if (TabCtrl_GetCurSel(hwnd_) != tab_.Selection()) TabCtrl_SetCurSel(hwnd_, tab_.Selection());
  }

 private:
  TabControl& tab_;
  HWND hwnd_;
};

// Creating the dialog sends WM_INITDIALOG before CreateDialogIndirectParamW returns, so hwnd_ is
// bound and BuildControls has run by the time the constructor continues.
Win32Window::Win32Window(Win32Toolkit& toolkit, const DialogTemplate& dialog,
                         WindowHandler& handler, Kind kind, HWND parent)
    : Window(dialog, handler), toolkit_(toolkit), strings_(toolkit.strings()), kind_(kind) {
  // The template bytes are only read during creation, so a local vector that goes at the end of
  // the constructor is enough.
  const std::vector<std::uint8_t> bytes = BuildDialogTemplate(dialog, kind == Kind::Page);
  HINSTANCE instance = GetModuleHandleW(nullptr);
  HWND created =
      CreateDialogIndirectParamW(instance, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), parent,
                                 DialogProc, reinterpret_cast<LPARAM>(this));
  if (created == nullptr) {
    throw std::runtime_error(Format("dialog %d: the system refused to create it (error %lu)",
                                    dialog.id, GetLastError()));
  }
  // Modal and modeless dialogs are recorded for FindTopLevel; pages are found through their host
  // instead.
  if (kind != Kind::Page) toolkit_.topLevel_.push_back(this);
}

Win32Window::~Win32Window() {
  // Leaves the top-level list first so FindTopLevel never returns a window that is being torn
  // down.
  std::erase(toolkit_.topLevel_, this);
  // Tells Destroyed that this object started the destruction, so the handler's OnDestroy is not
  // called for it.
  destroyingByUs_ = true;
  HWND hwnd = hwnd_;
  // Deleted by its handler while the system destroys it (OnDestroy): the system finishes that.
  if (hwnd != nullptr && !inSystemDestroy_ && IsWindow(hwnd)) {
    // The owner gets the activation back before its owned window goes.
    DestroyWindow(hwnd);
  }
  hwnd_ = nullptr;
}

Win32Window* Win32Window::FromHwnd(HWND hwnd) {
  // The property is set in WM_INITDIALOG and removed in Destroyed, so null comes back for any
  // window not (or no longer) bound to a Win32Window.
  return static_cast<Win32Window*>(GetPropW(hwnd, kWindowProperty));
}

INT_PTR CALLBACK Win32Window::DialogProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  Win32Window* window = nullptr;
  // The pointer comes from the lparam passed at creation; storing it in DWLP_USER lets every later
  // message find the object.
  if (message == WM_INITDIALOG) {
    window = reinterpret_cast<Win32Window*>(lparam);
    window->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, DWLP_USER, lparam);
    SetPropW(hwnd, kWindowProperty, window);
  } else {
    window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  }
  // Messages that arrive before WM_INITDIALOG, or after Destroyed cleared DWLP_USER, get the
  // dialog manager's default handling.
  if (window == nullptr) return FALSE;
  try {
    return window->HandleMessage(message, wparam, lparam);
  } catch (...) {
    // Nothing unwinds through the system's dialog procedure (and so into the host); the window
    // classes report their own failures.
    return FALSE;
  }
}

INT_PTR Win32Window::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    // A top-level dialog returns TRUE so the dialog manager focuses its first tab stop; a page
    // returns FALSE so creating it does not take the focus.
    case WM_INITDIALOG: BuildControls(); return kind_ == Kind::Page ? FALSE : TRUE;
    case WM_COMMAND: {
      // The id is sign-extended from 16 bits, so an id written as 0xFFFFFFFF into the template
      // comes back as -1 rather than 65535.
      const auto id = static_cast<std::int32_t>(static_cast<std::int16_t>(LOWORD(wparam)));
      const std::uint32_t code = HIWORD(wparam);
      if (lparam == 0) {
        // The dialog manager's own IDOK / IDCANCEL (no button of that id).
        if (id == IDOK) handler().OnOk();
        if (id == IDCANCEL) handler().OnCancel();
        return TRUE;
      }
      Command(id, code);
      return TRUE;
    }
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lparam);
      LRESULT result = 0;
      if (NotifyFromControl(header, result)) {
        // A dialog procedure returns a notification's answer through DWLP_MSGRESULT; returning
        // TRUE tells the dialog manager to use it.
        SetWindowLongPtrW(hwnd_, DWLP_MSGRESULT, result);
        return TRUE;
      }
      return FALSE;
    }
    case WM_CLOSE: handler().OnCancel(); return TRUE;
    case WM_SYSCOMMAND: {
      // The low four bits of a system command are used by the system, so they are masked off
      // before comparing with the items added by AddSystemMenuItem.
      const auto item = static_cast<std::int32_t>(wparam & 0xFFF0U);
      if (std::find(systemMenuItems_.begin(), systemMenuItems_.end(), item) !=
          systemMenuItems_.end()) {
        handler().OnSystemCommand(item);
        return TRUE;
      }
      // Other system commands (move, minimize, close) are left to the default handling.
      return FALSE;
    }
    // Each Post queues one entry and posts one kPostedMessage, so each delivery takes exactly one
    // entry.
    case kPostedMessage: DeliverPosted(); return TRUE;
    case WM_DESTROY:
      Destroyed();  // may delete this window
      return TRUE;
    default: return FALSE;
  }
}

void Win32Window::BuildControls() {
  // The dialog's base units: 4 horizontal and 8 vertical dialog units are one average character.
  RECT units{0, 0, 4, 8};
  MapDialogRect(hwnd_, &units);
  constexpr double kClassicCharWidth = 6.0;
  // With an average width of 7 pixels the scale is 7 / 6, about 1.17, so a 60-pixel grid column is
  // shown 70 pixels wide; a failed mapping keeps 1.
  const double scale = units.right > 0 ? units.right / kClassicCharWidth : 1.0;
  std::vector<std::int32_t> group;
  std::vector<std::int32_t> radios;
  // Gives every radio of the group being collected the full member list, which includes the radio
  // itself.
  auto closeGroup = [&] {
    for (std::int32_t radio : group) controls_[radio].radioGroup = group;
    group.clear();
  };
  for (const ControlTemplate& source : dialogTemplate().controls) {
    // A radio marked as a group start ends the group before it; radios without the mark join the
    // current group, whatever other controls lie between them.
    if (source.kind == ControlKind::Radio && (source.style & kStyleGroupStart) != 0) closeGroup();
    // Unnamed controls get no entry, so At, Command and the radio groups never see them.
    if (source.id == kUnnamedControlId) continue;
    Control& control = controls_[source.id];
    control.source = &source;
    control.hwnd = GetDlgItem(hwnd_, source.id);
    if (source.kind == ControlKind::Radio) group.push_back(source.id);
    // A named control whose window is missing keeps its entry (At finds it), but HwndOf throws
    // when it is used.
    if (control.hwnd == nullptr) continue;
    switch (source.kind) {
      case ControlKind::Grid:
        // The grid model and its view are created together; the view needs the scale measured
        // above to convert widths.
        control.grid = std::make_unique<CGridCtrl>(source.id, *this, strings_);
        control.gridView = std::make_unique<Win32GridView>(*control.grid, control.hwnd, scale);
        break;
      case ControlKind::TabControl:
        control.tab = std::make_unique<TabControl>(source.id, *this);
        control.tabView = std::make_unique<Win32TabView>(*control.tab, control.hwnd);
        break;
      case ControlKind::Edit:
        if ((source.style & kStyleMultiLine) == 0) {
          // A limit of 0 raises a single-line edit's text limit to the system's maximum instead of
          // the small default.
          SendMessageW(control.hwnd, EM_SETLIMITTEXT, 0, 0);
        }
        break;
      default: break;
    }
  }
  closeGroup();
}

void Win32Window::Command(std::int32_t controlId, std::uint32_t code) {
  const auto found = controls_.find(controlId);
  // Commands from controls without an entry (unnamed or unknown ids) are ignored.
  if (found == controls_.end() || found->second.source == nullptr) return;
  switch (found->second.source->kind) {
    case ControlKind::Button:
      if (code == BN_CLICKED) Clicked(controlId);
      break;
    case ControlKind::CheckBox:
      if (code == BN_CLICKED) handler().OnCommand(controlId, CommandCode::Clicked);
      break;
    case ControlKind::Radio:
      if (code == BN_CLICKED) ClickedRadio(controlId);
      break;
    case ControlKind::Edit:
      // settingText_ is set while this class writes an edit's text itself, so program-made changes
      // raise no Changed command.
      if (code == EN_CHANGE && !settingText_) {
        if ((found->second.source->style & kStyleNumber) != 0) {
          // A signed integer: anything else typed or pasted is taken out again.
          const std::wstring text = WindowText(found->second.hwnd);
          std::wstring kept;
          for (std::size_t i = 0; i < text.size(); ++i) {
            // Keeps digits, and a minus only when nothing is kept yet: "12a-3" becomes "123" and
            // "-5-" becomes "-5".
            if ((text[i] >= L'0' && text[i] <= L'9') || (text[i] == L'-' && kept.empty())) {
              kept.push_back(text[i]);
            }
          }
          if (kept != text) {
            // Writing the filtered text raises another EN_CHANGE; the flag makes that one return
            // at once, so the handler hears of the edit once.
            settingText_ = true;
            SetWindowTextW(found->second.hwnd, kept.c_str());
            settingText_ = false;
            // Setting the text moves the caret to the start, so it is put back at the end of the
            // kept text.
            SendMessageW(found->second.hwnd, EM_SETSEL, kept.size(),
                         static_cast<LPARAM>(kept.size()));
          }
        }
        // Sent for every user change of an edit, filtered or not.
        handler().OnCommand(controlId, CommandCode::Changed);
      }
      break;
    case ControlKind::ComboBox:
      if (code == CBN_SELCHANGE) handler().OnCommand(controlId, CommandCode::SelChange);
      break;
    default: break;
  }
}

void Win32Window::Clicked(std::int32_t controlId) {
  // The toolkit's OK and Cancel ids confirm or cancel the window instead of reaching the handler
  // as clicks.
  if (controlId == kIdOk) return handler().OnOk();
  if (controlId == kIdCancel) return handler().OnCancel();
  handler().OnCommand(controlId, CommandCode::Clicked);
}

void Win32Window::ClickedRadio(std::int32_t controlId) {
  // A click checks the radio and clears the others of its group.
  for (std::int32_t radio : At(controlId).radioGroup) SetChecked(radio, radio == controlId);
  handler().OnCommand(controlId, CommandCode::Clicked);
}

bool Win32Window::NotifyFromControl(const NMHDR& header, LRESULT& result) {
  for (auto& [id, control] : controls_) {
    // Notifications are matched by the sending window, not by id.
    if (control.hwnd != header.hwndFrom) continue;
    // A grid's view answers all of its list view's notifications, handled or not.
    if (control.gridView) return control.gridView->OnNotify(header, result);
    // Of a tab control only the user's change of selection is reported; Win32TabView's
    // programmatic selection sends none.
    if (control.tab && header.code == TCN_SELCHANGE) {
      control.tab->OnUserSelect(TabCtrl_GetCurSel(control.hwnd));
      result = 0;
      return true;
    }
    return false;
  }
  return false;
}

void Win32Window::DeliverPosted() {
  // The queue can be empty here if the window was rebuilt or the entries were consumed by earlier
  // deliveries.
  if (posted_.empty()) return;
  const auto [message, wparam, lparam] = posted_.front();
  posted_.pop_front();
  handler().OnPosted(message, wparam, lparam);
}

void Win32Window::Destroyed() {
  // With the property and DWLP_USER cleared, neither the key hook nor DialogProc reaches this
  // object through the dying window.
  RemovePropW(hwnd_, kWindowProperty);
  SetWindowLongPtrW(hwnd_, DWLP_USER, 0);
  if (destroyingByUs_) return;
  // Destroyed by the system with its parent: the controls still exist. The handler may delete
  // this window here, so nothing of it is touched afterwards.
  inSystemDestroy_ = true;
  // Must stay the last statement: the handler may delete this object.
  handler().OnDestroy();
}

// Throws for an id without an entry or for an entry without a template, so callers never act on an
// unknown control.
Win32Window::Control& Win32Window::At(std::int32_t controlId) {
  const auto found = controls_.find(controlId);
  if (found == controls_.end() || found->second.source == nullptr) {
    throw std::out_of_range(Format("dialog %d has no control %d", dialogTemplate().id, controlId));
  }
  return found->second;
}

const Win32Window::Control& Win32Window::At(std::int32_t controlId) const {
  // The lookup does not change anything, so the non-const version is reused.
  return const_cast<Win32Window*>(this)->At(controlId);
}

HWND Win32Window::hwnd() const {
  // Throws once the window has been destroyed, so callers never send messages to a stale handle.
  if (hwnd_ == nullptr || !IsWindow(hwnd_)) {
    throw std::logic_error(Format("the window of dialog %d is gone", dialogTemplate().id));
  }
  return hwnd_;
}

HWND Win32Window::HwndOf(const Control& control) const {
  if (control.hwnd == nullptr || !IsWindow(control.hwnd)) {
    throw std::logic_error(Format("the controls of dialog %d are gone", dialogTemplate().id));
  }
  return control.hwnd;
}

HWND Win32Window::ControlHwnd(std::int32_t controlId) const { return HwndOf(At(controlId)); }

Win32GridView& Win32Window::GridView(std::int32_t controlId) const {
  const Control& control = At(controlId);
  if (!control.gridView) throw std::out_of_range(Format("control %d is not a grid", controlId));
  return *control.gridView;
}

std::string Win32Window::Caption() const { return FromWide(WindowText(hwnd())); }

void Win32Window::SetCaption(std::string_view caption) {
  SetWindowTextW(hwnd(), ToWide(caption).c_str());
}

std::string Win32Window::Text(std::int32_t controlId) const {
  const Control& control = At(controlId);
  HWND hwnd = HwndOf(control);
  // A drop-down list has no editable text, so its text is the selected item's; with no selection
  // CB_GETCURSEL returns -1 and the text is empty.
  if (control.source->kind == ControlKind::ComboBox) {
    const auto index = static_cast<int>(SendMessageW(hwnd, CB_GETCURSEL, 0, 0));
    if (index < 0) return {};
    const auto length =
        static_cast<int>(SendMessageW(hwnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0));
    // The extra character holds the terminator CB_GETLBTEXT writes; the resize drops it again.
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
    SendMessageW(hwnd, CB_GETLBTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return FromWide(text);
  }
  // Multi-line edits break lines with "\r\n", as the program's texts do.
  return FromWide(WindowText(hwnd));
}

void Win32Window::SetText(std::int32_t controlId, std::string_view text) {
  Control& control = At(controlId);
  HWND hwnd = HwndOf(control);
  if (control.source->kind == ControlKind::ComboBox) {
    const std::wstring wide = ToWide(text);
    // Searches the whole list (start -1) for an item equal to the text, case-insensitively; when
    // none matches, -1 is returned and CB_SETCURSEL with -1 clears the selection.
    const auto index = static_cast<int>(SendMessageW(
        hwnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(wide.c_str())));
    SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    return;
  }
  // Program-set text raises EN_CHANGE; the flag keeps Command from reporting it to the handler or
  // filtering it.
  settingText_ = true;
  SetWindowTextW(hwnd, ToWide(text).c_str());
  settingText_ = false;
}

bool Win32Window::IsChecked(std::int32_t controlId) const {
  return SendMessageW(HwndOf(At(controlId)), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32Window::SetChecked(std::int32_t controlId, bool checked) {
  const Control& control = At(controlId);
  // Only check boxes and radios have a check; for other kinds the call does nothing.
  if (control.source->kind != ControlKind::CheckBox && control.source->kind != ControlKind::Radio) {
    return;
  }
  SendMessageW(HwndOf(control), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool Win32Window::IsEnabled(std::int32_t controlId) const {
  return IsWindowEnabled(HwndOf(At(controlId))) != FALSE;
}

void Win32Window::Enable(std::int32_t controlId, bool enabled) {
  EnableWindow(HwndOf(At(controlId)), enabled ? TRUE : FALSE);
}

bool Win32Window::IsControlVisible(std::int32_t controlId) const {
  return (GetWindowLongW(HwndOf(At(controlId)), GWL_STYLE) & WS_VISIBLE) != 0;
}

void Win32Window::ShowControl(std::int32_t controlId, bool visible) {
  // SW_SHOWNA shows the control without activating the window.
  ShowWindow(HwndOf(At(controlId)), visible ? SW_SHOWNA : SW_HIDE);
}

void Win32Window::FocusControl(std::int32_t controlId) {
  const Control& control = At(controlId);
  HWND hwnd = HwndOf(control);
  SetFocus(hwnd);
  // Focusing an edit selects all its text, so typing replaces it.
  if (control.source->kind == ControlKind::Edit) SendMessageW(hwnd, EM_SETSEL, 0, -1);
}

void Win32Window::ClearList(std::int32_t controlId) {
  SendMessageW(HwndOf(At(controlId)), CB_RESETCONTENT, 0, 0);
}

void Win32Window::AddListItem(std::int32_t controlId, std::string_view text) {
  // Adding an item selects nothing, as the system's lists do.
  SendMessageW(HwndOf(At(controlId)), CB_ADDSTRING, 0,
               reinterpret_cast<LPARAM>(ToWide(text).c_str()));
}

std::int32_t Win32Window::ListSelection(std::int32_t controlId) const {
  const auto index =
      static_cast<std::int32_t>(SendMessageW(HwndOf(At(controlId)), CB_GETCURSEL, 0, 0));
  // CB_ERR (no selection) and any other negative answer become -1.
  return index < 0 ? -1 : index;
}

void Win32Window::SetListSelection(std::int32_t controlId, std::int32_t index) {
  HWND hwnd = HwndOf(At(controlId));
  const auto count = static_cast<std::int32_t>(SendMessageW(hwnd, CB_GETCOUNT, 0, 0));
  // An index outside the list clears the selection: with 3 items, index 5 or -2 becomes -1.
  SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(index >= 0 && index < count ? index : -1),
               0);
}

CGridCtrl& Win32Window::Grid(std::int32_t controlId) {
  Control& control = At(controlId);
  if (!control.grid) throw std::out_of_range(Format("control %d is not a grid", controlId));
  return *control.grid;
}

TabControl& Win32Window::Tab(std::int32_t controlId) {
  Control& control = At(controlId);
  if (!control.tab) throw std::out_of_range(Format("control %d is not a tab control", controlId));
  return *control.tab;
}

void Win32Window::Show(bool visible) {
  HWND window = hwnd();
  if (!visible) {
    ShowWindow(window, SW_HIDE);
    return;
  }
  // A page is shown without activating and raised above its siblings so it lies on top of the
  // other pages in the tab control.
  ShowWindow(window, kind_ == Kind::Page ? SW_SHOWNA : SW_SHOW);
  if (kind_ == Kind::Page) SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

bool Win32Window::IsShown() const { return (GetWindowLongW(hwnd(), GWL_STYLE) & WS_VISIBLE) != 0; }

void Win32Window::Close(std::int32_t result) {
  // closedWith_ is what RunModal's loop checks; a modeless window is only hidden and stays alive.
  closedWith_ = result;
  if (kind_ == Kind::Modal) {
    // The modal loop sees the result once GetMessage returns.
    PostMessageW(hwnd(), WM_NULL, 0, 0);
  } else {
    ShowWindow(hwnd(), SW_HIDE);
  }
}

void Win32Window::Post(std::uint32_t message, std::intptr_t wparam, std::intptr_t lparam) {
  // Dropped with the window when it goes first.
  if (hwnd_ == nullptr || !IsWindow(hwnd_)) return;
  // Entries are delivered first in, first out, one per kPostedMessage.
  posted_.emplace_back(message, wparam, lparam);
  PostMessageW(hwnd_, kPostedMessage, 0, 0);
}

void Win32Window::AddSystemMenuItem(std::int32_t itemId, std::string_view text) {
  HMENU menu = GetSystemMenu(hwnd(), FALSE);
  if (menu == nullptr) return;
  // Each added item gets its own separator before it.
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(itemId), ToWide(text).c_str());
  // Only ids recorded here are passed to the handler by WM_SYSCOMMAND.
  systemMenuItems_.push_back(itemId);
}

std::intptr_t Win32Window::Notify(const Notification& notification) {
  return handler().OnNotify(notification);
}

bool Win32Window::HandleKey(HWND target, std::int32_t key) {
  // The handler sees every key first; true means it consumed the key and nothing else happens.
  if (handler().OnKeyDown(key)) return true;
  if (key == kKeyEnter) {
    // Enter on a focused push button presses it (the dialog manager does), in a multi-line edit
    // that takes typing it breaks the line, in an open drop-down list it picks; anywhere else it
    // confirms the window.
    if (IsPushButton(target) || TakesEnter(target)) return false;
    handler().OnOk();
    return true;
  }
  if (key == kKeyEscape) {
    // Escape on an open drop-down list closes the list instead of cancelling the window.
    if (IsDroppedCombo(target)) return false;
    handler().OnCancel();
    return true;
  }
  return false;
}

// ---- toolkit ------------------------------------------------------------------------------------

Win32Toolkit::Win32Toolkit(const DialogTemplates& templates, const StringTable& strings)
    : templates_(templates), strings_(strings) {
  // The list-view and tab classes are registered before any template names them; otherwise
  // creating such a dialog fails.
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_STANDARD_CLASSES;
  InitCommonControlsEx(&controls);
  // Keys reach the dialogs whatever message loop runs (the host's, a modal dialog's): the hook
  // gives the window classes their keys first and lets the dialog manager move the focus.
  hook_ = SetWindowsHookExW(WH_GETMESSAGE, MessageHook, nullptr, GetCurrentThreadId());
}

Win32Toolkit::~Win32Toolkit() {
  // The hook calls static code only; removing it here keeps it from outliving the toolkit.
  if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
}

LRESULT CALLBACK Win32Toolkit::MessageHook(int code, WPARAM wparam, LPARAM lparam) {
  // Only messages being removed from the queue are handled, so a message that is peeked and later
  // taken is processed once.
  if (code == HC_ACTION && wparam == PM_REMOVE) {
    auto& message = *reinterpret_cast<MSG*>(lparam);
    if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST &&
        message.hwnd != nullptr) {
      try {
        // The innermost window of ours that holds the target, and the top-level one.
        Win32Window* innermost = nullptr;
        HWND top = nullptr;
        bool cellEditor = false;
        // Walks from the target up to the desktop: innermost is the first window of this backend
        // met, top the last, which is the outermost dialog holding the target.
        for (HWND walk = message.hwnd; walk != nullptr; walk = GetAncestor(walk, GA_PARENT)) {
          if (walk == GetDesktopWindow()) break;
          if (Win32Window* window = Win32Window::FromHwnd(walk)) {
            if (innermost == nullptr) innermost = window;
            top = walk;
          }
          // A list view met between the target and the innermost dialog marks the target as the
          // grid's cell editor; a list view that is itself the target does not count.
          if (innermost == nullptr && walk != message.hwnd) {
            wchar_t name[32] = {};
            GetClassNameW(walk, name, 32);
            // The grid's editor lies in the list view: its keys are its own.
            if (lstrcmpiW(name, WC_LISTVIEWW) == 0) cellEditor = true;
          }
        }
        if (innermost != nullptr && !cellEditor) {
          // A key the window consumed is turned into WM_NULL, so the message loop dispatches
          // nothing for it.
          if (message.message == WM_KEYDOWN &&
              innermost->HandleKey(message.hwnd, static_cast<std::int32_t>(message.wParam))) {
            message.message = WM_NULL;
          } else if (top != nullptr && IsDialogMessageW(top, &message)) {
            message.message = WM_NULL;
          }
        }
      } catch (...) {
        // Nothing unwinds into the message loop.
      }
    }
  }
  // Every message, handled or not, is passed on to the next hook.
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

std::unique_ptr<Window> Win32Toolkit::CreateModeless(std::int32_t templateId,
                                                     WindowHandler& handler, void* parent) {
  HWND owner = static_cast<HWND>(parent);
  // A stale parent handle is dropped so the window is created without an owner instead of failing.
  if (owner != nullptr && !IsWindow(owner)) owner = nullptr;
  auto window = std::make_unique<Win32Window>(*this, templates_.Get(templateId), handler,
                                              Win32Window::Kind::Modeless, owner);
  // OnInit runs after construction, so all controls and their views exist when the handler
  // initialises them.
  handler.OnInit();
  return window;
}

std::unique_ptr<Window> Win32Toolkit::CreatePage(std::int32_t templateId, WindowHandler& handler,
                                                 Window& parent, std::int32_t hostControlId,
                                                 PageMargins margins) {
  Win32Window& host = AsWin32Window(parent);
  // Throws if the host has no such control; Tab below throws if it is not a tab control.
  HWND tab = host.ControlHwnd(hostControlId);
  if (host.Tab(hostControlId).Count() < 0) throw std::logic_error("no tab control");
  auto window = std::make_unique<Win32Window>(*this, templates_.Get(templateId), handler,
                                              Win32Window::Kind::Page, tab);
  RECT area{};
  GetClientRect(tab, &area);
  // The page fills the tab control's client area less the given margins, in pixels.
  SetWindowPos(window->hwnd(), HWND_TOP, area.left + margins.left, area.top + margins.top,
               area.right - area.left - margins.left - margins.right,
               area.bottom - area.top - margins.top - margins.bottom, SWP_NOACTIVATE);
  handler.OnInit();
  return window;
}

std::int32_t Win32Toolkit::RunModal(std::int32_t templateId, WindowHandler& handler,
                                    Window* parent) {
  HWND owner = OwnerOf(parent);
  Win32Window dialog(*this, templates_.Get(templateId), handler, Win32Window::Kind::Modal, owner);
  // The handler may close the dialog during OnInit; then its result is returned without the dialog
  // ever showing.
  handler.OnInit();
  if (dialog.closedWith()) return *dialog.closedWith();
  // The owner is disabled only if it was enabled, and re-enabled only in that case, so an owner
  // disabled by someone else stays disabled.
  const bool disableOwner = owner != nullptr && IsWindowEnabled(owner) != FALSE;
  if (disableOwner) EnableWindow(owner, FALSE);
  ShowWindow(dialog.hwnd(), SW_SHOW);
  MSG message{};
  // The dialog may also go with its owner (the host closes) before anyone closed it.
  while (!dialog.closedWith() && dialog.exists()) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      // GetMessage returns 0 for WM_QUIT; posting it again lets the outer loop see the quit too.
      PostQuitMessage(static_cast<int>(message.wParam));  // the quit is the outer loop's
      break;
    }
    // -1 is a failure of GetMessage; the loop ends rather than spinning.
    if (got < 0) break;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // The owner gets the activation back before its owned window goes.
  if (disableOwner && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (dialog.exists()) ShowWindow(dialog.hwnd(), SW_HIDE);
  // A dialog destroyed without being closed counts as cancelled.
  return dialog.closedWith().value_or(kIdCancel);
}

MessageAnswer Win32Toolkit::ShowMessage(Window* owner, std::string_view text,
                                        std::string_view caption, MessageIcon icon,
                                        MessageButtons buttons) {
  UINT flags = 0;
  switch (icon) {
    case MessageIcon::Information: flags |= MB_ICONINFORMATION; break;
    case MessageIcon::Warning: flags |= MB_ICONWARNING; break;
    case MessageIcon::Error: flags |= MB_ICONERROR; break;
    case MessageIcon::Question: flags |= MB_ICONQUESTION; break;
    case MessageIcon::None: break;
  }
  switch (buttons) {
    case MessageButtons::Ok: flags |= MB_OK; break;
    case MessageButtons::OkCancel: flags |= MB_OKCANCEL; break;
    case MessageButtons::YesNo: flags |= MB_YESNO; break;
    case MessageButtons::YesNoCancel: flags |= MB_YESNOCANCEL; break;
  }
  HWND ownerHwnd = OwnerOf(owner);
  // Without an owner the box is task-modal, which disables the thread's top-level windows while it
  // is open.
  if (ownerHwnd == nullptr) flags |= MB_TASKMODAL;
  const int answer = MessageBoxW(ownerHwnd, ToWide(text).c_str(), ToWide(caption).c_str(),
                                 flags | MB_SETFOREGROUND);
  switch (answer) {
    case IDOK: return MessageAnswer::Ok;
    case IDYES: return MessageAnswer::Yes;
    case IDNO: return MessageAnswer::No;
    case IDCANCEL: return MessageAnswer::Cancel;
    default: break;
  }
  // Reached when MessageBoxW gives another answer, such as 0 on failure: Ok for an Ok box, No for
  // Yes/No, Cancel otherwise.
  if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
  return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Cancel;
}

std::optional<std::string> Win32Toolkit::AskSaveFileName(Window* owner,
                                                         std::string_view suggestedName,
                                                         std::string_view filter) {
  // "HTML (*.html)" becomes the system's pairs: the caption, then the pattern in the brackets.
  std::wstring pairs = ToWide(filter);
  std::wstring pattern = L"*.*";
  const std::size_t open = pairs.rfind(L'(');
  const std::size_t close = pairs.rfind(L')');
  // For "HTML (*.html)" the list becomes "HTML (*.html)", "*.html" and an extra terminator; a
  // filter without a bracketed part keeps "*.*".
  if (open != std::wstring::npos && close != std::wstring::npos && close > open + 1) {
    pattern = pairs.substr(open + 1, close - open - 1);
  }
  pairs.push_back(L'\0');
  pairs += pattern;
  pairs.push_back(L'\0');
  pairs.push_back(L'\0');
  std::wstring extension;
  // The default extension is what follows the last dot when it holds no wildcard: "*.html" gives
  // "html", while "*.*" gives none.
  if (const std::size_t dot = pattern.rfind(L'.');
      dot != std::wstring::npos && pattern.find_first_of(L"*?", dot) == std::wstring::npos) {
    extension = pattern.substr(dot + 1);
  }
  // The buffer allows long paths; the suggested name is copied truncated if needed, leaving room
  // for the terminator.
  std::vector<wchar_t> file(32768, L'\0');
  const std::wstring suggested = ToWide(suggestedName);
  std::copy_n(suggested.c_str(), std::min(suggested.size(), file.size() - 1), file.data());
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = OwnerOf(owner);
  dialog.lpstrFilter = pairs.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  dialog.Flags =
      OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  // Returns nothing when the user cancels or the dialog fails.
  if (GetSaveFileNameW(&dialog) == FALSE) return std::nullopt;
  return FromWide(file.data());
}

Win32Window* Win32Toolkit::FindTopLevel(std::int32_t templateId) const {
  // The first window in creation order with that template wins.
  for (Win32Window* window : topLevel_) {
    if (window->dialogTemplate().id == templateId) return window;
  }
  return nullptr;
}

Win32Window& AsWin32Window(Window& window) {
  // Throws when the window comes from another backend, so callers can use the result without
  // checking.
  auto* native = dynamic_cast<Win32Window*>(&window);
  if (native == nullptr) throw std::logic_error("not a window of the Win32 toolkit");
  return *native;
}

std::unique_ptr<Toolkit> MakeWin32Toolkit(const DialogTemplates& templates,
                                          const StringTable& strings) {
  return std::make_unique<Win32Toolkit>(templates, strings);
}

}  // namespace zeta::toolkit
