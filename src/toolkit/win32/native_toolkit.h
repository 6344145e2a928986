#pragma once
// The choice of the window toolkit backend in the Windows build, without the Windows headers: the
// plug-in inside a Windows host that hands over no toolkit draws native windows with the Win32
// backend (win32_toolkit.h).

#include <memory>

#include "platform/string_table.h"
#include "toolkit/dialog_template.h"
#include "toolkit/toolkit.h"

namespace zeta::toolkit {

// A Win32Toolkit for the calling thread (the host's user-interface thread). The templates and the
// strings must outlive it.
std::unique_ptr<Toolkit> MakeWin32Toolkit(const DialogTemplates& templates,
                                          const StringTable& strings);

}  // namespace zeta::toolkit
