#pragma once
// A standalone host over a temporary workspace, with the plug-in side's typed access to it.

#include "plugin/host_api.h"
#include "standalone_host.h"
#include "support/temp_dir.h"

namespace zeta::test {

inline host::HostOptions OptionsIn(const std::filesystem::path& workspace) {
  host::HostOptions options;
  options.workspace = workspace;
  return options;
}

struct TestHost {
  explicit TestHost(host::HostOptions options = {}) : host(WithWorkspace(std::move(options), dir)) {
    api = HostApi(host.services());
  }

  static host::HostOptions WithWorkspace(host::HostOptions options, const TempDir& folder) {
    if (options.workspace.empty()) options.workspace = folder.path();
    return options;
  }

  TempDir dir;
  host::StandaloneHost host;
  HostApi api;
};

}  // namespace zeta::test
