// The plug-in's lifecycle behind the exported entry points: language choice and satellite
// lookup, the menu command, the opening of the workspace and the main window.

#include "plugin/plugin_state.h"

#include <exception>

#include "database/database.h"
#include "plugin/satellite.h"
#include "plugin/toolkit_handover.h"
#include "resources/string_ids.h"
#include "toolkit/headless.h"
#ifdef _WIN32
#include "toolkit/win32/native_toolkit.h"
#endif
#include "ui/calculation_run.h"

namespace zeta::plugin {
namespace {

std::unique_ptr<PluginState>& StateSlot() {
  static std::unique_ptr<PluginState> state;
  return state;
}

std::int32_t ZETA_HOST_CALL ModulesLoadedHandler() {
  try {
    OnModulesLoaded();
  } catch (...) {
    // Nothing unwinds into the host; the menu item is then missing.
  }
  return 0;
}

std::int32_t ZETA_HOST_CALL MenuCommandHandler(HostWindow parent) {
  try {
    OnMenuCommand(parent);
  } catch (...) {
    // OnMenuCommand shows its own failures; this is the last guard of the host's call.
  }
  return 0;
}

toolkit::DialogTemplate ToTemplate(const SatelliteDialog& dialog) {
  toolkit::DialogTemplate result;
  result.id = dialog.id;
  result.caption = dialog.caption != nullptr ? dialog.caption : "";
  result.width = dialog.width;
  result.height = dialog.height;
  result.child = dialog.child != 0;
  for (std::int32_t i = 0; i < dialog.controlCount && dialog.controls != nullptr; ++i) {
    const SatelliteControl& control = dialog.controls[i];
    result.controls.push_back(toolkit::ControlTemplate{
        control.id, static_cast<toolkit::ControlKind>(control.kind),
        control.text != nullptr ? control.text : "",
        toolkit::Rect{control.x, control.y, control.width, control.height}, control.style});
  }
  return result;
}

}  // namespace

PluginState::~PluginState() {
  // The main window goes before the toolkit and the resources it was built with.
  mainWindow.reset();
  ownToolkit.reset();
  strings.ClearOverride();
}

PluginState* State() { return StateSlot().get(); }

bool UseSatellite(PluginState& state, const std::string& path) {
  LoadedLibrary library = LoadedLibrary::Load(path);
  if (!library.loaded()) return false;
  const auto entry =
      reinterpret_cast<GetSatelliteTablesFunction>(library.Symbol(ZETA_SATELLITE_ENTRY));
  const SatelliteTables* tables = entry != nullptr ? entry() : nullptr;
  if (tables == nullptr || tables->cbSize < static_cast<std::int32_t>(sizeof(SatelliteTables))) {
    return false;
  }
  std::vector<StringEntry> strings;
  for (std::int32_t i = 0; i < tables->stringCount && tables->strings != nullptr; ++i) {
    if (tables->strings[i].text != nullptr) {
      strings.push_back(StringEntry{tables->strings[i].id, tables->strings[i].text});
    }
  }
  std::vector<toolkit::DialogTemplate> dialogs;
  for (std::int32_t i = 0; i < tables->dialogCount && tables->dialogs != nullptr; ++i) {
    dialogs.push_back(ToTemplate(tables->dialogs[i]));
  }
  state.satelliteStrings = std::move(strings);
  state.strings.SetOverride(state.satelliteStrings);
  state.templates.SetOverride(std::move(dialogs));
  state.resourceLibrary = std::move(library);
  return true;
}

toolkit::Toolkit& ToolkitOf(PluginState& state) {
  if (state.toolkit == nullptr && state.host.Has(ZETA_SERVICE_TOOLKIT)) {
    ToolkitRequest request;
    request.templates = &state.templates;
    request.strings = &state.strings;
    state.toolkit = reinterpret_cast<toolkit::Toolkit*>(
        state.host.Call(ZETA_SERVICE_TOOLKIT, reinterpret_cast<std::uintptr_t>(&request), 0));
  }
  if (state.toolkit == nullptr) {
    // No host toolkit: a Windows host gets native windows (the host's window becomes their
    // owner); elsewhere the windows are kept in memory.
#ifdef _WIN32
    state.ownToolkit = toolkit::MakeWin32Toolkit(state.templates, state.strings);
#else
    state.ownToolkit = std::make_unique<toolkit::HeadlessToolkit>(state.templates, state.strings);
#endif
    state.toolkit = state.ownToolkit.get();
  }
  return *state.toolkit;
}

void LoadPlugin(const HostServices* services) {
  std::unique_ptr<PluginState>& slot = StateSlot();
  // A main window left from an earlier load stays with its state (it goes with its parent);
  // otherwise the module starts afresh.
  if (!slot || !slot->mainWindow) slot = std::make_unique<PluginState>();
  PluginState& state = *slot;
  state.hostTable = services;
  state.host = HostApi(services);
  state.subscription = nullptr;
  state.command = nullptr;
  state.languageId = 0;
  if (services == nullptr) return;

  if (services->Subscribe != nullptr) {
    state.subscription = services->Subscribe(ZETA_EVENT_MODULES_LOADED, ModulesLoadedHandler);
  }
  const std::optional<std::uint16_t> language = state.host.Language();
  if (!language) return;  // no satellite; the language stays 0
  state.languageId = *language;
  if (state.languageId == kRussianLanguage) return;  // the built-in resources are Russian

  state.modulePath = OwnModulePath();
  if (state.modulePath.empty()) return;
  const std::optional<std::string> abbreviation = LanguageAbbreviation(state.languageId);
  if (!abbreviation) return;
  UseSatellite(state, SatellitePath(state.modulePath, *abbreviation));
}

void UnloadPlugin() {
  PluginState* state = State();
  if (state == nullptr) return;
  const HostServices* services = state->hostTable;
  if (services != nullptr && services->Unsubscribe != nullptr) {
    services->Unsubscribe(state->subscription);
  }
  if (services != nullptr && services->UnregisterCommand != nullptr) {
    services->UnregisterCommand(state->command);
  }
  state->subscription = nullptr;
  state->command = nullptr;
  DataBase::DataBaseConnectionBase::DeleteInstance();
  // The satellite's texts live in the library: nothing may point at them once it is released.
  state->strings.ClearOverride();
  state->satelliteStrings.clear();
  state->resourceLibrary.Release();
}

void OnModulesLoaded() {
  PluginState* state = State();
  if (state == nullptr || state->hostTable == nullptr) return;
  // The event again (the host loaded more modules): the command and its menu item stand already,
  // and the database location may be the main window's reference database by now.
  if (state->command != nullptr) return;
  if (state->hostTable->RegisterCommand != nullptr) {
    state->command = state->hostTable->RegisterCommand(ZETA_COMMAND_MENU, MenuCommandHandler);
  }
  state->host.CreateMenuItem(state->strings.Load(ids::kMenuItemPath), ZETA_COMMAND_MENU);
  DataBase::DataBaseConnectionBase::Instance().SetLocation(state->host.ConnectionUri());
}

void OnMenuCommand(HostWindow parent) {
  PluginState* state = State();
  if (state == nullptr) return;
  toolkit::Toolkit& toolkit = ToolkitOf(*state);
  if (!state->mainWindow) {
    // Lower-casing of names follows the Russian rules by itself (ICU), whatever the process's C
    // locale; the host's locale is left alone.
    state->host.SetProfilePrefix(kProfilePrefix);
    try {
      auto window = std::make_unique<ui::CDlgMain>(state->host, state->strings, state->languageId,
                                                   toolkit, parent);
      window->SetOnDestroyed([] {
        if (PluginState* current = State()) current->mainWindow.reset();
      });
      window->Create();
      state->mainWindow = std::move(window);
    } catch (const std::exception& error) {
      ui::ShowFailure(state->strings, toolkit, nullptr, ui::DescribeFailure(error));
      return;
    } catch (...) {
      ui::ShowFailure(state->strings, toolkit, nullptr, state->strings.Load(ids::kUnknownFailure));
      return;
    }
  }
  state->mainWindow->Show();
}

}  // namespace zeta::plugin
