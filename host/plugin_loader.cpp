// The plug-in loader: dlopen by path (LoadLibraryW in the Windows build) and the three exported
// names.

#include "plugin_loader.h"

#include <stdexcept>

namespace zeta::host {
namespace {

template <typename Function>
Function Resolve(const LoadedLibrary& library, const std::string& path, const char* name) {
  void* address = library.Symbol(name);
  if (address == nullptr) {
    throw std::runtime_error("plug-in " + path + " does not export " + name);
  }
  return reinterpret_cast<Function>(address);
}

}  // namespace

PluginLibrary::PluginLibrary(const std::string& path) : path_(path) {
  std::string error;
  library_ = LoadedLibrary::Load(path, &error);
  if (!library_.loaded()) throw std::runtime_error("cannot load plug-in " + path + ": " + error);
  getPluginInfo_ = Resolve<GetPluginInfoFunction>(library_, path, ZETA_ENTRY_GET_PLUGIN_INFO);
  load_ = Resolve<LoadFunction>(library_, path, ZETA_ENTRY_LOAD);
  unload_ = Resolve<UnloadFunction>(library_, path, ZETA_ENTRY_UNLOAD);
}

}  // namespace zeta::host
