/*
 * Tests the message page, which shows a MessageLog's entries through the headless toolkit. The
 * test fixture builds a page bound to the log, and each test ticks filter boxes or presses keys,
 * then reads back the page's text control. The shown text is built from the log's entries filtered
 * by the log's show flags. Tests that add entries must call RenderText, while a click on a filter
 * box changes the flag and re-renders by itself.
 */
#include "ui/dlg_msg.h"

#include <gtest/gtest.h>

#include "resources/dialog_ids.h"
#include "support/headless_fixture.h"

namespace zeta::ui {

namespace driver = toolkit::driver;
using toolkit::kKeyEnter;
using toolkit::kKeyEscape;

namespace {

// The text for an empty log begins with a line break, a space and a tab before the sentence.
constexpr const char* kNoMessages = "\r\n \tПредупреждений и ошибок нет.";

class DlgMsgTest : public ::testing::Test {
 protected:
  // The constructor body runs only after all three members exist, so Create can use the fixture's
  // toolkit and parent.
  DlgMsgTest() { page.Create(fixture.toolkit, *fixture.parent, fixture.kTab, fixture.margins); }

  std::string Shown() { return page.window().Text(ids::kMsgText); }

  test::HeadlessFixture fixture;
  // Declared before page because the page's initializer takes this log by reference.
  MessageLog log{fixture.strings};
  CDlgMSG page{log};
};

TEST_F(DlgMsgTest, StartsClearedWithEveryFilterTicked) {
  EXPECT_EQ(Shown(), kNoMessages);
  for (std::int32_t box : {ids::kMsgShowErrors, ids::kMsgShowWarnings, ids::kMsgShowInfo}) {
    EXPECT_TRUE(page.window().IsChecked(box)) << box;
  }
}

TEST_F(DlgMsgTest, TheFilterBoxesChooseWhatIsShownAndNumbered) {
  log.AddError("E1");
  log.AddError("E2");
  log.AddWarning("W");
  page.RenderText();
  // Each entry is a numbered heading line followed by a tab-indented text line. The number counts
  // the entries actually shown.
  EXPECT_EQ(Shown(),
            "1.  Ошибка! \r\n\tE1\r\n2.  Ошибка! \r\n\tE2\r\n3. Предупреждение! \r\n\tW\r\n");

  // The click alone flips the log flag and rebuilds the text; no RenderText call follows. The one
  // warning left is renumbered 1.
  driver::Click(page.window(), ids::kMsgShowErrors);  // untick errors
  EXPECT_FALSE(log.showErrors());
  EXPECT_EQ(Shown(), "1. Предупреждение! \r\n\tW\r\n");

  driver::Click(page.window(), ids::kMsgShowWarnings);
  // With errors and warnings both hidden and no info entries, the text is empty, not the empty-log
  // sentence.
  EXPECT_EQ(Shown(), "");

  driver::Click(page.window(), ids::kMsgShowErrors);  // tick again
  EXPECT_EQ(Shown(), "1.  Ошибка! \r\n\tE1\r\n2.  Ошибка! \r\n\tE2\r\n");
}

TEST_F(DlgMsgTest, NoMessagesTextShowsEvenWithEveryBoxOff) {
  for (std::int32_t box : {ids::kMsgShowErrors, ids::kMsgShowWarnings, ids::kMsgShowInfo}) {
    driver::Click(page.window(), box);
  }
  log.Clear();
  page.RenderText();
  // The empty-log text appears whatever the filters say, unlike the empty string seen when entries
  // exist but are all hidden.
  EXPECT_EQ(Shown(), kNoMessages);
}

TEST_F(DlgMsgTest, EscAndEnterAreSwallowed) {
  page.window().Show(true);
  driver::PressKey(page.window(), kKeyEscape);
  driver::PressKey(page.window(), kKeyEnter);
  EXPECT_TRUE(page.window().IsShown());
  // Neither key closes the page: it stays shown and has no recorded close result.
  EXPECT_FALSE(driver::Headless(page.window()).closedWith());
}

}  // namespace
}  // namespace zeta::ui
