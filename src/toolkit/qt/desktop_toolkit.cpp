/*
 * Picks the toolkit backend at run time: a widgets QApplication gives the QtToolkit, anything else
 * gives the HeadlessToolkit.
 */
#include "toolkit/qt/desktop_toolkit.h"

#include <QApplication>

#include "toolkit/headless.h"
#include "toolkit/qt/qt_toolkit.h"

namespace zeta::toolkit {

bool RunsInsideQtApplication() {
  // qobject_cast yields null both for a plain QCoreApplication and when no application object
  // exists.
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

std::unique_ptr<Toolkit> MakeDesktopOrHeadlessToolkit(const DialogTemplates& templates,
                                                      const StringTable& strings) {
  if (RunsInsideQtApplication()) return std::make_unique<QtToolkit>(templates, strings);
  return std::make_unique<HeadlessToolkit>(templates, strings);
}

}  // namespace zeta::toolkit
