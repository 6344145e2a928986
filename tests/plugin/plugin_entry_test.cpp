// The plug-in through its exported entry points, loaded from the built library by the standalone
// host as a real host loads it: the record, the lifecycle, the menu command and the language
// resources.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "loaded_plugin.h"
#include "platform/string_table.h"
#include "platform/utf.h"
#include "resources/dialog_ids.h"
#include "resources/string_ids.h"
#include "toolkit/tab_control.h"

namespace zeta::test {
namespace {

using toolkit::HeadlessWindow;

std::string Text16(const char16_t* text) {
  return text == nullptr ? std::string() : Utf16ToUtf8(std::u16string_view(text));
}

std::size_t CountCalls(const host::StandaloneHost& host, const std::string& service) {
  const auto& calls = host.serviceCalls();
  return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), service));
}

TEST(PluginInfoRecord, DescribesThePlugInBeforeLoad) {
  LoadedPlugin plugin;
  const PluginInfo* info = plugin.library().Info();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->cbSize, static_cast<std::int32_t>(sizeof(PluginInfo)));
  EXPECT_EQ(Text16(info->moduleName), "plugZeta");
  EXPECT_EQ(Text16(info->title), "Расчет Zeta: Состав СУГ");
  unsigned char bytes[4];
  std::memcpy(bytes, &info->version, 4);
  EXPECT_EQ(std::vector<int>(bytes, bytes + 4), (std::vector<int>{1, 0, 0, 1}));
  for (const char16_t* text :
       {info->makerName, info->supportEmail, info->ownerNotice, info->webSite}) {
    EXPECT_FALSE(Text16(text).empty());
  }
  // The field order of the host's record; the 32-bit size (48) is checked where it is built.
  EXPECT_LT(offsetof(PluginInfo, moduleName), offsetof(PluginInfo, version));
  EXPECT_LT(offsetof(PluginInfo, version), offsetof(PluginInfo, title));
  EXPECT_LT(offsetof(PluginInfo, title), offsetof(PluginInfo, makerName));
  EXPECT_LT(offsetof(PluginInfo, makerName), offsetof(PluginInfo, supportEmail));
  EXPECT_LT(offsetof(PluginInfo, supportEmail), offsetof(PluginInfo, ownerNotice));
  EXPECT_LT(offsetof(PluginInfo, ownerNotice), offsetof(PluginInfo, webSite));
  EXPECT_LT(offsetof(PluginInfo, webSite), offsetof(PluginInfo, pluginGuid));
  EXPECT_EQ(sizeof(PluginGuid), 16U);
  if constexpr (sizeof(void*) == 4) {
    // The host's 32-bit record, field by field: nine 4-byte words, then the 16-byte GUID.
    EXPECT_EQ(info->cbSize, 48);
    const std::size_t offsets[] = {
        offsetof(PluginInfo, moduleName),   offsetof(PluginInfo, version),
        offsetof(PluginInfo, title),        offsetof(PluginInfo, makerName),
        offsetof(PluginInfo, supportEmail), offsetof(PluginInfo, ownerNotice),
        offsetof(PluginInfo, webSite),      offsetof(PluginInfo, pluginGuid)};
    for (std::size_t i = 0; i < std::size(offsets); ++i) EXPECT_EQ(offsets[i], 4 * (i + 1)) << i;
  }
}

TEST(PluginLifecycle, ModulesLoadedRegistersTheCommandAndTheMenuItem) {
  LoadedPlugin plugin;
  EXPECT_EQ(plugin.Load(), 0);
  EXPECT_EQ(plugin.host().SubscriberCount(ZETA_EVENT_MODULES_LOADED), 1U);
  EXPECT_FALSE(plugin.host().HasCommand(ZETA_COMMAND_MENU));
  EXPECT_EQ(CountCalls(plugin.host(), ZETA_SERVICE_CONNECTION_URI), 0U);

  EXPECT_EQ(plugin.host().FireEvent(ZETA_EVENT_MODULES_LOADED), 1);
  EXPECT_TRUE(plugin.host().HasCommand(ZETA_COMMAND_MENU));
  ASSERT_EQ(plugin.host().menuItems().size(), 1U);
  const host::RecordedMenuItem& item = plugin.host().menuItems()[0];
  EXPECT_EQ(item.cbSize, static_cast<std::int32_t>(sizeof(MenuItemRequest)));
  EXPECT_EQ(item.menuPath, StringTable().Load(ids::kMenuItemPath));
  EXPECT_EQ(item.menuPath, "Данные/Расчёты/Определение состава СУГ");
  EXPECT_EQ(item.commandName, ZETA_COMMAND_MENU);
  EXPECT_EQ(CountCalls(plugin.host(), ZETA_SERVICE_CONNECTION_URI), 1U);
  // Nothing is opened before the user picks the menu item: no window, no reference database.
  EXPECT_EQ(plugin.host().pluginToolkit(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(plugin.ReferenceDatabase()));

  plugin.Close();
  EXPECT_FALSE(plugin.host().HasCommand(ZETA_COMMAND_MENU));
  EXPECT_EQ(plugin.host().SubscriberCount(ZETA_EVENT_MODULES_LOADED), 0U);
}

TEST(PluginLifecycle, UnloadBeforeModulesLoadedPassesAZeroCommandHandle) {
  LoadedPlugin plugin;
  ASSERT_EQ(plugin.Load(), 0);
  EXPECT_EQ(plugin.library().Unload(), 0);
  EXPECT_EQ(plugin.host().unregisteredCommands(), std::vector<HostHandle>{nullptr});
  ASSERT_EQ(plugin.host().unsubscribed().size(), 1U);
  EXPECT_NE(plugin.host().unsubscribed()[0], nullptr);
  EXPECT_EQ(plugin.host().SubscriberCount(ZETA_EVENT_MODULES_LOADED), 0U);
}

TEST(PluginLifecycle, FirstMenuCommandOpensTheWorkspaceLaterOnesOnlyShowTheWindow) {
  LoadedPlugin plugin;
  plugin.Load();
  plugin.host().FireEvent(ZETA_EVENT_MODULES_LOADED);

  ASSERT_TRUE(plugin.MenuCommand());
  EXPECT_TRUE(std::filesystem::exists(plugin.ReferenceDatabase()));
  ASSERT_EQ(plugin.toolkit().topLevelWindows().size(), 1U);
  HeadlessWindow* main = plugin.toolkit().FindShownTopLevel(ids::kDlgMain);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->Caption(),
            "Расчет Zeta. Определение состава СУГ, расчет давления, плотности и октанового "
            "числа. 1.1.0.15");
  EXPECT_EQ(main->Tab(ids::kMainInputTabs).Count(), 2);
  EXPECT_EQ(main->Tab(ids::kMainResultTabs).Count(), 6);
  // The first page of each tab control is shown, and a driver reaches the pages through it.
  ASSERT_NE(main->ShownPage(ids::kMainInputTabs), nullptr);
  EXPECT_EQ(main->ShownPage(ids::kMainInputTabs)->dialogTemplate().id, ids::kDlgAssayList);
  toolkit::driver::SelectTab(*main, ids::kMainResultTabs, 5);
  ASSERT_NE(main->ShownPage(ids::kMainResultTabs), nullptr);
  EXPECT_EQ(main->ShownPage(ids::kMainResultTabs)->dialogTemplate().id, ids::kDlgMessages);
  EXPECT_TRUE(plugin.toolkit().messageBoxes().empty());
  // The profile is read under the plug-in's prefix from the first menu command on.
  const std::size_t reads = CountCalls(plugin.host(), ZETA_SERVICE_PROFILE_GET_INT);
  EXPECT_GT(reads, 0U);

  toolkit::driver::CloseBox(*main);
  EXPECT_FALSE(main->IsShown());
  const std::size_t callsBefore = plugin.host().serviceCalls().size();
  ASSERT_TRUE(plugin.MenuCommand());
  EXPECT_EQ(plugin.toolkit().topLevelWindows().size(), 1U);
  EXPECT_EQ(plugin.toolkit().FindShownTopLevel(ids::kDlgMain), main);
  // Neither the catalogue nor the settings are read again.
  EXPECT_EQ(plugin.host().serviceCalls().size(), callsBefore);
}

TEST(PluginLifecycle, ADatabaseFailureWhileOpeningIsShownAndTheHostGoesOn) {
  LoadedPlugin plugin;
  plugin.Load();
  plugin.host().FireEvent(ZETA_EVENT_MODULES_LOADED);
  // Another program's file stands where the reference database belongs.
  std::filesystem::create_directories(plugin.ReferenceDatabase().parent_path());
  std::ofstream(plugin.ReferenceDatabase()) << "not a database, but long enough to be read as one "
                                               "by a program that tries";

  ASSERT_TRUE(plugin.MenuCommand());
  ASSERT_EQ(plugin.toolkit().messageBoxes().size(), 1U);
  EXPECT_EQ(plugin.toolkit().messageBoxes()[0].icon, toolkit::MessageIcon::Error);
  EXPECT_EQ(plugin.toolkit().FindTopLevel(ids::kDlgMain), nullptr);

  // Once the file is gone, the next menu command opens the workspace.
  std::filesystem::remove(plugin.ReferenceDatabase());
  ASSERT_TRUE(plugin.MenuCommand());
  EXPECT_NE(plugin.toolkit().FindShownTopLevel(ids::kDlgMain), nullptr);
  EXPECT_EQ(plugin.toolkit().messageBoxes().size(), 1U);
}

}  // namespace
}  // namespace zeta::test
