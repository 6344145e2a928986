#pragma once
// One loaded plug-in, driven as the host program `zeta` drives it: the standalone host over a
// workspace folder (host database, chromatogram files, profile), the plug-in library loaded by its
// three exported names, "System/ModulesLoaded" fired, the menu item's command run, and then the
// plug-in's own windows used as a user uses them: "Добавить" on the chromatogram list answered by
// the host's assay dialog, the report settings confirmed and the save dialog answered. Results are
// read off the pages (page_reader.h).
//
// Settings given on the command line are written into the profile before the plug-in opens its
// workspace (its first menu command), which is when the plug-in reads them. For run, batch and
// demo the profile is a private copy of the workspace's profile.txt, so a command line never
// changes the user's stored settings; the gui works on the workspace's profile itself.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cli_options.h"
#include "platform/string_table.h"
#include "plugin/host_services.h"
#include "profile_store.h"
#include "recording_toolkit.h"
#include "results.h"
#include "toolkit/dialog_template.h"
#include "toolkit/toolkit.h"

namespace zeta::host {
class PluginLibrary;
class StandaloneHost;
}  // namespace zeta::host

namespace zeta::toolkit {
class HeadlessToolkit;
}

namespace zeta::cli {

// The folder of a host workspace and the paths inside it.
struct HostWorkspace {
  std::filesystem::path folder;
  std::filesystem::path database() const { return folder / "host.sqlite"; }
  std::filesystem::path profile() const { return folder / "profile.txt"; }
  // The host's data path: the plug-in keeps its reference database in the folder above it,
  // folder/plugZeta/DataBase/plugZeta.sqlite.
  std::filesystem::path dataPath() const { return folder / "data"; }
};

struct SessionSettings {
  HostWorkspace workspace;
  std::string pluginPath;
  std::uint16_t language = 1049;
  bool privateProfile = true;
  CalcChoice calc;
  // Makes the toolkit the plug-in's windows are built with; null: headless.
  std::function<std::unique_ptr<toolkit::Toolkit>(const toolkit::DialogTemplates&,
                                                  const StringTable&)>
      makeToolkit;
};

// The calculation settings the plug-in runs with, as the profile holds them.
struct EffectiveSettings {
  std::int32_t method = 0;
  std::int32_t detector = 0;
  std::int32_t units = 0;
};

class PluginSession {
 public:
  // Loads the plug-in and fires "System/ModulesLoaded"; std::runtime_error when the library
  // cannot be loaded or adds no menu item.
  explicit PluginSession(SessionSettings settings);
  // Destroys the plug-in's windows as the system does with their parent, then Unload, then the
  // library is released and the private profile removed.
  ~PluginSession();
  PluginSession(const PluginSession&) = delete;
  PluginSession& operator=(const PluginSession&) = delete;

  // The menu item's command: the first one opens the plug-in's workspace and main window.
  void OpenMainWindow(HostWindow parent = nullptr);
  // Other calculation settings: written into the profile, then the plug-in is started afresh
  // (its windows destroyed, Unload, a new host, Load, "System/ModulesLoaded"; the library stays
  // loaded) and its main window opened again, so that its workspace reads them. Nothing happens
  // when they are those in force.
  void ChangeSettings(const CalcChoice& calc);
  EffectiveSettings settings() const;

  // Headless only. Empties the chromatogram list ("Удалить все") when it holds anything, chooses
  // "Добавить" with the host's assay dialog answering these ids, and lets the posted
  // recalculation run.
  void Calculate(const std::vector<std::int32_t>& assays);
  // Headless only. "Отчет": the report settings with every part the dialog offers ticked and
  // "save to a file", the save dialog answered with path. std::runtime_error when no file was
  // written (the plug-in's message boxes say why).
  void WriteReport(const std::string& path);

  // The pages as they stand.
  RunResults Collect() const;
  // Message boxes the plug-in showed since the last call.
  std::vector<ShownMessage> TakeMessageBoxes();

  host::StandaloneHost& host() { return *host_; }
  RecordingToolkit* toolkit() const { return toolkit_; }
  toolkit::Window* MainWindow() const;
  const std::string& menuPath() const { return menuPath_; }

 private:
  void Start();
  // Ends the plug-in's life in the host; the library is released too unless told otherwise.
  void Stop(bool releaseLibrary = true);
  void ApplyToProfile(const CalcChoice& calc);
  toolkit::HeadlessToolkit& Headless() const;
  std::vector<std::string> LevelWords() const;

  SessionSettings settings_;
  std::filesystem::path profileFolder_;  // the private copy's folder, or the workspace
  std::unique_ptr<host::StandaloneHost> host_;
  std::unique_ptr<host::PluginLibrary> library_;
  // A private profile is written once per start and stop, not at every value the plug-in saves.
  std::unique_ptr<host::ProfileStore::Batch> profileBatch_;
  RecordingToolkit* toolkit_ = nullptr;  // owned by the host once handed over
  const StringTable* pluginStrings_ = nullptr;
  const toolkit::DialogTemplates* pluginTemplates_ = nullptr;
  std::vector<std::int32_t> pendingAssays_;
  std::string menuPath_;
  std::string menuCommand_;
  HostWindow parent_ = nullptr;
  bool mainWindowOpened_ = false;
};

// The level words of the message log ("Ошибка", "Предупреждение", "Информация") as the formats of
// the string table write them after the number.
std::vector<std::string> MessageLevelWords(const StringTable& strings);

}  // namespace zeta::cli
