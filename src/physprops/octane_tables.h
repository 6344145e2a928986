#pragma once
// The octane table of each octane-number method and the column of each octane-number type. A
// setting outside the listed values has no table or column: the lookup throws
// std::invalid_argument, which ends the calculation that asked.

#include "database/reference_tables.h"
#include "database/sql_text.h"
#include "model/enums.h"

namespace zeta::physprops {

inline constexpr DataBase::SqlName kOctaneMassColumn = "octane_mass";
inline constexpr DataBase::SqlName kOctaneMolarColumn = "octane_molar";

DataBase::SqlName OctaneTableFor(OctaneMethod method);
DataBase::SqlName OctaneColumnFor(OctaneType type);

}  // namespace zeta::physprops
