// BuildReport's output: refusal without results, the save dialog's suggested name and Cancel,
// opening through a uniquely named temporary file, failures shown with their reason and never a
// half-written report under the user's name.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "report/report.h"
#include "report/report_test_support.h"
#include "support/temp_dir.h"

namespace zeta {
namespace {

// Records every call the report makes to its view. AskSavePath returns answer, which is nullopt
// unless a test sets it, and a nullopt answer acts as Cancel.
class RecordingView final : public ReportView {
 public:
  void ShowNotice(const std::string& text) override { notices.push_back(text); }
  void ShowFailure(const std::string& text) override { failures.push_back(text); }
  std::optional<std::string> AskSavePath(const std::string& suggestedName) override {
    suggested.push_back(suggestedName);
    return answer;
  }
  void Open(const std::string& path) override { opened.push_back(path); }

  std::optional<std::string> answer;
  std::vector<std::string> notices, failures, suggested, opened;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ReportOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UseFixedClockFormats();
    test::FillReportWorkspace(ws);
    ws.catalogue.calc_type = CalcMethod::Gost33012MethodB;
    context.options.flag_files = 1;
    context.now = test::kReportMoment;
    context.stylesheetFolder = ZETA_REPORT_FIXTURES;
    context.tempFolder = temp.path().string();
  }
  // The fixtures hold a minimal stylesheet under the Russian name's place.
  void UseStylesheet(const std::string& fixture) {
    std::filesystem::copy_file(std::string(ZETA_REPORT_FIXTURES) + "/" + fixture,
                               temp / "plugZeta.xsl",
                               std::filesystem::copy_options::overwrite_existing);
    context.stylesheetFolder = temp.path().string();
  }

  TempDir temp{"zeta-report"};
  StringTable strings;
  Workspace ws{strings};
  ReportContext context;
  RecordingView view;
};

// The stylesheet name is settled from the language (1033 gives the ENU name) before the refusal;
// after that comes one notice, no save dialog and no file.
TEST_F(ReportOutputTest, WithoutValidResultsNothingIsBuilt) {
  ws.concTable.valid = false;
  view.answer = temp.File("r.html");
  context.languageId = 1033;
  BuildReport(ws, context, view);
  EXPECT_EQ(context.stylesheetName, "plugZetaENU.xsl");
  ASSERT_EQ(view.notices.size(), 1u);
  EXPECT_EQ(view.notices[0], "Для формирования отчета требуется провести расчеты!");
  EXPECT_TRUE(view.suggested.empty());
  EXPECT_FALSE(std::filesystem::exists(temp.File("r.html")));
}

TEST_F(ReportOutputTest, SavesWhereTheUserSaysWithTheSamplesAsText) {
  UseStylesheet("minimal.xsl");
  view.answer = temp.File("report.html");
  BuildReport(ws, context, view);
  // The message after << is built only when the expectation fails, so failures[0] is read only
  // when the vector is not empty.
  EXPECT_TRUE(view.failures.empty()) << view.failures[0];
  ASSERT_EQ(view.suggested.size(), 1u);
  EXPECT_EQ(view.suggested[0], "ReportZeta_20062024_150409");
  const std::string html = ReadAll(temp.File("report.html"));
  EXPECT_NE(html.find("ГОСТ 33012-2014 Метод B"), std::string::npos) << html;
  // The sample text's markup must appear escaped, with no live script element in the output.
  EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos) << html;
  EXPECT_EQ(html.find("<script>"), std::string::npos) << html;
  // Saving to a chosen path does not open the report.
  EXPECT_TRUE(view.opened.empty());
}

TEST_F(ReportOutputTest, CancelWritesNothing) {
  UseStylesheet("minimal.xsl");
  BuildReport(ws, context, view);
  EXPECT_EQ(view.suggested.size(), 1u);
  EXPECT_TRUE(view.failures.empty());
  std::size_t files = 0;
  // With no answer set the save dialog is cancelled, so the folder must hold only the copied
  // stylesheet.
  for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1u) << "only the stylesheet";
}

TEST_F(ReportOutputTest, OpenWritesAUniqueTemporaryFileAndOpensIt) {
  UseStylesheet("minimal.xsl");
  context.openInBrowser = true;
  // Two builds with openInBrowser set skip the save dialog and must open two different files.
  BuildReport(ws, context, view);
  BuildReport(ws, context, view);
  EXPECT_TRUE(view.failures.empty());
  EXPECT_TRUE(view.suggested.empty());
  ASSERT_EQ(view.opened.size(), 2u);
  EXPECT_NE(view.opened[0], view.opened[1]);
  for (const std::string& path : view.opened) {
    SCOPED_TRACE(path);
    const std::filesystem::path file(path);
    EXPECT_EQ(file.parent_path(), temp.path());
    EXPECT_EQ(file.extension(), ".html");
    EXPECT_EQ(file.filename().string().rfind(kTempReportPrefix, 0), 0u);
    EXPECT_NE(ReadAll(path).find("Проба 2"), std::string::npos);
    // The reserved empty file stays beside it.
    EXPECT_TRUE(std::filesystem::exists(path.substr(0, path.size() - 5)));
  }
}

TEST_F(ReportOutputTest, FailuresAreShownAndLeaveTheUsersFileAlone) {
  struct Case {
    const char* name;
    const char* stylesheet;  // fixture copied as plugZeta.xsl; null: none there
    const char* reason;      // a part of the failure text
  };
  const Case cases[] = {
      {"missing stylesheet", nullptr, "plugZeta.xsl"},
      {"broken stylesheet", "broken.xsl", "plugZeta.xsl"},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.name);
    // remove returns false without error when the file is absent, so the "missing stylesheet" case
    // starts with no stylesheet either way.
    std::filesystem::remove(temp / "plugZeta.xsl");
    if (item.stylesheet != nullptr) UseStylesheet(item.stylesheet);
    context.stylesheetFolder = temp.path().string();
    const std::string target = temp.Write("old.html", "the previous report");
    // The view is reset so each case counts only its own failure.
    view = RecordingView{};
    view.answer = target;
    BuildReport(ws, context, view);
    ASSERT_EQ(view.failures.size(), 1u);
    EXPECT_EQ(view.failures[0].rfind("Отчет не сформирован.", 0), 0u) << view.failures[0];
    EXPECT_NE(view.failures[0].find(item.reason), std::string::npos) << view.failures[0];
    // The file already at the chosen path must keep its old content when the build fails.
    EXPECT_EQ(ReadAll(target), "the previous report");
  }
}

TEST_F(ReportOutputTest, AStylesheetCannotWriteFilesOfItsOwn) {
  UseStylesheet("writes_file.xsl");
  view.answer = temp.File("report.html");
  const auto cwd = std::filesystem::current_path();
  // The working folder becomes the temporary folder, so a relative file written by the stylesheet
  // would land where the check looks; the old folder is restored right after the build.
  std::filesystem::current_path(temp.path());
  BuildReport(ws, context, view);
  std::filesystem::current_path(cwd);
  EXPECT_FALSE(std::filesystem::exists(temp / "written-by-stylesheet.html"));
  EXPECT_EQ(view.failures.size(), 1u);
  // The stylesheet's attempt to write a file ends as one failure, and no report is written under
  // the chosen name.
  EXPECT_FALSE(std::filesystem::exists(temp.File("report.html")));
}

TEST_F(ReportOutputTest, AnUnwritableFolderIsAFailureWithThePath) {
  UseStylesheet("minimal.xsl");
  // A path inside a missing folder cannot be written, and the failure text must name that folder.
  view.answer = temp.File("no-such-folder/report.html");
  BuildReport(ws, context, view);
  ASSERT_EQ(view.failures.size(), 1u);
  EXPECT_NE(view.failures[0].find("no-such-folder"), std::string::npos) << view.failures[0];
}

}  // namespace
}  // namespace zeta
