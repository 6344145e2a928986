#include "standalone_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/test_host.h"

namespace zeta::host {
namespace {

int eventCalls = 0;
HostWindow lastCommandWindow = nullptr;

int32_t ZETA_HOST_CALL CountEvent() {
  ++eventCalls;
  return 0;
}

int32_t ZETA_HOST_CALL RememberWindow(HostWindow parent) {
  lastCommandWindow = parent;
  return 0;
}

// What a plug-in's save does inside one call from the host: three values through the service table,
// with a look at the profile file on disk after each.
const HostServices* savingTable = nullptr;
std::filesystem::path savingFile;
std::vector<std::string> fileSeenDuringTheCall;

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::intptr_t SetInt(const char16_t* key, std::int32_t value) {
  return savingTable->CallService(ZETA_SERVICE_PROFILE_SET_INT, reinterpret_cast<uintptr_t>(key),
                                  value);
}

int32_t ZETA_HOST_CALL SaveThreeValues() {
  const double temperature = -25.0;
  EXPECT_EQ(SetInt(u"plugins\\plugZeta\\Conditions/Count", 2), 1);
  fileSeenDuringTheCall.push_back(ReadFile(savingFile));
  EXPECT_EQ(savingTable->CallService(ZETA_SERVICE_PROFILE_SET_DOUBLE,
                                     reinterpret_cast<uintptr_t>(u"plugins\\plugZeta\\settings/T2"),
                                     reinterpret_cast<intptr_t>(&temperature)),
            1);
  fileSeenDuringTheCall.push_back(ReadFile(savingFile));
  EXPECT_EQ(
      savingTable->CallService(ZETA_SERVICE_PROFILE_SET_STRING,
                               reinterpret_cast<uintptr_t>(u"plugins\\plugZeta\\Conditions/Name_0"),
                               reinterpret_cast<intptr_t>(u"метанол")),
      1);
  fileSeenDuringTheCall.push_back(ReadFile(savingFile));
  return 0;
}

int32_t ZETA_HOST_CALL SaveThreeValuesCommand(HostWindow) { return SaveThreeValues(); }

class StandaloneHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eventCalls = 0;
    lastCommandWindow = nullptr;
  }
  test::TempDir dir;
  StandaloneHost host{test::OptionsIn(dir.path())};
};

TEST_F(StandaloneHostTest, DispatchesEventsToSubscribersUntilUnsubscribed) {
  const HostServices* table = host.services();
  HostHandle first = table->Subscribe(ZETA_EVENT_MODULES_LOADED, CountEvent);
  HostHandle second = table->Subscribe(ZETA_EVENT_MODULES_LOADED, CountEvent);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first, second);
  EXPECT_EQ(host.FireEvent(ZETA_EVENT_MODULES_LOADED), 2);
  EXPECT_EQ(host.FireEvent("Other/Event"), 0);
  EXPECT_EQ(table->Unsubscribe(first), 1);
  EXPECT_EQ(table->Unsubscribe(first), 0);  // already gone
  EXPECT_EQ(table->Unsubscribe(nullptr), 0);
  EXPECT_EQ(host.FireEvent(ZETA_EVENT_MODULES_LOADED), 1);
  EXPECT_EQ(eventCalls, 3);
}

TEST_F(StandaloneHostTest, RunsRegisteredCommandsWithTheParentWindow) {
  const HostServices* table = host.services();
  EXPECT_FALSE(host.RunCommand(ZETA_COMMAND_MENU, nullptr));
  HostHandle command = table->RegisterCommand(ZETA_COMMAND_MENU, RememberWindow);
  int window = 0;
  EXPECT_TRUE(host.RunCommand(ZETA_COMMAND_MENU, &window));
  EXPECT_EQ(lastCommandWindow, &window);
  EXPECT_EQ(table->UnregisterCommand(command), 1);
  EXPECT_FALSE(host.HasCommand(ZETA_COMMAND_MENU));
}

TEST_F(StandaloneHostTest, OnlyOneHostIsActiveAtATime) {
  EXPECT_EQ(StandaloneHost::Active(), &host);
  EXPECT_THROW(StandaloneHost(test::OptionsIn(dir.path())), std::logic_error);
  EXPECT_EQ(StandaloneHost::Active(), &host);
}

TEST(StandaloneHost, MissingServicesAreNotOfferedAndAnswerZero) {
  test::TempDir dir;
  HostOptions options = test::OptionsIn(dir.path());
  options.language.reset();
  options.missingServices = {ZETA_SERVICE_PROFILE_SET_INT};
  StandaloneHost host(options);
  const HostServices* table = host.services();
  EXPECT_EQ(table->HasService(ZETA_SERVICE_GET_LANGUAGE), 0);
  EXPECT_EQ(table->HasService(ZETA_SERVICE_PROFILE_SET_INT), 0);
  EXPECT_EQ(table->HasService(ZETA_SERVICE_PROFILE_GET_INT), 1);
  EXPECT_EQ(table->HasService("No/SuchService"), 0);
  EXPECT_EQ(table->CallService(ZETA_SERVICE_GET_LANGUAGE, 0, 0), 0);
  const char16_t key[] = u"k";
  EXPECT_EQ(table->CallService(ZETA_SERVICE_PROFILE_SET_INT, reinterpret_cast<uintptr_t>(key), 5),
            0);
  EXPECT_FALSE(host.profile().GetInt("k"));
}

TEST(StandaloneHost, AProfileThatCannotBeWrittenAnswersZeroInsteadOfThrowing) {
  test::TempDir dir;
  std::ofstream(dir / "blocker") << "x";
  StandaloneHost host(test::OptionsIn(dir / "blocker"));
  const char16_t key[] = u"k";
  EXPECT_EQ(host.services()->CallService(ZETA_SERVICE_PROFILE_SET_INT,
                                         reinterpret_cast<uintptr_t>(key), 5),
            0);
}

// The profile is written once per call from the host into the plug-in, when the call returns: while
// the plug-in saves, the file keeps the whole previous profile, and afterwards it holds every value
// of the save. A crash in the middle of a save therefore never leaves half of it on disk.
TEST(StandaloneHost, WritesTheProfileOnceWhenACallIntoThePlugInReturns) {
  struct Case {
    const char* title;
    std::function<void(StandaloneHost&)> call;
  };
  const Case cases[] = {
      {"an event",
       [](StandaloneHost& host) {
         host.services()->Subscribe(ZETA_EVENT_MODULES_LOADED, SaveThreeValues);
         EXPECT_EQ(host.FireEvent(ZETA_EVENT_MODULES_LOADED), 1);
       }},
      {"a command",
       [](StandaloneHost& host) {
         host.services()->RegisterCommand(ZETA_COMMAND_MENU, SaveThreeValuesCommand);
         EXPECT_TRUE(host.RunCommand(ZETA_COMMAND_MENU, nullptr));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    test::TempDir dir;
    StandaloneHost host(test::OptionsIn(dir.path()));
    savingTable = host.services();
    savingFile = host.profile().file();
    fileSeenDuringTheCall.clear();
    host.profile().Set("plugins\\plugZeta\\settings/lenround",
                       3);  // outside a call: written at once
    const std::string before = ReadFile(savingFile);
    ASSERT_NE(before, "");

    c.call(host);

    EXPECT_EQ(fileSeenDuringTheCall, std::vector<std::string>(3, before));
    const ProfileStore reread(savingFile);
    EXPECT_EQ(reread.GetInt("plugins\\plugZeta\\settings/lenround"), 3);
    EXPECT_EQ(reread.GetInt("plugins\\plugZeta\\Conditions/Count"), 2);
    EXPECT_EQ(reread.GetDouble("plugins\\plugZeta\\settings/T2"), -25.0);
    EXPECT_EQ(reread.GetString("plugins\\plugZeta\\Conditions/Name_0"), "метанол");
  }
}

// A profile that cannot be written at the end of a call is not passed over: the host's call into
// the plug-in throws, naming the file, once the plug-in has returned (nothing unwinds into it), and
// the values stay in memory for the next write.
TEST(StandaloneHost, AProfileThatCannotBeWrittenAfterACallIsReportedToTheHost) {
  test::TempDir dir;
  std::ofstream(dir / "blocker") << "x";
  StandaloneHost host(test::OptionsIn(dir / "blocker"));
  savingTable = host.services();
  savingFile = host.profile().file();
  fileSeenDuringTheCall.clear();
  host.services()->RegisterCommand(ZETA_COMMAND_MENU, SaveThreeValuesCommand);
  try {
    host.RunCommand(ZETA_COMMAND_MENU, nullptr);
    FAIL() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("blocker"), std::string::npos) << error.what();
  }
  EXPECT_EQ(host.profile().GetInt("plugins\\plugZeta\\Conditions/Count"), 2);
  EXPECT_TRUE(host.profile().hasUnsavedChanges());
}

}  // namespace
}  // namespace zeta::host
