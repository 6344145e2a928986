/*
 * Tests for the settings functions that store calculation settings, report options, sample
 * temperatures and condition entries in the host profile, and for LoadCatalogue. Each fixture test
 * writes through `fixture.api`. It then checks two things: what the matching Read function
 * returns, and, through `StoredInt` or `GetDouble`, the raw key that landed in the profile.
 * Together these show that a value both survives the round trip and sits under the expected key
 * name. Other tests cover the edge cases: an empty profile, a negative `Standart`, non-finite or
 * zero temperatures, condition positions with missing keys, and a profile that must outlive a
 * restart of a standalone host.
 */
#include "report/settings.h"

#include <gtest/gtest.h>

#include <limits>

#include "model/reference_store.h"
#include "support/reference_db.h"
#include "support/test_host.h"

namespace zeta {
namespace {

class SettingsTest : public ::testing::Test {
 protected:
  // The prefix set here is the one `StoredInt` and the `GetDouble` lookups prepend by hand, so raw
  // profile reads find the keys the api wrote; with a different prefix every raw lookup would come
  // back empty.
  SettingsTest() { fixture.api.SetProfilePrefix("plugins\\plugZeta"); }

  // Reads the profile directly, bypassing the Read functions, so a test sees the exact key a Write
  // function used; the result is empty when the key is absent. The argument looks like
  // "settings/lenround", joined to the prefix with a backslash.
  std::optional<int32_t> StoredInt(const std::string& sectionAndKey) {
    return fixture.host.profile().GetInt("plugins\\plugZeta\\" + sectionAndKey);
  }

  test::TestHost fixture;
};

// The values each reader gives when the profile holds nothing: every report flag, `type_save` and
// `deviceNumber` are 0, and `Standart` is -1.
void ExpectDefaults(const CBaseTable& catalogue, const ReportOptions& report,
                    const TemperatureSettings& t) {
  EXPECT_EQ(catalogue.Standart, -1);
  EXPECT_EQ(catalogue.calc_type, CalcMethod::GostR54484Relative);
  EXPECT_EQ(catalogue.detect_type, DetectorType::Tcd);
  EXPECT_EQ(catalogue.grad_units, CalibUnits::MassPercent);
  EXPECT_EQ(catalogue.roundGost, 0);
  EXPECT_EQ(catalogue.roundGostPD, 0);
  EXPECT_EQ(catalogue.lenround, 3);
  EXPECT_EQ(catalogue.octGost, OctaneMethod::GostEN589_2014);
  EXPECT_EQ(catalogue.octType, OctaneType::Molar);
  for (int32_t flag : {report.flag_files, report.flag_preconc, report.flag_conc, report.flag_grad,
                       report.flag_densityTable, report.flag_pressDensity, report.flag_octNum,
                       report.flag_MM, report.flag_msgs, report.type_save, report.deviceNumber}) {
    EXPECT_EQ(flag, 0);
  }
  EXPECT_EQ(t.T1, 20.0);
  EXPECT_EQ(t.T2, 25.0);
  EXPECT_EQ(t.T3, 30.0);
  EXPECT_EQ(t.C2, 0);
  EXPECT_EQ(t.C3, 0);
  EXPECT_EQ(t.Temp1, 45.0);
  EXPECT_EQ(t.Temp2, -20.0);
  EXPECT_EQ(t.Temp3, -35.0);
  EXPECT_EQ(t.Temp4, -40.0);
  EXPECT_EQ(t.Chk2, 0);
  EXPECT_EQ(t.Chk3, 0);
  EXPECT_EQ(t.Chk4, 0);
}

TEST_F(SettingsTest, AnEmptyProfileGivesEveryDefault) {
  CBaseTable catalogue;
  catalogue.lenround = 9;  // whatever the catalogue held before is replaced
  catalogue.Standart = 4;
  ReadCalcSettings(fixture.api, catalogue);
  ExpectDefaults(catalogue, ReadReportOptions(fixture.api), ReadTemperatures(fixture.api));
  EXPECT_TRUE(ReadConditions(fixture.api).empty());
}

TEST_F(SettingsTest, StandardSubstanceBelowZeroReadsAsNone) {
  // Pairs of stored value and expected value: any negative number reads as -1, while zero and
  // positive values come back unchanged, so -5 reads as -1 and 7 reads as 7.
  const std::pair<int32_t, int32_t> cases[] = {{-5, -1}, {-1, -1}, {0, 0}, {7, 7}};
  for (const auto& [stored, expected] : cases) {
    // Every case writes the same key in the same profile, so each iteration overwrites the
    // previous stored value before reading.
    fixture.api.ProfileSetInt(kSettingsSection, "Standart", stored);
    CBaseTable catalogue;
    ReadCalcSettings(fixture.api, catalogue);
    EXPECT_EQ(catalogue.Standart, expected) << stored;
  }
}

// The round trips below write a value other than the default under every key, and, where the
// type allows it, a value no other key of the group holds: a key missing from a table, spelt
// wrongly, or read into another field then shows as a default or a wrong value. Each key is also
// looked up in the profile under its documented name.

TEST_F(SettingsTest, CalculationSettingsRoundTripUnderTheirKeys) {
  CBaseTable written;
  written.Standart = 3;
  written.calc_type = CalcMethod::Gost10679_2019Absolute;
  written.detect_type = DetectorType::Fid;
  written.grad_units = CalibUnits::MolePercent;
  written.roundGost = 1;
  written.roundGostPD = 2;
  written.lenround = 5;
  written.octGost = OctaneMethod::Gost34858_2022;
  written.octType = OctaneType::Mass;
  WriteCalcSettings(fixture.api, written);
  CBaseTable read;
  ReadCalcSettings(fixture.api, read);

  // Each row names a stored key, the integer the profile must hold, and an accessor that turns the
  // field into that integer; enum fields go through `ToInt`, so a `calc_type` of
  // `Gost10679_2019Absolute` is expected to be stored as 6.
  struct Key {
    const char* name;
    std::int32_t value;
    std::int32_t (*field)(const CBaseTable&);
  };
  const Key keys[] = {
      {"Standart", 3, [](const CBaseTable& t) { return t.Standart; }},
      {"calc_type", 6, [](const CBaseTable& t) { return ToInt(t.calc_type); }},
      {"detect_type", 1, [](const CBaseTable& t) { return ToInt(t.detect_type); }},
      {"grad_units", 1, [](const CBaseTable& t) { return ToInt(t.grad_units); }},
      {"roundGost", 1, [](const CBaseTable& t) { return t.roundGost; }},
      {"roundGostPD", 2, [](const CBaseTable& t) { return t.roundGostPD; }},
      {"lenround", 5, [](const CBaseTable& t) { return t.lenround; }},
      {"octGost", 2, [](const CBaseTable& t) { return ToInt(t.octGost); }},
      {"octType", 0, [](const CBaseTable& t) { return ToInt(t.octType); }},
  };
  const CBaseTable defaults;
  for (const Key& key : keys) {
    SCOPED_TRACE(key.name);
    // Guards the test itself: if a default ever equalled the written value, the round trip would
    // pass even when the key was never stored.
    ASSERT_NE(key.field(defaults), key.value)
        << "the test must write a value other than the default";
    EXPECT_EQ(StoredInt(std::string("settings/") + key.name), key.value);
    EXPECT_EQ(key.field(read), key.value);
  }
}

TEST_F(SettingsTest, ReportOptionsRoundTripWithoutTheDeviceNumber) {
  // Ten values, none of them the default 0 and no two alike; the device number is never stored.
  const ReportOptions written{1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 4711};
  WriteReportOptions(fixture.api, written);
  const ReportOptions read = ReadReportOptions(fixture.api);

  struct Key {
    const char* name;
    std::int32_t value;
    // A pointer to member lets one loop read the same field from `defaults` and from `read`.
    std::int32_t ReportOptions::*field;
  };
  const Key keys[] = {
      {"flag_files", 1, &ReportOptions::flag_files},
      {"flag_preconc", 2, &ReportOptions::flag_preconc},
      {"flag_conc", 3, &ReportOptions::flag_conc},
      {"flag_grad", 4, &ReportOptions::flag_grad},
      {"flag_densityTable", 5, &ReportOptions::flag_densityTable},
      {"flag_pressDensity", 6, &ReportOptions::flag_pressDensity},
      {"flag_octNum", 7, &ReportOptions::flag_octNum},
      {"flag_MM", 8, &ReportOptions::flag_MM},
      {"flag_msgs", 9, &ReportOptions::flag_msgs},
      {"type_save", 1, &ReportOptions::type_save},
  };
  const ReportOptions defaults;
  for (const Key& key : keys) {
    SCOPED_TRACE(key.name);
    ASSERT_NE(defaults.*key.field, key.value)
        << "the test must write a value other than the default";
    EXPECT_EQ(StoredInt(std::string("settings/") + key.name), key.value);
    EXPECT_EQ(read.*key.field, key.value);
  }
  // `deviceNumber` was written as 4711, yet it reads back as 0 and no key exists, so it does not
  // pass through the profile in either direction.
  EXPECT_EQ(read.deviceNumber, 0);
  EXPECT_FALSE(StoredInt("settings/deviceNumber"));
}

TEST_F(SettingsTest, TemperaturesRoundTripUnderTheirKeys) {
  TemperatureSettings written;
  written.T1 = 11.5;
  written.T2 = -12.25;
  written.T3 = 13.75;
  written.Temp1 = 41.5;
  written.Temp2 = -21.5;
  written.Temp3 = -31.25;
  written.Temp4 = -42.75;
  written.C2 = 1;
  written.C3 = 2;
  written.Chk2 = 3;
  written.Chk3 = 4;
  written.Chk4 = 5;
  WriteTemperatures(fixture.api, written);
  const TemperatureSettings read = ReadTemperatures(fixture.api);
  const TemperatureSettings defaults;

  // Exact equality on doubles holds here because values such as 11.5, -12.25 and -31.25 are
  // exactly representable in binary.
  const std::pair<const char*, double TemperatureSettings::*> temperatures[] = {
      {"T1", &TemperatureSettings::T1},       {"T2", &TemperatureSettings::T2},
      {"T3", &TemperatureSettings::T3},       {"Temp1", &TemperatureSettings::Temp1},
      {"Temp2", &TemperatureSettings::Temp2}, {"Temp3", &TemperatureSettings::Temp3},
      {"Temp4", &TemperatureSettings::Temp4},
  };
  for (const auto& [name, field] : temperatures) {
    SCOPED_TRACE(name);
    ASSERT_NE(defaults.*field, written.*field)
        << "the test must write a value other than the default";
    EXPECT_EQ(fixture.host.profile().GetDouble(std::string("plugins\\plugZeta\\settings/") + name),
              written.*field);
    EXPECT_EQ(read.*field, written.*field);
  }
  // The tick fields are integers and are checked through `StoredInt`, unlike the temperatures,
  // which are read with `GetDouble`.
  const std::pair<const char*, std::int32_t TemperatureSettings::*> ticks[] = {
      {"C2", &TemperatureSettings::C2},     {"C3", &TemperatureSettings::C3},
      {"Chk2", &TemperatureSettings::Chk2}, {"Chk3", &TemperatureSettings::Chk3},
      {"Chk4", &TemperatureSettings::Chk4},
  };
  for (const auto& [name, field] : ticks) {
    SCOPED_TRACE(name);
    ASSERT_NE(defaults.*field, written.*field)
        << "the test must write a value other than the default";
    EXPECT_EQ(StoredInt(std::string("settings/") + name), written.*field);
    EXPECT_EQ(read.*field, written.*field);
  }
}

// A stored 0.0 is a real value, not an absent one: `T1` and `Temp1` written as 0.0 read back as
// 0.0 rather than their defaults of 20 and 45, and -50 for `T2` is kept rather than replaced.
TEST_F(SettingsTest, StoredTemperaturesWinEvenWhenZero) {
  TemperatureSettings written;
  written.T1 = 0.0;
  written.T2 = -50.0;
  written.T3 = 15.5;
  written.C2 = 1;
  written.Temp1 = 0.0;
  written.Temp4 = 50.0;
  written.Chk3 = 1;
  WriteTemperatures(fixture.api, written);
  const TemperatureSettings read = ReadTemperatures(fixture.api);
  EXPECT_EQ(read.T1, 0.0);
  EXPECT_EQ(read.T2, -50.0);
  EXPECT_EQ(read.T3, 15.5);
  EXPECT_EQ(read.C2, 1);
  // Fields left at their defaults in `written` (`C3`, `Temp2`, `Chk2`) read back as those
  // defaults.
  EXPECT_EQ(read.C3, 0);
  EXPECT_EQ(read.Temp1, 0.0);
  EXPECT_EQ(read.Temp2, -20.0);
  EXPECT_EQ(read.Temp4, 50.0);
  EXPECT_EQ(read.Chk2, 0);
  EXPECT_EQ(read.Chk3, 1);
  // The raw profile also holds -50 for `T2`, so the writer stores the value exactly as given.
  EXPECT_EQ(fixture.host.profile().GetDouble("plugins\\plugZeta\\settings/T2"), -50.0);
}

TEST_F(SettingsTest, AStoredTemperatureThatIsNotFiniteCountsAsAbsent) {
  const double notFinite[] = {std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
  const TemperatureSettings defaults;
  for (const double value : notFinite) {
    // Each non-finite value is traced by itself; the same profile is rewritten on every pass.
    SCOPED_TRACE(value);
    TemperatureSettings written;
    written.T1 = value;
    written.T2 = 21.5;  // a finite neighbour is still read
    written.Temp4 = value;
    WriteTemperatures(fixture.api, written);
    const TemperatureSettings read = ReadTemperatures(fixture.api);
    // A non-finite `T1` falls back to its own default (20.0) and `Temp4` to -40.0; the fallback is
    // decided per field, not for the whole group.
    EXPECT_EQ(read.T1, defaults.T1);
    EXPECT_EQ(read.T2, 21.5);
    EXPECT_EQ(read.Temp4, defaults.Temp4);
  }
}

// Entries are stored under a `Count` key plus per-field keys with a zero-based position suffix:
// `ConcUncert_1` holds the second entry's `uncertPrec` of 4.
TEST_F(SettingsTest, ConditionsRoundTrip) {
  const std::vector<ConditionEntry> written = {
      {"Азот", 1.25, 0.05, 2, 2},
      {"Диоксид углерода", 0.5, 0.0125, 1, 4},
  };
  WriteConditions(fixture.api, written);
  EXPECT_EQ(StoredInt("Conditions/Count"), 2);
  EXPECT_EQ(StoredInt("Conditions/ConcUncert_1"), 4);
  const std::vector<ConditionEntry> read = ReadConditions(fixture.api);
  ASSERT_EQ(read.size(), 2U);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(read[i].name, written[i].name);
    EXPECT_EQ(read[i].conc, written[i].conc);
    EXPECT_EQ(read[i].uncert, written[i].uncert);
    EXPECT_EQ(read[i].concPrec, written[i].concPrec);
    EXPECT_EQ(read[i].uncertPrec, written[i].uncertPrec);
  }

  // After an empty list is written, `Count` is 0 and the reader returns nothing, even though
  // positions 0 and 1 were written before; the number of entries read follows `Count`.
  WriteConditions(fixture.api, {});
  EXPECT_EQ(StoredInt("Conditions/Count"), 0);
  EXPECT_TRUE(ReadConditions(fixture.api).empty());
}

// A position below "Count" may lack keys (a profile edited by hand, or written by an older
// version): each missing key reads its default, the keys present keep their values.
TEST_F(SettingsTest, MissingConditionKeysGiveTheirDefaults) {
  // Per the expected values below, a missing key defaults as follows: `Name` to "", `Conc` and
  // `Uncert` to 0.0, and `ConcPrec` and `ConcUncert` to 1.
  const ConditionEntry stored{"Азот", 1.25, 0.05, 3, 4};
  struct Case {
    std::string missing;  // the key left out of the case's position; "*" leaves out every key
    ConditionEntry expected;
  };
  const Case cases[] = {
      {"Name", {"", 1.25, 0.05, 3, 4}},           {"Conc", {"Азот", 0.0, 0.05, 3, 4}},
      {"Uncert", {"Азот", 1.25, 0.0, 3, 4}},      {"ConcPrec", {"Азот", 1.25, 0.05, 1, 4}},
      {"ConcUncert", {"Азот", 1.25, 0.05, 3, 1}}, {"*", {"", 0.0, 0.0, 1, 1}},
  };
  const std::size_t count = std::size(cases);
  // Each case is written at its own position, so a single stored list of six entries exercises
  // every missing key at once.
  for (std::size_t n = 0; n < count; ++n) {  // case n is position n of one stored list
    const std::string& missing = cases[n].missing;
    // Returns false for the case's own missing key, and for every key when the case is "*".
    const auto keep = [&missing](const char* key) { return missing != key && missing != "*"; };
    // For example, `key("Name")` at position 2 gives "Name_2".
    const auto key = [n](const char* name) { return std::string(name) + "_" + std::to_string(n); };
    if (keep("Name")) {
      fixture.api.ProfileSetString(kConditionsSection, key("Name"), stored.name);
    }
    if (keep("Conc")) {
      fixture.api.ProfileSetDouble(kConditionsSection, key("Conc"), stored.conc);
    }
    if (keep("Uncert")) {
      fixture.api.ProfileSetDouble(kConditionsSection, key("Uncert"), stored.uncert);
    }
    if (keep("ConcPrec")) {
      fixture.api.ProfileSetInt(kConditionsSection, key("ConcPrec"), stored.concPrec);
    }
    if (keep("ConcUncert")) {
      fixture.api.ProfileSetInt(kConditionsSection, key("ConcUncert"), stored.uncertPrec);
    }
  }
  // `Count` is set to 6 so the reader visits every position, including position 5, which holds no
  // keys at all.
  fixture.api.ProfileSetInt(kConditionsSection, "Count", static_cast<std::int32_t>(count));

  const std::vector<ConditionEntry> read = ReadConditions(fixture.api);
  ASSERT_EQ(read.size(), count);
  for (std::size_t n = 0; n < count; ++n) {
    SCOPED_TRACE("missing " + cases[n].missing);
    const ConditionEntry& expected = cases[n].expected;
    EXPECT_EQ(read[n].name, expected.name);
    EXPECT_EQ(read[n].conc, expected.conc);
    EXPECT_EQ(read[n].uncert, expected.uncert);
    EXPECT_EQ(read[n].concPrec, expected.concPrec);
    EXPECT_EQ(read[n].uncertPrec, expected.uncertPrec);
  }
}

// Uses no fixture: two standalone hosts share one temporary directory. The first host is destroyed
// at the end of the inner scope, so the values must reach the directory before the second host
// reads them.
TEST(Settings, PersistAcrossHostRestarts) {
  test::TempDir workspace;
  {
    host::StandaloneHost host(test::OptionsIn(workspace.path()));
    HostApi api(host.services());
    api.SetProfilePrefix("plugins\\plugZeta");
    CBaseTable written;
    // Only `calc_type`, `lenround` and `Temp2` differ from their defaults, and only those are
    // checked after the restart.
    written.calc_type = CalcMethod::Gost33012MethodB;
    written.lenround = 2;
    WriteCalcSettings(api, written);
    TemperatureSettings temperatures;
    temperatures.Temp2 = -25.0;
    WriteTemperatures(api, temperatures);
  }
  host::StandaloneHost restarted(test::OptionsIn(workspace.path()));
  HostApi api(restarted.services());
  api.SetProfilePrefix("plugins\\plugZeta");
  CBaseTable read;
  ReadCalcSettings(api, read);
  EXPECT_EQ(read.calc_type, CalcMethod::Gost33012MethodB);
  EXPECT_EQ(read.lenround, 2);
  EXPECT_EQ(ReadTemperatures(api).Temp2, -25.0);
}

TEST_F(SettingsTest, LoadCatalogueReadsComponentsSettingsAndCoefficients) {
  test::ReferenceDatabase reference;
  CBaseTable stored;
  stored.calc_type = CalcMethod::Gost10679_76;
  stored.Standart = 3;
  stored.lenround = 5;
  WriteCalcSettings(fixture.api, stored);

  // The catalogue's components come from the reference data, and its settings come from the
  // profile values written above. Language 1049 gives aliases in the "ru" locale, so component 3
  // reads "пропан".
  const CBaseTable catalogue = LoadCatalogue(fixture.api, ReadReferenceData(), 1049);
  ASSERT_EQ(catalogue.components.size(), 31U);
  EXPECT_EQ(catalogue.aliasLocale, "ru");
  EXPECT_EQ(catalogue.components[3].alias, "пропан");
  EXPECT_EQ(catalogue.calc_type, CalcMethod::Gost10679_76);
  EXPECT_EQ(catalogue.Standart, 3);
  EXPECT_EQ(catalogue.lenround, 5);
  // A positive `dtp_G10679` on component 3 shows that per-component coefficients are loaded along
  // with the names.
  EXPECT_GT(catalogue.components[3].dtp_G10679, 0.0);
}

}  // namespace
}  // namespace zeta
