#pragma once
// Loads the plug-in library as a host does: by its file path, resolving the three exported names
// GetPluginInfo, Load and Unload, and releasing the library at the end. The standalone host and
// the tests load the real plugZeta library through it.

#include <cstdint>
#include <string>

#include "platform/module.h"
#include "plugin/plugin_entry.h"

namespace zeta::host {

class PluginLibrary {
 public:
  // Loads the library; throws std::runtime_error naming the path and the system's reason when it
  // cannot be loaded or lacks one of the three exported names.
  explicit PluginLibrary(const std::string& path);
  // Releases the library (the host calls Unload first).
  ~PluginLibrary() = default;
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  const std::string& path() const { return path_; }
  const PluginInfo* Info() const { return getPluginInfo_(); }
  std::int32_t Load(const HostServices* services) const { return load_(services); }
  std::int32_t Unload() const { return unload_(); }
  // Releases the library now; nothing of it may be called afterwards.
  void Close() { library_.Release(); }

 private:
  std::string path_;
  LoadedLibrary library_;
  GetPluginInfoFunction getPluginInfo_ = nullptr;
  LoadFunction load_ = nullptr;
  UnloadFunction unload_ = nullptr;
};

}  // namespace zeta::host
