// zeta-win32-host: the Windows test host. It writes the demo workspace into a temporary folder,
// loads plugZeta.dll as the real host does (without handing over a toolkit, so the plug-in draws
// native windows), and shows its own window with the menu the plug-in asked for: "Данные/Расчёты/
// Определение состава СУГ" opens the plug-in's main window, whose "Добавить" asks the host's assay
// chooser for the workspace's assays. Closing the window unloads the plug-in and ends the host.

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_workspace.h"
#include "plugin/host_services.h"
#include "plugin/toolkit_handover.h"
#include "plugin_loader.h"
#include "standalone_host.h"
#include "win32_host_window.h"

namespace zeta::host {
namespace {

std::vector<AssayEntry> ChooserEntries(const std::vector<workspace::DemoAssay>& assays) {
  std::vector<AssayEntry> entries;
  for (const workspace::DemoAssay& assay : assays) {
    if (assay.hidden) continue;
    std::string text = assay.fileName + "    " + assay.set;
    if (assay.calibration) text += ", градуировка";
    entries.push_back(AssayEntry{assay.id, text});
  }
  return entries;
}

int Run() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("zeta-win32-host-" + std::to_string(GetCurrentProcessId()));
  struct Remove {
    std::filesystem::path path;
    ~Remove() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  } remove{folder};
  const workspace::DemoWorkspace demo = workspace::WriteDemoWorkspace(folder / "demo");
  HostOptions options;
  options.workspace = demo.profilePath.parent_path();
  options.dataPath = (folder / "data" / "host.cfg").string();
  options.databaseUri = demo.databasePath.string();
  options.missingServices.insert(ZETA_SERVICE_TOOLKIT);  // a real host hands over none
  StandaloneHost host(options);
  Win32HostWindow window(host, "Хост хроматографии (тестовый)");
  const std::vector<AssayEntry> entries = ChooserEntries(demo.assays);
  host.SetAssayChooser([&](HostWindow owner) {
    return Win32HostWindow::ChooseAssays(
        owner != nullptr ? static_cast<HWND>(owner) : window.hwnd(), entries);
  });

  PluginLibrary plugin(ZETA_PLUGIN_PATH);
  plugin.Load(host.services());
  host.FireEvent(ZETA_EVENT_MODULES_LOADED);
  window.BuildMenu();
  window.SetOnClose([&] {
    // The plug-in's windows go with the host's window, then the plug-in is unloaded.
    DestroyWindow(window.hwnd());
    plugin.Unload();
    PostQuitMessage(0);
  });
  ShowWindow(window.hwnd(), SW_SHOW);
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

}  // namespace
}  // namespace zeta::host

int main() {
  try {
    return zeta::host::Run();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zeta-win32-host: %s\n", error.what());
    return 1;
  }
}
