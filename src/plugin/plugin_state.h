#pragma once
// The module-wide state of the loaded plug-in: the host's table and the handles it gave, the
// language the host reports, the resource source (the satellite language library's strings and
// dialog templates over the built-in Russian ones), the window toolkit and the one main window.
// One instance per loaded module; every entry point and host callback runs on the host's
// user-interface thread, so it needs no lock.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/module.h"
#include "platform/string_table.h"
#include "plugin/host_api.h"
#include "plugin/host_services.h"
#include "toolkit/dialog_template.h"
#include "toolkit/toolkit.h"
#include "ui/dlg_main.h"

namespace zeta::plugin {

inline constexpr std::uint16_t kRussianLanguage = 1049;
// Put in front of every profile key once the menu command has been chosen.
inline constexpr const char* kProfilePrefix = "plugins\\plugZeta";

struct PluginState {
  const HostServices* hostTable = nullptr;
  HostHandle subscription = nullptr;  // "System/ModulesLoaded"
  HostHandle command = nullptr;       // "plugEta/MenuCommand"
  std::uint16_t languageId = 0;       // 0 until the host reports one
  std::string modulePath;             // the plug-in's own file
  LoadedLibrary resourceLibrary;      // the satellite language library, or none

  // The resource source: the satellite's texts and templates when one is loaded, over the
  // built-in Russian ones. The satellite's string texts live in the library's static data.
  StringTable strings;
  toolkit::DialogTemplates templates;
  std::vector<StringEntry> satelliteStrings;

  HostApi host;  // the typed table; holds the profile prefix

  // The host's toolkit ("Zeta/Toolkit"), or ownToolkit; asked for when a window is first needed.
  toolkit::Toolkit* toolkit = nullptr;
  std::unique_ptr<toolkit::Toolkit> ownToolkit;
  std::unique_ptr<ui::CDlgMain> mainWindow;  // created by the first menu command

  PluginState() = default;
  PluginState(const PluginState&) = delete;
  PluginState& operator=(const PluginState&) = delete;
  ~PluginState();
};

// The state of this module; null before the first Load.
PluginState* State();

// Load: keeps the table, chooses the resources and subscribes to "System/ModulesLoaded".
void LoadPlugin(const HostServices* services);
// Unload: ends the subscription and the command, deletes the database location object and
// releases the satellite library.
void UnloadPlugin();
// "System/ModulesLoaded": registers the menu command, adds the menu item (string 103) and keeps
// the host database's URI as the database location.
void OnModulesLoaded();
// "plugEta/MenuCommand": the first call opens the workspace and builds the main window with the
// host's window as parent; every call shows it. A failure is shown in a message box.
void OnMenuCommand(HostWindow parent);

// Loads the satellite library at path and takes its tables as the resource source; false (and
// the built-in resources stay) when it is missing or offers no tables.
bool UseSatellite(PluginState& state, const std::string& path);
// The host's toolkit, or a default one made on the first call.
toolkit::Toolkit& ToolkitOf(PluginState& state);

}  // namespace zeta::plugin
