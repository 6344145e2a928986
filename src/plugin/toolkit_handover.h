#pragma once
// The standalone host's service "Zeta/Toolkit": the host, not the plug-in, decides how the
// plug-in's windows appear (headless for tests and the command line, Qt on the desktop), while
// the plug-in's resource source still decides their texts. The plug-in calls the service once,
// when it first needs a window, with wparam = a ToolkitRequest that names its dialog templates and
// string table (both live as long as the module); the host answers with a toolkit::Toolkit* it
// owns and keeps until after Unload, or 0. Without the service or with 0 the plug-in makes a
// default toolkit of its own.
//
// The request carries C++ objects: only a host built from the same sources (the standalone host
// `zeta`, the tests) offers the service; a real host never does.

#include <cstdint>

#include "platform/string_table.h"
#include "toolkit/dialog_template.h"

#define ZETA_SERVICE_TOOLKIT "Zeta/Toolkit"

namespace zeta {

struct ToolkitRequest {
  std::int32_t cbSize = sizeof(ToolkitRequest);
  const toolkit::DialogTemplates* templates = nullptr;
  const StringTable* strings = nullptr;
};

}  // namespace zeta
