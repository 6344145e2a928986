#pragma once
// The component catalogue built from the reference snapshot, and the lookups that map a peak name
// to a catalogue row. Nothing here touches the database: the snapshot (model/reference_data.h) is
// read once per operation and handed in.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/catalogue.h"
#include "model/reference_data.h"
#include "model/result_tables.h"

namespace zeta {

// "ru" for the Russian language id 1049, "en" for any other.
std::string AliasLocaleFor(std::uint16_t languageId);

// Fills the catalogue with the components in id order, their tabulated values and the aliases of
// the language's locale; settings and coefficients are left at their start values (Standart -1,
// coefficients 0).
void LoadCatalogueComponents(CBaseTable& catalogue, const ReferenceData& reference,
                             std::uint16_t languageId);

// The user's sensitivity coefficients (row n of the coefficient table to component n), then the
// concentration ranges copied from the tabulated values. More coefficient rows than components
// throws std::out_of_range; fewer leave the remaining coefficients as they were.
void LoadCoefficients(CBaseTable& catalogue, const ReferenceData& reference);

// The component id of a peak name: lower-cased by the Russian rules, then matched against the
// aliases of every locale; -1 when none matches.
std::int32_t FindComponentIdByAlias(const ReferenceData& reference, std::string_view peakName);

// The catalogue index of a component id; the number of components when the id is unknown or its
// name is not in the catalogue (callers treat an index outside the table as an error).
std::int32_t ComponentIndexById(const CBaseTable& catalogue, const ReferenceData& reference,
                                std::int32_t componentId);
// The component key of an id; empty when none.
std::string ComponentNameById(const ReferenceData& reference, std::int32_t componentId);
// The alias of an id in the catalogue's alias locale; empty when none.
std::string AliasById(const CBaseTable& catalogue, const ReferenceData& reference,
                      std::int32_t componentId);

// The catalogue index of the component a peak name stands for (its aliases in every language);
// none when the name is unknown or its component is not in the catalogue.
std::optional<std::size_t> ResolvePeak(const CBaseTable& catalogue, const ReferenceData& reference,
                                       std::string_view peakName);

// The calibration table row of the component a peak name stands for; null when the name is not a
// known component.
CDataComponent* FindCalibrationRow(const CBaseTable& catalogue, const ReferenceData& reference,
                                   CDataCalibTable& calibrationTable, std::string_view peakName);

}  // namespace zeta
