#pragma once
// The host side of the service table for a real process: the standalone host `zeta` and the tests
// use it to load and drive the plug-in exactly as the chromatography data system would.
//
// The service table is a plain C table without a context argument, so its functions reach the one
// active StandaloneHost of the process; constructing a second one while the first lives throws.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/string_table.h"
#include "plugin/host_services.h"
#include "profile_store.h"
#include "toolkit/dialog_template.h"
#include "toolkit/toolkit.h"

namespace zeta::toolkit {
class HeadlessToolkit;
}

namespace zeta::host {

struct HostOptions {
  std::filesystem::path workspace;               // folder of the profile file
  std::optional<std::uint16_t> language = 1049;  // none: "System/GetLanguage" is not offered
  std::string dataPath;                          // answer of "Cfg/DataPath"
  std::string databaseUri;                       // answer of "DB/GetConnectionUri"
  std::set<std::string> missingServices;         // services this host pretends not to offer
};

struct RecordedMenuItem {
  std::int32_t cbSize = 0;
  std::string menuPath;
  std::string commandName;
};

class StandaloneHost {
 public:
  using AssayChooser = std::function<std::vector<std::int32_t>(HostWindow owner)>;
  // Makes the toolkit the plug-in's windows are built with, from the plug-in's templates and
  // strings (which outlive it).
  using ToolkitFactory = std::function<std::unique_ptr<toolkit::Toolkit>(
      const toolkit::DialogTemplates& templates, const StringTable& strings)>;

  explicit StandaloneHost(HostOptions options);
  ~StandaloneHost();
  StandaloneHost(const StandaloneHost&) = delete;
  StandaloneHost& operator=(const StandaloneHost&) = delete;

  // The table to hand to the plug-in's Load.
  const HostServices* services() const { return &table_; }

  // Calls into the plug-in. Each call is one batch of the profile: what the plug-in sets during it
  // is written to the file once, after the plug-in has returned; when that write fails, the call
  // throws std::runtime_error naming the file (the values stay in memory as unsaved changes).
  // Whoever calls the plug-in's entry points (Load, Unload) or runs its windows opens a
  // ProfileStore::Batch around that in the same way, and ends it, or calls profile().Flush(),
  // where a save is complete.

  // Calls every handler subscribed to the event, in subscription order; the number called.
  int FireEvent(const std::string& event);
  // Runs the registered command; false when no such command is registered.
  bool RunCommand(const std::string& name, HostWindow parent);
  bool HasCommand(const std::string& name) const;
  std::size_t SubscriberCount(const std::string& event) const;

  // "Main/OpenAssayIdDlgEx" asks this function; without one the dialog chooses nothing.
  void SetAssayChooser(AssayChooser chooser) { chooser_ = std::move(chooser); }

  // "Zeta/Toolkit" (plugin/toolkit_handover.h): the first request makes the toolkit with this
  // factory (without one, a HeadlessToolkit) and the host keeps it; later requests get the same.
  void SetToolkitFactory(ToolkitFactory factory) { toolkitFactory_ = std::move(factory); }
  // The toolkit handed to the plug-in; null until it asked.
  toolkit::Toolkit* pluginToolkit() const { return pluginToolkit_.get(); }
  // The same, when it is the headless one; null otherwise.
  toolkit::HeadlessToolkit* headlessToolkit() const;
  // Destroys the plug-in's top-level windows as the system does with their parent window (before
  // Unload), inside one batch of the profile; the number destroyed. Only the headless toolkit
  // keeps a list of them; with another toolkit nothing happens.
  int DestroyPluginWindows();

  const std::vector<RecordedMenuItem>& menuItems() const { return menuItems_; }
  // The handles the plug-in passed to UnregisterCommand and Unsubscribe, in order.
  const std::vector<HostHandle>& unregisteredCommands() const { return unregisteredCommands_; }
  const std::vector<HostHandle>& unsubscribed() const { return unsubscribed_; }
  // The names of the services the plug-in called, in order.
  const std::vector<std::string>& serviceCalls() const { return serviceCalls_; }
  const std::vector<std::string>& openedAssayFiles() const { return openedAssayFiles_; }
  ProfileStore& profile() { return profile_; }
  const HostOptions& options() const { return options_; }

  // Entry points of the C table (public so that the table's trampolines can reach them).
  HostHandle Subscribe(const char* event, HostEventHandler handler);
  std::int32_t Unsubscribe(HostHandle handle);
  HostHandle RegisterCommand(const char* name, HostCommandHandler handler);
  std::int32_t UnregisterCommand(HostHandle handle);
  std::intptr_t CallService(const std::string& name, std::uintptr_t wparam, std::intptr_t lparam);
  bool HasService(const std::string& name) const;

  static StandaloneHost* Active();

 private:
  struct Subscription {
    std::string event;
    HostEventHandler handler;
  };
  struct Command {
    std::string name;
    HostCommandHandler handler;
  };

  std::intptr_t Profile(const std::string& name, std::uintptr_t wparam, std::intptr_t lparam);
  std::intptr_t ChooseAssays(std::uintptr_t wparam, std::intptr_t lparam);
  std::intptr_t HandOverToolkit(std::uintptr_t wparam);

  HostOptions options_;
  HostServices table_{};
  ProfileStore profile_;
  std::map<std::uintptr_t, Subscription> subscriptions_;  // by handle, i.e. subscription order
  std::map<std::uintptr_t, Command> commands_;
  std::uintptr_t nextHandle_ = 1;
  std::vector<RecordedMenuItem> menuItems_;
  std::vector<std::string> openedAssayFiles_;
  AssayChooser chooser_;
  ToolkitFactory toolkitFactory_;
  std::unique_ptr<toolkit::Toolkit> pluginToolkit_;
  std::vector<HostHandle> unregisteredCommands_;
  std::vector<HostHandle> unsubscribed_;
  std::vector<std::string> serviceCalls_;
  std::u16string uriBuffer_;  // keeps the answer of "DB/GetConnectionUri" alive
};

}  // namespace zeta::host
