#pragma once
// The real plug-in library as a host loads it: plugZeta (and, when asked, the English satellite
// plugZetaENU beside it) copied into a temporary folder, a standalone host over another temporary
// folder whose data path holds the reference database, and the library loaded by its exported
// names. The destructor ends as a host does: the plug-in's windows are destroyed with their
// parent, then Unload, then the library is released.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "plugin_loader.h"
#include "standalone_host.h"
#include "support/temp_dir.h"
#include "toolkit/headless.h"

namespace zeta::test {

struct PluginSetup {
  std::optional<std::uint16_t> language = 1049;
  bool withSatellite = false;
  std::string databaseUri = "file:host.sqlite?mode=ro";
};

class LoadedPlugin {
 public:
  explicit LoadedPlugin(PluginSetup setup = {}) : host_(Options(setup, hostFolder_)) {
    Place(ZETA_PLUGIN_PATH);
    if (setup.withSatellite) Place(ZETA_SATELLITE_PATH);
    library_ = std::make_unique<host::PluginLibrary>(
        (pluginFolder_.path() / std::filesystem::path(ZETA_PLUGIN_PATH).filename()).string());
  }
  ~LoadedPlugin() { Close(); }
  LoadedPlugin(const LoadedPlugin&) = delete;
  LoadedPlugin& operator=(const LoadedPlugin&) = delete;

  std::int32_t Load() { return library_->Load(host_.services()); }
  // Unload and release, as at the end of the host's life; the windows go first.
  void Close() {
    if (!library_) return;
    host_.DestroyPluginWindows();
    library_->Unload();
    library_.reset();
  }

  host::StandaloneHost& host() { return host_; }
  host::PluginLibrary& library() { return *library_; }
  // The headless toolkit the host handed over; fails the test when there is none.
  toolkit::HeadlessToolkit& toolkit() {
    toolkit::HeadlessToolkit* headless = host_.headlessToolkit();
    if (headless == nullptr) throw std::logic_error("the plug-in has not asked for a toolkit");
    return *headless;
  }
  bool MenuCommand() { return host_.RunCommand(ZETA_COMMAND_MENU, nullptr); }
  std::filesystem::path ReferenceDatabase() const {
    return hostFolder_.path() / "data" / "plugZeta" / "DataBase" / "plugZeta.sqlite";
  }
  const TempDir& hostFolder() const { return hostFolder_; }
  // The folder the plug-in (and the satellite, when asked) were placed in.
  const std::filesystem::path& pluginFolder() const { return pluginFolder_.path(); }

 private:
  static host::HostOptions Options(const PluginSetup& setup, const TempDir& folder) {
    host::HostOptions options;
    options.workspace = folder.path();
    options.language = setup.language;
    // The data path names a file in the data folder; the plug-in keeps the folder.
    options.dataPath = (folder.path() / "data" / "host.cfg").string();
    options.databaseUri = setup.databaseUri;
    return options;
  }
  // Copies a built library into the plug-in folder, so that the satellite lookup sees only what
  // the test put there. A copy, not a link: the system knows a loaded library by its file, and a
  // library that stays loaded after its release (as under the address sanitizer) would be handed
  // out again under the folder of its first load, where the satellite is gone.
  void Place(const std::string& built) {
    std::filesystem::copy_file(built,
                               pluginFolder_.path() / std::filesystem::path(built).filename(),
                               std::filesystem::copy_options::overwrite_existing);
  }

  TempDir pluginFolder_{"zeta-plugin"};
  TempDir hostFolder_{"zeta-plugin-host"};
  host::StandaloneHost host_;
  std::unique_ptr<host::PluginLibrary> library_;
};

}  // namespace zeta::test
