#pragma once
// The results of one calculation as JSON for a laboratory information system; the schema is in
// docs/zeta-cli.md ("zeta-results/1"). Texts are exactly those the pages show; where a text holds
// a number it is given as a JSON number beside it.

#include <cstdint>
#include <string>
#include <vector>

#include "results.h"

namespace zeta::cli {

// What the run was asked to do, written beside the results.
struct RunInfo {
  std::string workspace;
  std::vector<std::int32_t> assays;
  std::int32_t method = 0;    // calc_type the plug-in ran with
  std::int32_t detector = 0;  // detect_type
  std::int32_t units = 0;     // grad_units
  std::string report;         // the HTML report written, or empty
};

// The JSON text, indented, ending with a line break.
std::string ResultsToJson(const RunResults& results, const RunInfo& info);

}  // namespace zeta::cli
