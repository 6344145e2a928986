// Conditionally-constant components entering the concentration table for the pages of a run and
// leaving it afterwards, by the calibration unit of the settings.

#include "calc/conditional_components.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/catalogue_fixture.h"

namespace zeta {
namespace {

// The reference has ids 1 to 3 with lower-case aliases; the catalogue keeps the same order, so
// isobutane is row 2.
class ConditionalComponentsTest : public ::testing::Test {
 protected:
  ConditionalComponentsTest() {
    const std::vector<std::string> keys = {"methane", "propane", "isobutane"};
    const std::vector<std::string> aliases = {"метан", "пропан", "изобутан"};
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const auto id = static_cast<std::int32_t>(i + 1);
      workspace.reference.AddComponent({id, ComponentReference{keys[i]}});
      workspace.reference.AddAlias({id, "ru", aliases[i]});
    }
    workspace.OpenCatalogue(test::SmallCatalogue(keys));
  }
  StringTable strings;
  // Declared after strings, so strings is constructed before the workspace that is given it.
  Workspace workspace{strings};
};

TEST_F(ConditionalComponentsTest, EntersByTheCalibrationUnitAndLeavesOnlyTheCount) {
  struct Case {
    const char* name;
    CalibUnits units;
    double mass;
    double mole;
  };
  // The calibration unit decides which percentage receives the 5; the other stays at −1.
  const Case cases[] = {
      {"mass units", CalibUnits::MassPercent, 5.0, -1.0},
      {"mole units", CalibUnits::MolePercent, -1.0, 5.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset for each case, so the row count and the messages come only from this pass.
    workspace.concTable.Reset();
    workspace.messages.Clear();
    workspace.catalogue.grad_units = c.units;
    // The entry's capitalised name still finds the alias "изобутан", and the row's alias takes the
    // entry's spelling.
    workspace.conditions = {{"Изобутан", 5.0, 0.1, 1, 2}};
    const std::vector<std::size_t> rows = EnterConditionalComponents(workspace);
    ASSERT_EQ(rows, std::vector<std::size_t>{2});
    const CDataComponent& row = workspace.concTable.rows[2];
    EXPECT_EQ(row.count, 1);
    EXPECT_EQ(row.name, "isobutane");
    EXPECT_EQ(row.alias, "Изобутан");
    EXPECT_EQ(row.massPercent, c.mass);
    EXPECT_EQ(row.molPercent, c.mole);
    EXPECT_TRUE(workspace.messages.errors().empty());
    // Leaving clears only the count; the alias stays as it was entered.
    LeaveConditionalComponents(workspace, rows);
    EXPECT_EQ(row.count, 0);
    EXPECT_EQ(row.alias, "Изобутан");
  }
}

TEST_F(ConditionalComponentsTest, AnUnknownNameOrAnUnusableConcentrationIsLeftOutWithAnError) {
  struct Case {
    const char* name;
    ConditionEntry entry;
    const char* error;
  };
  const Case cases[] = {
      {"unknown name",
       {"Гелий", 1.0, 0.1, 1, 1},
       "Компонент 'Гелий' не найден среди базы компонетов, расчет плотности, давления и "
       "октанового числа по нему невозможен."},
      {"not a number",
       {"пропан", std::nan(""), 0.1, 1, 1},
       "Условно-постоянный компонент 'пропан': концентрация nan не является неотрицательным "
       "конечным числом, компонент не учтен."},
      {"below zero",
       {"метан", -2.0, 0.1, 1, 1},
       "Условно-постоянный компонент 'метан': концентрация -2 не является неотрицательным "
       "конечным числом, компонент не учтен."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    workspace.concTable.Reset();
    workspace.messages.Clear();
    // A valid isobutane entry follows each bad one, showing that a refused entry does not stop the
    // others.
    workspace.conditions = {c.entry, {"изобутан", 3.0, 0.1, 1, 1}};
    const std::vector<std::size_t> rows = EnterConditionalComponents(workspace);
    EXPECT_EQ(rows, std::vector<std::size_t>{2});  // the other entry still counts
    EXPECT_EQ(workspace.messages.errors(), std::vector<std::string>{c.error});
    // Neither methane nor propane entered the table, whatever the bad entry named.
    EXPECT_EQ(workspace.concTable.rows[0].count + workspace.concTable.rows[1].count, 0);
  }
}

}  // namespace
}  // namespace zeta
