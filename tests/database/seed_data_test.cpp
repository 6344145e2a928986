// The seeded reference tables against their sources: the GOST 28656-2019 CSV tables compiled into
// the program, and the values the documentation of the tables prints.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "database/reference_tables.h"
#include "database_fixture.h"
#include "platform/c_locale.h"

namespace zeta::DataBase::test {
namespace {

// The first non-empty line becomes the header, and every line after it a row.
struct CsvTable {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
};

// Splits on every comma, without quoting. getline drops a trailing empty field, so "a,b," gives
// two fields while "a,,b" gives three.
std::vector<std::string> SplitCsvLine(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
  return fields;
}

CsvTable ReadCsv(const std::string& name) {
  const std::string path = std::string(ZETA_SEED_CSV_DIR) + "/" + name;
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path);
  CsvTable table;
  for (std::string line; std::getline(file, line);) {
    // Strips the CR of CRLF line ends, so files saved either way read the same.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (table.header.empty()) {
      table.header = SplitCsvLine(line);
    } else {
      table.rows.push_back(SplitCsvLine(line));
    }
  }
  return table;
}

// Column names of a table in stored order.
std::vector<std::string> ColumnNames(Connection& db, SqlName table) {
  std::vector<std::string> names;
  Prepare(db, "SELECT name FROM pragma_table_info('%s') ORDER BY cid;", table)
      .ForEachRow([&names](const Statement& row) { names.push_back(row.ColumnText(0)); });
  return names;
}

// Every row of a table ordered by id: the name column as text, then the numbers.
std::vector<std::pair<std::string, std::vector<double>>> NamedRows(Connection& db, SqlName table,
                                                                   std::size_t numberCount) {
  std::vector<std::pair<std::string, std::vector<double>>> rows;
  Prepare(db, "SELECT * FROM [%s] ORDER BY ID;", table)
      .ForEachRow([&rows, numberCount](const Statement& row) {
        std::vector<double> numbers;
        for (std::size_t i = 0; i < numberCount; ++i) {
          numbers.push_back(row.ColumnDouble(static_cast<int>(i + 2)));
        }
        rows.emplace_back(row.ColumnText(1), numbers);
      });
  return rows;
}

class SeedDataTest : public DatabaseTest {
 protected:
  // Every test starts from a newly migrated database.
  void SetUp() override { db = OpenDatabase(MigratedDatabase()); }

  // One cell by key, or -2 when the row does not exist.
  double Cell(SqlName table, SqlName column, std::string_view name) {
    double value = -2;
    Prepare(db, "SELECT [%s] FROM [%s] WHERE Name = ?;", column, table)
        .Bind(name)
        .ForEachRow([&value](const Statement& row) { value = row.ColumnDouble(0); });
    return value;
  }

  Connection db;
};

TEST_F(SeedDataTest, DensityAndFugacityEqualTheCsvTables) {
  struct Case {
    const char* file;
    SqlName table;
  };
  for (const Case& c : {Case{"density.csv", "density"}, Case{"fugacity.csv", "fugacity"}}) {
    SCOPED_TRACE(c.file);
    const CsvTable csv = ReadCsv(c.file);
    std::vector<std::string> expectedColumns = {"ID"};
    // The database has an ID column before the CSV's columns.
    expectedColumns.insert(expectedColumns.end(), csv.header.begin(), csv.header.end());
    EXPECT_EQ(ColumnNames(db, c.table), expectedColumns);

    // The header's first entry is the name column, so the numbers are one fewer than the header.
    const auto rows = NamedRows(db, c.table, csv.header.size() - 1);
    ASSERT_EQ(rows.size(), csv.rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
      EXPECT_EQ(rows[r].first, csv.rows[r][0]) << "row " << r + 1;
      for (std::size_t i = 1; i < csv.header.size(); ++i) {
        // Exact equality: the seed and ParseDouble must turn the same decimal text into the same
        // double.
        EXPECT_EQ(rows[r].second[i - 1], ParseDouble(csv.rows[r][i]))
            << csv.rows[r][0] << " " << csv.header[i];
      }
    }
  }
}

TEST_F(SeedDataTest, DensityAt20DegreesAsTabulated) {
  const std::map<std::string, double> t20 = {
      {"methane", 277.6},
      {"ethane", 342.1},
      {"ethene", 350.5},
      {"propane", 501.1},
      {"propene", 514.8},
      {"isobutane", 557.3},
      {"isobutylene", 594.7},
      {"n_butane", 578.89},
      {"butene_1", 594.5},
      {"trans_butene_2", 605.1},
      {"cis_butene_2", 623.1},
      {"butadiene_1_3", 621.1},
      {"isopentane", 619.6},
      {"n_pentane", 625.8},
      {"2_2_dimethylpropane", 592.9},
      {"pentene_1", 640.5},
      {"3_methyl_1_butene", 627.2},
      {"2_methyl_1_butene", 650.3},
      {"trans_pentene_2", 648.2},
      {"cis_pentene_2", 655.5},
      {"2_methyl_2_butene", 662.3},
      {"n_hexane", 659.4},
      {"2_methylpentane", 653.2},
      {"3_methylpentane", 664.3},
      {"2_2_dimethylbutane", 649.2},
      {"2_3_dimethylbutane", 661.6},
      {"propadiene", 600},
  };
  for (const auto& [name, value] : t20) EXPECT_EQ(Cell("density", "T20", name), value) << name;
  for (const char* missing :
       {"cyclopropane", "methylacetylene", "2_3_dimethylpropane", "methanol"}) {
    // Components that have no density row.
    EXPECT_EQ(Cell("density", "T20", missing), -2) << missing;
  }
}

TEST_F(SeedDataTest, DensityRowsAsTabulated) {
  // The fifteenth value of each row equals that component's T20 above, for example ethane at
  // 342.1, so the values follow the order of kDensityColumns.
  const std::map<std::string, std::array<double, 21>> rows = {
      {"ethane", {496.1, 488.8, 481,   473.1, 464.9, 456.3, 447.3, 437.8, 427.5, 416.6, 404.8,
                  391.8, 377.5, 361.1, 342.1, 319.7, 291.9, 262.3, 226.3, 184.1, 134.5}},
      {"propane", {590.9, 585.2, 579.4, 573.3, 567.7, 561.6, 555.5, 549.3, 542.9, 536.4, 529.7,
                   522.8, 515.8, 508.6, 501.1, 493.4, 485.5, 477.5, 468.9, 460.4, 451.3}},
      {"n_butane", {651.1, 646.4, 641.5, 636.7,  631.7, 626.8, 621.8, 616.6, 611.5, 606.6, 601,
                    595.7, 590.2, 584.6, 578.89, 573.2, 567.3, 561.3, 555.2, 549,   542.6}},
      {"n_pentane", {691.9, 687.4, 682.8, 678.2, 673.5, 669,   664.3, 659.6, 654.9, 650.1, 645.2,
                     640.5, 635.6, 630.6, 625.8, 620.7, 615.8, 610.6, 605.5, 600.3, 595}},
  };
  for (const auto& [name, values] : rows) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      EXPECT_EQ(Cell("density", kDensityColumns[i], name), values[i])
          << name << " " << kDensityColumns[i].text();
    }
  }
  // These components are tabulated only at 20 degrees, so every other column holds 0.
  for (const char* onlyT20 : {"ethene", "propadiene"}) {
    for (const SqlName column : kDensityColumns) {
      if (column == SqlName("T20")) continue;
      EXPECT_EQ(Cell("density", column, onlyT20), 0) << onlyT20 << " " << column.text();
    }
  }
}

TEST_F(SeedDataTest, FugacityAsTabulated) {
  const std::map<std::string, double> molarMass = {
      {"methane", 16.043},
      {"ethane", 30.07},
      {"ethene", 28.054},
      {"propane", 44.097},
      {"propene", 42.081},
      {"propadiene", 40.065},
      {"methylacetylene", 40.06},
      {"isobutane", 58.123},
      {"n_butane", 58.123},
      {"butene_1", 56.108},
      {"isobutylene", 56.108},
      {"trans_butene_2", 56.108},
      {"cis_butene_2", 56.108},
      {"butadiene_1_3", 54.092},
      {"isopentane", 72.15},
      {"n_pentane", 72.15},
      {"2_2_dimethylpropane", 72.15},
      {"pentene_1", 70.134},
      {"3_methyl_1_butene", 70.134},
      {"2_methyl_1_butene", 70.134},
      {"trans_pentene_2", 70.134},
      {"cis_pentene_2", 70.134},
      {"2_methyl_2_butene", 70.134},
      {"n_hexane", 86.177},
      {"methanol", 32.042},
  };
  for (const auto& [name, mm] : molarMass) EXPECT_EQ(Cell("fugacity", "mm", name), mm) << name;

  struct Row {
    const char* name;
    std::int32_t temperature;
    std::array<double, 8> values;  // 0.05 ... 3.0 MPa
  };
  const Row rows[] = {
      {"propane", -40, {0.12, 0.1, 0.11, 0.11, 0.14, 0.16, 0.18, 0}},
      {"propane", -35, {0.14, 0.13, 0.13, 0.14, 0.16, 0.19, 0.22, 0.25}},
      {"propane", -20, {0.26, 0.23, 0.24, 0.25, 0.27, 0.3, 0.35, 0.39}},
      {"propane", 45, {0, 1.25, 1.37, 1.45, 1.53, 1.68, 1.74, 1.92}},
      {"n_butane", -40, {0.01, 0.01, 0.01, 0.02, 0.02, 0.02, 0.03, 0}},
      {"n_butane", 45, {0, 0.41, 0.45, 0.48, 0.51, 0.56, 0.63, 0.66}},
      {"methane", -20, {15, 13, 11.5, 9.6, 10.5, 11, 11.7, 12.5}},
  };
  for (const Row& row : rows) {
    for (std::size_t p = 0; p < kFugacityPressures.size(); ++p) {
      // Dereferenced without a check, so every temperature and pressure here must name an existing
      // column.
      const SqlName column = *FugacityColumn(row.temperature, kFugacityPressures[p]);
      EXPECT_EQ(Cell("fugacity", column, row.name), row.values[p])
          << row.name << " " << column.text();
    }
  }
}

TEST_F(SeedDataTest, FugacityGapsAndRowSet) {
  // Every row, and with it every name, is visited, and only the names are used. At -40 °C and 3.0
  // MPa and at 45 °C and 0.05 MPa no component has a value.
  for (const auto& [name, values] : NamedRows(db, "fugacity", 33)) {
    EXPECT_EQ(Cell("fugacity", "T-40P300", name), 0) << name;
    EXPECT_EQ(Cell("fugacity", "T45P005", name), 0) << name;
    (void)values;
  }
  for (const char* name : {"propadiene", "methylacetylene", "butadiene_1_3"}) {
    EXPECT_EQ(Cell("fugacity", "T-35P300", name), 0) << name;
    EXPECT_EQ(Cell("fugacity", "T-20P300", name), 0) << name;
  }
  for (const char* mmOnly : {"2_2_dimethylpropane", "methanol"}) {
    for (const SqlName column : kFugacityColumns) {
      EXPECT_EQ(Cell("fugacity", column, mmOnly), 0) << mmOnly << " " << column.text();
    }
  }
  // n_hexane: only -20 °C at 0.05 to 1.5 MPa and +45 °C at 0.1 to 2.0 MPa.
  for (std::size_t t = 0; t < kFugacityTemperatures.size(); ++t) {
    for (std::size_t p = 0; p < kFugacityPressures.size(); ++p) {
      const std::int32_t temperature = kFugacityTemperatures[t];
      const std::int32_t pressure = kFugacityPressures[p];
      // Pressures are in MPa times 100: 150 is 1.5 MPa, 10 is 0.1 and 200 is 2.0.
      const bool tabulated = (temperature == -20 && pressure <= 150) ||
                             (temperature == 45 && pressure >= 10 && pressure <= 200);
      const double value = Cell("fugacity", *FugacityColumn(temperature, pressure), "n_hexane");
      EXPECT_EQ(value != 0, tabulated) << temperature << " °C, " << pressure << " MPa×100";
    }
  }
  for (const char* missing : {"cyclopropane", "2_3_dimethylpropane", "2_methylpentane",
                              "3_methylpentane", "2_2_dimethylbutane", "2_3_dimethylbutane"}) {
    // These components have no fugacity row at all.
    EXPECT_EQ(Cell("fugacity", "mm", missing), -2) << missing;
  }
}

TEST_F(SeedDataTest, SharedFugacitySets) {
  const auto rows = NamedRows(db, "fugacity", 33);
  std::map<std::string, std::vector<double>> fugacities;
  // The first number of each row is mm. It is dropped so that only the fugacity cells are
  // compared.
  for (const auto& [name, values] : rows) fugacities[name].assign(values.begin() + 1, values.end());
  for (const char* butene : {"isobutylene", "trans_butene_2", "cis_butene_2"}) {
    EXPECT_EQ(fugacities[butene], fugacities["butene_1"]) << butene;
  }
  for (const char* pentene : {"3_methyl_1_butene", "2_methyl_1_butene", "trans_pentene_2",
                              "cis_pentene_2", "2_methyl_2_butene"}) {
    EXPECT_EQ(fugacities[pentene], fugacities["pentene_1"]) << pentene;
  }
}

TEST_F(SeedDataTest, ComponentsAliasesAndWorkingCoefficients) {
  // The REAL values are joined into a single string, which is why 6 appears as "6.0".
  EXPECT_EQ(QueryText(db,
                      "SELECT name || ' ' || k_G33012_Tbl9 || ' ' || k_G10679_Tbl3 || ' ' || "
                      "k_G10679_19_TCD_MM || ' ' || maxConc_G10679_19_MM FROM [components] "
                      "WHERE id = ?;",
                      std::int32_t{1}),
            "methane 1.11 0.66 2.36 6.0");
  EXPECT_EQ(QueryText(db,
                      "SELECT name || ' ' || minConc_G10679_19_mass || ' ' || "
                      "maxConc_G10679_19_MM FROM [components] WHERE id = ?;",
                      std::int32_t{25}),
            "n_hexane 0.01 5.0");
  // Ordering inside the subquery fixes the order that group_concat joins in.
  EXPECT_EQ(QueryText(db,
                      "SELECT group_concat(locale || ':' || alias, ' ') FROM "
                      "(SELECT * FROM [aliases] WHERE compid = 10 ORDER BY id);"),
            "ru:н-бутан en:n_butane");
  EXPECT_EQ(QueryText(db, "SELECT alias FROM [aliases] WHERE locale = 'ru' AND compid = 31;"),
            "метанол");
  // The working coefficients start equal to the tabulated ones but in two cells.
  EXPECT_EQ(QueryText(db,
                      "SELECT count(*) FROM [senskoef] s JOIN [components] c ON c.id = s.compid "
                      "WHERE s.g33012b = c.k_G33012_Tbl9 AND s.dtp_G10679 = c.k_G10679_Tbl3 "
                      "AND s.pid_G10679 = c.k_G10679_Tbl4 AND s.fid_g10679_2019 = "
                      "c.k_G10679_19_FID AND s.tcd_g10679_2019_mass = c.k_G10679_19_TCD_mass "
                      "AND s.tcd_g10679_2019_mm = c.k_G10679_19_TCD_MM;"),
            "29");
  EXPECT_EQ(QueryText(db,
                      "SELECT s.dtp_G10679 FROM [senskoef] s JOIN [components] c ON c.id = "
                      "s.compid WHERE c.name = 'cyclopropane';"),
            "0.0");
  EXPECT_EQ(QueryText(db,
                      "SELECT s.tcd_g10679_2019_mass FROM [senskoef] s JOIN [components] c "
                      "ON c.id = s.compid WHERE c.name = 'n_hexane';"),
            "1.025");
}

TEST_F(SeedDataTest, OctaneTables) {
  // oct_num_2 is stored before oct_num_1; the seed names its columns, so the values land right.
  EXPECT_EQ(QueryText(db,
                      "SELECT oct_num_1 || ' ' || oct_num_2 || ' ' || oct_num_3 FROM octane "
                      "WHERE Name = 'methane';"),
            "-1.0 110.0 103.0");
  struct Case {
    SqlName table;
    const char* name;
    const char* values;  // molar mass volume
  };
  const Case cases[] = {
      {kOctaneTableGost589_2014, "propene", "83.9 82.9 83.1"},
      {kOctaneTableGost589_2014, "methane", "-1.0 -1.0 -1.0"},
      {kOctaneTableGost34858_2022, "n_pentane", "62.3 62.8 62.6"},
      {kOctaneTableGost34858_2022, "2_2_dimethylpropane", "80.3 80.5 80.2"},
      {kOctaneTableGost52087_2018, "n_hexane", "-1.0 26.0 -1.0"},
      {kOctaneTableGost52087_2018, "cyclopropane", "-1.0 -1.0 -1.0"},
  };
  for (const Case& c : cases) {
    std::string values = "<none>";
    Prepare(db,
            "SELECT octane_molar || ' ' || octane_mass || ' ' || octane_volume FROM [%s] "
            "WHERE name = ?;",
            c.table)
        .Bind(c.name)
        .ForEachRow([&values](const Statement& row) { values = row.ColumnText(0); });
    EXPECT_EQ(values, c.values) << c.table.text() << " " << c.name;
  }
  // All three octane tables must list the same names in the same ID order.
  const std::string names589 = QueryText(
      db, "SELECT group_concat(name) FROM (SELECT name FROM octTbl_gost_589_2014 ORDER BY ID);");
  EXPECT_EQ(QueryText(db,
                      "SELECT group_concat(name) FROM (SELECT name FROM "
                      "octTbl_gost_34858_2022 ORDER BY ID);"),
            names589);
  EXPECT_EQ(QueryText(db,
                      "SELECT group_concat(name) FROM (SELECT name FROM "
                      "octTbl_gost_52087_2018 ORDER BY ID);"),
            names589);
}

}  // namespace
}  // namespace zeta::DataBase::test
