#pragma once
// The JSON that zeta-chrom prints for a chromatogram file.

#include <string>

#include "input/chromatogram_file.h"
#include "json_writer.h"

namespace zeta {

// {"version", "passport": {every passport field by its XML name, "columns", "extras"},
//  "channels": [{"number", "sampleCount", "valueA", "valueB", "peaks"}]}; peak and column fields
// by their XML names.
std::string ChromatogramJson(const COryxFile4& file);
// The same JSON written to `json`.
void WriteChromatogramJson(const COryxFile4& file, JsonWriter& json);

// The error zeta-chrom reports when memory runs out (or the JSON cannot be built for another
// reason) after the file has loaded: -7, what LoadFile answers when memory runs out reading the XML
// part.
inline constexpr int kOutOfMemoryError = LoadFileResult::XmlInvalid;

// {"error": code} for a failed load.
std::string LoadErrorJson(int code);

}  // namespace zeta
