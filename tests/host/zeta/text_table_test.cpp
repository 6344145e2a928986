// The terminal tables: columns line up by characters (Cyrillic and "±" count one each), numbers
// are right-aligned, marked rows carry "!" with or without colour, and colour codes appear only
// when asked for.

#include <gtest/gtest.h>

#include <sstream>

#include "text_table.h"

namespace zeta::cli {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

ResultTable Sample() {
  return {"concentrations",
          "Концентрации",
          {"Компонент", "Масса, %", "Вывод"},
          {{{"Этан", "1.18", "да"}, false},
           {{"н-Бутан", "25.24 ± 0.3", "нет"}, true},
           {{"Изопентан", "0.50", "да"}, false}}};
}

TEST(TextTable, DisplayWidthCountsCharacters) {
  EXPECT_EQ(DisplayWidth("abc"), 3U);
  EXPECT_EQ(DisplayWidth("Этан"), 4U);
  EXPECT_EQ(DisplayWidth("± 0.5 °C"), 8U);
  EXPECT_EQ(DisplayWidth("e\xCC\x81"), 1U);  // e with a combining acute accent
}

TEST(TextTable, ColumnsLineUpAndNumbersAlignRight) {
  const std::vector<std::string> lines = Lines(RenderTable(Sample(), TableStyle{}));
  ASSERT_EQ(lines.size(), 6U);  // title, header, rule, three rows
  EXPECT_EQ(lines[0], "Концентрации");
  // Every line of the table is as wide as the header on the terminal, except trailing blanks.
  const std::size_t headerWidth = DisplayWidth(lines[1]);
  for (std::size_t i = 3; i < lines.size(); ++i) {
    EXPECT_LE(DisplayWidth(lines[i]), headerWidth + 1) << lines[i];
  }
  // The number column ends in one place: "1.18" right-aligned under "25.24 ± 0.3".
  const std::size_t first = lines[3].find("1.18");
  const std::size_t second = lines[4].find("0.3");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(DisplayWidth(lines[3].substr(0, first)) + 4,
            DisplayWidth(lines[4].substr(0, second)) + 3);
}

TEST(TextTable, MarkedRowsAreVisibleWithAndWithoutColour) {
  const std::string plain = RenderTable(Sample(), TableStyle{});
  EXPECT_EQ(plain.find('\x1b'), std::string::npos) << "no colour codes when colour is off";
  const std::vector<std::string> lines = Lines(plain);
  EXPECT_EQ(lines[3].substr(0, 2), "  ");
  EXPECT_EQ(lines[4].substr(0, 2), "! ");
  EXPECT_EQ(lines[5].substr(0, 2), "  ");

  TableStyle colour;
  colour.colour = true;
  const std::vector<std::string> coloured = Lines(RenderTable(Sample(), colour));
  EXPECT_NE(coloured[4].find("\x1b[48;5;224m"), std::string::npos);
  EXPECT_EQ(coloured[3].find("\x1b["), std::string::npos) << "an unmarked row stays plain";
}

TEST(TextTable, LongCellsAreCut) {
  ResultTable table{"k", "T", {"a"}, {{{std::string(80, 'x')}, false}}};
  TableStyle style;
  style.maxCellWidth = 10;
  const std::vector<std::string> lines = Lines(RenderTable(table, style));
  EXPECT_EQ(lines[3], "  xxxxxxxxx…");
}

TEST(TextTable, PairsAlignTheirValues) {
  const std::vector<std::string> lines = Lines(RenderPairs(
      "Свойства", {{"Плотность 20°C", "512.3", false}, {"ОЧ", "95.1", true}}, TableStyle{}));
  ASSERT_EQ(lines.size(), 3U);
  EXPECT_EQ(lines[1], "  Плотность 20°C  512.3");
  EXPECT_EQ(lines[2], "! ОЧ              95.1");
}

}  // namespace
}  // namespace zeta::cli
