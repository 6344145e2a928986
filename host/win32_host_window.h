#pragma once
// Windows only: the test host's own window, so that the plug-in runs inside a real Windows host as
// on a laboratory PC. A top-level window with the host's menu bar, built from the menu items the
// plug-in asked for (a path "Данные/Расчёты/Определение состава СУГ" becomes nested menus), whose
// items run the plug-in's command with this window as the parent; and the assay chooser that
// answers "Main/OpenAssayIdDlgEx": a modal list of the workspace's assays owned by the window
// that asks. Texts are UTF-8 here and UTF-16 at the Windows API.

#ifdef _WIN32

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "standalone_host.h"

namespace zeta::host {

// One assay of the workspace as the chooser lists it.
struct AssayEntry {
  std::int32_t id = 0;
  std::string text;
};

class Win32HostWindow {
 public:
  // Creates the window (hidden) with the caption; host must outlive it.
  Win32HostWindow(StandaloneHost& host, const std::string& caption);
  ~Win32HostWindow();
  Win32HostWindow(const Win32HostWindow&) = delete;
  Win32HostWindow& operator=(const Win32HostWindow&) = delete;

  HWND hwnd() const { return hwnd_; }
  // Builds the menu bar from the host's recorded menu items (after "System/ModulesLoaded").
  void BuildMenu();
  // The command id of a menu item by its path; 0 when the menu has no such item.
  UINT CommandOf(const std::string& menuPath) const;
  // Called when the window is closed by the user, before it goes (the host unloads the plug-in).
  void SetOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }

  // The chooser dialog: the assays in a list that takes several, OK and Cancel; the ids chosen,
  // none when cancelled. Runs modal over owner.
  static std::vector<std::int32_t> ChooseAssays(HWND owner, const std::vector<AssayEntry>& assays);

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

  StandaloneHost& host_;
  HWND hwnd_ = nullptr;
  HMENU menu_ = nullptr;
  std::map<UINT, std::string> commands_;  // menu command id -> the plug-in's command name
  std::map<std::string, UINT> paths_;     // menu path -> command id
  std::function<void()> onClose_;
};

}  // namespace zeta::host

#endif  // _WIN32
