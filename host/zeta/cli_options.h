#pragma once
// The command line of the standalone host `zeta` and the groups file of `zeta batch`
// (docs/zeta-cli.md). Parsing only checks and converts; nothing here touches a file except
// ReadGroupsFile, which reads the one file it is given.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zeta::cli {

enum class Command { Help, Demo, Run, Batch, Gui };

// The calculation settings the command line may set; none keeps what the profile holds.
struct CalcChoice {
  std::optional<std::int32_t> method;    // calc_type 0..6
  std::optional<std::int32_t> detector;  // detect_type: 0 tcd, 1 fid
  std::optional<std::int32_t> units;     // grad_units: 0 mass, 1 mole
};

struct Options {
  Command command = Command::Help;
  std::string workspace;  // empty: the demo's default folder (demo, gui)
  std::vector<std::int32_t> assays;
  CalcChoice calc;
  std::string report;  // empty: demo writes into the workspace, run writes none
  std::string json;
  std::string groups;
  std::string out;
  bool reports = true;     // batch: --no-reports leaves the HTML reports out
  std::string screenshot;  // gui: draw the plug-in's window into this PNG after the run, then exit
};

struct UsageError {
  std::string reason;
};

// argv without the program's name.
std::variant<Options, UsageError> ParseArguments(const std::vector<std::string>& arguments);

// "1,2,7": positive 32-bit ids, at most 256 (the host's assay dialog returns no more).
std::variant<std::vector<std::int32_t>, UsageError> ParseAssayIds(const std::string& text);

// One calculation of a batch: a name (its report and JSON are NAME.html and NAME.json), the
// assays and the settings.
struct Group {
  std::string name;
  std::vector<std::int32_t> assays;
  CalcChoice calc;
  int line = 0;  // in the groups file
};

// Letters, digits, "_", "-" and "." (not first), at most 64: a group's name is a file name in
// the output folder and never a path.
bool IsValidGroupName(const std::string& name);

// The groups file: one group a line, "NAME IDS [method=N] [detector=tcd|fid] [units=mass|mole]",
// blank lines and lines starting with "#" ignored. Any fault (with its file and line) refuses the
// whole file, as does a name used twice.
std::variant<std::vector<Group>, UsageError> ParseGroups(const std::string& text,
                                                         const std::string& fileName);
std::variant<std::vector<Group>, UsageError> ReadGroupsFile(const std::string& path);

// The usage text printed by "zeta help".
std::string UsageText();

}  // namespace zeta::cli
