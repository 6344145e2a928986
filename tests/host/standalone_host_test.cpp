#include "standalone_host.h"

#include <gtest/gtest.h>

#include <fstream>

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

}  // namespace
}  // namespace zeta::host
