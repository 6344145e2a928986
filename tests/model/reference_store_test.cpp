// The reference snapshot against the reference tables: read through one connection, and answering
// for every key and every column what a query of that cell answers.

#include "model/reference_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/database.h"
#include "database/reference_tables.h"
#include "support/reference_db.h"

namespace zeta {
namespace {

using DataBase::Prepare;
using DataBase::SqlName;
using DataBase::Statement;

// Each helper opens its own connection to the fixture's database and asks the tables directly, so
// the snapshot under test is compared with SQL answers it did not produce.
class ReferenceStoreTest : public ::testing::Test {
 protected:
  // A fixed statement of the test on its own connection.
  void RunSql(const char* sql) {
    auto db = DataBase::OpenDatabase(database.path());
    // Changes made this way must come before ReadReferenceData in a test, because the snapshot
    // holds what the tables held when it was read.
    DataBase::detail::PrepareText(db, sql).Execute();
    DataBase::CloseDatabase(db);
  }
  // Returns the Name keys of a table in ID order, which is the order the per-key loops below visit
  // them in.
  std::vector<std::string> Keys(SqlName table) {
    std::vector<std::string> keys;
    auto db = DataBase::OpenDatabase(database.path());
    Prepare(db, "SELECT Name FROM [%s] ORDER BY ID;", table).ForEachRow([&](const Statement& row) {
      keys.push_back(row.ColumnText(0));
    });
    return keys;
  }
  // What "SELECT [column] FROM [table] WHERE Name = ?" answers: preset without a row.
  double Cell(SqlName table, SqlName column, const std::string& key, double preset) {
    // The preset stands until a row is read, so a key with no row gives the preset rather than 0.
    double value = preset;
    auto db = DataBase::OpenDatabase(database.path());
    Prepare(db, "SELECT [%s] FROM [%s] WHERE Name = ?;", column, table)
        .Bind(key)
        .ForEachRow([&](const Statement& row) { value = row.ColumnDouble(0); });
    return value;
  }

  test::ReferenceDatabase database;
};

TEST_F(ReferenceStoreTest, EveryTableIsReadThroughOneConnection) {
  // The counter is process-wide, so the test reads it first and then expects exactly one more
  // connection for reading every table.
  const std::uint64_t before = DataBase::DataBaseConnectionBase::Instance().connectionsOpened();
  const ReferenceData reference = ReadReferenceData();
  EXPECT_EQ(DataBase::DataBaseConnectionBase::Instance().connectionsOpened(), before + 1);
  EXPECT_EQ(reference.components().size(), 31U);
  EXPECT_EQ(reference.coefficients().size(), 31U);
  EXPECT_NE(reference.Density("propane"), nullptr);
  EXPECT_NE(reference.Fugacity("propane"), nullptr);
  EXPECT_NE(reference.Octane(OctaneMethod::Gost34858_2022, "propane"), nullptr);
}

TEST_F(ReferenceStoreTest, DensitiesAnswerWhatTheirCellsAnswer) {
  // Blanks one propane cell before the snapshot is read; that column is index 3 of
  // kDensityColumns, which is checked after the loop.
  RunSql("UPDATE [density] SET [T - 35] = NULL WHERE Name = 'propane';");
  const ReferenceData reference = ReadReferenceData();
  const std::vector<std::string> keys = Keys("density");
  ASSERT_FALSE(keys.empty());
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    const DensityRecord* record = reference.Density(key);
    ASSERT_NE(record, nullptr);
    for (std::size_t i = 0; i < DataBase::kDensityColumns.size(); ++i) {
      SCOPED_TRACE(DataBase::kDensityColumns[i].text());
      // The temperature grid is derived, not read: entry i is kDensityFirstTemperature plus i
      // steps, in the same order as the columns.
      EXPECT_EQ(reference.grid.densityTemperatures[i],
                DataBase::kDensityFirstTemperature +
                    static_cast<std::int32_t>(i) * DataBase::kDensityTemperatureStep);
      // Each stored value must equal what the single-cell query gives, and that includes the
      // nulled propane cell.
      EXPECT_EQ(record->values[i], Cell("density", DataBase::kDensityColumns[i], key, -1.0));
    }
  }
  EXPECT_EQ(reference.Density("propane")->values[3], 0.0);  // NULL reads as 0
  // A key absent from the density table gives nullptr, not a zeroed record.
  EXPECT_EQ(reference.Density("methanol"), nullptr);
  EXPECT_EQ(reference.Density("Propane"), nullptr);  // keys compare exactly
}

TEST_F(ReferenceStoreTest, FugacitiesAndMolarMassesAnswerWhatTheirCellsAnswer) {
  const ReferenceData reference = ReadReferenceData();
  const std::vector<std::string> keys = Keys("fugacity");
  ASSERT_FALSE(keys.empty());
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    const FugacityRecord* record = reference.Fugacity(key);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(reference.MolarMass(key), Cell("fugacity", "mm", key, -1.0));
    for (std::size_t t = 0; t < kFugacityTemperatureCount; ++t) {
      for (std::size_t p = 0; p < kFugacityPressureCount; ++p) {
        // FugacityColumn turns a grid temperature and a grid pressure into a column name, and
        // every grid point must have one.
        const std::optional<SqlName> column = DataBase::FugacityColumn(
            reference.grid.fugacityTemperatures[t], reference.grid.fugacityPressures[p]);
        ASSERT_TRUE(column.has_value());
        SCOPED_TRACE(column->text());
        EXPECT_EQ(record->At(t, p), Cell("fugacity", *column, key, -1.0));
      }
    }
  }
  // An unknown key gives no value at all rather than a number.
  EXPECT_EQ(reference.MolarMass("no such component"), std::nullopt);
}

TEST_F(ReferenceStoreTest, OctaneNumbersOfEveryMethodAnswerWhatTheirCellsAnswer) {
  const ReferenceData reference = ReadReferenceData();
  // Pairs each octane method with the table it is read from, so one loop covers all three.
  const struct {
    OctaneMethod method;
    SqlName table;
  } tables[] = {{OctaneMethod::GostEN589_2014, DataBase::kOctaneTableGost589_2014},
                {OctaneMethod::GostR52087_2018, DataBase::kOctaneTableGost52087_2018},
                {OctaneMethod::Gost34858_2022, DataBase::kOctaneTableGost34858_2022}};
  for (const auto& table : tables) {
    SCOPED_TRACE(table.table.text());
    for (const std::string& key : Keys(table.table)) {
      SCOPED_TRACE(key);
      const OctaneRecord* record = reference.Octane(table.method, key);
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(OctaneValue(record, OctaneType::Molar, -1.0),
                Cell(table.table, "octane_molar", key, -1.0));
      EXPECT_EQ(OctaneValue(record, OctaneType::Mass, -1.0),
                Cell(table.table, "octane_mass", key, -1.0));
    }
    // A key missing from the table gives nullptr, and OctaneValue then returns the fallback it was
    // given, here -7.
    EXPECT_EQ(OctaneValue(reference.Octane(table.method, "no such"), OctaneType::Mass, -7.0), -7.0);
  }
  // Casts outside the named methods and types throw instead of falling back; the type is rejected
  // even when the record is null.
  EXPECT_THROW(reference.Octane(static_cast<OctaneMethod>(3), "propane"), std::invalid_argument);
  EXPECT_THROW(OctaneValue(nullptr, static_cast<OctaneType>(2), 0.0), std::invalid_argument);
}

// As "SELECT compid FROM [aliases] WHERE alias = ?" answers: exact text, any locale, the last row
// of several; an alias without a text matches nothing.
TEST_F(ReferenceStoreTest, AliasesAnswerAsTheirQueryDoes) {
  // Adds a second alias row with the same text for another component and one row with a NULL
  // alias, both before the snapshot is read.
  RunSql("INSERT INTO [aliases] (locale, alias, compid) VALUES ('xx', 'пропан', 10);");
  RunSql("INSERT INTO [aliases] (locale, alias, compid) VALUES ('yy', NULL, 11);");
  const ReferenceData reference = ReadReferenceData();
  EXPECT_EQ(reference.ComponentIdByAlias("пропан"), 10);  // the later row wins
  EXPECT_EQ(reference.ComponentIdByAlias("n_butane"), 10);
  EXPECT_EQ(reference.ComponentIdByAlias("Пропан"), -1);  // lower-casing is the caller's
  // An empty query finds nothing, not even the row whose alias is NULL.
  EXPECT_EQ(reference.ComponentIdByAlias(""), -1);
  EXPECT_EQ(reference.AliasOf(4, "ru"), "пропан");
  EXPECT_EQ(reference.AliasOf(4, "en"), "propane");
  // A NULL alias reads back as empty text.
  EXPECT_EQ(reference.AliasOf(11, "yy"), "");
  EXPECT_EQ(reference.ComponentName(4), "propane");
  EXPECT_EQ(reference.ComponentName(0), "");
}

}  // namespace
}  // namespace zeta
