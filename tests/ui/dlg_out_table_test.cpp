/*
 * Tests the output-table page in both of its kinds on the headless toolkit. The kind is chosen at
 * construction, and Create fixes that kind's column headers and widths. Rows are added with
 * AddBlankRow and filled with SetCellValue. Values print with two decimals, and the lowest double
 * writes an empty cell.
 */
#include "ui/dlg_out_table.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/headless_fixture.h"

namespace zeta::ui {

using toolkit::CGridCtrl;
using toolkit::kDefaultColor;

namespace {

// Collects the header captions in column order so a whole layout can be compared at once.
std::vector<std::string> Headers(CGridCtrl& grid) {
  std::vector<std::string> headers;
  for (std::int32_t i = 0; i < grid.ColumnCount(); ++i) headers.push_back(grid.GetHeaderText(i));
  return headers;
}

TEST(DlgOutTable, ChromatogramInformationColumns) {
  test::HeadlessFixture fixture;
  CDlgOutTable page(OutTableKind::ChromatogramInfo);
  page.Create(fixture.toolkit, *fixture.parent, fixture.kTab, fixture.margins);
  CGridCtrl& grid = page.grid();
  EXPECT_EQ(Headers(grid), (std::vector<std::string>{"№", "Пик", "Канал", "Площадь", "Концентрация",
                                                     "Время выхода, мин"}));
  // A width of -1 marks the one column whose width is not fixed ahead of time; the loop skips it
  // and the last check only requires it to be positive.
  const std::int32_t widths[] = {30, 490, -1, 90, 90, 115};
  for (std::int32_t i = 0; i < 6; ++i) {
    if (widths[i] >= 0) {
      EXPECT_EQ(grid.ColumnWidth(i), widths[i]) << i;
    }
  }
  EXPECT_GT(grid.ColumnWidth(2), 0);  // "Канал" sized to its header
}

TEST(DlgOutTable, MixtureInformationColumns) {
  test::HeadlessFixture fixture;
  CDlgOutTable page(OutTableKind::MixtureInfo);
  page.Create(fixture.toolkit, *fixture.parent, fixture.kTab, fixture.margins);
  CGridCtrl& grid = page.grid();
  EXPECT_EQ(Headers(grid), (std::vector<std::string>{"№", "Компонент", "Концентрация, моль%",
                                                     "Неопределенность, %отн"}));
  EXPECT_EQ(grid.ColumnWidth(0), 40);
  EXPECT_EQ(grid.ColumnWidth(1), 350);
  EXPECT_EQ(grid.ColumnWidth(2), 150);
  EXPECT_EQ(grid.ColumnWidth(3), 150);
}

TEST(DlgOutTable, CellValuesAndBlankRows) {
  test::HeadlessFixture fixture;
  CDlgOutTable page(OutTableKind::MixtureInfo);
  page.Create(fixture.toolkit, *fixture.parent, fixture.kTab, fixture.margins);
  // AddBlankRow returns the new row's index. A blank row keeps the grid's default back and text
  // colours.
  const std::int32_t row = page.AddBlankRow();
  EXPECT_EQ(page.grid().RowCount(), 1);
  EXPECT_EQ(page.grid().RowData(row).backColor, kDefaultColor);
  EXPECT_EQ(page.grid().RowData(row).textColor, kDefaultColor);

  page.SetCellValue(row, 2, 12.345);
  // Rounded to two decimals: 12.345 shows as 12.35, and 0.5 is padded to 0.50.
  EXPECT_EQ(page.grid().CellText(row, 2), "12.35");
  page.SetCellValue(row, 3, 0.5);
  EXPECT_EQ(page.grid().CellText(row, 3), "0.50");
  // The lowest double is the marker for no value and blanks the cell instead of printing a number.
  page.SetCellValue(row, 3, std::numeric_limits<double>::lowest());
  EXPECT_EQ(page.grid().CellText(row, 3), "");
}

}  // namespace
}  // namespace zeta::ui
