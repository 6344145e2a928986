// The report page in a real browser: Debian's headless Chromium loads the HTML of a full report
// in each language; the page must log nothing to the console (no script, no malformed SVG) and
// its DOM must hold the tables and the chart. With ZETA_REPORT_SCREENSHOTS=DIR set it also saves
// DIR/report-ru.png and DIR/report-en.png (tools/report-screenshots.sh). Skipped when chromium
// is not installed (tools/setup-debian.sh installs it).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "report/report.h"
#include "report/report_test_support.h"
#include "support/temp_dir.h"

// environ is passed to posix_spawnp so the child inherits the test's environment, including PATH,
// which is used to find "timeout".
extern char** environ;

namespace zeta {
namespace {

// Splits PATH on ':' and returns the first folder holding an executable of that name. It returns
// an empty string when PATH is unset or nothing matches, which SetUp takes to mean the browser is
// not installed. An empty PATH entry gives a candidate relative to the current folder.
std::string FindInPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

// A file that cannot be opened yields an empty string instead of an error.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs argv (no shell) with stdout and stderr into files; the exit status.
int RunProgram(const std::vector<std::string>& argv, const std::string& out,
               const std::string& err) {
  // The file actions open out and err in the child before exec, truncating them. That lets
  // dom.html and console.txt be reused by every case and by the screenshot run without stale
  // content.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> args;
  // posix_spawnp takes char* arguments, so const_cast is needed; the strings in argv outlive the
  // call, which keeps the pointers valid.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // A failed spawn and a death by signal both return -1, and any non-zero status fails the
  // callers' assertions, including timeout's own status when the limit is hit.
  if (spawned != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// FullReport supplies ws, context and Prepare; this fixture adds the browser's location and a
// temporary folder for the HTML, the browser profile and the output files.
class ChromiumRenderTest : public ::testing::Test, protected test::FullReport {
 protected:
  void SetUp() override {
    chromium = FindInPath("chromium");
    // GTEST_SKIP in SetUp skips the test body, so a machine without chromium reports a skip, not a
    // failure.
    if (chromium.empty()) GTEST_SKIP() << "chromium is not installed";
    Prepare("Сумма концентраций вне допуска");
    context.options.deviceNumber = 3;
  }

  std::string WriteHtml(std::uint16_t language, const std::string& name) {
    CXMLWrapper document;
    WriteReportDocument(document, ws, context);
    return temp.Write(
        name, TransformToHtml(ComposeStylesheetPath(ZETA_STYLESHEETS, StylesheetName(language)),
                              document));
  }

  // Runs chromium under "timeout 120" so a hung browser ends with a non-zero status instead of
  // blocking the test. The profile lives in the temporary folder, and --enable-logging=stderr
  // sends the page's console lines to the err file that the test scans.
  std::vector<std::string> Chromium(std::vector<std::string> extra) const {
    std::vector<std::string> argv = {"timeout",
                                     "120",
                                     chromium,
                                     "--headless",
                                     "--no-sandbox",
                                     "--disable-gpu",
                                     "--hide-scrollbars",
                                     "--enable-logging=stderr",
                                     "--v=0",
                                     "--user-data-dir=" + temp.File("profile")};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return argv;
  }

  std::string chromium;
  TempDir temp{"zeta-chromium"};
};

TEST_F(ChromiumRenderTest, PageLoadsWithoutConsoleMessagesAndHoldsTheTables) {
  struct Case {
    std::uint16_t language;
    const char* name;
    bool gost2019;  // the metrics and calibration information pages in conc and grad
  };
  const char* screenshots = std::getenv("ZETA_REPORT_SCREENSHOTS");
  for (const Case item : {Case{1049, "report-ru", false}, Case{1033, "report-en", false},
                          Case{1049, "report-2019-ru", true}}) {
    SCOPED_TRACE(item.name);
    // These assignments are never undone, so the 2019 case must stay last or it would change the
    // cases after it.
    if (item.gost2019) {
      ws.catalogue.calc_type = CalcMethod::Gost10679_2019Relative;
      ws.calibrationTable.chromCount = 3;
      context.metricsGrid = &test::Gost2019MetricsGrid();
      context.gradInfoGrid = &test::Gost2019GradInfoGrid();
    }
    const std::string html = WriteHtml(item.language, std::string(item.name) + ".html");
    const std::string url = "file://" + html;
    const std::string out = temp.File("dom.html");
    const std::string err = temp.File("console.txt");
    ASSERT_EQ(RunProgram(Chromium({"--dump-dom", url}), out, err), 0) << ReadAll(err);
    const std::string dom = ReadAll(out);
    // The 2019 pages carry the metrics and calibration-information classes in place of the
    // pre-concentration and density tables; both lists require an svg element.
    const std::vector<const char*> parts = item.gost2019
                                               ? std::vector<const char*>{"class=\"conc metrics\"",
                                                                          "class=\"grad gradinfo\"",
                                                                          "class=\"marked\"",
                                                                          "class=\"total\"",
                                                                          "class=\"note\"",
                                                                          "class=\"pressure\"",
                                                                          "<svg"}
                                               : std::vector<const char*>{"class=\"conc\"",
                                                                          "class=\"pre_conc\"",
                                                                          "class=\"grad\"",
                                                                          "class=\"pressure\"",
                                                                          "class=\"density_table\"",
                                                                          "<svg",
                                                                          "<circle"};
    for (const char* part : parts) EXPECT_NE(dom.find(part), std::string::npos) << part;
    // The transformed page must hold no script element at all.
    EXPECT_EQ(dom.find("<script"), std::string::npos);
    std::stringstream console(ReadAll(err));
    // Chromium's log lines for messages the page writes to its console contain ":CONSOLE", so any
    // such line fails the case.
    for (std::string line; std::getline(console, line);) {
      EXPECT_EQ(line.find(":CONSOLE"), std::string::npos) << line;
    }
    if (screenshots != nullptr) {
      const std::string png = (std::filesystem::path(screenshots) / item.name).string() + ".png";
      // The screenshot run reuses out and err, overwriting the DOM dump only after it has been
      // read.
      EXPECT_EQ(
          RunProgram(Chromium({"--window-size=900,2400", "--screenshot=" + png, url}), out, err), 0)
          << ReadAll(err);
    }
  }
}

}  // namespace
}  // namespace zeta
