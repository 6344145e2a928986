// The plug-in's lifecycle linked into the test program (the same objects as the library), where
// the database layer's location can be seen; and the satellite's file name.

#include <gtest/gtest.h>

#include "database/database.h"
#include "platform/module.h"
#include "plugin/plugin_entry.h"
#include "plugin/plugin_state.h"
#include "support/test_host.h"

namespace zeta::test {
namespace {

TEST(PluginState, ModulesLoadedStoresTheHostDatabaseUriAsTheLocation) {
  host::HostOptions options;
  options.databaseUri = "file:/data/cds.sqlite?mode=ro";
  TestHost host(std::move(options));
  DataBase::DataBaseConnectionBase::Instance().SetLocation("before");

  ASSERT_EQ(Load(host.host.services()), 0);
  EXPECT_EQ(DataBase::DataBaseConnectionBase::Instance().location(), "before");
  host.host.FireEvent(ZETA_EVENT_MODULES_LOADED);
  EXPECT_EQ(DataBase::DataBaseConnectionBase::Instance().location(),
            "file:/data/cds.sqlite?mode=ro");
  ASSERT_NE(plugin::State(), nullptr);
  EXPECT_EQ(plugin::State()->languageId, 1049);
  EXPECT_NE(plugin::State()->command, nullptr);
  EXPECT_TRUE(plugin::State()->host.profilePrefix().empty());  // until the menu command

  EXPECT_EQ(Unload(), 0);
  // The location object is deleted; a new one starts empty.
  EXPECT_EQ(DataBase::DataBaseConnectionBase::Instance().location(), "");
  EXPECT_EQ(plugin::State()->command, nullptr);
  EXPECT_FALSE(plugin::State()->resourceLibrary.loaded());
}

// The event may come again when the host loads more modules: one command, one menu item, and
// Unload leaves no command behind.
TEST(PluginState, ModulesLoadedAgainRegistersNothingMore) {
  TestHost host;
  ASSERT_EQ(Load(host.host.services()), 0);
  host.host.FireEvent(ZETA_EVENT_MODULES_LOADED);
  const HostHandle command = plugin::State()->command;
  ASSERT_NE(command, nullptr);
  host.host.FireEvent(ZETA_EVENT_MODULES_LOADED);
  EXPECT_EQ(plugin::State()->command, command);
  EXPECT_EQ(host.host.menuItems().size(), 1U);

  EXPECT_EQ(Unload(), 0);
  EXPECT_FALSE(host.host.HasCommand(ZETA_COMMAND_MENU));
}

TEST(PluginState, LoadWithoutATableReturnsZero) {
  EXPECT_EQ(Load(nullptr), 0);
  EXPECT_EQ(Unload(), 0);
}

TEST(SatelliteFile, TheAbbreviationGoesBeforeTheExtension) {
  struct Case {
    const char* module;
    const char* expected;
  };
  const Case cases[] = {
      {"/opt/cds/plugins/plugZeta.so", "/opt/cds/plugins/plugZetaENU.so"},
      {"C:\\CDS\\Plugins\\plugZeta.dll", "C:\\CDS\\Plugins\\plugZetaENU.dll"},
      {"/opt/my.plugins/plugZeta.so", "/opt/my.plugins/plugZetaENU.so"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    EXPECT_EQ(SatellitePath(c.module, "ENU"), c.expected);
  }
  EXPECT_EQ(LanguageAbbreviation(1033), "ENU");
  EXPECT_EQ(LanguageAbbreviation(1049), "RUS");
  EXPECT_EQ(LanguageAbbreviation(0), std::nullopt);
}

}  // namespace
}  // namespace zeta::test
