/*
 * Checks how MessageLog numbers, filters and renders errors, warnings and info messages.
 * RenderText builds the list from the stored messages and the show filters, and text() returns the
 * last rendered result. Formats come from a StringTable, which can be overridden by id.
 */
#include "calc/message_log.h"

#include <gtest/gtest.h>

namespace zeta {
namespace {

class MessageLogTest : public ::testing::Test {
 protected:
  StringTable strings;
  MessageLog log{strings};
};

TEST_F(MessageLogTest, StartsWithNoMessagesAndEveryFilterOn) {
  EXPECT_TRUE(log.noMessages());
  EXPECT_TRUE(log.showErrors());
  EXPECT_TRUE(log.showWarnings());
  EXPECT_TRUE(log.showInfo());
  // With no messages the log renders this fixed text instead of a numbered list.
  EXPECT_EQ(log.RenderText(), "\r\n \tПредупреждений и ошибок нет.");
}

// Messages are added out of order. Rendering puts errors first, then warnings, then info, and
// numbers them in one run. The error label carries two spaces after the number.
TEST_F(MessageLogTest, NumbersAllKindsInOneSequenceErrorsFirst) {
  log.AddWarning("W1");
  log.AddError("E1");
  log.AddInfo("I1");
  log.AddError("E2");
  EXPECT_FALSE(log.noMessages());
  EXPECT_EQ(log.RenderText(),
            "1.  Ошибка! \r\n\tE1\r\n"
            "2.  Ошибка! \r\n\tE2\r\n"
            "3. Предупреждение! \r\n\tW1\r\n"
            "4. Информация! \r\n\tI1\r\n");
  // text() is the string the last RenderText produced.
  EXPECT_EQ(log.text(), log.RenderText());
}

// Hidden kinds take no numbers: with errors hidden, the one warning is "1.". With every filter off
// and messages present, the result is an empty string.
TEST_F(MessageLogTest, NumbersCountOnlyTheShownKinds) {
  struct Case {
    bool errors, warnings, info;
    std::string expected;
  };
  const Case cases[] = {
      {false, true, true, "1. Предупреждение! \r\n\tW\r\n"},
      {true, false, true, "1.  Ошибка! \r\n\tE1\r\n2.  Ошибка! \r\n\tE2\r\n"},
      {false, false, false, ""},
  };
  log.AddError("E1");
  log.AddError("E2");
  log.AddWarning("W");
  for (const Case& c : cases) {
    log.SetFilters(c.errors, c.warnings, c.info);
    EXPECT_EQ(log.RenderText(), c.expected);
  }
}

// Without messages the fixed text appears even with every filter off, and again after Clear.
TEST_F(MessageLogTest, NoMessagesTextIgnoresTheFilters) {
  log.SetFilters(false, false, false);
  EXPECT_EQ(log.RenderText(), "\r\n \tПредупреждений и ошибок нет.");
  log.AddError("E");
  log.Clear();
  EXPECT_EQ(log.RenderText(), "\r\n \tПредупреждений и ошибок нет.");
}

// After Clear, text() still holds what was rendered before it, and the filters set before it are
// unchanged.
TEST_F(MessageLogTest, ClearForgetsMessagesButKeepsFiltersAndText) {
  log.AddError("E");
  log.SetFilters(true, false, true);
  const std::string rendered = log.RenderText();
  log.Clear();
  EXPECT_TRUE(log.noMessages());
  EXPECT_TRUE(log.errors().empty());
  EXPECT_TRUE(log.warnings().empty());
  EXPECT_TRUE(log.infos().empty());
  EXPECT_FALSE(log.showWarnings());
  EXPECT_EQ(log.text(), rendered);  // the page keeps showing the last text until rendered again
}

// Message text is copied as it is. Its line breaks stay and the percent sign is not read as a
// format.
TEST_F(MessageLogTest, MessagesKeepTheirOwnLayoutAndPercentSigns) {
  log.AddError("Доля 5 масс%, \r\n\tстрока");
  EXPECT_EQ(log.RenderText(), "1.  Ошибка! \r\n\tДоля 5 масс%, \r\n\tстрока\r\n");
}

// The index counts errors only, so the warning between E1 and E2 is skipped. Any index from the
// error count upward gives an empty string.
TEST_F(MessageLogTest, FormatErrorForReport) {
  log.AddError("E1");
  log.AddWarning("W1");
  log.AddError("E2");
  EXPECT_EQ(log.FormatErrorForReport(0), "Ошибка! \r\n\tE1\r\n");
  EXPECT_EQ(log.FormatErrorForReport(1), "Ошибка! \r\n\tE2\r\n");
  EXPECT_EQ(log.FormatErrorForReport(2), "");  // index equal to the number of errors
  EXPECT_EQ(log.FormatErrorForReport(100), "");
}

// Ids 157, 158 and 161 replace the no-messages text, the numbered error line and the report's
// error label. Warnings, having no override, keep their built-in Russian format.
TEST(MessageLog, TakesItsFormatsFromTheResourceSource) {
  static const StringEntry kEnglish[] = {
      {157, "No messages."},
      {158, "%i. Error! %s\n"},
      {161, "Error!"},
  };
  StringTable strings;
  strings.SetOverride(kEnglish);
  MessageLog log(strings);
  EXPECT_EQ(log.RenderText(), "No messages.");
  log.AddError("x");
  log.AddWarning("y");
  EXPECT_EQ(log.RenderText(), "1. Error! x\n2. Предупреждение! \r\n\ty\r\n");
  EXPECT_EQ(log.FormatErrorForReport(0), "Error! \r\n\tx\r\n");
}

}  // namespace
}  // namespace zeta
