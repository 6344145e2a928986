#pragma once
// Calculation cases as data: a JSON file gives the settings, the chromatograms and the expected
// outcome of one calculation run; RunCase runs it on a fresh reference database with an
// in-process host and the headless toolkit, and compares only the expectations the case gives.

#include <functional>
#include <string>

namespace zeta::cases {

struct CaseResult {
  std::string name;
  bool passed = false;
  std::string difference;  // the first difference: "where: expected X, got Y"
};

// Runs the case held in a JSON text; a case that cannot be read fails with the reason.
CaseResult RunCaseText(const std::string& json, const std::string& source);
// Reads and runs a case file.
CaseResult RunCaseFile(const std::string& path);

// Sets up a case file's calculation as RunCaseFile does (reference database, host, profile,
// workspace, pages), then hands the driver a function that performs one calculation run on it,
// instead of running and comparing: what a benchmark needs. Failures to read the case throw.
using CaseDriver = std::function<void(const std::function<void()>& runOnce)>;
void DriveCaseFile(const std::string& path, const CaseDriver& driver);

}  // namespace zeta::cases
