// Reading the reference tables into one snapshot, and writing the catalogue back. The statements
// that read the density and fugacity tables name their columns from the fixed lists of
// database/reference_tables.h, joined into the statement text at compile time, so the snapshot's
// grid and the columns it was read from are the same list.

#include "model/reference_store.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "database/database.h"
#include "database/reference_tables.h"
#include "model/catalogue_lookup.h"

namespace zeta {
namespace {

using DataBase::Connection;
using DataBase::SqlName;
using DataBase::SqlTemplate;
using DataBase::Statement;

// A statement text joined at compile time: head, then ", [column]" for each column, then tail.
struct ColumnListSql {
  // The buffer has a fixed capacity so that the text can be built in a constant expression. Its
  // 2048 characters bound the whole statement: head, bracketed columns and tail together.
  std::array<char, 2048> text{};
  // This counts the characters written so far. view() exposes only these, so the buffer needs no
  // terminating zero.
  std::size_t size = 0;

  constexpr void Append(std::string_view part) {
    for (const char c : part) {
      // A throw during constant evaluation makes the initialiser non-constant. A column list that
      // overflows the buffer therefore fails the build instead of truncating the statement.
      if (size == text.size()) throw "statement text too long";  // a compile error in constexpr
      text[size++] = c;
    }
  }
  constexpr std::string_view view() const { return {text.data(), size}; }
};

// Example: head "SELECT ID, Name", columns a and b, and tail " FROM t;" give "SELECT ID, Name,
// [a], [b] FROM t;". Each column gets a leading comma, so the head must end with a selected
// column.
constexpr ColumnListSql SelectColumns(std::string_view head, std::span<const SqlName> columns,
                                      std::string_view tail) {
  ColumnListSql sql;
  sql.Append(head);
  for (const SqlName& column : columns) {
    sql.Append(", [");
    sql.Append(column.text());
    sql.Append("]");
  }
  sql.Append(tail);
  return sql;
}

// Columns 0 and 1 are ID and Name, so ReadDensities reads grid value i from column i + 2.
constexpr ColumnListSql kSelectDensities =
    SelectColumns("SELECT ID, Name", DataBase::kDensityColumns,
                  " FROM [density] WHERE Name IS NOT NULL ORDER BY ID;");
// Columns 0 to 2 are ID, Name and mm, so ReadFugacities reads value i from column i + 3.
constexpr ColumnListSql kSelectFugacities =
    SelectColumns("SELECT ID, Name, mm", DataBase::kFugacityColumns,
                  " FROM [fugacity] WHERE Name IS NOT NULL ORDER BY ID;");

// These keep the snapshot's grid sizes equal to the column lists the statements read. Growing a
// list without its grid size stops the build.
static_assert(DataBase::kDensityColumns.size() == kDensityGridSize);
static_assert(DataBase::kFugacityTemperatures.size() == kFugacityTemperatureCount);
static_assert(DataBase::kFugacityPressures.size() == kFugacityPressureCount);

// ReadOctaneTables passes the position in this array to SetOctane as the table index.
constexpr SqlName kOctaneTables[kOctaneMethodCount] = {DataBase::kOctaneTableGost589_2014,
                                                       DataBase::kOctaneTableGost52087_2018,
                                                       DataBase::kOctaneTableGost34858_2022};

// Reads eleven consecutive columns starting at first: the name, then ten doubles in the order the
// components SELECT lists them. Changing either list means changing both.
ComponentReference ReadTabulated(const Statement& row, int first) {
  ComponentReference reference;
  reference.name = row.ColumnText(first);
  reference.k_G33012_Tbl9 = row.ColumnDouble(first + 1);
  reference.k_G10679_Tbl3 = row.ColumnDouble(first + 2);
  reference.k_G10679_Tbl4 = row.ColumnDouble(first + 3);
  reference.k_G10679_19_FID = row.ColumnDouble(first + 4);
  reference.k_G10679_19_TCD_mass = row.ColumnDouble(first + 5);
  reference.k_G10679_19_TCD_MM = row.ColumnDouble(first + 6);
  reference.minConc_G10679_19_mass = row.ColumnDouble(first + 7);
  reference.maxConc_G10679_19_mass = row.ColumnDouble(first + 8);
  reference.minConc_G10679_19_MM = row.ColumnDouble(first + 9);
  reference.maxConc_G10679_19_MM = row.ColumnDouble(first + 10);
  return reference;
}

void ReadComponents(Connection& db, ReferenceData& data) {
  DataBase::Prepare(db,
                    "SELECT id, name, k_G33012_Tbl9, k_G10679_Tbl3, k_G10679_Tbl4, "
                    "k_G10679_19_FID, k_G10679_19_TCD_mass, k_G10679_19_TCD_MM, "
                    "minConc_G10679_19_mass, maxConc_G10679_19_mass, minConc_G10679_19_MM, "
                    "maxConc_G10679_19_MM FROM [components] ORDER BY id;")
      .ForEachRow([&](const Statement& row) {
        // Column 0 is the id, so the tabulated fields start at column 1. Rows arrive ordered by
        // id.
        data.AddComponent({row.ColumnInt(0), ReadTabulated(row, 1)});
      });
}

// A NULL alias matches no peak name, so it is not part of the snapshot.
void ReadAliases(Connection& db, ReferenceData& data) {
  DataBase::Prepare(db,
                    "SELECT compid, locale, alias FROM [aliases] WHERE alias IS NOT NULL "
                    "ORDER BY id;")
      .ForEachRow([&](const Statement& row) {
        // The statement skips NULL aliases, so each alias added has text; rows come in id order.
        data.AddAlias({row.ColumnInt(0), row.ColumnText(1), row.ColumnText(2)});
      });
}

void ReadCoefficients(Connection& db, ReferenceData& data) {
  DataBase::Prepare(db,
                    "SELECT g33012b, dtp_G10679, pid_G10679, fid_g10679_2019, "
                    "tcd_g10679_2019_mass, tcd_g10679_2019_mm FROM [senskoef] ORDER BY compid;")
      .ForEachRow([&](const Statement& row) {
        // AddCoefficients receives no id. The six values come in the order the SELECT lists them,
        // and rows are added in compid order.
        data.AddCoefficients({row.ColumnDouble(0), row.ColumnDouble(1), row.ColumnDouble(2),
                              row.ColumnDouble(3), row.ColumnDouble(4), row.ColumnDouble(5)});
      });
}

void ReadDensities(Connection& db, ReferenceData& data) {
  // The compile-time text is wrapped as a SqlTemplate. The name in column 1 becomes the key under
  // which SetDensity stores the record.
  DataBase::Prepare(db, SqlTemplate(kSelectDensities.view())).ForEachRow([&](const Statement& row) {
    DensityRecord record;
    record.id = row.ColumnInt(0);
    for (std::size_t i = 0; i < record.values.size(); ++i) {
      record.values[i] = row.ColumnDouble(static_cast<int>(i) + 2);
    }
    data.SetDensity(row.ColumnText(1), record);
  });
}

void ReadFugacities(Connection& db, ReferenceData& data) {
  DataBase::Prepare(db, SqlTemplate(kSelectFugacities.view()))
      .ForEachRow([&](const Statement& row) {
        FugacityRecord record;
        record.id = row.ColumnInt(0);
        // Column 2 is mm, the molar mass; the tabulated values follow it.
        record.molarMass = row.ColumnDouble(2);
        for (std::size_t i = 0; i < record.values.size(); ++i) {
          record.values[i] = row.ColumnDouble(static_cast<int>(i) + 3);
        }
        data.SetFugacity(row.ColumnText(1), record);
      });
}

void ReadOctaneTables(Connection& db, ReferenceData& data) {
  for (std::size_t table = 0; table < kOctaneMethodCount; ++table) {
    // The %s is filled from the fixed kOctaneTables array, one statement per method. Rows with a
    // NULL name are skipped.
    DataBase::Prepare(db,
                      "SELECT name, octane_molar, octane_mass FROM [%s] WHERE name IS NOT NULL "
                      "ORDER BY ID;",
                      kOctaneTables[table])
        .ForEachRow([&](const Statement& row) {
          // Column 1 is octane_molar and column 2 is octane_mass, stored in that order under the
          // method's position.
          data.SetOctane(table, row.ColumnText(0), {row.ColumnDouble(1), row.ColumnDouble(2)});
        });
  }
}

// The grid comes from constants alone, without the database. A density temperature is first + i ×
// step; with the density table's -50 °C start and 5 °C step, index 2 gives -40.
ReferenceGrid TabulatedGrid() {
  ReferenceGrid grid;
  for (std::size_t i = 0; i < grid.densityTemperatures.size(); ++i) {
    grid.densityTemperatures[i] = DataBase::kDensityFirstTemperature +
                                  static_cast<std::int32_t>(i) * DataBase::kDensityTemperatureStep;
  }
  for (std::size_t i = 0; i < grid.fugacityTemperatures.size(); ++i) {
    grid.fugacityTemperatures[i] = DataBase::kFugacityTemperatures[i];
  }
  for (std::size_t i = 0; i < grid.fugacityPressures.size(); ++i) {
    grid.fugacityPressures[i] = DataBase::kFugacityPressures[i];
  }
  return grid;
}

std::int32_t ComponentIdByName(Connection& db, const std::string& name) {
  // This stays -1 when no row has the name. When several rows match, the last one read wins.
  std::int32_t id = -1;
  DataBase::Prepare(db, "SELECT id FROM [components] WHERE name = ?;")
      .Bind(name)
      .ForEachRow([&](const Statement& row) { id = row.ColumnInt(0); });
  return id;
}

}  // namespace

// The grid is filled before any table is read. The six readers then share one connection, which is
// closed before the snapshot is returned.
ReferenceData ReadReferenceData() {
  ReferenceData data;
  data.grid = TabulatedGrid();
  Connection db = DataBase::OpenCurrentDatabase();
  ReadComponents(db, data);
  ReadAliases(db, data);
  ReadCoefficients(db, data);
  ReadDensities(db, data);
  ReadFugacities(db, data);
  ReadOctaneTables(db, data);
  DataBase::CloseDatabase(db);
  return data;
}

void SaveCatalogue(const CBaseTable& catalogue, std::uint16_t languageId) {
  // The locale is chosen once, so only the alias rows of that locale are changed.
  const std::string locale = AliasLocaleFor(languageId);
  Connection db = DataBase::OpenCurrentDatabase();
  for (const CBaseComponent& component : catalogue.components) {
    const std::int32_t id = ComponentIdByName(db, component.name);
    // An UPDATE only changes existing rows; a component with no alias row in this locale gets
    // none.
    DataBase::Prepare(db, "UPDATE [aliases] SET alias = ? WHERE locale = ? AND compid = ?;")
        .Bind(component.alias, locale, id)
        .Execute();
    // The six coefficients are written in the order ReadCoefficients reads them.
    DataBase::Prepare(db,
                      "UPDATE [senskoef] SET g33012b = ?, dtp_G10679 = ?, pid_G10679 = ?, "
                      "fid_g10679_2019 = ?, tcd_g10679_2019_mass = ?, tcd_g10679_2019_mm = ? "
                      "WHERE id = ?;")
        .Bind(component.g33012b, component.dtp_G10679, component.pid_G10679,
              component.fid_g10679_2019, component.tcd_g10679_2019_mass,
              component.tcd_g10679_2019_mm, id)
        .Execute();
  }
  // The connection is closed once, after every component's two UPDATEs.
  DataBase::CloseDatabase(db);
}

}  // namespace zeta
