#pragma once
// Calculation cases as data: a JSON file gives the settings, the chromatograms and the expected
// outcome of one calculation run, or a list of such cases; each case runs on a fresh reference
// database with an in-process host and the headless toolkit, and compares only the expectations
// it gives.

#include <functional>
#include <string>
#include <vector>

namespace zeta::cases {

struct CaseResult {
  std::string name;
  bool passed = false;
  std::string difference;  // the first difference: "where: expected X, got Y"
};

// Runs the cases held in a JSON text: one case (an object) or several (an array of objects), one
// result each, in order. A case without a "name" is named after the source (and its position in
// a list). A text that cannot be read or nests deeper than 64 levels, an empty list, an item that
// is not an object and a name used twice in one list each give a failed result that says so; an
// input value of the wrong type or beyond the range of its field fails its case naming the key.
std::vector<CaseResult> RunCasesText(const std::string& json, const std::string& source);
// Reads and runs a case file; a file that cannot be read (a folder, say) gives one failed result.
std::vector<CaseResult> RunCaseFile(const std::string& path);

// Sets up the calculation of a file of one case as RunCaseFile does (reference database, host,
// profile, workspace, pages), then hands the driver a function that performs one calculation run on
// it, instead of running and comparing: what a benchmark needs. Failures to read the case throw.
using CaseDriver = std::function<void(const std::function<void()>& runOnce)>;
void DriveCaseFile(const std::string& path, const CaseDriver& driver);

}  // namespace zeta::cases
