/*
 * Gives the Windows test host its main window and its assay chooser. The constructor registers the
 * window class and passes the object through the creation parameters; WindowProc stores that
 * pointer in the window's user data, then turns menu commands into host RunCommand calls and
 * WM_CLOSE into the close callback. BuildMenu lays out the menu items the plug-in asked the host
 * for as nested popups, so it must run after the plug-in has registered them. ChooseAssays builds
 * a dialog template byte by byte and runs it modally, with ChooserProc filling and reading the
 * list through a ChooserState on the caller's stack.
 */
#include "win32_host_window.h"

#include <algorithm>
#include <stdexcept>

#include "platform/format.h"
#include "platform/utf.h"

namespace zeta::host {
namespace {

constexpr const wchar_t* kWindowClass = L"ZetaTestHostWindow";
constexpr UINT kFirstCommand = 40001;
constexpr int kChooserList = 100;

// wchar_t is 16 bits on Windows, so the UTF-16 units copy across one to one.
std::wstring Wide(std::string_view text) {
  const std::u16string wide = Utf8ToUtf16(text);
  return std::wstring(wide.begin(), wide.end());
}

// Empty segments are dropped: "A//B/" gives {"A", "B"}, and "" gives nothing.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string::npos ? path.size() : slash;
    if (end > start) parts.push_back(path.substr(start, end - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

// The popup of a menu with this caption, made when missing.
HMENU PopupOf(HMENU menu, const std::wstring& caption) {
  // Only items that have a submenu count, compared on at most 255 characters; a plain item with
  // the same caption does not match, and a new popup is appended instead.
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    wchar_t text[256] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
    HMENU sub = GetSubMenu(menu, i);
    if (sub != nullptr && caption == text) return sub;
  }
  HMENU sub = CreatePopupMenu();
  AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), caption.c_str());
  return sub;
}

// ---- the chooser: a dialog from an in-memory template --------------------------------------

struct ChooserState {
  const std::vector<AssayEntry>* assays = nullptr;
  std::vector<std::int32_t> chosen;
};

void Word(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFFU));
  out.push_back(static_cast<std::uint8_t>(value >> 8U));
}
void Dword(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Word(out, static_cast<std::uint16_t>(value & 0xFFFFU));
  Word(out, static_cast<std::uint16_t>(value >> 16U));
}
void Text(std::vector<std::uint8_t>& out, const std::wstring& text) {
  for (wchar_t c : text) Word(out, static_cast<std::uint16_t>(c));
  Word(out, 0);
}
// Each item template must start on a 4-byte boundary, hence the padding; the style always adds
// WS_CHILD and WS_VISIBLE, and the extended style is 0.
void Item(std::vector<std::uint8_t>& out, DWORD style, short x, short y, short cx, short cy,
          std::uint16_t id, std::uint16_t atom, const std::wstring& text) {
  while (out.size() % 4 != 0) out.push_back(0);
  Dword(out, style | WS_CHILD | WS_VISIBLE);
  Dword(out, 0);
  for (short value : {x, y, cx, cy}) Word(out, static_cast<std::uint16_t>(value));
  Word(out, id);
  // Marks that a predefined class atom follows instead of a class name.
  Word(out, 0xFFFF);
  Word(out, atom);  // 0x0080 button, 0x0083 list box
  Text(out, text);
  // Size of the creation data: none.
  Word(out, 0);
}

INT_PTR CALLBACK ChooserProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  // Null until WM_INITDIALOG stores the pointer passed to DialogBoxIndirectParamW.
  auto* state = reinterpret_cast<ChooserState*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrW(dialog, DWLP_USER, lparam);
      state = reinterpret_cast<ChooserState*>(lparam);
      HWND list = GetDlgItem(dialog, kChooserList);
      for (const AssayEntry& assay : *state->assays) {
        const auto index =
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(assay.text).c_str()));
        // The assay id is kept as the item's data, so selections map back to ids without relying
        // on list positions.
        SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(index), assay.id);
      }
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) {
        HWND list = GetDlgItem(dialog, kChooserList);
        const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
          if (SendMessageW(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) {
            state->chosen.push_back(static_cast<std::int32_t>(
                SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
          }
        }
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wparam) == IDCANCEL) {
        // Cancel, including the dialog's close box, yields an empty choice.
        state->chosen.clear();
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default: return FALSE;
  }
}

}  // namespace

Win32HostWindow::Win32HostWindow(StandaloneHost& host, const std::string& caption) : host_(host) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExW(&windowClass);  // a second registration fails harmlessly
  // this goes in as the creation parameter, which WindowProc picks up at WM_NCCREATE; messages
  // before that go straight to DefWindowProcW.
  hwnd_ =
      CreateWindowExW(0, kWindowClass, Wide(caption).c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                      CW_USEDEFAULT, 1200, 900, nullptr, nullptr, instance, this);
  if (hwnd_ == nullptr) {
    throw std::runtime_error(Format("the test host's window: error %lu", GetLastError()));
  }
  menu_ = CreateMenu();
  SetMenu(hwnd_, menu_);
}

Win32HostWindow::~Win32HostWindow() {
  if (hwnd_ != nullptr && IsWindow(hwnd_)) {
    // Detached first, so messages sent during destruction do not reach the object being destroyed;
    // the close handler may already have destroyed the window, hence IsWindow.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

void Win32HostWindow::BuildMenu() {
  for (const RecordedMenuItem& item : host_.menuItems()) {
    const std::vector<std::string> parts = SplitPath(item.menuPath);
    // Paths already built are skipped, so calling it again only adds items registered since.
    if (parts.empty() || paths_.contains(item.menuPath)) continue;
    HMENU menu = menu_;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) menu = PopupOf(menu, Wide(parts[i]));
    // Ids run on from kFirstCommand: with two items built, the third gets kFirstCommand + 2. For
    // "A/B/C", popups A and B are found or made, and C becomes the command item.
    const auto id = static_cast<UINT>(kFirstCommand + commands_.size());
    AppendMenuW(menu, MF_STRING, id, Wide(parts.back()).c_str());
    commands_[id] = item.commandName;
    paths_[item.menuPath] = id;
  }
  // Needed for changes to a menu bar that is already attached to the window to show.
  DrawMenuBar(hwnd_);
}

UINT Win32HostWindow::CommandOf(const std::string& menuPath) const {
  const auto found = paths_.find(menuPath);
  return found == paths_.end() ? 0 : found->second;
}

LRESULT CALLBACK Win32HostWindow::WindowProc(HWND hwnd, UINT message, WPARAM wparam,
                                             LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* window = reinterpret_cast<Win32HostWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (window != nullptr) {
    try {
      // A high word of 0 marks a menu command rather than an accelerator or a control
      // notification.
      if (message == WM_COMMAND && HIWORD(wparam) == 0) {
        const auto found = window->commands_.find(LOWORD(wparam));
        if (found != window->commands_.end()) {
          window->host_.RunCommand(found->second, hwnd);
          return 0;
        }
      }
      // With a close handler set, DefWindowProcW never sees WM_CLOSE, so the window is destroyed
      // only if the handler does it.
      if (message == WM_CLOSE && window->onClose_) {
        window->onClose_();
        return 0;
      }
    } catch (const std::exception& error) {
      // A failure, such as the profile write at the end of the command's batch, is shown here
      // instead of unwinding through the window procedure.
      MessageBoxW(hwnd, Wide(error.what()).c_str(), L"zeta-win32-host", MB_OK | MB_ICONERROR);
      return 0;
    }
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

std::vector<std::int32_t> Win32HostWindow::ChooseAssays(HWND owner,
                                                        const std::vector<AssayEntry>& assays) {
  std::vector<std::uint8_t> bytes;
  Dword(bytes, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER);
  Dword(bytes, 0);
  Word(bytes, 3);  // controls
  // Position and size in dialog units; DS_CENTER decides where it appears.
  for (const int value : {0, 0, 260, 200}) Word(bytes, static_cast<std::uint16_t>(value));
  Word(bytes, 0);  // no menu
  Word(bytes, 0);  // the dialog class
  Text(bytes, L"Выбор проб");
  // DS_SETFONT requires a point size and a face name after the title.
  Word(bytes, 8);
  Text(bytes, L"MS Shell Dlg");
  Item(bytes, WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT, 7, 7,
       246, 164, kChooserList, 0x0083, L"");
  Item(bytes, WS_TABSTOP | BS_DEFPUSHBUTTON, 142, 178, 54, 14, IDOK, 0x0080, L"OK");
  Item(bytes, WS_TABSTOP | BS_PUSHBUTTON, 199, 178, 54, 14, IDCANCEL, 0x0080, L"Отмена");
  ChooserState state;
  state.assays = &assays;
  // Blocks until EndDialog, so state on this stack frame outlives the dialog; if the dialog cannot
  // be made, chosen stays empty.
  DialogBoxIndirectParamW(GetModuleHandleW(nullptr),
                          reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), owner, ChooserProc,
                          reinterpret_cast<LPARAM>(&state));
  return state.chosen;
}

}  // namespace zeta::host
