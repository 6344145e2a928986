// The program `zeta` itself, run as a user runs it on a generated demo workspace: every method's
// set gives valid results (exit 0) whose composition is the one the generator put into the
// chromatograms; a calculation without valid results exits 2; an error exits 1 and leaves no file
// behind, whole or partial; a batch goes on after a failing group; and after every command the
// host database, the chromatogram files and the profile are byte for byte what they were.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "demo_workspace.h"
#include "profile_store.h"
#include "support/temp_dir.h"

extern char** environ;

namespace zeta::cli {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Ran {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the program with the arguments (no shell), stdout and stderr into files of scratch;
// extraEnvironment entries ("NAME=value") are added to this process's environment.
Ran RunZeta(const fs::path& scratch, const std::vector<std::string>& arguments,
            const std::vector<std::string>& extraEnvironment = {}) {
  const fs::path outPath = scratch / "stdout.txt";
  const fs::path errPath = scratch / "stderr.txt";
  std::vector<std::string> words = {ZETA_PROGRAM};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment(extraEnvironment);
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t child = 0;
  Ran ran;
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(child, &status, 0);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  ran.out = ReadFile(outPath);
  ran.err = ReadFile(errPath);
  return ran;
}

// The bytes of the host's files: the database, every chromatogram file and the profile.
std::map<std::string, std::string> HostFiles(const fs::path& workspace) {
  std::map<std::string, std::string> files;
  files["host.sqlite"] = ReadFile(workspace / "host.sqlite");
  files["profile.txt"] = ReadFile(workspace / "profile.txt");
  for (const fs::directory_entry& entry : fs::directory_iterator(workspace / "chromatograms")) {
    files[entry.path().filename().string()] = ReadFile(entry.path());
  }
  return files;
}

// Names of the files in a folder.
std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Lower case of the Cyrillic and Latin capitals (the component names of the demo).
std::string Lower(std::string text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 'A' && byte <= 'Z') text[i] = static_cast<char>(byte + 32);
    if (byte == 0xD0 && i + 1 < text.size()) {
      auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x90 && next <= 0x9F) text[i + 1] = static_cast<char>(next + 0x20);
      if (next >= 0xA0 && next <= 0xAF) {
        text[i] = static_cast<char>(0xD1);
        text[i + 1] = static_cast<char>(next - 0x20);
      }
    }
  }
  return text;
}

// The composition the generator put into every analysed chromatogram, mass %
// (tools/zeta-workspace/demo_workspace.cpp, kLpgMass).
const std::map<std::string, double> kDemoMass = {{"этан", 1.5},      {"пропан", 52.0},
                                                 {"изобутан", 14.5}, {"н-бутан", 29.0},
                                                 {"изопентан", 1.6}, {"н-пентан", 1.4}};

// The mass fractions of the JSON's concentration table, by lower-cased component name.
std::map<std::string, double> MassFractions(const json& results) {
  std::map<std::string, double> mass;
  for (const json& table : results["tables"]) {
    if (table["key"] != "concentrations") continue;
    std::optional<std::size_t> column;
    for (std::size_t i = 0; i < table["columns"].size(); ++i) {
      if (table["columns"][i].get<std::string>().find("масс.%") != std::string::npos) {
        column = i;
        break;
      }
    }
    if (!column) return mass;
    for (const json& row : table["rows"]) {
      const json& value = row["values"][*column];
      if (value.is_number()) mass[Lower(row["cells"][0].get<std::string>())] = value.get<double>();
    }
  }
  return mass;
}

class ZetaProgram : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempDir("zeta-program");
    workspace::WriteDemoWorkspace(folder_->path() / "ws");
    // GOST R 54484-2011 with relative coefficients needs the standard substance: propane, the
    // catalogue's fourth component, as a user sets it in the calculation settings.
    host::ProfileStore profile(folder_->path() / "ws" / "profile.txt");
    profile.Set("plugins\\plugZeta\\settings/Standart", 3);
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  void SetUp() override {
    scratch_ =
        fs::path(folder_->path()) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(scratch_);
    before_ = HostFiles(workspace());
  }
  void TearDown() override {
    const std::map<std::string, std::string> after = HostFiles(workspace());
    for (const auto& [name, bytes] : before_) {
      EXPECT_TRUE(after.at(name) == bytes) << name << " was changed";
    }
    EXPECT_EQ(after.size(), before_.size()) << "files were added to the chromatogram folder";
  }
  static fs::path workspace() { return folder_->path() / "ws"; }
  fs::path Scratch(const std::string& name) const { return scratch_ / name; }
  Ran Zeta(const std::vector<std::string>& arguments,
           const std::vector<std::string>& environment = {}) {
    return RunZeta(scratch_, arguments, environment);
  }

  static TempDir* folder_;
  fs::path scratch_;
  std::map<std::string, std::string> before_;
};

TempDir* ZetaProgram::folder_ = nullptr;

TEST_F(ZetaProgram, EveryMethodGivesValidResultsOnItsDemoSet) {
  struct Case {
    const char* name;
    const char* method;
    const char* assays;
    bool checkComposition;  // the sets whose areas the generator made for that method
  };
  const Case cases[] = {
      {"GOST R 54484-2011, relative coefficients", "0", "6,7,1,2,3,4,5", true},
      {"GOST R 54484-2011, calibration coefficients", "1", "6,7,1,2,3", true},
      {"GOST 33012-2014 method B", "3", "8,9,10", true},
      {"GOST 10679-76", "4", "11,12", true},
      {"GOST 10679-2019, relative calibration", "5", "16,17,13,14,15", true},
      {"GOST 10679-2019, absolute calibration", "6", "21,22,18", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path jsonPath = Scratch(std::string("method") + c.method + ".json");
    const fs::path reportPath = Scratch(std::string("method") + c.method + ".html");
    const Ran ran =
        Zeta({"run", "--workspace", workspace().string(), "--assays", c.assays, "--method",
              c.method, "--json", jsonPath.string(), "--report", reportPath.string()});
    EXPECT_EQ(ran.status, 0) << ran.out << ran.err;
    ASSERT_TRUE(fs::exists(jsonPath)) << ran.err;
    const json results = json::parse(ReadFile(jsonPath));
    EXPECT_EQ(results["valid"], true);
    EXPECT_EQ(results["settings"]["method"], std::atoi(c.method));
    EXPECT_NE(ReadFile(reportPath).find("<html"), std::string::npos);
    // The numbers of the JSON are those the pages show, and the terminal shows the same texts.
    for (const json& table : results["tables"]) {
      if (table["key"] != "concentrations") continue;
      ASSERT_FALSE(table["rows"].empty());
      for (const json& row : table["rows"]) {
        for (std::size_t i = 0; i < row["cells"].size(); ++i) {
          const std::string cell = row["cells"][i];
          EXPECT_NE(ran.out.find(cell), std::string::npos) << cell;
          if (row["values"][i].is_number()) {
            // An uncertainty cell reads "±0.136".
            const std::string number = cell.rfind("±", 0) == 0 ? cell.substr(2) : cell;
            EXPECT_DOUBLE_EQ(row["values"][i].get<double>(), std::strtod(number.c_str(), nullptr))
                << cell;
          }
        }
      }
    }
    if (c.checkComposition) {
      const std::map<std::string, double> mass = MassFractions(results);
      for (const auto& [component, expected] : kDemoMass) {
        ASSERT_EQ(mass.count(component), 1U) << component;
        EXPECT_NEAR(mass.at(component), expected, 0.02 * expected + 0.05) << component;
      }
    }
  }
}

// The demo's GOST 10679-2019 relative calibration, with the demo's detector and units (TCD, mass):
// a clean run whose three calibrations agree with the table of the method and with one another,
// and whose analyses give the generator's composition back.
TEST_F(ZetaProgram, TheRelativeCalibrationSetOf10679_2019IsClean) {
  // The reference database's coefficients of GOST 10679-2019, TCD by mass.
  const std::map<std::string, double> tabulated = {{"этан", 0.86},      {"пропан", 0.97},
                                                   {"изобутан", 1.02},  {"н-бутан", 1.00},
                                                   {"изопентан", 1.05}, {"н-пентан", 1.01}};
  const fs::path jsonPath = Scratch("relative.json");
  const Ran ran = Zeta({"run", "--workspace", workspace().string(), "--assays", "16,17,13,14,15",
                        "--method", "5", "--json", jsonPath.string()});
  EXPECT_EQ(ran.status, 0) << ran.out << ran.err;
  ASSERT_TRUE(fs::exists(jsonPath)) << ran.err;
  const json results = json::parse(ReadFile(jsonPath));
  EXPECT_EQ(results["valid"], true);
  EXPECT_EQ(results["settings"]["detector"], "tcd");
  EXPECT_EQ(results["settings"]["units"], "mass");
  EXPECT_TRUE(results["messages"].empty()) << results["messages"].dump();
  EXPECT_NE(ran.out.find("Предупреждений и ошибок нет."), std::string::npos) << ran.out;

  ASSERT_EQ(results["calibration_verdicts"].size(), tabulated.size());
  for (const json& verdict : results["calibration_verdicts"]) {
    EXPECT_EQ(verdict["accepted"], true) << verdict.dump();
  }
  // The mean relative coefficients lie well within the method's 0.05 of the table: the demo's
  // detector is within 0.01 of it, the calibrations' areas deviate by at most 0.5 %.
  std::size_t rows = 0;
  for (const json& table : results["tables"]) {
    if (table["key"] != "calibration") continue;
    for (const json& row : table["rows"]) {
      const std::string component = Lower(row["cells"][0].get<std::string>());
      ASSERT_EQ(tabulated.count(component), 1U) << component;
      ASSERT_TRUE(row["values"][2].is_number()) << row.dump();
      EXPECT_NEAR(row["values"][2].get<double>(), tabulated.at(component), 0.02) << component;
      ++rows;
    }
  }
  EXPECT_EQ(rows, tabulated.size());

  // The analyses' areas carry a relative scatter of 0.2 % and the calibrated coefficients
  // differ from the detector's by at most 0.3 %: each mass fraction within 1 % of its value,
  // plus the 0.0005 of the printed rounding.
  const std::map<std::string, double> mass = MassFractions(results);
  for (const auto& [component, expected] : kDemoMass) {
    ASSERT_EQ(mass.count(component), 1U) << component;
    EXPECT_NEAR(mass.at(component), expected, 0.01 * expected + 0.0005) << component;
  }
}

TEST_F(ZetaProgram, ACalculationWithoutValidResultsExits2) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"analyses without their calibrations", {"--assays", "6,7", "--method", "1"}},
      {"an assay the host hides", {"--assays", "26"}},
      {"method A of GOST 33012-2014, which calculates nothing",
       {"--assays", "8,9,10", "--method", "2"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path jsonPath = Scratch("none" + std::to_string(n) + ".json");
    const fs::path reportPath = Scratch("none" + std::to_string(n++) + ".html");
    std::vector<std::string> arguments = {
        "run",      "--workspace",      workspace().string(), "--json", jsonPath.string(),
        "--report", reportPath.string()};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const Ran ran = Zeta(arguments);
    EXPECT_EQ(ran.status, 2) << ran.out << ran.err;
    EXPECT_NE(ran.err.find("no valid results"), std::string::npos) << ran.err;
    // The JSON says why; no report is written for a calculation without results.
    ASSERT_TRUE(fs::exists(jsonPath));
    EXPECT_EQ(json::parse(ReadFile(jsonPath))["valid"], false);
    EXPECT_FALSE(fs::exists(reportPath));
  }
}

TEST_F(ZetaProgram, AnErrorExits1AndLeavesNothingBehind) {
  const fs::path out = Scratch("out");
  fs::create_directories(out);
  fs::create_directories(out / "taken.json");  // a folder where the JSON should go
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    const char* reason;
  };
  const std::string ws = workspace().string();
  const Case cases[] = {
      {"an assay the database lacks",
       {"run", "--workspace", ws, "--assays", "1,999", "--json", (out / "a.json").string(),
        "--report", (out / "a.html").string()},
       "999"},
      {"no host database", {"run", "--workspace", out.string(), "--assays", "1"}, "host database"},
      {"the report's folder is missing",
       {"run", "--workspace", ws, "--assays", "6,7,1,2,3", "--report",
        (out / "missing" / "r.html").string()},
       "does not exist"},
      {"the JSON would replace a folder",
       {"run", "--workspace", ws, "--assays", "6,7,1,2,3", "--report", (out / "b.html").string(),
        "--json", (out / "taken.json").string()},
       "is a folder"},
      // A name longer than a file name may be fails only when the JSON is written, after the
      // report was made: the report's temporary file goes too.
      {"the JSON cannot be written after the report was made",
       {"run", "--workspace", ws, "--assays", "6,7,1,2,3", "--report", (out / "c.html").string(),
        "--json", (out / (std::string(300, 'j') + ".json")).string()},
       "jjjj"},
      {"a wrong option", {"run", "--workspace", ws, "--assays", "1", "--method", "9"}, "0 to 6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ran ran = Zeta(c.arguments);
    EXPECT_EQ(ran.status, 1) << ran.out << ran.err;
    EXPECT_NE(ran.err.find(c.reason), std::string::npos) << ran.err;
    EXPECT_EQ(FilesIn(out), std::set<std::string>{"taken.json"}) << "a file was left behind";
  }
}

TEST_F(ZetaProgram, BatchGoesOnAfterAFailingGroup) {
  const fs::path groups = Scratch("groups.txt");
  std::ofstream(groups) << "# name assays settings\n"
                           "g54484 6,7,1,2,3 method=1\n"
                           "broken 1,999\n"
                           "g33012 8,9,10 method=3\n"
                           "nocalib 6,7 method=1\n"
                           "g10679 11,12 method=4 detector=tcd\n";
  const fs::path out = Scratch("out");
  // Under a locale whose decimal separator is a comma, as a Russian desktop has it.
  const Ran ran = Zeta({"batch", "--workspace", workspace().string(), "--groups", groups.string(),
                        "--out", out.string()},
                       {"LC_ALL=ru_RU.UTF-8"});
  EXPECT_EQ(ran.status, 1) << ran.out << ran.err;
  EXPECT_TRUE(std::regex_search(ran.out, std::regex("^5 groups in [0-9]+\\.[0-9]{2} s")))
      << ran.out;
  EXPECT_NE(ran.out.find("3 with valid results, 1 without, 1 failed"), std::string::npos)
      << ran.out;
  EXPECT_NE(ran.err.find("broken: "), std::string::npos) << ran.err;
  EXPECT_NE(ran.err.find("999"), std::string::npos) << ran.err;
  const std::set<std::string> expected = {"g54484.json", "g54484.html",  "g33012.json",
                                          "g33012.html", "nocalib.json", "g10679.json",
                                          "g10679.html"};
  EXPECT_EQ(FilesIn(out), expected);
  EXPECT_EQ(json::parse(ReadFile(out / "g33012.json"))["settings"]["method"], 3);
  EXPECT_EQ(json::parse(ReadFile(out / "nocalib.json"))["valid"], false);
  const std::map<std::string, double> mass =
      MassFractions(json::parse(ReadFile(out / "g10679.json")));
  EXPECT_NEAR(mass.at("пропан"), 52.0, 1.1);
}

TEST_F(ZetaProgram, DemoMakesItsWorkspaceOnceAndPrintsTheResults) {
  const fs::path data = Scratch("data");
  const Ran first = Zeta({"demo"}, {"XDG_DATA_HOME=" + data.string()});
  EXPECT_EQ(first.status, 0) << first.out << first.err;
  const fs::path demo = data / "zeta" / "demo";
  EXPECT_NE(first.out.find("Demo workspace created: " + demo.string()), std::string::npos)
      << first.out;
  EXPECT_TRUE(fs::exists(demo / "report.html"));
  EXPECT_NE(first.out.find("Report: " + (demo / "report.html").string()), std::string::npos);
  // Not a terminal: no colour codes; the message log and the properties are printed.
  EXPECT_EQ(first.out.find('\x1b'), std::string::npos);
  const std::map<std::string, std::string> made = HostFiles(demo);
  const Ran second = Zeta({"demo"}, {"XDG_DATA_HOME=" + data.string()});
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_NE(second.out.find("Demo workspace: " + demo.string()), std::string::npos);
  EXPECT_TRUE(HostFiles(demo) == made) << "the second demo changed the workspace";
}

#ifdef ZETA_PROGRAM_HAS_GUI
// The desktop host on Qt's offscreen platform: the menu item opens the plug-in's window, its
// "Добавить" gets the assays, the pictures of both windows are written, and the host ends by
// destroying its window, with which the plug-in's window goes (it saves its values there), then
// Unload.
TEST_F(ZetaProgram, GuiCalculatesAndDrawsBothWindows) {
  const fs::path picture = Scratch("gui.png");
  const Ran ran = Zeta({"gui", "--workspace", workspace().string(), "--assays", "6,7,1,2,3",
                        "--screenshot", picture.string()},
                       {"QT_QPA_PLATFORM=offscreen"});
  EXPECT_EQ(ran.status, 0) << ran.out << ran.err;
  EXPECT_GT(fs::file_size(picture), 10000U);
  EXPECT_GT(fs::file_size(Scratch("gui-host.png")), 1000U);
}
#endif

}  // namespace
}  // namespace zeta::cli
