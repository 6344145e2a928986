/*
 * Builds the component catalogue from a reference snapshot and maps peak names to catalogue rows.
 * LoadCatalogueComponents has to run before LoadCoefficients, because it refills components and
 * references in the snapshot's order and LoadCoefficients assigns values to them purely by
 * position. A lookup goes from peak name to component id through the aliases, then from id to key,
 * then from key to index by linear search.
 */
#include "model/catalogue_lookup.h"

#include <algorithm>
#include <stdexcept>

#include "platform/case_mapping.h"
#include "platform/format.h"

namespace zeta {
namespace {

constexpr std::uint16_t kRussianLanguage = 1049;

// A catalogue entry before its alias, settings and coefficients are read: all numbers 0.
CBaseComponent EmptyComponent(const std::string& name) {
  // Zeros replace the -1 "no value" defaults, so until LoadCoefficients runs every coefficient and
  // limit reads as 0, not as absent.
  CBaseComponent component;
  component.name = name;
  component.g33012b = component.dtp_G10679 = component.pid_G10679 = 0.0;
  component.fid_g10679_2019 = component.tcd_g10679_2019_mass = component.tcd_g10679_2019_mm = 0.0;
  component.minConc_G10679_19_mass = component.maxConc_G10679_19_mass = 0.0;
  component.minConc_G10679_19_MM = component.maxConc_G10679_19_MM = 0.0;
  return component;
}

}  // namespace

std::string AliasLocaleFor(std::uint16_t languageId) {
  return languageId == kRussianLanguage ? "ru" : "en";
}

void LoadCatalogueComponents(CBaseTable& catalogue, const ReferenceData& reference,
                             std::uint16_t languageId) {
  // Standart goes back to -1 because the old index named a position in the vector just cleared.
  // The locale is set before the loop because AliasOf reads it.
  catalogue.components.clear();
  catalogue.references.clear();
  catalogue.Standart = -1;
  catalogue.aliasLocale = AliasLocaleFor(languageId);
  for (const ReferenceComponent& row : reference.components()) {
    // Both vectors grow by one entry per row, so index n in each is the same component.
    catalogue.references.push_back(row.tabulated);
    CBaseComponent component = EmptyComponent(row.tabulated.name);
    component.alias = reference.AliasOf(row.id, catalogue.aliasLocale);
    catalogue.components.push_back(std::move(component));
  }
}

void LoadCoefficients(CBaseTable& catalogue, const ReferenceData& reference) {
  const auto& rows = reference.coefficients();
  // The check comes before any write, so a throw leaves the catalogue unchanged. Example: with 30
  // components, 31 rows throw, while 28 rows fill components 0 to 27 and leave 28 and 29 as they
  // were.
  if (rows.size() > catalogue.components.size()) {
    throw std::out_of_range(
        Format("the coefficient table has more rows than the %d catalogue components",
               catalogue.components.size()));
  }
  for (std::size_t n = 0; n < rows.size(); ++n) {
    CBaseComponent& component = catalogue.components[n];
    component.g33012b = rows[n].g33012b;
    component.dtp_G10679 = rows[n].dtp_G10679;
    component.pid_G10679 = rows[n].pid_G10679;
    component.fid_g10679_2019 = rows[n].fid_g10679_2019;
    component.tcd_g10679_2019_mass = rows[n].tcd_g10679_2019_mass;
    component.tcd_g10679_2019_mm = rows[n].tcd_g10679_2019_mm;
  }
  // The limits come from references, not from the coefficient rows. The min keeps both indexes in
  // range if the two vectors differ in length.
  const std::size_t count = std::min(catalogue.components.size(), catalogue.references.size());
  for (std::size_t i = 0; i < count; ++i) {
    CBaseComponent& component = catalogue.components[i];
    const ComponentReference& tabulated = catalogue.references[i];
    component.minConc_G10679_19_mass = tabulated.minConc_G10679_19_mass;
    component.maxConc_G10679_19_mass = tabulated.maxConc_G10679_19_mass;
    component.minConc_G10679_19_MM = tabulated.minConc_G10679_19_MM;
    component.maxConc_G10679_19_MM = tabulated.maxConc_G10679_19_MM;
  }
}

std::int32_t FindComponentIdByAlias(const ReferenceData& reference, std::string_view peakName) {
  return reference.ComponentIdByAlias(ToLower(peakName, "ru"));
}

std::int32_t ComponentIndexById(const CBaseTable& catalogue, const ReferenceData& reference,
                                std::int32_t componentId) {
  const std::string name = ComponentNameById(reference, componentId);
  const auto count = static_cast<std::int32_t>(catalogue.components.size());
  // A key that matches no component ends the loop and returns count. For example, 40 components
  // with no match give 40.
  for (std::int32_t i = 0; i < count; ++i) {
    if (catalogue.components[static_cast<std::size_t>(i)].name == name) return i;
  }
  return count;
}

std::string ComponentNameById(const ReferenceData& reference, std::int32_t componentId) {
  return reference.ComponentName(componentId);
}

std::string AliasById(const CBaseTable& catalogue, const ReferenceData& reference,
                      std::int32_t componentId) {
  return reference.AliasOf(componentId, catalogue.aliasLocale);
}

std::optional<std::size_t> ResolvePeak(const CBaseTable& catalogue, const ReferenceData& reference,
                                       std::string_view peakName) {
  const std::int32_t id = FindComponentIdByAlias(reference, peakName);
  if (id < 0) return std::nullopt;
  const std::int32_t index = ComponentIndexById(catalogue, reference, id);
  // The upper bound turns the count sentinel that ComponentIndexById returns for a miss into none.
  if (index < 0 || static_cast<std::size_t>(index) >= catalogue.components.size()) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(index);
}

CDataComponent* FindCalibrationRow(const CBaseTable& catalogue, const ReferenceData& reference,
                                   CDataCalibTable& calibrationTable, std::string_view peakName) {
  const std::int32_t id = FindComponentIdByAlias(reference, peakName);
  if (id == -1) return nullptr;
  const std::int32_t index = ComponentIndexById(catalogue, reference, id);
  // The bound is the calibration table's row count, not the catalogue's. The pointer aims into
  // rows and goes stale if that vector reallocates.
  if (index < 0 || static_cast<std::size_t>(index) >= calibrationTable.rows.size()) return nullptr;
  return &calibrationTable.rows[static_cast<std::size_t>(index)];
}

}  // namespace zeta
