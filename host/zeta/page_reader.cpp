/*
 * Reads the plug-in's result pages into host-side values. Grids are read column by column through
 * their shown order and width. The physical properties page is read through the kBoxes table,
 * which names each box, its temperature label, its heading, a key and a unit. Calibration verdicts
 * come from a calibration grid's marked rows. HoldsNumbers checks whether any data cell carries a
 * number.
 */
#include "page_reader.h"

#include <utility>

#include "resources/dialog_ids.h"

namespace zeta::cli {
namespace {

// One result box of the physical properties page with the labels that describe it.
struct Box {
  std::int32_t box;
  // Zero means the box has no temperature label.
  std::int32_t temperatureLabel;  // 0: none
  std::int32_t heading;           // the label above or beside the box
  const char* key;
  const char* unit;
};

// Each excess pressure follows the absolute pressure of the same temperature label; PropertyTables
// pairs them by that order.
constexpr Box kBoxes[] = {
    {ids::kPhysPropsDensityT1, ids::kPhysPropsDensityLabelT1, ids::kPhysPropsDensityHeading,
     "density", "kg/m3"},
    {ids::kPhysPropsDensityT2, ids::kPhysPropsDensityLabelT2, ids::kPhysPropsDensityHeading,
     "density", "kg/m3"},
    {ids::kPhysPropsDensityT3, ids::kPhysPropsDensityLabelT3, ids::kPhysPropsDensityHeading,
     "density", "kg/m3"},
    {ids::kPhysPropsPressureT1, ids::kPhysPropsPressureLabelT1, ids::kPhysPropsPressureHeading,
     "pressure", "MPa"},
    {ids::kPhysPropsExcessPressureT1, ids::kPhysPropsPressureLabelT1,
     ids::kPhysPropsPressureHeading, "excess_pressure", "MPa"},
    {ids::kPhysPropsPressureT2, ids::kPhysPropsPressureLabelT2, ids::kPhysPropsPressureHeading,
     "pressure", "MPa"},
    {ids::kPhysPropsExcessPressureT2, ids::kPhysPropsPressureLabelT2,
     ids::kPhysPropsPressureHeading, "excess_pressure", "MPa"},
    {ids::kPhysPropsPressureT3, ids::kPhysPropsPressureLabelT3, ids::kPhysPropsPressureHeading,
     "pressure", "MPa"},
    {ids::kPhysPropsExcessPressureT3, ids::kPhysPropsPressureLabelT3,
     ids::kPhysPropsPressureHeading, "excess_pressure", "MPa"},
    {ids::kPhysPropsPressureT4, ids::kPhysPropsPressureLabelT4, ids::kPhysPropsPressureHeading,
     "pressure", "MPa"},
    {ids::kPhysPropsExcessPressureT4, ids::kPhysPropsPressureLabelT4,
     ids::kPhysPropsPressureHeading, "excess_pressure", "MPa"},
    {ids::kPhysPropsOctaneBox, 0, ids::kPhysPropsOctaneHeading, "octane_number", ""},
    {ids::kPhysPropsMolarMassBox, 0, ids::kPhysPropsMolarMassHeading, "molar_mass", "g/mol"},
};

std::string TrimColon(std::string text) {
  while (!text.empty() && (text.back() == ':' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

ResultTable ReadGrid(const toolkit::CGridCtrl& grid, std::string key, std::string title) {
  ResultTable table;
  table.key = std::move(key);
  table.title = std::move(title);
  std::vector<std::int32_t> shown;
  std::vector<std::int32_t> order = grid.ColumnOrder();
  // A column order that does not cover every column is replaced by the natural order 0..n-1.
  if (order.size() != static_cast<std::size_t>(grid.ColumnCount())) {
    order.clear();
    for (std::int32_t column = 0; column < grid.ColumnCount(); ++column) order.push_back(column);
  }
  for (const std::int32_t column : order) {
    // Columns of width 0 or less are left out of captions and cells alike.
    if (grid.ColumnWidth(column) > 0) shown.push_back(column);
  }
  for (const std::int32_t column : shown) table.columns.push_back(grid.GetHeaderText(column));
  for (std::int32_t row = 0; row < grid.RowCount(); ++row) {
    ResultRow line;
    for (const std::int32_t column : shown) line.cells.push_back(grid.CellText(row, column));
    line.marked = grid.RowData(row).backColor != toolkit::kDefaultColor;
    table.rows.push_back(std::move(line));
  }
  return table;
}

std::vector<Property> ReadPhysicalProperties(toolkit::Window& page) {
  std::vector<Property> properties;
  for (const Box& box : kBoxes) {
    Property property;
    property.key = box.key;
    property.unit = box.unit;
    property.text = page.Text(box.box);
    property.value = LeadingNumber(property.text);
    // A box without a number is skipped before its heading or label is read.
    if (!property.value) continue;
    property.uncertainty = UncertaintyOf(property.text);
    property.label = TrimColon(page.Text(box.heading));
    if (box.temperatureLabel != 0) {
      // A label with no number leaves the temperature empty.
      property.temperature = LeadingNumber(page.Text(box.temperatureLabel));
    }
    properties.push_back(std::move(property));
  }
  return properties;
}

std::vector<CalibrationVerdict> VerdictsOf(const ResultTable& calibration) {
  std::vector<CalibrationVerdict> verdicts;
  for (const ResultRow& row : calibration.rows) {
    // Rows with no first cell or an empty component name give no verdict; an unmarked row counts
    // as accepted.
    if (row.cells.empty() || row.cells[0].empty()) continue;
    verdicts.push_back({row.cells[0], !row.marked});
  }
  return verdicts;
}

bool HoldsNumbers(const ResultTable& table) {
  for (const ResultRow& row : table.rows) {
    // Column 0 is skipped; the first number found in any other cell is enough.
    for (std::size_t column = 1; column < row.cells.size(); ++column) {
      if (LeadingNumber(row.cells[column])) return true;
    }
  }
  return false;
}

}  // namespace zeta::cli
