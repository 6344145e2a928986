#pragma once
// The choice of the window toolkit backend. The plug-in draws real windows with the Qt backend
// when it runs inside a Qt application (the desktop host has created a QApplication) and keeps
// its windows in memory with the headless backend otherwise (tests, the command line). This
// header includes no Qt header, so any part of the program may make the choice.

#include <memory>

#include "platform/string_table.h"
#include "toolkit/dialog_template.h"
#include "toolkit/toolkit.h"

namespace zeta::toolkit {

// True when the process runs a QApplication (a widgets application, not only a core one).
bool RunsInsideQtApplication();

// A QtToolkit when RunsInsideQtApplication(), a HeadlessToolkit otherwise. The templates and the
// strings must outlive the toolkit.
std::unique_ptr<Toolkit> MakeDesktopOrHeadlessToolkit(const DialogTemplates& templates,
                                                      const StringTable& strings);

}  // namespace zeta::toolkit
