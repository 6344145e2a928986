/*
 * Moves the component catalogue between the reference database and a CBaseTable, and resolves host
 * peak names against it. LoadCatalogueComponents must run first. It fills references from
 * [components] in id order, adds a zero-valued component for each row and reads each component's
 * alias in the locale the language picks. LoadCoefficients then pairs [senskoef] rows with
 * components by position and copies the concentration limits across. SaveCatalogue writes aliases
 * and coefficients back by component id. The functions that run queries open a connection of their
 * own at the start and close it at the end.
 */
#include "model/catalogue_store.h"

#include <stdexcept>

#include "database/database.h"
#include "platform/case_mapping.h"
#include "platform/format.h"

namespace zeta {
namespace {

using DataBase::Connection;
using DataBase::Statement;

// Only this language id selects the "ru" alias locale.
constexpr std::uint16_t kRussianLanguage = 1049;

// A connection to the reference database at the current location, for one operation.
Connection OpenReference() {
  return DataBase::OpenDatabase(DataBase::DataBaseConnectionBase::Instance().location());
}

// Returns -1 when no component has the name. Each row overwrites id, so when several rows match,
// the last one read wins.
std::int32_t ComponentIdByName(Connection& db, const std::string& name) {
  std::int32_t id = -1;
  DataBase::Prepare(db, "SELECT id FROM [components] WHERE name = ?;")
      .Bind(name)
      .ForEachRow([&](const Statement& row) { id = row.ColumnInt(0); });
  return id;
}

// Returns an empty string when no row matches the id and locale; the last matching row wins.
std::string AliasOf(Connection& db, std::int32_t componentId, const std::string& locale) {
  std::string alias;
  DataBase::Prepare(db, "SELECT alias FROM [aliases] WHERE compid = ? AND locale = ?;")
      .Bind(componentId, locale)
      .ForEachRow([&](const Statement& row) { alias = row.ColumnText(0); });
  return alias;
}

// Returns an empty string for an unknown id.
std::string NameOf(Connection& db, std::int32_t componentId) {
  std::string name;
  DataBase::Prepare(db, "SELECT name FROM [components] WHERE id = ?;")
      .Bind(componentId)
      .ForEachRow([&](const Statement& row) { name = row.ColumnText(0); });
  return name;
}

// The column order must match the SELECT in LoadCatalogueComponents: the name first, then the ten
// coefficient and limit columns in the order they are assigned here.
ComponentReference ReadReference(const Statement& row) {
  ComponentReference reference;
  reference.name = row.ColumnText(0);
  reference.k_G33012_Tbl9 = row.ColumnDouble(1);
  reference.k_G10679_Tbl3 = row.ColumnDouble(2);
  reference.k_G10679_Tbl4 = row.ColumnDouble(3);
  reference.k_G10679_19_FID = row.ColumnDouble(4);
  reference.k_G10679_19_TCD_mass = row.ColumnDouble(5);
  reference.k_G10679_19_TCD_MM = row.ColumnDouble(6);
  reference.minConc_G10679_19_mass = row.ColumnDouble(7);
  reference.maxConc_G10679_19_mass = row.ColumnDouble(8);
  reference.minConc_G10679_19_MM = row.ColumnDouble(9);
  reference.maxConc_G10679_19_MM = row.ColumnDouble(10);
  return reference;
}

// A catalogue entry before its alias, settings and coefficients are read: all numbers 0.
CBaseComponent EmptyComponent(const std::string& name) {
  CBaseComponent component;
  component.name = name;
  component.g33012b = component.dtp_G10679 = component.pid_G10679 = 0.0;
  component.fid_g10679_2019 = component.tcd_g10679_2019_mass = component.tcd_g10679_2019_mm = 0.0;
  component.minConc_G10679_19_mass = component.maxConc_G10679_19_mass = 0.0;
  component.minConc_G10679_19_MM = component.maxConc_G10679_19_MM = 0.0;
  return component;
}

}  // namespace

// Maps a language id to the locale key of [aliases]: kRussianLanguage gives "ru", and 0 or any
// other id gives "en".
std::string AliasLocaleFor(std::uint16_t languageId) {
  return languageId == kRussianLanguage ? "ru" : "en";
}

// Clears all four catalogue fields first, so a reload never appends to old entries, and resets
// Standart to -1.
void LoadCatalogueComponents(CBaseTable& catalogue, std::uint16_t languageId) {
  catalogue.components.clear();
  catalogue.references.clear();
  catalogue.Standart = -1;
  catalogue.aliasLocale.clear();

  Connection db = OpenReference();
  DataBase::Prepare(db,
                    "SELECT name, k_G33012_Tbl9, k_G10679_Tbl3, k_G10679_Tbl4, k_G10679_19_FID, "
                    "k_G10679_19_TCD_mass, k_G10679_19_TCD_MM, minConc_G10679_19_mass, "
                    "maxConc_G10679_19_mass, minConc_G10679_19_MM, maxConc_G10679_19_MM FROM "
                    "[components] ORDER BY id;")
      .ForEachRow([&](const Statement& row) {
        // references and components grow in step, so index i of one names the same component as
        // index i of the other. LoadCoefficients relies on this pairing by position.
        catalogue.references.push_back(ReadReference(row));
        catalogue.components.push_back(EmptyComponent(catalogue.references.back().name));
      });
  // Kept on the table so that AliasById later reads aliases in the same locale.
  catalogue.aliasLocale = AliasLocaleFor(languageId);
  for (CBaseComponent& component : catalogue.components) {
    // The SELECT above reads no id, so the id is fetched per component by name. A name with no row
    // gives -1 and therefore an empty alias.
    const std::int32_t id = ComponentIdByName(db, component.name);
    component.alias = AliasOf(db, id, catalogue.aliasLocale);
  }
  DataBase::CloseDatabase(db);
}

// Coefficient rows are assigned to components by position only: the n-th row in compid order goes
// to the n-th component, so the components must already be loaded.
void LoadCoefficients(CBaseTable& catalogue) {
  Connection db = OpenReference();
  std::size_t n = 0;
  DataBase::Prepare(db,
                    "SELECT g33012b, dtp_G10679, pid_G10679, fid_g10679_2019, "
                    "tcd_g10679_2019_mass, tcd_g10679_2019_mm FROM senskoef ORDER BY compid;")
      .ForEachRow([&](const Statement& row) {
        // More coefficient rows than components throws std::out_of_range from inside the row loop.
        // Fewer rows leave the trailing components at the zeros EmptyComponent set.
        if (n >= catalogue.components.size()) {
          throw std::out_of_range(
              Format("the coefficient table has more rows than the %d catalogue components",
                     catalogue.components.size()));
        }
        CBaseComponent& component = catalogue.components[n++];
        component.g33012b = row.ColumnDouble(0);
        component.dtp_G10679 = row.ColumnDouble(1);
        component.pid_G10679 = row.ColumnDouble(2);
        component.fid_g10679_2019 = row.ColumnDouble(3);
        component.tcd_g10679_2019_mass = row.ColumnDouble(4);
        component.tcd_g10679_2019_mm = row.ColumnDouble(5);
      });
  DataBase::CloseDatabase(db);
  // Takes the shorter of the two lists, so a size mismatch copies only the paired entries. Right
  // after LoadCatalogueComponents both lists have the same size.
  const std::size_t count = std::min(catalogue.components.size(), catalogue.references.size());
  for (std::size_t i = 0; i < count; ++i) {
    CBaseComponent& component = catalogue.components[i];
    const ComponentReference& reference = catalogue.references[i];
    component.minConc_G10679_19_mass = reference.minConc_G10679_19_mass;
    component.maxConc_G10679_19_mass = reference.maxConc_G10679_19_mass;
    component.minConc_G10679_19_MM = reference.minConc_G10679_19_MM;
    component.maxConc_G10679_19_MM = reference.maxConc_G10679_19_MM;
  }
}

// Each component's id is looked up from its name. The statements only update and never insert, so
// a component with no alias row in this locale, or no [senskoef] row with that id, leaves the
// database unchanged.
void SaveCatalogue(const CBaseTable& catalogue, std::uint16_t languageId) {
  const std::string locale = AliasLocaleFor(languageId);
  Connection db = OpenReference();
  for (const CBaseComponent& component : catalogue.components) {
    const std::int32_t id = ComponentIdByName(db, component.name);
    DataBase::Prepare(db, "UPDATE [aliases] SET alias = ? WHERE locale = ? AND compid = ?;")
        .Bind(component.alias, locale, id)
        .Execute();
    DataBase::Prepare(db,
                      "UPDATE [senskoef] SET g33012b = ?, dtp_G10679 = ?, pid_G10679 = ?, "
                      "fid_g10679_2019 = ?, tcd_g10679_2019_mass = ?, tcd_g10679_2019_mm = ? "
                      "WHERE id = ?;")
        .Bind(component.g33012b, component.dtp_G10679, component.pid_G10679,
              component.fid_g10679_2019, component.tcd_g10679_2019_mass,
              component.tcd_g10679_2019_mm, id)
        .Execute();
  }
  DataBase::CloseDatabase(db);
}

std::int32_t FindComponentIdByAlias(std::string_view peakName) {
  // The peak name is lowered with Russian case rules before the exact comparison, so a host name
  // written in capitals matches an alias stored in lower case.
  const std::string lowered = ToLower(peakName, "ru");
  Connection db = OpenReference();
  std::int32_t id = -1;
  // The id stays -1 when no alias matches; if several rows match, the compid of the last row wins.
  DataBase::Prepare(db, "SELECT compid FROM [aliases] WHERE alias = ?;")
      .Bind(lowered)
      .ForEachRow([&](const Statement& row) { id = row.ColumnInt(0); });
  DataBase::CloseDatabase(db);
  return id;
}

// Matches on the component's name, because catalogue entries carry no id. When nothing matches it
// returns the component count, for example 12 for a 12-entry catalogue. Callers treat any index at
// or beyond a size as not found.
std::int32_t ComponentIndexById(const CBaseTable& catalogue, std::int32_t componentId) {
  const std::string name = ComponentNameById(componentId);
  const auto count = static_cast<std::int32_t>(catalogue.components.size());
  for (std::int32_t i = 0; i < count; ++i) {
    if (catalogue.components[static_cast<std::size_t>(i)].name == name) return i;
  }
  return count;
}

std::string ComponentNameById(std::int32_t componentId) {
  Connection db = OpenReference();
  std::string name = NameOf(db, componentId);
  DataBase::CloseDatabase(db);
  return name;
}

std::string AliasById(const CBaseTable& catalogue, std::int32_t componentId) {
  Connection db = OpenReference();
  std::string alias = AliasOf(db, componentId, catalogue.aliasLocale);
  DataBase::CloseDatabase(db);
  return alias;
}

// Resolves alias, then id, then name, then index. Returns nullopt when the alias is unknown or the
// component is not in the catalogue, where the index equals the count.
std::optional<std::size_t> ResolvePeak(const CBaseTable& catalogue, std::string_view peakName) {
  const std::int32_t id = FindComponentIdByAlias(peakName);
  if (id < 0) return std::nullopt;
  const std::int32_t index = ComponentIndexById(catalogue, id);
  if (index < 0 || static_cast<std::size_t>(index) >= catalogue.components.size()) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(index);
}

// The calibration rows are indexed like catalogue.components, so the catalogue index picks the
// row. Returns null when the alias gives -1 or the index reaches beyond the calibration table,
// which may hold fewer rows than the catalogue.
CDataComponent* FindCalibrationRow(const CBaseTable& catalogue, CDataCalibTable& calibrationTable,
                                   std::string_view peakName) {
  const std::int32_t id = FindComponentIdByAlias(peakName);
  if (id == -1) return nullptr;
  const std::int32_t index = ComponentIndexById(catalogue, id);
  if (index < 0 || static_cast<std::size_t>(index) >= calibrationTable.rows.size()) return nullptr;
  return &calibrationTable.rows[static_cast<std::size_t>(index)];
}

}  // namespace zeta
