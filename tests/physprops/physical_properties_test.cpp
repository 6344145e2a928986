/*
 * Checks PropertyCalculator's densities, vapour pressures, octane numbers and molar masses on a
 * migrated reference database and a small catalogue, along with the free uncertainty functions.
 * Each test picks catalogue keys with Use, which also reads the reference snapshot the calculator
 * works on. It then marks rows as found by mass with Found before calculating. Warnings collect in
 * the workspace messages and are compared in full, in the order they were raised.
 */
#include "physprops/physical_properties.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "calc/result_metrics.h"
#include "database/database.h"
#include "model/reference_store.h"
#include "platform/format.h"
#include "support/catalogue_fixture.h"
#include "support/reference_db.h"

namespace zeta::physprops {
namespace {

// kW311 takes a temperature and a component key, kW314 takes a temperature and an alias, and kW313
// takes a temperature; the other formats take no arguments.
constexpr const char* kW311 =
    "В расчете плотности при температуре=%4.2f не включен %s т.к. отсутствуют табличные данные";
constexpr const char* kW313 =
    "Невозможно рассчитать давление насыщенных паров при температуре %4.1f!";
constexpr const char* kW314 =
    "В расчете давления насыщенных паров при температуре=%4.2f не включен %s т.к. отсутствуют "
    "табличные данные";
constexpr const char* kW312 = "Невозможно рассчиать индекс давления!";
constexpr const char* kW315 =
    "Не для всех плотностей возможен расчет абс. расш. неопределенности. ГОСТ 28656-2019 таблица "
    "1.";
constexpr const char* kW316 =
    "Не для всех давлений возможен расчет абс. расш. неопределенности. ГОСТ 28656-2019 таблица 2.";

// A workspace over a migrated reference database with a catalogue of the given keys (alias
// "alias of <key>"); Found(...) marks rows as found with their mass %.
class PhysPropsTest : public ::testing::Test {
 protected:
  // The catalogue is opened first, and the snapshot is then read from the database that the
  // reference member set up.
  void Use(const std::vector<std::string>& keys) {
    workspace.OpenCatalogue(test::SmallCatalogue(keys));
    workspace.reference = ReadReferenceData();
  }
  // Marks the rows found with the given mass percentages and converts them to mole %.
  void Found(std::initializer_list<std::pair<const char*, double>> masses) {
    for (const auto& [key, mass] : masses) {
      CDataComponent& row = Row(key);
      row.count = 1;
      row.massPercent = mass;
    }
    // MassToMole recomputes mole % for the whole table from the mass %, so each Found call updates
    // every row.
    MassToMole(workspace.concTable, workspace.reference);
    workspace.concTable.valid = true;
  }
  CDataComponent& Row(const std::string& key) {
    for (CDataComponent& row : workspace.concTable.rows) {
      if (row.name == key) return row;
    }
    // An unknown key throws, so a misspelt key fails the test instead of writing to some other
    // row.
    throw std::out_of_range(key);
  }
  const std::vector<std::string>& warnings() const { return workspace.messages.warnings(); }

  // Members are built in declaration order: the database comes before anything reads it, and calc
  // comes after workspace because it is handed workspace.reference. Tests that reread the snapshot
  // into workspace then see calc use the new values.
  test::ReferenceDatabase reference;
  StringTable strings;
  Workspace workspace{strings};
  PropertyCalculator calc{workspace, workspace.reference};
};

TEST_F(PhysPropsTest, ComponentDensityOnAndBetweenGridPoints) {
  Use({"propane"});
  // On a grid point the table value comes back as it is; between points it is interpolated
  // linearly, so 22.5 gives (501.1 + 493.4) / 2 = 497.25.
  EXPECT_DOUBLE_EQ(calc.ComponentDensity("propane", 20.0), 501.1);
  EXPECT_NEAR(calc.ComponentDensity("propane", 22.5), 497.25, 1e-9);   // 493.4 and 501.1
  EXPECT_NEAR(calc.ComponentDensity("propane", -22.5), 558.55, 1e-9);  // "T - 20" and "T - 25"
  EXPECT_NEAR(calc.ComponentDensity("propane", 47.5), 455.85, 1e-9);   // T45 and T50
  EXPECT_DOUBLE_EQ(calc.ComponentDensity("propane", -50.0), 590.9);
  EXPECT_TRUE(warnings().empty());
}

// A single component with no density row gives -1 and raises no warning; only the mixture
// calculation warns.
TEST_F(PhysPropsTest, ComponentWithoutDensityRowGivesMinusOneSilently) {
  Use({"methanol"});
  EXPECT_EQ(calc.ComponentDensity("methanol", 20.0), -1.0);
  EXPECT_TRUE(warnings().empty());
}

TEST_F(PhysPropsTest, EtheneCountsAt20AndWarnsByKeyAt25) {
  Use({"ethene", "propane"});
  Found({{"ethene", 10.0}, {"propane", 90.0}});
  // Mixture density is 100 over the sum of each mass % divided by that component's density. At 25
  // °C ethene has no value, so it drops out of the sum while the 100 stays, and the warning names
  // the key.
  EXPECT_NEAR(calc.MixtureDensity(20.0), 100.0 / (10.0 / 350.5 + 90.0 / 501.1), 1e-9);
  EXPECT_TRUE(warnings().empty());
  EXPECT_NEAR(calc.MixtureDensity(25.0), 100.0 / (90.0 / 493.4), 1e-9);
  ASSERT_EQ(warnings().size(), 1U);
  EXPECT_EQ(warnings()[0], Format(kW311, 25.0, "ethene"));
}

TEST_F(PhysPropsTest, DensityOutsideTheGridWarnsForEveryComponent) {
  Use({"propane", "n_butane"});
  Found({{"propane", 60.0}, {"n_butane", 40.0}});
  // 55 and -55 are off the grid and 52.5 lies past its last point, so each of these gives -1 and
  // warns once per component, in catalogue order.
  for (const double t : {55.0, -55.0, 52.5}) {
    workspace.messages.Clear();
    EXPECT_EQ(calc.MixtureDensity(t), -1.0) << t;
    EXPECT_EQ(warnings(),
              (std::vector<std::string>{Format(kW311, t, "propane"), Format(kW311, t, "n_butane")}))
        << t;
  }
}

TEST_F(PhysPropsTest, DensitiesAtTheThreeTemperaturesAndTheTable) {
  Use({"propane", "n_butane", "ethene"});
  Found({{"propane", 60.0}, {"n_butane", 40.0}});
  PropertyTemperatures temperatures;  // 20, 25 (off), 30 (off)
  PhysicalProperties results;
  calc.ComputeDensities(temperatures, results);
  EXPECT_NEAR(results.density[0], 529.5647091683796, 1e-9);  // 100 / (60/501.1 + 40/578.89)
  // Temperatures that are switched off give -1 in their slots.
  EXPECT_EQ(results.density[1], -1.0);
  EXPECT_EQ(results.density[2], -1.0);
  temperatures.densityCounts = {true, true, true};
  calc.ComputeDensities(temperatures, results);
  EXPECT_NEAR(results.density[1], 100.0 / (60.0 / 493.4 + 40.0 / 573.2), 1e-9);

  // DensityTable runs from -50 to 50 °C in 5-degree steps, so entry 14 is 20 °C and matches
  // density[0].
  const DensityTableEntries table = calc.DensityTable();
  EXPECT_EQ(table.front().temperature, -50);
  EXPECT_EQ(table.back().temperature, 50);
  EXPECT_NEAR(table[14].density, results.density[0], 1e-12);
}

TEST_F(PhysPropsTest, UnusedDensityTemperaturesStillWarn) {
  Use({"ethene"});
  Found({{"ethene", 100.0}});
  PhysicalProperties results;
  // With ethene alone, 20 °C gives its own 350.5, and the two switched-off temperatures are still
  // looked up far enough to warn.
  calc.ComputeDensities(PropertyTemperatures{}, results);  // 25 and 30 do not take part
  EXPECT_NEAR(results.density[0], 350.5, 1e-9);
  EXPECT_EQ(warnings(), (std::vector<std::string>{Format(kW311, 25.0, "ethene"),
                                                  Format(kW311, 30.0, "ethene")}));
}

TEST_F(PhysPropsTest, VapourPressureOfPropane) {
  Use({"propane"});
  Found({{"propane", 100.0}});
  // 1.0 MPa: 1.45 above; 1.5 MPa: 1.53 above; 2.0 MPa: 1.68 below, between 1.5 and 2.0.
  EXPECT_NEAR(calc.VapourPressure(45.0, 1.0), 1.542857142857143, 1e-12);
  // The excess of computed over grid pressure is 0.03 at 1.5 MPa and -0.32 at 2.0 MPa, so linear
  // interpolation puts the crossing at 1.5 + 0.5 × 0.03 / 0.35 = 1.542857. Printed with four
  // decimals, that becomes 1.5429.
  EXPECT_EQ(Format("%.4f", calc.VapourPressure(45.0, 1.0)), "1.5429");
  // 10 °C: fugacities interpolated between -20 and 45 °C; the crossing lies between 1.0 and 0.5.
  EXPECT_NEAR(calc.VapourPressure(10.0, 1.0), 0.7857142857142857, 1e-12);
  EXPECT_TRUE(warnings().empty());
}

TEST_F(PhysPropsTest, MethanolOnlyWarnsAtEveryGridPressureThenGivesUp) {
  Use({"methanol"});
  Found({{"methanol", 100.0}});
  // With no fugacity row, each grid pressure the walk visits warns with the alias, three in all,
  // and 313 ends the walk.
  EXPECT_EQ(calc.VapourPressure(45.0, 1.0), -1.0);
  const std::string missing = Format(kW314, 45.0, "alias of methanol");
  EXPECT_EQ(warnings(), (std::vector<std::string>{missing, missing, missing, Format(kW313, 45.0)}));
}

TEST_F(PhysPropsTest, WalkEndsWithWarning313) {
  Use({"methane", "propane"});
  Found({{"methane", 100.0}});
  EXPECT_EQ(calc.VapourPressure(-20.0, 1.0), -1.0);  // above 3.0 MPa
  // Only the final 313 is raised; the walk adds no per-component warnings here.
  EXPECT_EQ(warnings(), std::vector<std::string>{Format(kW313, -20.0)});
  workspace.messages.Clear();
  EXPECT_EQ(calc.VapourPressure(50.0, 1.0), -1.0);  // no fugacities above 45 °C: down to 0.1
  EXPECT_EQ(warnings(), std::vector<std::string>{Format(kW313, 50.0)});
}

TEST_F(PhysPropsTest, StartPressureOffTheGridGives312) {
  Use({"propane"});
  Found({{"propane", 100.0}});
  // Start pressures off the pressure grid, whether between points, below it or above it, stop at
  // once with 312.
  for (const double start : {0.7, 0.05, 3.5}) {
    workspace.messages.Clear();
    EXPECT_EQ(calc.VapourPressure(45.0, start), -1.0) << start;
    EXPECT_EQ(warnings(), std::vector<std::string>{kW312}) << start;
  }
  workspace.messages.Clear();
  EXPECT_NEAR(calc.VapourPressure(45.0, 3.0), 1.542857142857143, 1e-12);  // walks down instead
}

TEST_F(PhysPropsTest, ExactCrossingAtTheFirstStepIsReturnedAsIs) {
  Use({"propane"});
  {
    // The block closes its connection before the snapshot is reread; calc sees the changed cells
    // only after that reread.
    DataBase::Connection db = DataBase::OpenDatabase(reference.path());
    DataBase::Prepare(db, "UPDATE fugacity SET mm = 50, [T45P100] = 1.0 WHERE Name = 'propane';")
        .Execute();
  }
  workspace.reference = ReadReferenceData();
  Found({{"propane", 100.0}});
  // The first step at 1.0 MPa computes exactly 1.0, so there is no interpolation and that value
  // comes back as it is.
  EXPECT_EQ(calc.VapourPressure(45.0, 1.0), 1.0);
}

TEST_F(PhysPropsTest, ComponentFugacity) {
  Use({"propane"});
  // The arguments are key, alias, pressure and temperature; -37.5 °C lies between grid
  // temperatures and gives an interpolated 0.12.
  EXPECT_DOUBLE_EQ(calc.ComponentFugacity("propane", "пропан", 1.0, -20.0), 0.25);
  EXPECT_NEAR(calc.ComponentFugacity("propane", "пропан", 0.5, -37.5), 0.12, 1e-12);
  // A temperature below the grid gives -1 silently, whereas a tabulated 0 or a missing row each
  // gives -1 with a warning that names the alias passed in.
  EXPECT_EQ(calc.ComponentFugacity("propane", "пропан", 1.0, -40.5), -1.0);  // no warning
  EXPECT_TRUE(warnings().empty());
  EXPECT_EQ(calc.ComponentFugacity("propane", "пропан", 3.0, -40.0), -1.0);       // tabulated 0
  EXPECT_EQ(calc.ComponentFugacity("2_methylpentane", "2-МП", 1.0, 45.0), -1.0);  // no row
  EXPECT_EQ(warnings(), (std::vector<std::string>{Format(kW314, -40.0, "пропан"),
                                                  Format(kW314, 45.0, "2-МП")}));
}

TEST(Uncertainty, DensityTable1) {
  struct Case {
    double density;
    double expected;
  };
  for (const Case c : {Case{480.0, 0.211}, Case{530.0, 1.106}, Case{545.0, 1.3455},
                       Case{560.0, 1.524}, Case{800.0, 5.576}}) {
    EXPECT_NEAR(DensityUncertainty(c.density), c.expected, 1e-9) << c.density;
  }
  // Densities from 480 to 800 get a value; 479.9, 800.1 and the -1 of a failed density get
  // kNoUncertainty.
  for (const double none : {479.9, 800.1, -1.0}) {
    EXPECT_EQ(DensityUncertainty(none), kNoUncertainty) << none;
  }
}

TEST(Uncertainty, PressureTable2) {
  struct Case {
    double t, p, expected;
  };
  // Each case is a temperature, a pressure and the expected uncertainty; at 45 °C and 0.8 MPa that
  // is 0.082 × 0.8 + 0.035 = 0.1006, the form the calculator check below also expects.
  for (const Case c :
       {Case{-20.0, 0.3, 0.0607}, Case{-40.0, 0.1, 0.0241}, Case{-35.0, 0.15, 0.03865},
        Case{45.0, 0.3, 0.0607}, Case{45.0, 0.8, 0.1006}, Case{45.0, 1.5, 0.1745}}) {
    EXPECT_NEAR(PressureUncertainty(c.t, c.p), c.expected, 1e-12) << c.t << " " << c.p;
  }
  // Points outside the covered temperatures and pressures, such as 10 °C, 46 °C or 2.1 MPa at 45
  // °C, get kNoUncertainty.
  for (const Case c : {Case{-35.0, 0.3, 0}, Case{10.0, 0.5, 0}, Case{45.0, 2.1, 0},
                       Case{46.0, 1.0, 0}, Case{-20.0, 0.05, 0}}) {
    EXPECT_EQ(PressureUncertainty(c.t, c.p), kNoUncertainty) << c.t << " " << c.p;
  }
}

TEST_F(PhysPropsTest, UncertaintyChecksWarnOnceForValuesWithout) {
  Use({"propane"});
  PhysicalProperties results;
  results.density = {600.0, -1.0, 470.0};
  // 470 is below 480, so its slot gets kNoUncertainty.
  calc.CheckDensityUncertainties(results);
  EXPECT_NEAR(results.densityUnc[0], 2.156, 1e-9);
  EXPECT_EQ(results.densityUnc[2], kNoUncertainty);
  results.density = {600.0, -1.0, -1.0};
  calc.CheckDensityUncertainties(results);

  PropertyTemperatures temperatures;
  temperatures.pressure = {10.0, -20.0, -35.0, -40.0};
  results.pressure = {0.7857, -1.0, -1.0, -1.0};
  results.excessPressure = {0.6857, -1.0, -1.0, -1.0};
  calc.CheckPressureUncertainties(temperatures, results);  // 10 °C has no uncertainty
  temperatures.pressure[0] = 45.0;
  calc.CheckPressureUncertainties(temperatures, results);
  // At 45 °C, both the pressure and the excess pressure get 0.082 × p + 0.035.
  EXPECT_NEAR(results.pressureUnc[0], 0.082 * 0.7857 + 0.035, 1e-12);
  EXPECT_NEAR(results.excessPressureUnc[0], 0.082 * 0.6857 + 0.035, 1e-12);
  // After two density checks and two pressure checks, the list holds 315 and 316 once each.
  EXPECT_EQ(warnings(), (std::vector<std::string>{kW315, kW316}));
}

// A conditionally-constant component entered by mole carries -1 as its mass fraction (and one
// entered by mass -1 as its mole fraction): the -1 enters no sum. Isobutane is entered that way
// beside 60 % propane and 40 % n-butane; every property by the other unit stays as without it.
TEST_F(PhysPropsTest, TheMinusOneOfAConditionallyConstantComponentEntersNoSum) {
  Use({"propane", "isobutane", "n_butane"});
  Found({{"propane", 60.0}, {"n_butane", 40.0}});
  PhysicalProperties without;
  calc.ComputeDensities(PropertyTemperatures{}, without);
  // The baseline, with isobutane not found, covers density, vapour pressure and a mass-based
  // octane number.
  const double pressureWithout = calc.VapourPressure(45.0, 1.0);
  workspace.catalogue.octGost = OctaneMethod::GostR52087_2018;  // by mass
  workspace.catalogue.octType = OctaneType::Mass;
  calc.ComputeOctaneNumber(without);

  CDataComponent& isobutane = Row("isobutane");
  isobutane.count = 1;
  // Isobutane now counts as found, with -1 for mass and 5 mole %.
  isobutane.massPercent = -1.0;
  isobutane.molPercent = 5.0;
  PhysicalProperties with;
  calc.ComputeDensities(PropertyTemperatures{}, with);
  EXPECT_EQ(with.density[0], without.density[0]);
  EXPECT_EQ(calc.VapourPressure(45.0, 1.0), pressureWithout);
  calc.ComputeOctaneNumber(with);
  EXPECT_EQ(with.octaneNumber, without.octaneNumber);

  // Entered by mass: its -1 mole fraction stays out of the octane number by mole.
  workspace.catalogue.octGost = OctaneMethod::GostEN589_2014;
  workspace.catalogue.octType = OctaneType::Molar;
  // For the mole baseline isobutane is not found again; it then comes back with -1 mole % and 5
  // mass %.
  isobutane.count = 0;
  calc.ComputeOctaneNumber(without);
  isobutane.count = 1;
  isobutane.massPercent = 5.0;
  isobutane.molPercent = -1.0;
  calc.ComputeOctaneNumber(with);
  EXPECT_EQ(with.octaneNumber, without.octaneNumber);
  calc.ComputeMolarMass(with);
  EXPECT_GT(with.molarMass, 0.0);
}

// 60 mass % propane, 40 mass % n-butane.
class OctaneTest : public PhysPropsTest {
 protected:
  // Methane is in the catalogue but not found, so only propane and n-butane carry percentages.
  OctaneTest() {
    Use({"methane", "propane", "n_butane"});
    Found({{"propane", 60.0}, {"n_butane", 40.0}});
  }
  PhysicalProperties Octane(OctaneMethod method, OctaneType type) {
    workspace.catalogue.octGost = method;
    workspace.catalogue.octType = type;
    PhysicalProperties results;
    calc.ComputeOctaneNumber(results);
    return results;
  }
  static constexpr double kPropaneMole = 66.41034723095028;  // 60/44.097 over the moles
};

TEST_F(OctaneTest, WeightsByMethod) {
  const PhysicalProperties r52087 = Octane(OctaneMethod::GostR52087_2018, OctaneType::Mass);
  EXPECT_NEAR(r52087.octaneNumber, 94.1, 1e-9);  // 0.6 × 97.1 + 0.4 × 89.6
  EXPECT_NEAR(r52087.octaneUnc, 94.1 * 0.0068, 1e-9);
  // GostEN589_2014 weights by mole % even when the mass type is chosen, while Gost34858_2022 and
  // GostR52087_2018 weight by mass %; the type only picks which value column is read.
  const PhysicalProperties r589 = Octane(OctaneMethod::GostEN589_2014, OctaneType::Mass);
  EXPECT_NEAR(r589.octaneNumber, (kPropaneMole * 95.9 + (100 - kPropaneMole) * 88.9) / 100, 1e-9);
  // The uncertainty is 0.007 of the number for GostEN589_2014 and 0.0068 for GostR52087_2018.
  EXPECT_NEAR(r589.octaneUnc, r589.octaneNumber * 0.007, 1e-12);
  const PhysicalProperties r34858 = Octane(OctaneMethod::Gost34858_2022, OctaneType::Mass);
  EXPECT_NEAR(r34858.octaneNumber, 0.6 * 97.5 + 0.4 * 90.0, 1e-9);
  const PhysicalProperties molar = Octane(OctaneMethod::Gost34858_2022, OctaneType::Molar);
  EXPECT_NEAR(molar.octaneNumber, 0.6 * 97.2 + 0.4 * 89.6, 1e-9);  // still by mass %
}

TEST_F(OctaneTest, R52087HasNoMolarValues) {
  // GostR52087_2018 has no molar values, so asking for them gives 0 for both number and
  // uncertainty, and no component counts as having one.
  const PhysicalProperties results = Octane(OctaneMethod::GostR52087_2018, OctaneType::Molar);
  EXPECT_EQ(results.octaneNumber, 0.0);
  EXPECT_EQ(results.octaneUnc, 0.0);
  EXPECT_FALSE(calc.HasOctaneNumber("propane"));
}

TEST_F(OctaneTest, MethaneWithoutValueIsSkipped) {
  // Methane is found at 5 % but has no octane value; it is skipped without a warning, and the
  // other weights are not rescaled.
  Row("methane").count = 1;
  Row("methane").massPercent = 5.0;
  Row("methane").molPercent = 5.0;
  const PhysicalProperties results = Octane(OctaneMethod::GostEN589_2014, OctaneType::Molar);
  EXPECT_NEAR(results.octaneNumber, (kPropaneMole * 95.4 + (100 - kPropaneMole) * 89) / 100, 1e-9);
  EXPECT_FALSE(calc.HasOctaneNumber("methane"));
  EXPECT_TRUE(calc.HasOctaneNumber("propane"));
  EXPECT_TRUE(warnings().empty());
}

TEST_F(OctaneTest, SettingsOutsideTheListThrow) {
  EXPECT_THROW(Octane(static_cast<OctaneMethod>(3), OctaneType::Mass), std::invalid_argument);
  EXPECT_THROW(Octane(OctaneMethod::GostEN589_2014, static_cast<OctaneType>(2)),
               std::invalid_argument);
  workspace.catalogue.octGost = static_cast<OctaneMethod>(-1);
  EXPECT_THROW(calc.HasOctaneNumber("propane"), std::invalid_argument);
}

TEST_F(OctaneTest, MolarMassIsTotalMassOverTotalMoles) {
  PhysicalProperties results;
  calc.ComputeMolarMass(results);
  // The molar mass is total mass over total moles: 100 / (60 / 44.097 + 40 / 58.123) = 48.808.
  EXPECT_NEAR(results.molarMass, 48.80828469738692, 1e-9);  // not 49.707, the mass-weighted mean
  EXPECT_EQ(Format("%.3f", results.molarMass), "48.808");
}

TEST_F(OctaneTest, RowNotFoundEntersTheMolarMassButNotTheOctaneNumber) {
  // A row that is not found still adds its mass to the molar mass but drops out of the octane
  // number, which becomes 0.6 × 97.1 with no rescaling.
  Row("n_butane").count = 0;  // still 40 mass %
  PhysicalProperties results;
  calc.ComputeMolarMass(results);
  EXPECT_NEAR(results.molarMass, 48.80828469738692, 1e-9);
  EXPECT_NEAR(Octane(OctaneMethod::GostR52087_2018, OctaneType::Mass).octaneNumber, 0.6 * 97.1,
              1e-9);
}

TEST_F(PhysPropsTest, MolarMassOfPurePropaneAndWithoutMolarMass) {
  Use({"propane", "2_methylpentane"});
  Found({{"propane", 100.0}});
  PhysicalProperties results;
  calc.ComputeMolarMass(results);
  EXPECT_NEAR(results.molarMass, 44.097, 1e-12);
  // 2_methylpentane has no molar mass in the snapshot, so its mole % is left out of the mean.
  Row("2_methylpentane").molPercent = 10.0;  // no row in [fugacity]: drops out
  calc.ComputeMolarMass(results);
  EXPECT_NEAR(results.molarMass, 44.097, 1e-12);
}

// Measured mole fractions (GOST R 54484) still hold the share of a component without a molar mass;
// converted ones (GOST 33012, GOST 10679-76) were normalised without it. Both give the same mean.
TEST_F(PhysPropsTest, MolarMassIsTheSameForMeasuredAndConvertedMoleFractions) {
  Use({"propane", "n_butane", "2_methylpentane"});
  for (const auto& [key, mole] : {std::pair{"propane", 49.0}, std::pair{"n_butane", 49.0},
                                  std::pair{"2_methylpentane", 2.0}}) {  // measured; 2-MP has no M
    Row(key).count = 1;
    Row(key).molPercent = mole;
  }
  PhysicalProperties measured;
  calc.ComputeMolarMass(measured);
  Row("propane").molPercent = 50.0;  // converted: normalised without 2-methylpentane
  Row("n_butane").molPercent = 50.0;
  Row("2_methylpentane").molPercent = 0.0;
  PhysicalProperties converted;
  calc.ComputeMolarMass(converted);
  // The measured 49/49/2 averages only the rows that have a molar mass, (49 × 44.097 + 49 ×
  // 58.123) / 98, which equals the converted 50/50.
  EXPECT_NEAR(measured.molarMass, (44.097 + 58.123) / 2.0, 1e-12);
  EXPECT_NEAR(converted.molarMass, measured.molarMass, 1e-12);
}

// The calculations work on the snapshot they are handed: they open no connection at all, and
// the database may even be gone.
TEST_F(PhysPropsTest, TheCalculationsOpenNoConnection) {
  Use({"propane", "n_butane"});
  Found({{"propane", 60.0}, {"n_butane", 40.0}});
  DataBase::DataBaseConnectionBase& location = DataBase::DataBaseConnectionBase::Instance();
  const std::uint64_t before = location.connectionsOpened();
  // Points the database location at a path that does not exist; any connection opened from here on
  // would show in the counter.
  location.SetLocation(
      (std::filesystem::path(reference.path()).parent_path() / "gone" / "x.sqlite").string());
  PhysicalProperties results;
  EXPECT_GT(calc.MixtureDensity(20.0), 0.0);
  EXPECT_GT(calc.VapourPressure(45.0, 1.0), 0.0);
  calc.DensityTable();
  calc.ComputeOctaneNumber(results);
  calc.ComputeMolarMass(results);
  EXPECT_GT(results.octaneNumber, 0.0);
  EXPECT_EQ(location.connectionsOpened(), before);
}

}  // namespace
}  // namespace zeta::physprops
