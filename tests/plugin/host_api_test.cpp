/*
 * Drives HostApi through a TestHost fixture, whose HostOptions set the language, paths and answers
 * and can withhold chosen services. A bare HostApi stands in for a host with no service table. The
 * tests check that values pass through unchanged, including non-ASCII text. They also check that
 * answers are cut to fixed buffers and that every accessor whose service is missing falls back to
 * an empty result or the caller's default instead of failing.
 */
#include "plugin/host_api.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/test_host.h"

namespace zeta {
namespace {

TEST(HostApi, ReportsLanguagePathsAndUri) {
  host::HostOptions options;
  options.language = 1033;
  options.dataPath = "/srv/host/Data/station1";
  options.databaseUri = "file:/srv/host/Data/host.sqlite?mode=ro";
  test::TestHost fixture(options);
  EXPECT_EQ(fixture.api.Language(), 1033);
  EXPECT_EQ(fixture.api.DataPath(), "/srv/host/Data/station1");
  EXPECT_EQ(fixture.api.ConnectionUri(), "file:/srv/host/Data/host.sqlite?mode=ro");
}

TEST(HostApi, MissingLanguageServiceAndEmptyAnswers) {
  host::HostOptions options;
  // With no language set, Language() gives no value rather than a number.
  options.language.reset();
  // Only these two services are withheld; the language service itself stays offered.
  options.missingServices = {ZETA_SERVICE_DATA_PATH, ZETA_SERVICE_CONNECTION_URI};
  test::TestHost fixture(options);
  EXPECT_FALSE(fixture.api.Language());
  EXPECT_EQ(fixture.api.DataPath(), "");  // the buffer stays untouched
  EXPECT_EQ(fixture.api.ConnectionUri(), "");
}

TEST(HostApi, LongDataPathIsCutToTheBuffer) {
  host::HostOptions options;
  options.dataPath = std::string(300, 'p');
  test::TestHost fixture(options);
  // A 300-character path comes back as ZETA_DATA_PATH_CAPACITY - 1 characters, so this checks
  // cutting only while that capacity is at most 300.
  EXPECT_EQ(fixture.api.DataPath(), std::string(ZETA_DATA_PATH_CAPACITY - 1, 'p'));
}

TEST(HostApi, MenuItemAndOpenedFilesReachTheHost) {
  test::TestHost fixture;
  fixture.api.CreateMenuItem("Данные/Расчёты/Определение состава СУГ", ZETA_COMMAND_MENU);
  fixture.api.OpenAssayFile("/data/Проба 1.chr");
  ASSERT_EQ(fixture.host.menuItems().size(), 1U);
  // The request records its own struct size in cbSize.
  EXPECT_EQ(fixture.host.menuItems()[0].cbSize, static_cast<int32_t>(sizeof(MenuItemRequest)));
  EXPECT_EQ(fixture.host.menuItems()[0].menuPath, "Данные/Расчёты/Определение состава СУГ");
  EXPECT_EQ(fixture.host.menuItems()[0].commandName, ZETA_COMMAND_MENU);
  EXPECT_EQ(fixture.host.openedAssayFiles(), std::vector<std::string>{"/data/Проба 1.chr"});
}

TEST(HostApi, ChosenAssays) {
  struct Case {
    std::vector<int32_t> chosen;
    std::vector<int32_t> expected;
  };
  // One entry more than the 256 the chooser buffer holds.
  const std::vector<int32_t> tooMany(257, 7);
  // The cases cover an empty choice, order kept as given, exactly the buffer size, and one over
  // it, which comes back empty.
  const Case cases[] = {
      {{}, {}},
      {{12, 5, 40}, {12, 5, 40}},
      {std::vector<int32_t>(256, 3), std::vector<int32_t>(256, 3)},
      {tooMany, {}},  // more than the buffer holds means nothing was chosen
  };
  test::TestHost fixture;
  // The address of a local int serves as an opaque window handle; the chooser must receive that
  // same pointer.
  int owner = 0;
  for (const Case& c : cases) {
    // Reset on each case, so a value left from an earlier case cannot pass the owner check.
    HostWindow seenOwner = nullptr;
    // The lambda holds c by reference and is replaced on the next iteration, so it is used only
    // within this case's ChooseAssays call.
    fixture.host.SetAssayChooser([&](HostWindow window) {
      seenOwner = window;
      return c.chosen;
    });
    // The chosen size is streamed so that a failure names the case.
    EXPECT_EQ(fixture.api.ChooseAssays(&owner), c.expected) << c.chosen.size();
    EXPECT_EQ(seenOwner, &owner);
  }
}

TEST(HostApi, ProfileKeysCarryThePrefixOnlyWhenSet) {
  // No fixture is needed because ProfileKey only builds strings.
  HostApi api;
  EXPECT_EQ(api.ProfileKey("settings", "calc_type"), "settings/calc_type");
  // Once set, the prefix and a backslash go in front of section/name; for example, settings and
  // calc_type become plugins\plugZeta\settings/calc_type.
  api.SetProfilePrefix("plugins\\plugZeta");
  EXPECT_EQ(api.ProfileKey("settings", "calc_type"), "plugins\\plugZeta\\settings/calc_type");
  EXPECT_EQ(api.ProfileKey("Conditions", "Name_0"), "plugins\\plugZeta\\Conditions/Name_0");
}

TEST(HostApi, ProfileValuesRoundTripUnderTheFullKey) {
  test::TestHost fixture;
  fixture.api.SetProfilePrefix("plugins\\plugZeta");
  EXPECT_TRUE(fixture.api.ProfileSetInt("settings", "lenround", 4));
  EXPECT_TRUE(fixture.api.ProfileSetDouble("settings", "T1", -12.75));
  fixture.api.ProfileSetString("Conditions", "Name_0", "Азот");
  EXPECT_EQ(fixture.api.ProfileGetInt("settings", "lenround", 3), 4);
  EXPECT_EQ(fixture.api.ProfileGetDouble("settings", "T1", 20.0), -12.75);
  EXPECT_EQ(fixture.api.ProfileGetString("Conditions", "Name_0", "x"), "Азот");
  // The host store holds the value under the full prefixed key.
  EXPECT_EQ(fixture.host.profile().GetInt("plugins\\plugZeta\\settings/lenround"), 4);
  // Absent values give the caller's default.
  EXPECT_EQ(fixture.api.ProfileGetInt("settings", "absent", -9), -9);
  EXPECT_EQ(fixture.api.ProfileGetDouble("settings", "absent", 1.5), 1.5);
  EXPECT_EQ(fixture.api.ProfileGetString("settings", "absent", "def"), "def");
}

TEST(HostApi, ProfileStringsAreReadUpTo127Characters) {
  test::TestHost fixture;
  std::string longName;  // 'Ж' is two bytes in UTF-8 and one UTF-16 unit
  for (int i = 0; i < 200; ++i) longName += "Ж";
  fixture.api.ProfileSetString("Conditions", "Name_0", longName);
  std::string expected;
  for (int i = 0; i < 127; ++i) expected += "Ж";
  // 200 copies of Ж are 400 bytes; 127 characters, or 254 bytes, come back, so the limit counts
  // characters, not bytes.
  EXPECT_EQ(fixture.api.ProfileGetString("Conditions", "Name_0", ""), expected);
}

// Each profile accessor asks the host for its own service first: without it a getter gives the
// caller's default and a setter stores nothing (and says so), while the accessors whose services
// are offered keep working. The settings store reads and writes only through these accessors.
TEST(HostApi, EachProfileAccessorWithoutItsServiceGivesTheDefaultOrStoresNothing) {
  // The six profile services, each withheld in turn below.
  const char* const all[] = {ZETA_SERVICE_PROFILE_GET_INT,    ZETA_SERVICE_PROFILE_GET_DOUBLE,
                             ZETA_SERVICE_PROFILE_GET_STRING, ZETA_SERVICE_PROFILE_SET_INT,
                             ZETA_SERVICE_PROFILE_SET_DOUBLE, ZETA_SERVICE_PROFILE_SET_STRING};
  std::vector<std::set<std::string>> rows;
  for (const char* service : all) rows.push_back({service});
  // Seven rows in all: each service missing alone, then all six missing together.
  rows.push_back(std::set<std::string>(std::begin(all), std::end(all)));

  for (const std::set<std::string>& missing : rows) {
    std::string title = "missing:";
    for (const std::string& service : missing) title += " " + service;
    SCOPED_TRACE(title);
    // True when the host still offers the service.
    const auto has = [&missing](const char* service) { return missing.count(service) == 0; };
    host::HostOptions options;
    options.missingServices = missing;
    test::TestHost fixture(options);
    fixture.api.SetProfilePrefix("plugins\\plugZeta");

    EXPECT_EQ(fixture.api.ProfileSetInt("settings", "calc_type", 4),
              has(ZETA_SERVICE_PROFILE_SET_INT));
    EXPECT_EQ(fixture.api.ProfileSetDouble("settings", "T1", -12.5),
              has(ZETA_SERVICE_PROFILE_SET_DOUBLE));
    // The string setter's result is not compared; stringKept alone decides the checks on it.
    fixture.api.ProfileSetString("Conditions", "Name_0", "Азот");

    const bool intKept = has(ZETA_SERVICE_PROFILE_SET_INT);
    const bool doubleKept = has(ZETA_SERVICE_PROFILE_SET_DOUBLE);
    const bool stringKept = has(ZETA_SERVICE_PROFILE_SET_STRING);
    const host::ProfileStore& store = fixture.host.profile();
    EXPECT_EQ(store.GetInt("plugins\\plugZeta\\settings/calc_type").has_value(), intKept);
    EXPECT_EQ(store.GetDouble("plugins\\plugZeta\\settings/T1").has_value(), doubleKept);
    EXPECT_EQ(store.GetString("plugins\\plugZeta\\Conditions/Name_0").has_value(), stringKept);
    // The profile file exists only if at least one setter stored something, so the row with all
    // six missing leaves no file.
    EXPECT_EQ(std::filesystem::exists(fixture.dir / "profile.txt"),
              intKept || doubleKept || stringKept);

    // A value comes back only when it was both stored and readable; with only GET_INT missing,
    // intKept is true but the getter gives -7.
    EXPECT_EQ(fixture.api.ProfileGetInt("settings", "calc_type", -7),
              intKept && has(ZETA_SERVICE_PROFILE_GET_INT) ? 4 : -7);
    EXPECT_EQ(fixture.api.ProfileGetDouble("settings", "T1", 20.0),
              doubleKept && has(ZETA_SERVICE_PROFILE_GET_DOUBLE) ? -12.5 : 20.0);
    EXPECT_EQ(fixture.api.ProfileGetString("Conditions", "Name_0", "def"),
              stringKept && has(ZETA_SERVICE_PROFILE_GET_STRING) ? "Азот" : "def");
  }
}

TEST(HostApi, NoTableAtAll) {
  // A default-built HostApi has no service table, so every query falls back.
  const HostApi api;
  EXPECT_FALSE(api.Has(ZETA_SERVICE_GET_LANGUAGE));
  // Call on an absent service returns 0 rather than failing.
  EXPECT_EQ(api.Call(ZETA_SERVICE_GET_LANGUAGE, 0, 0), 0);
  EXPECT_FALSE(api.Language());
  EXPECT_EQ(api.DataPath(), "");
  // With no table, even a null owner gives an empty choice.
  EXPECT_TRUE(api.ChooseAssays(nullptr).empty());
  EXPECT_EQ(api.ProfileGetInt("settings", "lenround", 3), 3);
  // The setter reports that nothing was stored.
  EXPECT_FALSE(api.ProfileSetInt("settings", "lenround", 3));
}

}  // namespace
}  // namespace zeta
