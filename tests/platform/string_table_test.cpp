/*
 * Checks the string table. The built-in entries must have strictly increasing ids and no empty
 * texts. Load returns the exact text for an id, or an empty string when there is none. An override
 * set on an instance takes precedence, with a fallback to the built-in Russian texts, until it is
 * cleared.
 */
#include "platform/string_table.h"

#include <gtest/gtest.h>

#include <set>

namespace zeta {
namespace {

TEST(StringTable, BuiltInTableIsSortedUniqueAndComplete) {
  const auto entries = BuiltInStrings();
  ASSERT_FALSE(entries.empty());
  // Strictly increasing ids prove both the sort order and that no id appears twice.
  for (std::size_t i = 1; i < entries.size(); ++i) {
    EXPECT_LT(entries[i - 1].id, entries[i].id) << "entry " << i;
  }
  for (const StringEntry& entry : entries) {
    EXPECT_GE(entry.id, 103);
    ASSERT_NE(entry.text, nullptr);
    EXPECT_STRNE(entry.text, "") << entry.id;
  }
}

TEST(StringTable, LoadsTextsByIdExactly) {
  const StringTable table;
  EXPECT_EQ(table.Load(103), "Данные/Расчёты/Определение состава СУГ");
  EXPECT_EQ(table.Load(157), "\r\n \tПредупреждений и ошибок нет.");
  EXPECT_EQ(table.Load(158), "%i.  Ошибка! \r\n\t%s\r\n");
  EXPECT_EQ(table.Load(326), "Ан%i, %s");
  EXPECT_EQ(table.Load(354), "БД более поздней версии чем поддерживается приложением");
  EXPECT_EQ(table.Load(104), "");  // no such text
  EXPECT_EQ(table.Load(-1), "");
}

TEST(StringTable, HoldsTheComponentNamesInCatalogueOrder) {
  const StringTable table;
  EXPECT_EQ(table.Load(126), "Метан");
  EXPECT_EQ(table.Load(129), "Пропан");
  EXPECT_EQ(table.Load(156), "Метанол");
  for (std::int32_t id = 126; id <= 156; ++id) EXPECT_NE(table.Load(id), "") << id;
}

TEST(StringTable, OverrideWinsAndFallsBackToRussian) {
  // The override holds id 129 twice, and the test expects the later text. An id absent from the
  // built-in table, such as 900, is found through the override alone.
  static const StringEntry kEnglish[] = {
      {161, "Error!"},
      {129, "Propane"},
      {129, "Propane (C3)"},  // a later duplicate wins
      {900, "Only in the satellite"},
  };
  StringTable table;
  table.SetOverride(kEnglish);
  EXPECT_EQ(table.Load(161), "Error!");
  EXPECT_EQ(table.Load(129), "Propane (C3)");
  EXPECT_EQ(table.Load(900), "Only in the satellite");
  EXPECT_EQ(table.Load(162), "Предупреждение!");
  table.ClearOverride();
  EXPECT_EQ(table.Load(161), "Ошибка!");
  EXPECT_EQ(table.Load(900), "");
}

}  // namespace
}  // namespace zeta
