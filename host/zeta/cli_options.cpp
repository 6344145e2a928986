/*
 * Checks and converts the command line and the batch groups file into plain values without acting
 * on them; only ReadGroupsFile touches the file system. ParseArguments looks up the command word,
 * takes each option with its following value, and checks the options that command requires.
 * ParseGroups reads one group per line. Both share ParseAssayIds for id lists and SetChoice for
 * method, detector and units, so the command line and the groups file accept the same ids and the
 * same setting words and refuse them with the same reasons.
 */
#include "cli_options.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace zeta::cli {
namespace {

// Counted after every id is parsed, so an over-long list that also holds a bad id reports the bad
// id first.
constexpr std::size_t kMaxAssays = 256;
constexpr std::size_t kMaxGroupName = 64;

struct Choice {
  const char* text;
  std::int32_t value;
};
// The values are what CalcChoice stores: "tcd" becomes 0 and "fid" becomes 1; "mass" becomes 0 and
// "mole" becomes 1.
constexpr Choice kDetectors[] = {{"tcd", 0}, {"fid", 1}};
constexpr Choice kUnits[] = {{"mass", 0}, {"mole", 1}};

// The match is exact and case-sensitive, so "FID" or " fid" gives nullopt.
template <std::size_t N>
std::optional<std::int32_t> Pick(const Choice (&choices)[N], const std::string& text) {
  for (const Choice& choice : choices) {
    if (text == choice.text) return choice.value;
  }
  return std::nullopt;
}

// Takes only the whole text as a decimal int32: "12" gives 12, while "12a", " 12", "+12" and
// values beyond the int32 range give nullopt; a leading '-' parses, so callers check the sign
// themselves.
std::optional<std::int32_t> ParseInt(const std::string& text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
  return value;
}

// Sets one calculation choice from "method", "detector" or "units" and its value.
std::optional<UsageError> SetChoice(CalcChoice& calc, const std::string& key,
                                    const std::string& value) {
  if (key == "method") {
    const std::optional<std::int32_t> method = ParseInt(value);
    // The range is checked here because ParseInt accepts any int32, "-1" included.
    if (!method || *method < 0 || *method > 6) {
      return UsageError{"method must be a number from 0 to 6, not '" + value + "'"};
    }
    calc.method = method;
  } else if (key == "detector") {
    // On an unknown word the field is left empty and the error is returned, so the whole parse
    // fails anyway.
    calc.detector = Pick(kDetectors, value);
    if (!calc.detector) return UsageError{"detector must be tcd or fid, not '" + value + "'"};
  } else if (key == "units") {
    calc.units = Pick(kUnits, value);
    if (!calc.units) return UsageError{"units must be mass or mole, not '" + value + "'"};
  } else {
    return UsageError{"unknown setting '" + key + "'"};
  }
  return std::nullopt;
}

std::optional<Command> CommandOf(const std::string& word) {
  if (word == "demo") return Command::Demo;
  if (word == "run") return Command::Run;
  if (word == "batch") return Command::Batch;
  if (word == "gui") return Command::Gui;
  // Help needs no options, and ParseArguments returns as soon as it sees it.
  if (word == "help" || word == "--help" || word == "-h") return Command::Help;
  return std::nullopt;
}

// The options each command takes.
bool Accepts(Command command, const std::string& option) {
  // The sets must agree with the tests after the loop in ParseArguments: an option missing here is
  // refused before its value is read.
  static const std::set<std::string> demo = {"--workspace", "--report"};
  static const std::set<std::string> run = {"--workspace", "--assays", "--method", "--detector",
                                            "--units",     "--report", "--json"};
  static const std::set<std::string> batch = {"--workspace", "--groups", "--out", "--no-reports"};
  static const std::set<std::string> gui = {"--workspace", "--assays", "--method",
                                            "--detector",  "--units",  "--screenshot"};
  switch (command) {
    case Command::Demo: return demo.count(option) > 0;
    case Command::Run: return run.count(option) > 0;
    case Command::Batch: return batch.count(option) > 0;
    case Command::Gui: return gui.count(option) > 0;
    case Command::Help: return false;
  }
  return false;
}

// Splits on any run of whitespace, so tabs and repeated spaces separate words as a single space
// does, and a blank line gives no words.
std::vector<std::string> SplitWords(const std::string& line) {
  std::istringstream in(line);
  return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

}  // namespace

std::variant<std::vector<std::int32_t>, UsageError> ParseAssayIds(const std::string& text) {
  std::vector<std::int32_t> ids;
  std::size_t start = 0;
  // "<=" lets a trailing comma yield one last empty part, which is then refused; for example
  // "1,2," fails on '' and "" fails at once, so no caller ever gets an empty list.
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::string part =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const std::optional<std::int32_t> id = ParseInt(part);
    // Zero and negative ids are refused here, since ParseInt accepts a sign.
    if (!id || *id <= 0) return UsageError{"'" + part + "' is not an assay id (a number above 0)"};
    ids.push_back(*id);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (ids.size() > kMaxAssays) {
    return UsageError{"at most 256 assays form one calculation, not " + std::to_string(ids.size())};
  }
  return ids;
}

// Every option except --no-reports takes the next argument as its value, even one that starts with
// "--": "--report --json" sets the report to "--json". An option given twice keeps its last value.
std::variant<Options, UsageError> ParseArguments(const std::vector<std::string>& arguments) {
  Options options;
  if (arguments.empty()) return UsageError{"no command given"};
  const std::optional<Command> command = CommandOf(arguments[0]);
  if (!command) return UsageError{"unknown command '" + arguments[0] + "'"};
  options.command = *command;
  // Anything after "help" is ignored, so "zeta help --foo" still prints the usage.
  if (options.command == Command::Help) return options;
  bool assaysGiven = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    if (!Accepts(options.command, option)) {
      return UsageError{"'" + option + "' is not an option of zeta " + arguments[0]};
    }
    if (option == "--no-reports") {
      options.reports = false;
      continue;
    }
    if (i + 1 >= arguments.size()) return UsageError{option + " needs a value"};
    const std::string& value = arguments[++i];
    // An empty value is refused here, so "--workspace ''" fails now and not later as a missing
    // workspace.
    if (value.empty()) return UsageError{option + " needs a value"};
    if (option == "--workspace") {
      options.workspace = value;
    } else if (option == "--assays") {
      auto ids = ParseAssayIds(value);
      if (auto* error = std::get_if<UsageError>(&ids)) return *error;
      options.assays = std::get<std::vector<std::int32_t>>(std::move(ids));
      assaysGiven = true;
    } else if (option == "--method" || option == "--detector" || option == "--units") {
      // substr(2) strips the leading "--", so the command line uses the same keys as the
      // "method=N" words of a groups file.
      if (auto error = SetChoice(options.calc, option.substr(2), value)) return *error;
    } else if (option == "--report") {
      options.report = value;
    } else if (option == "--json") {
      options.json = value;
    } else if (option == "--groups") {
      options.groups = value;
    } else if (option == "--out") {
      options.out = value;
    } else if (option == "--screenshot") {
      options.screenshot = value;
    }
  }
  // Only run and batch have required options; demo and gui fall back to the demo folder when
  // --workspace is not given.
  switch (options.command) {
    case Command::Run:
      if (options.workspace.empty()) return UsageError{"zeta run needs --workspace DIR"};
      if (!assaysGiven) return UsageError{"zeta run needs --assays ID,..."};
      break;
    case Command::Batch:
      if (options.workspace.empty()) return UsageError{"zeta batch needs --workspace DIR"};
      if (options.groups.empty()) return UsageError{"zeta batch needs --groups FILE"};
      if (options.out.empty()) return UsageError{"zeta batch needs --out DIR"};
      break;
    default: break;
  }
  return options;
}

bool IsValidGroupName(const std::string& name) {
  // A leading '.' is refused, which excludes "." and ".." and names that would hide the output
  // files; since '/' is never allowed, a name cannot leave the output folder.
  if (name.empty() || name.size() > kMaxGroupName || name.front() == '.') return false;
  for (const char c : name) {
    // The cast to unsigned char keeps bytes above 127, such as UTF-8 letters, valid as arguments
    // to isalnum.
    const bool allowed =
        std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-' || c == '.';
    if (!allowed) return false;
  }
  return true;
}

std::variant<std::vector<Group>, UsageError> ParseGroups(const std::string& text,
                                                         const std::string& fileName) {
  std::vector<Group> groups;
  std::set<std::string> names;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // The counter also counts blank and comment lines, so the line number in an error is the
    // file's real line.
    ++number;
    // Files with Windows line ends keep a '\r' after getline, because ReadGroupsFile reads in
    // binary mode.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> words = SplitWords(line);
    // words[0] is never empty, so front() is safe; "#x 1" is a comment, but "x #1" is a group with
    // an invalid id.
    if (words.empty() || words[0].front() == '#') continue;
    const std::string where = fileName + ":" + std::to_string(number) + ": ";
    Group group;
    group.line = number;
    group.name = words[0];
    if (!IsValidGroupName(group.name)) {
      return UsageError{where + "'" + group.name +
                        "' is no group name (letters, digits, '_', '-', '.'; at most 64)"};
    }
    // Names are compared exactly, so "A" and "a" count as two groups even though they may clash as
    // files on a case-insensitive file system.
    if (!names.insert(group.name).second) {
      return UsageError{where + "the group name '" + group.name + "' is used twice"};
    }
    if (words.size() < 2) return UsageError{where + "the group '" + group.name + "' has no assays"};
    auto ids = ParseAssayIds(words[1]);
    if (auto* error = std::get_if<UsageError>(&ids)) return UsageError{where + error->reason};
    group.assays = std::get<std::vector<std::int32_t>>(std::move(ids));
    // For example "g1 1,2 method=3 detector=fid" gives assays {1,2}, method 3 and detector 1; a
    // key that is repeated keeps its last value.
    for (std::size_t i = 2; i < words.size(); ++i) {
      const std::size_t equals = words[i].find('=');
      if (equals == std::string::npos) {
        return UsageError{where + "'" + words[i] + "' is not KEY=VALUE"};
      }
      if (auto error =
              SetChoice(group.calc, words[i].substr(0, equals), words[i].substr(equals + 1))) {
        return UsageError{where + error->reason};
      }
    }
    groups.push_back(std::move(group));
  }
  // A file that holds only comments or blank lines is refused as well, so a batch always has at
  // least one group.
  if (groups.empty()) return UsageError{fileName + ": no groups"};
  return groups;
}

std::variant<std::vector<Group>, UsageError> ReadGroupsFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return UsageError{"cannot read the groups file " + path};
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The stream is opened in binary mode so that ParseGroups sees the bytes unchanged; bad()
  // catches a read that failed partway, which would otherwise parse a shortened file.
  if (in.bad()) return UsageError{"cannot read the groups file " + path};
  return ParseGroups(text, path);
}

std::string UsageText() {
  return "usage:\n"
         "  zeta demo [--workspace DIR] [--report FILE]\n"
         "  zeta run --workspace DIR --assays ID,... [--method 0..6] [--detector tcd|fid]\n"
         "           [--units mass|mole] [--report FILE] [--json FILE]\n"
         "  zeta batch --workspace DIR --groups FILE --out DIR [--no-reports]\n"
         "  zeta gui [--workspace DIR] [--assays ID,... [--method 0..6] [--detector tcd|fid]\n"
         "           [--units mass|mole] --screenshot FILE.png]\n"
         "exit status: 0 valid results, 2 no valid results, 1 an error (reason on stderr)\n"
         "see docs/zeta-cli.md\n";
}

}  // namespace zeta::cli
