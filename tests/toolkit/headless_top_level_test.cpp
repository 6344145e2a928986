// What a driver of a loaded plug-in finds in the headless toolkit: the top-level windows by
// template, shown or not, and their destruction with their parent.

#include <gtest/gtest.h>

#include <memory>

#include "platform/string_table.h"
#include "toolkit/headless.h"

namespace zeta::toolkit {
namespace {

constexpr std::int32_t kFirst = 90201;
constexpr std::int32_t kSecond = 90202;

// Deletes its window when the system destroys it, as the plug-in's main window does.
class SelfDeleting : public WindowHandler {
 public:
  std::unique_ptr<Window> window;
  int destroyed = 0;
  void OnDestroy() override {
    ++destroyed;
    window.reset();
  }
};

class Remembering : public WindowHandler {
 public:
  int destroyed = 0;
  void OnDestroy() override { ++destroyed; }
};

TEST(HeadlessTopLevel, FindsWindowsByTemplateAndDestroysEveryOne) {
  StringTable strings;
  DialogTemplates templates;
  templates.SetOverride({DialogTemplate{kFirst, "first", 100, 50, false, {}},
                         DialogTemplate{kSecond, "second", 100, 50, false, {}}});
  HeadlessToolkit toolkit(templates, strings);

  SelfDeleting first;
  first.window = toolkit.CreateModeless(kFirst, first, nullptr);
  Remembering second;
  std::unique_ptr<Window> secondWindow = toolkit.CreateModeless(kSecond, second, nullptr);

  EXPECT_EQ(toolkit.topLevelWindows().size(), 2U);
  EXPECT_EQ(toolkit.FindTopLevel(kFirst), first.window.get());
  EXPECT_EQ(toolkit.FindShownTopLevel(kFirst), nullptr);  // created hidden
  first.window->Show(true);
  EXPECT_EQ(toolkit.FindShownTopLevel(kFirst), first.window.get());
  EXPECT_EQ(toolkit.FindTopLevel(12345), nullptr);

  EXPECT_EQ(toolkit.DestroyTopLevelWindows(), 2);
  EXPECT_EQ(first.destroyed, 1);
  EXPECT_EQ(second.destroyed, 1);
  // The window that deleted itself left the list; the other is still there until it goes.
  EXPECT_EQ(toolkit.FindTopLevel(kFirst), nullptr);
  EXPECT_EQ(toolkit.topLevelWindows().size(), 1U);
  secondWindow.reset();
  EXPECT_TRUE(toolkit.topLevelWindows().empty());
}

class Page : public WindowHandler {};

TEST(HeadlessTopLevel, PagesAreFoundThroughTheirWindowAndTabControl) {
  StringTable strings;
  DialogTemplates templates;
  constexpr std::int32_t kTabs = 1005;
  templates.SetOverride(
      {DialogTemplate{kFirst,
                      "frame",
                      300,
                      200,
                      false,
                      {ControlTemplate{kTabs, ControlKind::TabControl, "", {0, 0, 300, 200}, 0}}},
       DialogTemplate{kSecond, "", 290, 180, true, {}}});
  HeadlessToolkit toolkit(templates, strings);
  Remembering frame;
  std::unique_ptr<Window> window = toolkit.CreateModeless(kFirst, frame, nullptr);
  Page first;
  Page second;
  std::unique_ptr<Window> firstPage = toolkit.CreatePage(kSecond, first, *window, kTabs, {});
  std::unique_ptr<Window> secondPage = toolkit.CreatePage(kSecond, second, *window, kTabs, {});
  HeadlessWindow& frameWindow = driver::Headless(*window);

  ASSERT_EQ(frameWindow.pages().size(), 2U);
  EXPECT_EQ(frameWindow.pages()[1], secondPage.get());
  EXPECT_EQ(frameWindow.pages()[0]->hostControlId(), kTabs);
  EXPECT_EQ(frameWindow.ShownPage(kTabs), nullptr);  // pages start hidden
  secondPage->Show(true);
  EXPECT_EQ(frameWindow.ShownPage(kTabs), secondPage.get());
  EXPECT_EQ(frameWindow.ShownPage(999), nullptr);

  secondPage.reset();
  EXPECT_EQ(frameWindow.pages().size(), 1U);
  window.reset();  // the frame goes before its remaining page
  EXPECT_EQ(driver::Headless(*firstPage).parent(), nullptr);
}

}  // namespace
}  // namespace zeta::toolkit
