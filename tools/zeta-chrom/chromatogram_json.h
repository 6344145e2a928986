#pragma once
// The JSON that zeta-chrom prints for a chromatogram file.

#include <string>

#include "input/chromatogram_file.h"

namespace zeta {

// {"version", "passport": {every passport field by its XML name, "columns", "extras"},
//  "channels": [{"number", "sampleCount", "valueA", "valueB", "peaks"}]}; peak and column fields
// by their XML names.
std::string ChromatogramJson(const COryxFile4& file);

// {"error": code} for a failed load.
std::string LoadErrorJson(int code);

}  // namespace zeta
