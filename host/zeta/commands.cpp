/*
 * Carries out demo, run and batch by loading the plug-in in a PluginSession, running calculations
 * on it and writing their results. RunDemo and RunRun each build one Job and hand it to RunSingle,
 * which opens a session and its main window and then calls RunJob once. RunBatch reuses a single
 * session for every group, changing the settings before each one, and loads the plug-in again only
 * after a group has failed. RunJob checks the assays and output paths before it calculates, and
 * writes the report to a temporary file that is renamed only after the JSON is written. Errors
 * travel as exceptions up to the command, which turns them into exit status 1.
 */
#include "commands.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>

#include "console_output.h"
#include "demo_workspace.h"
#include "host_assays.h"
#include "json_output.h"
#include "platform/format.h"
#include "platform/shell.h"
#include "plugin_session.h"
#include "toolkit/toolkit.h"

namespace zeta::cli {
namespace {

// A calculation the host is asked for.
struct Job {
  HostWorkspace workspace;
  std::vector<std::int32_t> assays;
  std::string report;  // empty: none
  std::string json;    // empty: none
};

// How one calculation ended.
struct JobOutcome {
  int status = kExitError;
  std::string reason;  // for kExitError
  RunResults results;
  std::string reportWritten;
};

// Gives ids joined by commas without spaces, e.g. {6,7,1} as "6,7,1", for messages.
std::string JoinIds(const std::vector<std::int32_t>& ids) {
  std::string text;
  for (const std::int32_t id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
  return text;
}

// A temporary name beside path for a file that replaces path once everything else is written.
std::string TemporaryBeside(const std::string& path) {
  // For example "/out/g1.html" becomes "/out/.g1.html.tmp-4242.html". Placing it in the same
  // folder lets the later rename replace the target without copying, and the process id keeps two
  // processes writing the same target from sharing one temporary file.
  const std::filesystem::path target(path);
  return (target.parent_path() /
          ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + ".html"))
      .string();
}

// An output file can be written only into an existing folder and not over a folder.
void CheckOutputPath(const std::string& path, const char* what) {
  // absolute() gives a bare name such as "r.html" the current folder as its parent, so the check
  // also covers relative paths.
  const std::filesystem::path folder = std::filesystem::absolute(path).parent_path();
  if (!std::filesystem::is_directory(folder)) {
    throw std::runtime_error(std::string("the folder of the ") + what + " " + path +
                             " does not exist");
  }
  if (std::filesystem::is_directory(path)) {
    throw std::runtime_error(std::string("the ") + what + " " + path + " is a folder");
  }
}

const char* IconName(toolkit::MessageIcon icon) {
  switch (icon) {
    case toolkit::MessageIcon::Information: return "information";
    case toolkit::MessageIcon::Warning: return "warning";
    case toolkit::MessageIcon::Error: return "error";
    case toolkit::MessageIcon::Question: return "question";
    case toolkit::MessageIcon::None: return "";
  }
  return "";
}

// Error message boxes (a database failure, a report that failed) end the calculation as an
// error; the others (a method's notice) are only passed on.
std::optional<std::string> FailureOf(const std::vector<ShownMessage>& boxes) {
  // Joins the texts of the error boxes with "; ", e.g. "db failed; report failed"; when there is
  // no error box the result is nullopt.
  std::string reason;
  for (const ShownMessage& box : boxes) {
    if (box.icon != toolkit::MessageIcon::Error) continue;
    reason += (reason.empty() ? "" : "; ") + box.text;
  }
  if (reason.empty()) return std::nullopt;
  return reason;
}

// Runs one job on an open session: the calculation, the pages read, the report and the JSON
// written (the report beside its target first, then the JSON atomically, then the report renamed
// into place). Throws std::runtime_error on an error.
JobOutcome RunJob(PluginSession& session, const Job& job, const std::vector<HostAssay>& assays,
                  const Console& console, bool print) {
  JobOutcome outcome;
  // These checks run before the calculation, so a bad id or output path fails without any plug-in
  // work or partial files.
  const std::vector<std::int32_t> unknown = UnknownAssays(assays, job.assays);
  if (!unknown.empty()) {
    throw std::runtime_error("assays " + JoinIds(unknown) + " are not in the host database " +
                             job.workspace.database().string());
  }
  if (!job.report.empty()) CheckOutputPath(job.report, "report");
  if (!job.json.empty()) CheckOutputPath(job.json, "JSON file");

  session.Calculate(job.assays);
  // The boxes are taken before Collect, so an error box stops the job before any results are
  // gathered or any files are written.
  const std::vector<ShownMessage> boxes = session.TakeMessageBoxes();
  if (std::optional<std::string> failure = FailureOf(boxes)) throw std::runtime_error(*failure);
  outcome.results = session.Collect();
  for (const ShownMessage& box : boxes) {
    outcome.results.messageBoxes.push_back({box.text, IconName(box.icon)});
  }
  if (print) {
    TableStyle style;
    style.colour = console.colour;
    std::fputs(RenderResults(outcome.results, style).c_str(), console.out);
  }
  if (!boxes.empty()) std::fputs(RenderMessageBoxes(boxes).c_str(), console.err);

  std::string temporaryReport;
  // A report is written only for valid results; with no valid results the JSON is still written,
  // and reportWritten stays empty.
  if (outcome.results.valid && !job.report.empty()) {
    temporaryReport = TemporaryBeside(job.report);
    try {
      session.WriteReport(temporaryReport);
    } catch (...) {
      std::error_code ignored;
      std::filesystem::remove(temporaryReport, ignored);
      throw;
    }
    // The final path is recorded even though the file is still the temporary one, because the JSON
    // written next must name the report where it will end up.
    outcome.reportWritten = std::filesystem::absolute(job.report).string();
  }
  // If the JSON or the rename throws, the temporary report is removed, so the target report is
  // either replaced in full or left as it was.
  try {
    if (!job.json.empty()) {
      const EffectiveSettings settings = session.settings();
      RunInfo info;
      info.workspace = std::filesystem::absolute(job.workspace.folder).string();
      info.assays = job.assays;
      info.method = settings.method;
      info.detector = settings.detector;
      info.units = settings.units;
      info.report = outcome.reportWritten;
      WriteFileAtomically(job.json, ResultsToJson(outcome.results, info));
    }
    if (!temporaryReport.empty()) std::filesystem::rename(temporaryReport, job.report);
  } catch (...) {
    std::error_code ignored;
    if (!temporaryReport.empty()) std::filesystem::remove(temporaryReport, ignored);
    throw;
  }
  // Status 2 means the calculation ran but gave no valid results.
  outcome.status = outcome.results.valid ? kExitValid : kExitNoValidResults;
  return outcome;
}

SessionSettings SettingsFor(const HostWorkspace& workspace, const CalcChoice& calc) {
  SessionSettings settings;
  settings.workspace = workspace;
  // The library is looked up again for each session, so a ZETA_PLUGIN change within the process
  // would take effect.
  settings.pluginPath = FindPluginLibrary();
  settings.calc = calc;
  return settings;
}

int Fail(const Console& console, const std::string& reason) {
  std::fprintf(console.err, "zeta: %s\n", reason.c_str());
  return kExitError;
}

// One calculation as a whole command (demo, run).
int RunSingle(const Job& job, const CalcChoice& calc, const Console& console) {
  // The assays are listed before the session starts, so an unreadable database fails without
  // loading the plug-in.
  try {
    const std::vector<HostAssay> assays = ListHostAssays(job.workspace.database());
    PluginSession session(SettingsFor(job.workspace, calc));
    // The main window has to be open before RunJob calculates; RunBatch follows the same order for
    // each new session.
    session.OpenMainWindow();
    const JobOutcome outcome = RunJob(session, job, assays, console, true);
    if (!outcome.reportWritten.empty()) {
      std::fprintf(console.out, "\nReport: %s\n", outcome.reportWritten.c_str());
    }
    if (!job.json.empty()) {
      std::fprintf(console.out, "JSON: %s\n", std::filesystem::absolute(job.json).c_str());
    }
    if (outcome.status == kExitNoValidResults) {
      std::fprintf(console.err, "zeta: the calculation of assays %s gave no valid results\n",
                   JoinIds(job.assays).c_str());
    }
    return outcome.status;
  } catch (const std::exception& error) {
    return Fail(console, error.what());
  }
}

class Progress {
 public:
  Progress(const Console& console, std::size_t total) : console_(console), total_(total) {}
  void Step(std::size_t done, const std::string& name, const std::string& status) {
    if (console_.errTerminal) {
      constexpr std::size_t kWidth = 30;
      // Progress is drawn 30 cells wide, e.g. 3 of 12 done gives 3*30/12 = 7 '#' and 23 '.'; a
      // total of 0 shows a full bar.
      const std::size_t filled = total_ == 0 ? kWidth : done * kWidth / total_;
      // The '\r' redraws the same terminal line on each step, and the newline after the last step
      // leaves the finished bar in place.
      std::fprintf(console_.err, "\r[%s%s] %zu/%zu %-24.24s", std::string(filled, '#').c_str(),
                   std::string(kWidth - filled, '.').c_str(), done, total_, name.c_str());
      if (done == total_) std::fputc('\n', console_.err);
    } else {
      std::fprintf(console_.err, "zeta batch: %zu/%zu %s: %s\n", done, total_, name.c_str(),
                   status.c_str());
    }
    std::fflush(console_.err);
  }

 private:
  const Console& console_;
  std::size_t total_;
};

}  // namespace

std::string FindPluginLibrary() {
  // An empty ZETA_PLUGIN counts as unset.
  if (const char* chosen = std::getenv("ZETA_PLUGIN"); chosen != nullptr && *chosen != '\0') {
    return chosen;
  }
  std::error_code error;
  // /proc/self/exe is a Linux link to the running program; if it cannot be read, the search skips
  // the library beside the program.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::filesystem::path beside = program.parent_path() / "plugZeta.so";
    if (std::filesystem::exists(beside)) return beside.string();
  }
#ifdef ZETA_BUILD_PLUGIN_PATH
  return ZETA_BUILD_PLUGIN_PATH;
#else
  return "plugZeta.so";
#endif
}

std::filesystem::path DefaultDemoFolder() {
  // XDG_DATA_HOME is used only when it is an absolute path; a relative or empty value falls back
  // to HOME.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
    return std::filesystem::path(data) / "zeta" / "demo";
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') {
    throw std::runtime_error("neither XDG_DATA_HOME nor HOME is set; give --workspace DIR");
  }
  return std::filesystem::path(home) / ".local" / "share" / "zeta" / "demo";
}

int RunDemo(const Options& options, const Console& console) {
  Job job;
  try {
    job.workspace.folder =
        options.workspace.empty() ? DefaultDemoFolder() : std::filesystem::path(options.workspace);
    // A demo workspace is created only when its database file is missing, so an existing one, with
    // any changes made to it, is reused.
    if (!std::filesystem::exists(job.workspace.database())) {
      workspace::WriteDemoWorkspace(job.workspace.folder);
      std::fprintf(console.out, "Demo workspace created: %s\n",
                   std::filesystem::absolute(job.workspace.folder).c_str());
    } else {
      std::fprintf(console.out, "Demo workspace: %s\n",
                   std::filesystem::absolute(job.workspace.folder).c_str());
    }
  } catch (const std::exception& error) {
    return Fail(console, error.what());
  }
  job.assays = kDemoAssays;
  // The demo always writes a report, into the workspace when --report is not given.
  job.report =
      options.report.empty() ? (job.workspace.folder / "report.html").string() : options.report;
  std::fprintf(console.out, "Assays %s (GOST R 54484-2011: two analyses, three calibrations)\n",
               JoinIds(job.assays).c_str());
  // An empty CalcChoice keeps the settings of the workspace profile.
  return RunSingle(job, CalcChoice{}, console);
}

int RunRun(const Options& options, const Console& console) {
  Job job;
  // ParseArguments has already required the workspace and assays, so they are used here without
  // further checks.
  job.workspace.folder = options.workspace;
  job.assays = options.assays;
  job.report = options.report;
  job.json = options.json;
  return RunSingle(job, options.calc, console);
}

int RunBatch(const Options& options, const Console& console) {
  // The whole groups file is checked before the workspace is touched, so a fault on its last line
  // stops the batch before the first calculation.
  auto parsed = ReadGroupsFile(options.groups);
  if (auto* error = std::get_if<UsageError>(&parsed)) return Fail(console, error->reason);
  const std::vector<Group> groups = std::get<std::vector<Group>>(std::move(parsed));
  HostWorkspace workspace{options.workspace};
  std::vector<HostAssay> assays;
  try {
    assays = ListHostAssays(workspace.database());
    std::filesystem::create_directories(options.out);
  } catch (const std::exception& error) {
    return Fail(console, error.what());
  }

  const auto started = std::chrono::steady_clock::now();
  Progress progress(console, groups.size());
  std::unique_ptr<PluginSession> session;
  // The profile's settings are read once from the first session. Each group fills every setting it
  // leaves out from these, because the reused session would otherwise keep the previous group's
  // choices.
  EffectiveSettings base;
  std::size_t valid = 0;
  std::size_t empty = 0;
  std::vector<std::string> failures;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const Group& group = groups[i];
    std::string status;
    try {
      // A session is created only when none is open: for the first group, and again after a failed
      // group has dropped it.
      if (!session) {
        session = std::make_unique<PluginSession>(SettingsFor(workspace, CalcChoice{}));
        base = session->settings();
        session->OpenMainWindow();
      }
      // A setting the group does not give is the workspace profile's.
      CalcChoice calc;
      calc.method = group.calc.method.value_or(base.method);
      calc.detector = group.calc.detector.value_or(base.detector);
      calc.units = group.calc.units.value_or(base.units);
      session->ChangeSettings(calc);
      Job job;
      job.workspace = workspace;
      job.assays = group.assays;
      // Every group writes NAME.json, and NAME.html only without --no-reports; IsValidGroupName
      // keeps these inside the output folder.
      job.json = (std::filesystem::path(options.out) / (group.name + ".json")).string();
      if (options.reports) {
        job.report = (std::filesystem::path(options.out) / (group.name + ".html")).string();
      }
      const JobOutcome outcome = RunJob(*session, job, assays, console, false);
      if (outcome.status == kExitValid) {
        ++valid;
        status = "valid results";
      } else {
        ++empty;
        status = "no valid results";
      }
    } catch (const std::exception& error) {
      // A failed group is recorded and the loop goes on, so one bad group does not stop the rest.
      failures.push_back(group.name + ": " + error.what());
      status = std::string("failed: ") + error.what();
      // The next group starts with the plug-in loaded afresh.
      session.reset();
    }
    progress.Step(i + 1, group.name, status);
  }
  // The plug-in is unloaded before the summary is printed.
  session.reset();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // Format writes numbers with a point whatever the process's locale.
  const std::string summary = Format(
      "%d groups in %.2f s (%.0f groups/s): %d with valid results, %d without, %d failed\n",
      groups.size(), seconds, seconds > 0 ? static_cast<double>(groups.size()) / seconds : 0.0,
      valid, empty, failures.size());
  std::fputs(summary.c_str(), console.out);
  for (const std::string& failure : failures)
    std::fprintf(console.err, "zeta: %s\n", failure.c_str());
  // Any failure gives status 1 even when other groups succeeded; otherwise one group without valid
  // results is enough for 2.
  if (!failures.empty()) return kExitError;
  return empty > 0 ? kExitNoValidResults : kExitValid;
}

}  // namespace zeta::cli
