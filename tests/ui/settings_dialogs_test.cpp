// The three settings dialogs driven as a user would: what each opens with, the rules between the
// calculation settings' controls, the refused fields (message, mark, nothing stored, still open),
// what OK stores and that Cancel stores nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "database/database.h"
#include "report/settings.h"
#include "resources/dialog_ids.h"
#include "resources/string_ids.h"
#include "support/headless_fixture.h"
#include "support/reference_db.h"
#include "support/test_host.h"
#include "ui/dialog_data.h"
#include "ui/dlg_gost28656.h"
#include "ui/dlg_options.h"
#include "ui/dlg_options_an.h"
#include "ui/dlg_setup.h"
#include "ui/workspace_opening.h"

namespace zeta::ui {
namespace {

using toolkit::HeadlessWindow;
using toolkit::kIdCancel;
using toolkit::kIdOk;
using toolkit::MessageIcon;
namespace driver = toolkit::driver;
using Script = std::function<void(HeadlessWindow&)>;

class SettingsDialogsTest : public ::testing::Test {
 protected:
  // Each test opens the workspace against the test host, whose profile also receives every setting
  // the dialogs store.
  SettingsDialogsTest() { OpenWorkspace(workspace, host.api, 1049); }

  // Runs a dialog whose script acts on it; the script must close it.
  template <typename Dialog>
  std::int32_t Run(Dialog& dialog, std::int32_t templateId, const Script& script) {
    // Queues the script for the dialog template. The toolkit runs it when `ShowModal` reaches that
    // template, and the result is the id the dialog closed with.
    ui.toolkit.ExpectModal(templateId, script);
    return dialog.ShowModal(ui.toolkit, ui.parent.get());
  }

  std::int32_t Int(const char* key) const {
    // Uses the lowest int32 as the default. A result equal to it means the key was never stored,
    // which several tests check after Cancel or a refusal.
    return host.api.ProfileGetInt(kSettingsSection, key, std::numeric_limits<std::int32_t>::min());
  }
  std::optional<double> Double(const char* key) const {
    // Uses the largest double as a sentinel for an absent key. A stored value equal to it would
    // also read as absent.
    const double missing = std::numeric_limits<double>::max();
    const double value = host.api.ProfileGetDouble(kSettingsSection, key, missing);
    if (value == missing) return std::nullopt;
    return value;
  }
  // Counts the profile files written. Comparing the count before and after a dialog proves that
  // nothing was stored.
  std::uint64_t ProfileWrites() { return host.host.profile().filesWritten(); }

  // The message boxes shown so far with the warning icon, by text.
  std::vector<std::string> Warnings() const {
    std::vector<std::string> texts;
    // Error boxes are left out, so a test that expects only warnings is not confused by other
    // boxes.
    for (const auto& box : ui.toolkit.messageBoxes()) {
      if (box.icon == MessageIcon::Warning) texts.push_back(box.text);
    }
    return texts;
  }

  test::ReferenceDatabase reference;
  test::TestHost host;
  test::HeadlessFixture ui;
  Workspace workspace{ui.strings};
};

// ---- Calculation settings (140) ----

class OptionsAnTest : public SettingsDialogsTest {
 protected:
  // Runs the calculation settings dialog on the fixture's workspace.
  std::int32_t Open(const Script& script) { return Run(dialog, ids::kDlgOptionsAn, script); }
  CDlgOptionsAn dialog{workspace, host.api};
};

TEST_F(OptionsAnTest, StoredAbsoluteCalibrationOpensWithMolePercentAndUnitsDisabled) {
  // The absolute 2019 method is stored with mass percent. Opening must show mole percent without
  // storing it, and must lock the units, the detector, the standard list and method 33012 A.
  host.api.ProfileSetInt(kSettingsSection, "calc_type", 6);
  host.api.ProfileSetInt(kSettingsSection, "grad_units", 0);  // mass % stored
  host.api.ProfileSetInt(kSettingsSection, "detect_type", 0);
  const std::uint64_t writes = ProfileWrites();
  EXPECT_EQ(Open([](HeadlessWindow& w) {
              EXPECT_TRUE(w.IsChecked(ids::kOptionsAnMethodGost10679_2019Absolute));
              EXPECT_TRUE(w.IsChecked(ids::kOptionsAnMolePercent));
              EXPECT_FALSE(w.IsChecked(ids::kOptionsAnMassPercent));
              EXPECT_FALSE(w.IsEnabled(ids::kOptionsAnMassPercent));
              EXPECT_FALSE(w.IsEnabled(ids::kOptionsAnMolePercent));
              EXPECT_FALSE(w.IsEnabled(ids::kOptionsAnTcd));
              EXPECT_FALSE(w.IsEnabled(ids::kOptionsAnStandard));
              EXPECT_FALSE(w.IsEnabled(ids::kOptionsAnMethodGost33012A));
              // The driver throws when asked to click a disabled control. That is how the test
              // proves the user cannot switch back to mass percent.
              EXPECT_THROW(driver::Click(w, ids::kOptionsAnMassPercent), std::logic_error);
              driver::Click(w, kIdCancel);
            }),
            kIdCancel);
  EXPECT_EQ(ProfileWrites(), writes);  // only shown, never stored
  EXPECT_EQ(Int("grad_units"), 0);
}

// The method rule, one click after another: which controls each method enables, and the units
// it forces.
TEST_F(OptionsAnTest, EachMethodEnablesItsControls) {
  // Each row holds the expected enabled state of the standard list, of both detector radios and of
  // both unit radios after its method radio is clicked.
  struct Case {
    const char* name;
    std::int32_t radio;
    bool standard, detector, units;
  };
  const Case cases[] = {
      {"54484 relative", ids::kOptionsAnMethodGostR54484Relative, true, false, false},
      {"54484 calibration", ids::kOptionsAnMethodGostR54484Calibration, false, false, false},
      {"33012 B", ids::kOptionsAnMethodGost33012B, false, false, false},
      {"10679-76", ids::kOptionsAnMethodGost10679_76, false, true, false},
      {"10679-2019 relative, TCD", ids::kOptionsAnMethodGost10679_2019Relative, false, true, true},
      {"10679-2019 absolute", ids::kOptionsAnMethodGost10679_2019Absolute, false, false, false},
  };
  // Starts from a stored method under which the standard list is disabled before any click.
  host.api.ProfileSetInt(kSettingsSection, "calc_type", 3);
  Open([&](HeadlessWindow& w) {
    EXPECT_FALSE(w.IsEnabled(ids::kOptionsAnStandard));
    // All clicks go to one open dialog, in order, so each case starts from the state the previous
    // one left. The relative 2019 case depends on the detector selected at that point, which its
    // name gives as TCD.
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      driver::Click(w, c.radio);
      EXPECT_EQ(w.IsEnabled(ids::kOptionsAnStandard), c.standard);
      EXPECT_EQ(w.IsEnabled(ids::kOptionsAnTcd), c.detector);
      EXPECT_EQ(w.IsEnabled(ids::kOptionsAnFid), c.detector);
      EXPECT_EQ(w.IsEnabled(ids::kOptionsAnMassPercent), c.units);
      EXPECT_EQ(w.IsEnabled(ids::kOptionsAnMolePercent), c.units);
    }
    EXPECT_TRUE(w.IsChecked(ids::kOptionsAnMolePercent));  // set by the absolute calibration
    driver::Click(w, kIdCancel);
  });
}

TEST_F(OptionsAnTest, DetectorRuleOfTheRelative2019Method) {
  // Stored relative 2019 method, detector 0 and units 1: the dialog opens with mole percent
  // enabled and checked. So 0 stands for TCD here and 1 for mole percent.
  host.api.ProfileSetInt(kSettingsSection, "calc_type", 5);
  host.api.ProfileSetInt(kSettingsSection, "detect_type", 0);
  host.api.ProfileSetInt(kSettingsSection, "grad_units", 1);
  Open([](HeadlessWindow& w) {
    EXPECT_TRUE(w.IsEnabled(ids::kOptionsAnMolePercent));
    EXPECT_TRUE(w.IsChecked(ids::kOptionsAnMolePercent));
    driver::Click(w, ids::kOptionsAnFid);  // FID: mass %, no choice
    EXPECT_TRUE(w.IsChecked(ids::kOptionsAnMassPercent));
    EXPECT_FALSE(w.IsEnabled(ids::kOptionsAnMassPercent));
    driver::Click(w, ids::kOptionsAnTcd);  // TCD: the choice comes back
    EXPECT_TRUE(w.IsEnabled(ids::kOptionsAnMolePercent));
    driver::Click(w, ids::kOptionsAnMolePercent);
    driver::Click(w, ids::kOptionsAnMethodGost10679_76);  // other method: no units
    EXPECT_FALSE(w.IsEnabled(ids::kOptionsAnMolePercent));
    driver::Click(w, ids::kOptionsAnFid);
    EXPECT_TRUE(w.IsChecked(ids::kOptionsAnMolePercent));  // FID under 10679-76 forces nothing
    EXPECT_FALSE(w.IsEnabled(ids::kOptionsAnMolePercent));
    driver::Click(w, kIdOk);
  });
  // The stored values trace the last clicks. 10679-76 gives method 4, FID gives detector 1, and
  // mole percent survives because FID forced nothing under that method.
  EXPECT_EQ(Int("calc_type"), 4);
  EXPECT_EQ(Int("detect_type"), 1);
  EXPECT_EQ(Int("grad_units"), 1);
}

TEST_F(OptionsAnTest, OctaneStandardR52087ForcesTheMassType) {
  // Stored standard 1 is R 52087 and stored type 1 is molar. The radios are checked as stored and
  // are not locked until R 52087 is clicked.
  host.api.ProfileSetInt(kSettingsSection, "octGost", 1);  // stored R 52087: still enabled
  host.api.ProfileSetInt(kSettingsSection, "octType", 1);
  Open([](HeadlessWindow& w) {
    EXPECT_TRUE(w.IsChecked(ids::kOptionsAnOctaneR52087));
    EXPECT_TRUE(w.IsEnabled(ids::kOptionsAnOctaneMass));
    EXPECT_TRUE(w.IsChecked(ids::kOptionsAnOctaneMolar));
    driver::Click(w, ids::kOptionsAnOctaneR52087);
    EXPECT_TRUE(w.IsChecked(ids::kOptionsAnOctaneMass));
    EXPECT_FALSE(w.IsEnabled(ids::kOptionsAnOctaneMass));
    EXPECT_FALSE(w.IsEnabled(ids::kOptionsAnOctaneMolar));
    driver::Click(w, ids::kOptionsAnOctane34858);
    EXPECT_TRUE(w.IsEnabled(ids::kOptionsAnOctaneMolar));
    driver::Click(w, ids::kOptionsAnOctaneR52087);
    driver::Click(w, kIdOk);
  });
  // Clicking R 52087 again before OK forced the mass type, so type 0 is stored and the catalogue
  // holds `Mass`.
  EXPECT_EQ(Int("octGost"), 1);
  EXPECT_EQ(Int("octType"), 0);
  EXPECT_EQ(workspace.catalogue.octType, OctaneType::Mass);
}

TEST_F(OptionsAnTest, StandardListShowsTheAliasesAndItsSelectionIsStoredWhateverTheMethod) {
  host.api.ProfileSetInt(kSettingsSection, "Standart", 3);
  Open([&](HeadlessWindow& w) {
    // The standard list shows the component aliases in catalogue order, one item per component.
    // Its selection is the stored index.
    const std::vector<std::string>& items = w.ListItems(ids::kOptionsAnStandard);
    ASSERT_EQ(items.size(), workspace.catalogue.components.size());
    EXPECT_EQ(items[3], workspace.catalogue.components[3].alias);
    EXPECT_EQ(w.ListSelection(ids::kOptionsAnStandard), 3);
    driver::PickListItem(w, ids::kOptionsAnStandard, 9);
    // The method chosen last disables the list, yet index 9 is still stored along with the method.
    driver::Click(w, ids::kOptionsAnMethodGost33012B);  // the list is disabled, still saved
    driver::Click(w, kIdOk);
  });
  EXPECT_EQ(Int("Standart"), 9);
  EXPECT_EQ(workspace.catalogue.Standart, 9);
  EXPECT_EQ(workspace.catalogue.calc_type, CalcMethod::Gost33012MethodB);
}

TEST_F(OptionsAnTest, NoSelectionStoresMinusOne) {
  // An index beyond the component list selects nothing. OK then stores -1 in both the profile and
  // the catalogue.
  host.api.ProfileSetInt(kSettingsSection, "Standart", 42);  // names no component
  Open([](HeadlessWindow& w) {
    EXPECT_EQ(w.ListSelection(ids::kOptionsAnStandard), -1);
    driver::Click(w, kIdOk);
  });
  EXPECT_EQ(Int("Standart"), -1);
  EXPECT_EQ(workspace.catalogue.Standart, -1);
}

TEST_F(OptionsAnTest, OkStoresAllNineSettings) {
  Open([](HeadlessWindow& w) {
    // A fresh profile opens with rounding to 3 digits.
    EXPECT_EQ(w.Text(ids::kOptionsAnRoundTo), "3");
    driver::Click(w, ids::kOptionsAnMethodGost10679_2019Relative);
    driver::Click(w, ids::kOptionsAnMolePercent);
    driver::Type(w, ids::kOptionsAnRoundTo, " 5 ");
    driver::Click(w, ids::kOptionsAnRoundGost);
    driver::Click(w, ids::kOptionsAnRoundGostPD);
    driver::Click(w, ids::kOptionsAnOctane34858);
    driver::Click(w, ids::kOptionsAnOctaneMass);
    driver::Click(w, kIdOk);
  });
  // Traces the clicks: relative 2019 gives 5, the default detector 0 stays, mole percent gives 1,
  // " 5 " is trimmed to 5, both rounding boxes become 1, standard 34858 gives 2, and mass type
  // gives 0. No standard was picked, so -1 is stored.
  EXPECT_EQ(Int("calc_type"), 5);
  EXPECT_EQ(Int("detect_type"), 0);
  EXPECT_EQ(Int("grad_units"), 1);
  EXPECT_EQ(Int("lenround"), 5);
  EXPECT_EQ(Int("roundGost"), 1);
  EXPECT_EQ(Int("roundGostPD"), 1);
  EXPECT_EQ(Int("octGost"), 2);
  EXPECT_EQ(Int("octType"), 0);
  EXPECT_EQ(Int("Standart"), -1);
  EXPECT_EQ(workspace.catalogue.lenround, 5);
  EXPECT_EQ(workspace.catalogue.grad_units, CalibUnits::MolePercent);
}

TEST_F(OptionsAnTest, RefusedRoundingIsMarkedAndNothingIsStored) {
  const std::uint64_t writes = ProfileWrites();
  const CalcMethod before = workspace.catalogue.calc_type;
  // Each text breaks the non-negative integer rule. They are a negative, letters, a fraction, an
  // empty field, and a value beyond int32's 2147483647.
  for (const char* text : {"-1", "abc", "2.5", "", "99999999999"}) {
    SCOPED_TRACE(text);
    Open([&](HeadlessWindow& w) {
      driver::Click(w, ids::kOptionsAnMethodGost33012B);
      driver::Type(w, ids::kOptionsAnRoundTo, text);
      driver::Click(w, kIdOk);
      // A refused OK leaves the dialog open with focus on the rounding field. Cancel is then what
      // closes it.
      EXPECT_FALSE(w.closedWith().has_value());  // still open
      EXPECT_EQ(w.focusedControl(), ids::kOptionsAnRoundTo);
      driver::Click(w, kIdCancel);
    });
  }
  // Five refusals give five identical warnings under the program caption. The method clicked in
  // each attempt never reaches the profile or the catalogue.
  EXPECT_EQ(Warnings(), std::vector<std::string>(5, "Введите целое неотрицательное число."));
  EXPECT_EQ(ui.toolkit.messageBoxes().back().caption, "Zeta");
  EXPECT_EQ(ProfileWrites(), writes);
  EXPECT_EQ(workspace.catalogue.calc_type, before);
}

TEST_F(OptionsAnTest, CancelLeavesProfileAndCatalogueAsStored) {
  // The stored method differs from the one in memory, so the test can tell which of the two the
  // catalogue holds after Cancel.
  host.api.ProfileSetInt(kSettingsSection, "calc_type", 4);
  workspace.catalogue.calc_type = CalcMethod::Gost33012MethodB;  // not what is stored
  const std::uint64_t writes = ProfileWrites();
  EXPECT_EQ(Open([](HeadlessWindow& w) {
              driver::Click(w, ids::kOptionsAnMethodGostR54484Relative);
              driver::PickListItem(w, ids::kOptionsAnStandard, 2);
              driver::Click(w, ids::kOptionsAnMethodGost10679_2019Absolute);
              driver::Type(w, ids::kOptionsAnRoundTo, "7");
              // Escape closes the dialog as Cancel, and the edits made beforehand are dropped.
              driver::PressKey(w, toolkit::kKeyEscape);
            }),
            kIdCancel);
  EXPECT_EQ(ProfileWrites(), writes);
  EXPECT_EQ(Int("lenround"), std::numeric_limits<std::int32_t>::min());  // never written
  // The catalogue holds the stored settings, read when the dialog opened.
  EXPECT_EQ(workspace.catalogue.calc_type, CalcMethod::Gost10679_76);
  // Rounding 3 and standard -1 are the values opening read from a profile that held neither key.
  EXPECT_EQ(workspace.catalogue.lenround, 3);
  EXPECT_EQ(workspace.catalogue.Standart, -1);
}

TEST_F(OptionsAnTest, OpeningReadsTheCoefficientsOfTheDatabase) {
  // Captures the value as stored, then changes it only in memory. Opening the dialog must reload
  // it from the database.
  const double stored = workspace.catalogue.components[4].pid_G10679;
  workspace.catalogue.components[4].pid_G10679 = 9.75;  // an edit never saved
  Open([](HeadlessWindow& w) { driver::Click(w, kIdCancel); });
  EXPECT_EQ(workspace.catalogue.components[4].pid_G10679, stored);
}

TEST_F(OptionsAnTest, DatabaseFailureOnOpeningIsShownAndTheDialogDoesNotOpen) {
  // Points the database connection into a folder that does not exist, so opening fails. No script
  // is queued because no dialog window is ever run.
  DataBase::DataBaseConnectionBase::Instance().SetLocation(
      (std::filesystem::path(reference.path()).parent_path() / "missing" / "x.sqlite").string());
  EXPECT_EQ(dialog.ShowModal(ui.toolkit, ui.parent.get()), kIdCancel);  // no dialog was run
  ASSERT_EQ(ui.toolkit.messageBoxes().size(), 1U);
  EXPECT_EQ(ui.toolkit.messageBoxes()[0].icon, MessageIcon::Error);
  // Restores the location because `Instance()` returns connection state that outlives this test.
  DataBase::DataBaseConnectionBase::Instance().SetLocation(reference.path());
}

// ---- Report settings (138) ----

class OptionsTest : public SettingsDialogsTest {
 protected:
  // Runs the report settings dialog, which reads and writes through the host profile.
  std::int32_t Open(const Script& script) { return Run(dialog, ids::kDlgOptions, script); }
  CDlgOptions dialog{host.api};
};

TEST_F(OptionsTest, OpensWithTheStoredContentsAndStoresThemWithoutTheInstrumentNumber) {
  host.api.ProfileSetInt(kSettingsSection, "flag_conc", 1);
  host.api.ProfileSetInt(kSettingsSection, "flag_msgs", 1);
  // Stored type 1 opens with "open in browser" checked, so type 0 is "save to file".
  host.api.ProfileSetInt(kSettingsSection, "type_save", 1);
  EXPECT_EQ(Open([](HeadlessWindow& w) {
              EXPECT_TRUE(w.IsChecked(ids::kOptionsConc));
              EXPECT_TRUE(w.IsChecked(ids::kOptionsMessages));
              EXPECT_FALSE(w.IsChecked(ids::kOptionsFiles));
              EXPECT_TRUE(w.IsChecked(ids::kOptionsOpenInBrowser));
              EXPECT_FALSE(w.IsChecked(ids::kOptionsSaveToFile));
              EXPECT_EQ(w.Text(ids::kOptionsDeviceNumber), "0");
              driver::Click(w, ids::kOptionsConc);
              driver::Click(w, ids::kOptionsMolarMass);
              driver::Click(w, ids::kOptionsSaveToFile);
              // Check boxes toggle on each click. The instrument number accepts a negative value.
              driver::Type(w, ids::kOptionsDeviceNumber, "-12");
              driver::Click(w, kIdOk);
            }),
            kIdOk);
  const ReportOptions& options = dialog.options();
  EXPECT_EQ(options.flag_conc, 0);
  EXPECT_EQ(options.flag_MM, 1);
  EXPECT_EQ(options.flag_msgs, 1);
  EXPECT_EQ(options.type_save, 0);
  // The dialog's options carry the number -12, but the profile never receives a deviceNumber key.
  EXPECT_EQ(options.deviceNumber, -12);
  const ReportOptions stored = ReadReportOptions(host.api);
  EXPECT_EQ(stored.flag_conc, 0);
  EXPECT_EQ(stored.flag_MM, 1);
  EXPECT_EQ(stored.type_save, 0);
  EXPECT_EQ(Int("deviceNumber"), std::numeric_limits<std::int32_t>::min());

  Open([](HeadlessWindow& w) {  // the instrument number starts at 0 each time
    EXPECT_EQ(w.Text(ids::kOptionsDeviceNumber), "0");
    driver::Click(w, kIdCancel);
  });
}

TEST_F(OptionsTest, EveryBoxHasItsOwnSetting) {
  const std::pair<std::int32_t, const char*> boxes[] = {
      {ids::kOptionsFiles, "flag_files"},
      {ids::kOptionsPreconc, "flag_preconc"},
      {ids::kOptionsConc, "flag_conc"},
      {ids::kOptionsGrad, "flag_grad"},
      {ids::kOptionsDensityTable, "flag_densityTable"},
      {ids::kOptionsPressDensity, "flag_pressDensity"},
      {ids::kOptionsOctNum, "flag_octNum"},
      {ids::kOptionsMolarMass, "flag_MM"},
      {ids::kOptionsMessages, "flag_msgs"},
  };
  for (const auto& [box, key] : boxes) {
    SCOPED_TRACE(key);
    // The structured binding is copied into the lambda as `box`, because C++17 does not let a
    // lambda capture a structured binding. Every checked box is cleared first, so only one is
    // checked at OK.
    Open([&, box = box](HeadlessWindow& w) {
      for (const auto& [other, unused] : boxes) {
        (void)unused;
        if (w.IsChecked(other)) driver::Click(w, other);
      }
      driver::Click(w, box);
      driver::Click(w, kIdOk);
    });
    for (const auto& [other, otherKey] : boxes) {
      // Only the clicked box's key is 1 and every other key is 0. No two boxes share a key, and
      // every box stores its own.
      EXPECT_EQ(Int(otherKey), other == box ? 1 : 0) << otherKey;
    }
  }
}

TEST_F(OptionsTest, RefusedInstrumentNumberAndCancelStoreNothing) {
  const std::uint64_t writes = ProfileWrites();
  Open([](HeadlessWindow& w) {
    driver::Click(w, ids::kOptionsFiles);
    // "7a" fails the integer rule. The refusal stores nothing, not even the files box checked
    // before it.
    driver::Type(w, ids::kOptionsDeviceNumber, "7a");
    driver::Click(w, kIdOk);
    EXPECT_FALSE(w.closedWith().has_value());
    EXPECT_EQ(w.focusedControl(), ids::kOptionsDeviceNumber);
    driver::Click(w, kIdCancel);
  });
  EXPECT_EQ(Warnings(), std::vector<std::string>{"Введите целое число."});
  EXPECT_EQ(ProfileWrites(), writes);
  EXPECT_EQ(Int("flag_files"), std::numeric_limits<std::int32_t>::min());
}

// ---- Temperatures (136) ----

class SetupTest : public SettingsDialogsTest {
 protected:
  // Runs the temperatures dialog.
  std::int32_t Open(const Script& script) { return Run(dialog, ids::kDlgSetup, script); }
  CDlgSetup dialog{host.api};
};

TEST_F(SetupTest, OpensWithTheStoredTemperaturesAndStoresAllTwelve) {
  host.api.ProfileSetDouble(kSettingsSection, "T2", 15.5);
  host.api.ProfileSetInt(kSettingsSection, "Chk3", 1);
  EXPECT_EQ(Open([](HeadlessWindow& w) {
              // The defaults shown are density T1 20 and pressure T4 -40. Stored T2 15.5 and Chk3
              // 1 show as stored.
              EXPECT_EQ(w.Text(ids::kSetupDensityT1), "20");
              EXPECT_EQ(w.Text(ids::kSetupDensityT2), "15.5");
              EXPECT_EQ(w.Text(ids::kSetupPressureT4), "-40");
              EXPECT_TRUE(w.IsChecked(ids::kSetupPressureUseT3));
              EXPECT_FALSE(w.IsChecked(ids::kSetupDensityUseT2));
              // Density temperatures have no range. Pressure accepts both ends of -40 to 45.
              driver::Type(w, ids::kSetupDensityT3, "100");   // any density temperature
              driver::Type(w, ids::kSetupPressureT1, "45");   // the highest accepted
              driver::Type(w, ids::kSetupPressureT2, "-40");  // the lowest accepted
              driver::Type(w, ids::kSetupPressureT3, "0.25");
              driver::Click(w, ids::kSetupDensityUseT2);
              driver::Click(w, ids::kSetupPressureUseT3);
              driver::Click(w, ids::kSetupPressureUseT4);
              driver::Click(w, kIdOk);
            }),
            kIdOk);
  // Twelve keys are stored. T1 to T3 hold the density temperatures, Temp1 to Temp4 the pressure
  // temperatures, C2 and C3 the density boxes, and Chk2 to Chk4 the pressure boxes, each box
  // toggled from its state at opening.
  EXPECT_EQ(Double("T1"), 20.0);
  EXPECT_EQ(Double("T2"), 15.5);
  EXPECT_EQ(Double("T3"), 100.0);
  EXPECT_EQ(Double("Temp1"), 45.0);
  EXPECT_EQ(Double("Temp2"), -40.0);
  EXPECT_EQ(Double("Temp3"), 0.25);
  EXPECT_EQ(Double("Temp4"), -40.0);
  EXPECT_EQ(Int("C2"), 1);
  EXPECT_EQ(Int("C3"), 0);
  EXPECT_EQ(Int("Chk2"), 0);
  EXPECT_EQ(Int("Chk3"), 0);
  EXPECT_EQ(Int("Chk4"), 1);
}

// A refused field: the message for its kind, the field marked, the dialog open, nothing stored.
TEST_F(SetupTest, RefusedTemperatures) {
  struct Case {
    const char* name;
    std::int32_t edit;
    const char* text;
    const char* message;
  };
  // Only pressure fields carry the range message. A comma decimal, infinity, NaN, overflow past
  // double range and an empty field fail the number rule in both groups.
  const Case cases[] = {
      {"pressure above 45", ids::kSetupPressureT1, "45.5", "Введите число от -40 до 45."},
      {"pressure below -40", ids::kSetupPressureT4, "-40.01", "Введите число от -40 до 45."},
      {"pressure not a number", ids::kSetupPressureT2, "abc", "Введите число."},
      {"pressure with a comma", ids::kSetupPressureT3, "1,5", "Введите число."},
      {"pressure infinite", ids::kSetupPressureT4, "-inf", "Введите число."},
      {"density not a number", ids::kSetupDensityT2, "20 C", "Введите число."},
      {"density empty", ids::kSetupDensityT1, "", "Введите число."},
      {"density infinite", ids::kSetupDensityT3, "inf", "Введите число."},
      {"density overflowing", ids::kSetupDensityT3, "1e999", "Введите число."},
      {"density NaN", ids::kSetupDensityT1, "nan", "Введите число."},
  };
  const std::uint64_t writes = ProfileWrites();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Recording the count per case proves each refusal adds exactly one box.
    const std::size_t shown = ui.toolkit.messageBoxes().size();
    Open([&](HeadlessWindow& w) {
      driver::Click(w, ids::kSetupPressureUseT2);
      driver::Type(w, c.edit, c.text);
      driver::Click(w, kIdOk);
      EXPECT_FALSE(w.closedWith().has_value());
      EXPECT_EQ(w.focusedControl(), c.edit);
      driver::Click(w, kIdCancel);
    });
    ASSERT_EQ(ui.toolkit.messageBoxes().size(), shown + 1);
    EXPECT_EQ(ui.toolkit.messageBoxes().back().text, c.message);
    EXPECT_EQ(ui.toolkit.messageBoxes().back().icon, MessageIcon::Warning);
  }
  EXPECT_EQ(ProfileWrites(), writes);
  // No case stores anything. Temp1 in particular never appears, even from its refused case.
  EXPECT_FALSE(Double("Temp1").has_value());
}

TEST_F(SetupTest, CorrectedAfterARefusalIsStored) {
  Open([](HeadlessWindow& w) {
    driver::Type(w, ids::kSetupPressureT1, "45.5");
    driver::Click(w, kIdOk);
    // After a refusal the same dialog accepts a corrected value and closes with OK on the second
    // try.
    driver::Type(w, ids::kSetupPressureT1, "44.5");
    driver::Click(w, kIdOk);
    EXPECT_EQ(w.closedWith(), kIdOk);
  });
  EXPECT_EQ(Double("Temp1"), 44.5);
}

TEST_F(SetupTest, CancelStoresNothing) {
  const std::uint64_t writes = ProfileWrites();
  EXPECT_EQ(Open([](HeadlessWindow& w) {
              driver::Type(w, ids::kSetupDensityT1, "10");
              driver::Click(w, ids::kSetupDensityUseT2);
              // The close box acts as Cancel, so the edits are dropped and T1 stays absent.
              driver::CloseBox(w);
            }),
            kIdCancel);
  EXPECT_EQ(ProfileWrites(), writes);
  EXPECT_FALSE(Double("T1").has_value());
}

// A stored temperature that is no finite number counts as absent: its default is read, shown and
// stored again on OK.
TEST_F(SetupTest, NonFiniteStoredTemperaturesTakeTheirDefaults) {
  host.api.ProfileSetDouble(kSettingsSection, "T1", std::nan(""));
  host.api.ProfileSetDouble(kSettingsSection, "Temp2", std::numeric_limits<double>::infinity());
  host.api.ProfileSetDouble(kSettingsSection, "Temp3", -std::numeric_limits<double>::infinity());
  host.api.ProfileSetDouble(kSettingsSection, "Temp4", -38.0);
  // NaN, +infinity and -infinity read as absent and give their defaults 20, -20 and -35. The
  // finite -38 is kept.
  const TemperatureSettings read = ReadTemperatures(host.api);
  EXPECT_EQ(read.T1, 20.0);
  EXPECT_EQ(read.Temp2, -20.0);
  EXPECT_EQ(read.Temp3, -35.0);
  EXPECT_EQ(read.Temp4, -38.0);
  Open([](HeadlessWindow& w) {
    EXPECT_EQ(w.Text(ids::kSetupDensityT1), "20");
    EXPECT_EQ(w.Text(ids::kSetupPressureT2), "-20");
    driver::Click(w, kIdOk);
  });
  // OK writes the defaults back, so the profile no longer holds the non-finite values.
  EXPECT_EQ(Double("T1"), 20.0);
  EXPECT_EQ(Double("Temp3"), -35.0);
}

// The physical properties page opens this dialog behind its button when it was given no other,
// and renews its labels after OK only.
TEST_F(SetupTest, PhysicalPropertiesPageOpensItAndRenewsItsLabels) {
  std::vector<ConditionEntry> conditions;
  // The page gets an empty conditions list and no dialog of its own, so its button opens the setup
  // dialog.
  CDlgGOST28656_90 page{workspace, host.api, conditions};
  page.Create(ui.toolkit, *ui.parent, ui.kTab, ui.margins);
  EXPECT_EQ(page.window().Text(ids::kPhysPropsDensityLabelT1), "20°C:");

  ui.toolkit.ExpectModal(ids::kDlgSetup, [](HeadlessWindow& w) {
    driver::Type(w, ids::kSetupDensityT1, "5");
    driver::Click(w, kIdCancel);
  });
  driver::Click(page.window(), ids::kPhysPropsSetTemperatures);
  // After Cancel the label keeps the stored 20.
  EXPECT_EQ(page.window().Text(ids::kPhysPropsDensityLabelT1), "20°C:");

  ui.toolkit.ExpectModal(ids::kDlgSetup, [](HeadlessWindow& w) {
    driver::Type(w, ids::kSetupDensityT1, "5");
    driver::Type(w, ids::kSetupPressureT1, "40");
    driver::Click(w, kIdOk);
  });
  driver::Click(page.window(), ids::kPhysPropsSetTemperatures);
  // Both queued scripts were used, so each click on the button opened the dialog exactly once.
  EXPECT_EQ(ui.toolkit.pendingModalScripts(), 0U);
  // Labels show whole degrees padded to two characters: 5 becomes " 5°C:" and 40 becomes "40°C:".
  EXPECT_EQ(page.window().Text(ids::kPhysPropsDensityLabelT1), " 5°C:");
  EXPECT_EQ(page.window().Text(ids::kPhysPropsPressureLabelT1), "40°C:");
  EXPECT_EQ(Double("T1"), 5.0);
}

// ---- The field rules alone ----

TEST(DialogData, FieldRules) {
  struct Case {
    const char* text;
    // Each parser's expected result for the text. An empty optional means the text is refused.
    std::optional<std::int32_t> integer, unsignedInteger;
    std::optional<double> number;
  };
  // Spaces and a leading plus are accepted. -3 fails only the unsigned rule. 2147483648 is one
  // past int32 and fails both integer rules but passes as a number. Exponent notation passes only
  // as a number. A comma, an empty field, a lone sign, trailing letters, inf and NaN fail all
  // three.
  const Case cases[] = {
      {"0", 0, 0, 0.0},
      {" 42 ", 42, 42, 42.0},
      {"+7", 7, 7, 7.0},
      {"-3", -3, std::nullopt, -3.0},
      {"2147483647", 2147483647, 2147483647, 2147483647.0},
      {"2147483648", std::nullopt, std::nullopt, 2147483648.0},
      {"-2147483648", std::numeric_limits<std::int32_t>::min(), std::nullopt, -2147483648.0},
      {"2.5", std::nullopt, std::nullopt, 2.5},
      {"1e2", std::nullopt, std::nullopt, 100.0},
      {"1,5", std::nullopt, std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt, std::nullopt},
      {"12abc", std::nullopt, std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt, std::nullopt},
      {"NaN", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseInteger(c.text), c.integer);
    EXPECT_EQ(ParseUnsignedInteger(c.text), c.unsignedInteger);
    EXPECT_EQ(ParseNumber(c.text), c.number);
  }
  // Field text drops trailing zeros, which is why the dialogs show "20" and "-35".
  EXPECT_EQ(NumberFieldText(-35.0), "-35");
  EXPECT_EQ(NumberFieldText(0.1), "0.1");
}

// ---- A host that refuses to store ----

// When the host stores no value, OK says so in an error box and the dialog stays open; the
// catalogue and the confirmed report options keep what they held.
TEST(SettingsNotStored, OkLeavesTheDialogOpenWithAnErrorAndChangesNothing) {
  test::ReferenceDatabase reference;
  host::HostOptions options;
  // The host lacks both profile store services, so every OK in the three dialogs fails to store.
  options.missingServices = {ZETA_SERVICE_PROFILE_SET_INT, ZETA_SERVICE_PROFILE_SET_DOUBLE};
  test::TestHost host(options);
  test::HeadlessFixture ui;
  Workspace workspace{ui.strings};
  OpenWorkspace(workspace, host.api, 1049);
  const CalcMethod method = workspace.catalogue.calc_type;
  const std::string notStored = ui.strings.Load(ids::kSettingsNotStored);

  // Each script clicks OK, checks that the dialog is still open with the message, then cancels.
  std::size_t boxes = 0;
  // The counter rises once per dialog, so each OK must add exactly one error box carrying the
  // loaded message.
  const auto okThenCancel = [&](HeadlessWindow& dialog) {
    driver::Click(dialog, kIdOk);
    EXPECT_FALSE(dialog.closedWith().has_value());
    ASSERT_EQ(ui.toolkit.messageBoxes().size(), ++boxes);
    EXPECT_EQ(ui.toolkit.messageBoxes().back().text, notStored);
    EXPECT_EQ(ui.toolkit.messageBoxes().back().icon, MessageIcon::Error);
    driver::Click(dialog, kIdCancel);
  };

  CDlgOptionsAn calculation{workspace, host.api};
  ui.toolkit.ExpectModal(ids::kDlgOptionsAn, [&](HeadlessWindow& dialog) {
    // Picks a method other than the current one, so the method check after Cancel would catch a
    // change that leaked in.
    driver::Click(dialog, method == CalcMethod::Gost10679_76 ? ids::kOptionsAnMethodGost33012B
                                                             : ids::kOptionsAnMethodGost10679_76);
    okThenCancel(dialog);
  });
  EXPECT_EQ(calculation.ShowModal(ui.toolkit, ui.parent.get()), kIdCancel);
  EXPECT_EQ(workspace.catalogue.calc_type, method);

  CDlgOptions report{host.api};
  ui.toolkit.ExpectModal(ids::kDlgOptions, [&](HeadlessWindow& dialog) {
    dialog.SetText(ids::kOptionsDeviceNumber, "7");
    okThenCancel(dialog);
  });
  EXPECT_EQ(report.ShowModal(ui.toolkit, ui.parent.get()), kIdCancel);
  // The instrument number typed before the failed OK does not reach the confirmed options, which
  // stay at 0.
  EXPECT_EQ(report.options().deviceNumber, 0);

  CDlgSetup temperatures{host.api};
  // The temperatures dialog gets no edits. OK still tries to store and fails, giving the third
  // box.
  ui.toolkit.ExpectModal(ids::kDlgSetup, okThenCancel);
  EXPECT_EQ(temperatures.ShowModal(ui.toolkit, ui.parent.get()), kIdCancel);
  EXPECT_EQ(boxes, 3U);
}

}  // namespace
}  // namespace zeta::ui
