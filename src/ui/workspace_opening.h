#pragma once
// Opening the workspace: the reference tables are read once into the workspace's snapshot, and the
// catalogue with the calculation settings is built from it, sizing the result tables. The main
// window does this when it is built; the tools and tests that need a workspace like the plug-in's
// do the same. Database failures leave as DataBase::SqlException.

#include <cstdint>

#include "calc/workspace.h"
#include "plugin/host_api.h"

namespace zeta::ui {

// languageId chooses the aliases' locale (1049: "ru", otherwise "en").
void OpenWorkspace(Workspace& workspace, const HostApi& host, std::uint16_t languageId);

}  // namespace zeta::ui
