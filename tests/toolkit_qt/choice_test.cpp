// Which backend the program gets: headless without a QApplication, Qt inside one.

#include <gtest/gtest.h>

#include <QApplication>

#include "toolkit/headless.h"
#include "toolkit/qt/desktop_toolkit.h"
#include "toolkit/qt/qt_toolkit.h"

namespace zeta::toolkit {
namespace {

TEST(BackendChoice, HeadlessWithoutAQtApplicationAndQtInsideOne) {
  StringTable strings;
  DialogTemplates templates;
  EXPECT_FALSE(RunsInsideQtApplication());
  const std::unique_ptr<Toolkit> commandLine = MakeDesktopOrHeadlessToolkit(templates, strings);
  EXPECT_NE(dynamic_cast<HeadlessToolkit*>(commandLine.get()), nullptr);

  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "test_toolkit_qt_choice";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  EXPECT_TRUE(RunsInsideQtApplication());
  const std::unique_ptr<Toolkit> desktop = MakeDesktopOrHeadlessToolkit(templates, strings);
  EXPECT_NE(dynamic_cast<QtToolkit*>(desktop.get()), nullptr);
}

TEST(BackendChoice, ACoreApplicationIsNoDesktop) {
  int argc = 1;
  char name[] = "test_toolkit_qt_choice";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  EXPECT_FALSE(RunsInsideQtApplication());
  StringTable strings;
  DialogTemplates templates;
  const std::unique_ptr<Toolkit> toolkit = MakeDesktopOrHeadlessToolkit(templates, strings);
  EXPECT_NE(dynamic_cast<HeadlessToolkit*>(toolkit.get()), nullptr);
}

}  // namespace
}  // namespace zeta::toolkit
