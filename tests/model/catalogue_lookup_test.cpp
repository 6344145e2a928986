/*
 * Exercises catalogue lookups against a test reference database. ReadReferenceData takes a
 * snapshot, LoadCatalogueComponents fills a CBaseTable's components and references from it with
 * one locale's aliases, and LoadCoefficients then adds the senskoef coefficients, so components
 * must be loaded first. Peak names go from alias to component id to catalogue index. Tests change
 * tables through SQL or SaveCatalogue and then read a new snapshot, because a snapshot already
 * taken does not see later changes.
 */
#include "model/catalogue_lookup.h"

#include <gtest/gtest.h>

#include "database/database.h"
#include "model/reference_store.h"
#include "support/reference_db.h"

namespace zeta {
namespace {

// Keys of the 31 seeded components in seed order; entry i is the expected name at catalogue index
// i, in both components and references.
const char* const kKeys[] = {"methane",
                             "ethane",
                             "ethene",
                             "propane",
                             "propene",
                             "cyclopropane",
                             "propadiene",
                             "methylacetylene",
                             "isobutane",
                             "n_butane",
                             "butene_1",
                             "isobutylene",
                             "trans_butene_2",
                             "cis_butene_2",
                             "butadiene_1_3",
                             "isopentane",
                             "n_pentane",
                             "2_2_dimethylpropane",
                             "pentene_1",
                             "3_methyl_1_butene",
                             "2_methyl_1_butene",
                             "trans_pentene_2",
                             "cis_pentene_2",
                             "2_methyl_2_butene",
                             "n_hexane",
                             "2_3_dimethylpropane",
                             "2_methylpentane",
                             "3_methylpentane",
                             "2_2_dimethylbutane",
                             "2_3_dimethylbutane",
                             "methanol"};

// Works on the database that OpenCurrentDatabase returns, running one statement per call, so each
// test changes tables between snapshots.
void RunSql(const char* sql) {
  auto db = DataBase::OpenCurrentDatabase();
  // The statements below are fixed texts of the test.
  DataBase::detail::PrepareText(db, sql).Execute();
  DataBase::CloseDatabase(db);
}

class CatalogueLookupTest : public ::testing::Test {
 protected:
  test::ReferenceDatabase database;
  // The snapshot as it stands in the database now (re-read after a test changed a table).
  ReferenceData Read() { return ReadReferenceData(); }
};

// 1049 selects "ru" aliases, while 0 and 1033 both give "en", where n_butane's alias is its key.
// After this load alone, Standart is -1 and component coefficients are zero, while references
// already hold their values.
TEST_F(CatalogueLookupTest, LoadsThe31ComponentsInSeedOrderWithTheLanguagesAliases) {
  CBaseTable russian;
  const ReferenceData reference = Read();
  LoadCatalogueComponents(russian, reference, 1049);
  ASSERT_EQ(russian.components.size(), 31U);
  ASSERT_EQ(russian.references.size(), 31U);
  for (std::size_t i = 0; i < 31; ++i) {
    EXPECT_EQ(russian.components[i].name, kKeys[i]) << i;
    EXPECT_EQ(russian.references[i].name, kKeys[i]) << i;
  }
  EXPECT_EQ(russian.aliasLocale, "ru");
  EXPECT_EQ(russian.components[3].alias, "пропан");
  EXPECT_EQ(russian.Standart, -1);
  EXPECT_EQ(russian.components[3].g33012b, 0.0);  // coefficients come with LoadCoefficients
  EXPECT_EQ(russian.references[3].k_G33012_Tbl9, 1.01);
  EXPECT_EQ(russian.references[3].maxConc_G10679_19_mass, 99.98);

  for (const std::uint16_t other : {std::uint16_t{0}, std::uint16_t{1033}}) {
    CBaseTable english;
    LoadCatalogueComponents(english, reference, other);
    EXPECT_EQ(english.aliasLocale, "en");
    EXPECT_EQ(english.components[9].alias, "n_butane");
  }
}

// Besides the coefficients, the concentration ranges are copied from the references row at the
// same index into the component.
TEST_F(CatalogueLookupTest, LoadCoefficientsFillsCoefficientsAndCopiesTheRanges) {
  const ReferenceData reference = Read();
  CBaseTable catalogue;
  LoadCatalogueComponents(catalogue, reference, 1049);
  LoadCoefficients(catalogue, reference);
  const CBaseComponent& propane = catalogue.components[3];
  EXPECT_GT(propane.g33012b, 0.0);
  EXPECT_EQ(propane.minConc_G10679_19_mass, catalogue.references[3].minConc_G10679_19_mass);
  EXPECT_EQ(propane.maxConc_G10679_19_MM, catalogue.references[3].maxConc_G10679_19_MM);
}

// After the delete, 29 rows remain for compid 1..29, which fill indices 0..28, so indices 29 and
// 30 stay zero. Three more rows make 32 rows for 31 components, and LoadCoefficients throws.
TEST_F(CatalogueLookupTest, FewerCoefficientRowsLeaveTheRestAtZeroAndMoreRowsAreAnError) {
  RunSql("DELETE FROM senskoef WHERE compid > 29;");
  const ReferenceData fewer = Read();
  CBaseTable catalogue;
  LoadCatalogueComponents(catalogue, fewer, 1049);
  LoadCoefficients(catalogue, fewer);
  EXPECT_GT(catalogue.components[28].g33012b, 0.0);
  EXPECT_EQ(catalogue.components[29].g33012b, 0.0);
  EXPECT_EQ(catalogue.components[30].dtp_G10679, 0.0);

  RunSql(
      "INSERT INTO senskoef (g33012b, dtp_G10679, pid_G10679, fid_g10679_2019, "
      "tcd_g10679_2019_mass, tcd_g10679_2019_mm, compid) VALUES (1, 1, 1, 1, 1, 1, 1);");
  RunSql(
      "INSERT INTO senskoef (g33012b, dtp_G10679, pid_G10679, fid_g10679_2019, "
      "tcd_g10679_2019_mass, tcd_g10679_2019_mm, compid) VALUES (1, 1, 1, 1, 1, 1, 2);");
  RunSql(
      "INSERT INTO senskoef (g33012b, dtp_G10679, pid_G10679, fid_g10679_2019, "
      "tcd_g10679_2019_mass, tcd_g10679_2019_mm, compid) VALUES (1, 1, 1, 1, 1, 1, 3);");
  EXPECT_THROW(LoadCoefficients(catalogue, Read()), std::out_of_range);
}

// Names are matched case-insensitively, Cyrillic included, but otherwise exactly: a trailing
// space, an empty name or an unseeded name gives none. An English alias such as n_butane resolves
// even in a catalogue loaded with Russian aliases.
TEST_F(CatalogueLookupTest, PeakNamesResolveThroughTheAliasesOfEveryLocale) {
  const ReferenceData reference = Read();
  CBaseTable catalogue;
  LoadCatalogueComponents(catalogue, reference, 1049);
  struct Case {
    const char* peak;
    std::int32_t index;  // -1: not a known component
  };
  const Case cases[] = {
      {"пропан", 3},   {"ПРОПАН", 3},   {"Пропан", 3}, {"n_butane", 9}, {"N_BUTANE", 9},
      {"метанол", 30}, {"пропан ", -1}, {"", -1},      {"азот", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.peak);
    const std::int32_t id = FindComponentIdByAlias(reference, c.peak);
    EXPECT_EQ(ResolvePeak(catalogue, reference, c.peak),
              c.index < 0 ? std::nullopt : std::optional<std::size_t>(c.index));
    if (c.index < 0) {
      EXPECT_EQ(id, -1);
      continue;
    }
    ASSERT_NE(id, -1);
    EXPECT_EQ(ComponentIndexById(catalogue, reference, id), c.index);
    EXPECT_EQ(ComponentNameById(reference, id), kKeys[c.index]);
  }
}

// An alias pointing to compid 999, which has no component, is inserted with foreign keys off. Its
// id is found, but the index lookup falls through to the component count (31) and the name lookup
// returns empty.
TEST_F(CatalogueLookupTest, UnknownIdsGiveTheComponentCountAndEmptyTexts) {
  {
    auto db = DataBase::OpenDatabase(database.path());
    DataBase::detail::PrepareText(db, "PRAGMA foreign_keys = OFF;").Execute();
    DataBase::detail::PrepareText(
        db, "INSERT INTO [aliases] (locale, alias, compid) VALUES ('ru', 'призрак', 999);")
        .Execute();
    DataBase::CloseDatabase(db);
  }
  const ReferenceData reference = Read();
  CBaseTable catalogue;
  LoadCatalogueComponents(catalogue, reference, 1049);
  const std::int32_t ghost = FindComponentIdByAlias(reference, "Призрак");
  EXPECT_EQ(ghost, 999);
  EXPECT_EQ(ComponentIndexById(catalogue, reference, ghost), 31);
  EXPECT_EQ(ComponentNameById(reference, ghost), "");
  EXPECT_EQ(AliasById(catalogue, reference, 12345), "");
  EXPECT_EQ(ResolvePeak(catalogue, reference, "Призрак"), std::nullopt);

  CDataCalibTable calibration;
  calibration.InitFromCatalogue(catalogue);
  // calibration.rows follows catalogue order after InitFromCatalogue, so ПРОПЕН, at index 4, finds
  // rows[4]; the orphan and unknown names find no row.
  EXPECT_EQ(FindCalibrationRow(catalogue, reference, calibration, "Призрак"), nullptr);
  EXPECT_EQ(FindCalibrationRow(catalogue, reference, calibration, "азот"), nullptr);
  EXPECT_EQ(FindCalibrationRow(catalogue, reference, calibration, "ПРОПЕН"), &calibration.rows[4]);
}

// SaveCatalogue writes the 1049 aliases and the coefficients to the database. Only a new Read()
// shows them; an alias left unchanged keeps its value.
TEST_F(CatalogueLookupTest, SavedAliasesAndCoefficientsComeBackWithTheNextSnapshot) {
  const ReferenceData before = Read();
  CBaseTable catalogue;
  LoadCatalogueComponents(catalogue, before, 1049);
  LoadCoefficients(catalogue, before);
  catalogue.components[3].alias = "пропан технический";
  catalogue.components[3].g33012b = 1.234;
  catalogue.components[3].tcd_g10679_2019_mm = 2.5;
  catalogue.components[30].pid_G10679 = 0.75;
  SaveCatalogue(catalogue, 1049);
  EXPECT_EQ(FindComponentIdByAlias(before, "пропан технический"), -1);  // a snapshot stays

  const ReferenceData after = Read();
  CBaseTable reloaded;
  LoadCatalogueComponents(reloaded, after, 1049);
  LoadCoefficients(reloaded, after);
  EXPECT_EQ(reloaded.components[3].alias, "пропан технический");
  EXPECT_EQ(ResolvePeak(reloaded, after, "Пропан технический"), std::optional<std::size_t>(3));
  EXPECT_EQ(reloaded.components[3].g33012b, 1.234);
  EXPECT_EQ(reloaded.components[3].tcd_g10679_2019_mm, 2.5);
  EXPECT_EQ(reloaded.components[30].pid_G10679, 0.75);
  EXPECT_EQ(reloaded.components[2].alias, catalogue.components[2].alias);
  // The English aliases were not touched.
  CBaseTable english;
  LoadCatalogueComponents(english, after, 1033);
  EXPECT_EQ(english.components[3].alias, "propane");
  EXPECT_EQ(AliasById(english, after, FindComponentIdByAlias(after, "propane")), "propane");
}

}  // namespace
}  // namespace zeta
