#pragma once
// The one reader and writer of the reference database's tables for the rest of the program.
// ReadReferenceData reads every reference table through a single connection at the current
// database location into a snapshot (model/reference_data.h) that the calculations are handed;
// SaveCatalogue writes what the components dialog edits. Each call opens its connection for
// itself and closes it before returning; database failures arrive as DataBase::SqlException.

#include <cstdint>

#include "model/catalogue.h"
#include "model/reference_data.h"

namespace zeta {

// Every reference table: components, aliases, sensitivity coefficients, densities, fugacities
// with molar masses, the three octane tables, and the grid they are tabulated on.
ReferenceData ReadReferenceData();

// Writes every component's alias (in the language's locale) and its six coefficients back.
void SaveCatalogue(const CBaseTable& catalogue, std::uint16_t languageId);

}  // namespace zeta
