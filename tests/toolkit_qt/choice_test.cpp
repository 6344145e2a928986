// Which backend the program gets: headless without an application or with only a
// QCoreApplication, Qt inside a QApplication. The choice is made before and after an application
// exists, so these cases run in a process of their own, one application after another.

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <string>

#include "toolkit/headless.h"
#include "toolkit/qt/desktop_toolkit.h"
#include "toolkit/qt/qt_toolkit.h"

namespace zeta::toolkit {
namespace {

enum class Application { None, Core, Widgets };
enum class Backend { Headless, Qt };

Backend BackendOf(const Toolkit& toolkit) {
  if (dynamic_cast<const QtToolkit*>(&toolkit) != nullptr) return Backend::Qt;
  if (dynamic_cast<const HeadlessToolkit*>(&toolkit) != nullptr) return Backend::Headless;
  ADD_FAILURE() << "a toolkit of neither backend";
  return Backend::Headless;
}

TEST(BackendChoice, FollowsTheApplicationTheProcessRuns) {
  struct Case {
    std::string name;
    Application application;
    bool insideQtApplication;
    Backend backend;
  };
  const Case cases[] = {
      {"no application (tests, the command line)", Application::None, false, Backend::Headless},
      {"a QCoreApplication is no desktop", Application::Core, false, Backend::Headless},
      {"a QApplication (the desktop host)", Application::Widgets, true, Backend::Qt},
  };
  qputenv("QT_QPA_PLATFORM", "offscreen");
  StringTable strings;
  DialogTemplates templates;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int argc = 1;
    char name[] = "test_toolkit_qt_choice";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> application;
    if (c.application == Application::Core) {
      application = std::make_unique<QCoreApplication>(argc, argv);
    } else if (c.application == Application::Widgets) {
      application = std::make_unique<QApplication>(argc, argv);
    }
    EXPECT_EQ(RunsInsideQtApplication(), c.insideQtApplication);
    const std::unique_ptr<Toolkit> toolkit = MakeDesktopOrHeadlessToolkit(templates, strings);
    EXPECT_EQ(BackendOf(*toolkit), c.backend);
  }
}

}  // namespace
}  // namespace zeta::toolkit
