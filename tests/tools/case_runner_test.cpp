// The case runner's reading of case files: one case or a list of cases, each with its own result
// and name, and the ways a file can fail to hold a runnable case. The calculations themselves are
// covered by the case files in tests/cases.
#include "case_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace zeta::cases {
namespace {

// "method A" calculates nothing, so these cases run quickly and their outcome is known.
constexpr const char* kPasses = R"({"name": "passes", "settings": {"calc_type": 2},
                                    "expect": {"valid": false}})";
// Method A ends with "valid" false, as kPasses expects, so expecting true makes this case fail
// with the difference "valid: expected true, got false".
constexpr const char* kFails = R"({"name": "fails", "settings": {"calc_type": 2},
                                   "expect": {"valid": true}})";

TEST(CaseRunner, OneCaseOrAListGivesOneNamedResultPerCase) {
  // One expected result, in the order the runner returns them.
  struct Expected {
    std::string name;
    bool passed;
    std::string differenceHas;  // for a failed case: a part of the reason
  };
  struct Case {
    const char* title;
    std::string text;
    std::vector<Expected> results;
  };
  const std::string passes = kPasses;
  const std::string fails = kFails;
  // The name handed to the runner, cases.json, reappears in the expected names: an unnamed case is
  // named after the file, with its index added when it stands in a list. In the nesting case the
  // outer object is level 1 and its 63 lists bring the text to exactly 64, the limit; the next
  // test's 65 levels are refused.
  const Case cases[] = {
      {"one case", passes, {{"passes", true, ""}}},
      {"one failing case", fails, {{"fails", false, "valid: expected true, got false"}}},
      {"a list: every case runs, in order, a failure does not stop the rest",
       "[" + fails + ", " + passes + "]",
       {{"fails", false, "valid: expected true, got false"}, {"passes", true, ""}}},
      {"a case without a name in a list is named by its position",
       R"([{"settings": {"calc_type": 2}}])",
       {{"cases.json[0]", true, ""}}},
      {"a case without a name on its own is named after the file",
       R"({"expect": {}})",
       {{"cases.json", true, ""}}},
      {"an empty list is not a passing file",
       "[]",
       {{"cases.json", false, "an empty list of cases"}}},
      {"an item that is not an object",
       "[" + passes + ", 7]",
       {{"passes", true, ""}, {"cases.json[1]", false, "a case is a JSON object"}}},
      {"two cases of one list with the same name",
       "[" + passes + ", " + passes + "]",
       {{"passes", true, ""}, {"passes", false, "cases.json[1]: another case"}}},
      {"nesting of 64 levels, the most a case file may have",
       R"({"name": "deep", "settings": {"calc_type": 2}, "x": )" + std::string(63, '[') +
           std::string(63, ']') + "}",
       {{"deep", true, ""}}},
      {"a text that is not JSON", "{\"name\": ", {{"cases.json", false, "cases.json: "}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // The second argument is the name the runner gives the text, used for unnamed cases and in the
    // differences.
    const std::vector<CaseResult> results = RunCasesText(c.text, "cases.json");
    // An ASSERT, so a wrong count stops this case before results[i] is matched against the
    // expected list.
    ASSERT_EQ(results.size(), c.results.size());
    for (std::size_t i = 0; i < results.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(results[i].name, c.results[i].name);
      EXPECT_EQ(results[i].passed, c.results[i].passed) << results[i].difference;
      // find of an empty string returns 0, so for a passing case this always holds; the check
      // below then demands an empty difference instead.
      EXPECT_NE(results[i].difference.find(c.results[i].differenceHas), std::string::npos)
          << results[i].difference;
      if (c.results[i].passed) {
        EXPECT_EQ(results[i].difference, "");
      }
    }
  }
}

TEST(CaseRunner, AFileThatCannotBeOpenedFailsNamingIt) {
  test::TempDir dir;
  // A directory with a case file's name, so the runner must report it as a folder rather than as a
  // file it failed to read.
  std::filesystem::create_directory(dir / "folder.json");
  struct Case {
    const char* title;
    std::string path;
    std::string differenceHas;
  };
  // The missing file's path lies in a folder expected to be absent on the test machine; each
  // failure must quote the path it could not read.
  const Case cases[] = {
      {"a missing file", "/nonexistent/zeta/cases.json",
       "cannot open /nonexistent/zeta/cases.json"},
      {"a folder", (dir / "folder.json").string(),
       (dir / "folder.json").string() + " is a folder, not a case file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const std::vector<CaseResult> results = RunCaseFile(c.path);
    // A file that cannot be read still yields exactly one result, a failed one, so a run over many
    // files reports it like any failing case.
    ASSERT_EQ(results.size(), 1U);
    EXPECT_FALSE(results[0].passed);
    EXPECT_NE(results[0].difference.find(c.differenceHas), std::string::npos)
        << results[0].difference;
  }
}

// levels opening brackets followed by as many closing ones: Nested(2) is "[[]]", a list in a list.
// It is built by repetition, so 150,000 levels cost only the length of the text.
std::string Nested(std::size_t levels) {
  return std::string(levels, '[') + std::string(levels, ']');
}

// A case file is read strictly: nesting beyond any case's needs is refused while the text is
// parsed (a deep enough text would otherwise exhaust the stack wherever it is copied, compared or
// printed), and a value of the wrong type, a fraction where a whole number belongs or a number
// beyond the range of its field fails the case naming the key, instead of being converted.
TEST(CaseRunner, HostileOrMistypedInputFailsTheCaseNamingTheKey) {
  struct Case {
    const char* title;
    std::string text;
    std::string differenceHas;
  };
  // The method-A setting that lets a case get past its settings, so the later keys are the ones
  // that fail.
  const std::string methodA = R"("settings": {"calc_type": 2})";
  // Inside an object, Nested(64) makes 65 levels, one past the 64 the first test accepts. The
  // out-of-range numbers are ones that truncation to 32 bits would turn into small valid values,
  // 4294967298 into 2 and 4294967297 into 1, which is why they must fail rather than be converted.
  // The file "C:\\lab\\" ends in a separator and ".." is no name either, so both leave nothing to
  // write to.
  const Case cases[] = {
      {"70,000 levels inside \"expect\"",
       R"({"expect": {"valid": false, "messages": )" + Nested(70000) + "}}",
       "cases.json: nested deeper than 64 levels at expect.messages[0][0]"},
      {"150,000 levels in an unused key of a chromatogram",
       "{" + methodA + R"(, "chromatograms": [{"file": "a", "unused": )" + Nested(150000) + "}]}",
       "cases.json: nested deeper than 64 levels at chromatograms[0].unused[0][0]"},
      {"65 levels", "{" + methodA + R"(, "x": )" + Nested(64) + "}", "nested deeper than 64"},
      {"a fraction of runs", "{" + methodA + R"(, "runs": 2.7})",
       "runs: expected a whole number from -2147483648 to 2147483647, got 2.7"},
      {"settings as a list", R"({"settings": [3]})", "settings: expected an object, got [3]"},
      {"temperatures as a number", R"({"temperatures": 20})",
       "temperatures: expected an object, got 20"},
      {"a setting beyond 32 bits", R"({"settings": {"calc_type": 4294967298}})",
       "settings.calc_type: expected a whole number from -2147483648 to 2147483647, got "
       "4294967298"},
      {"a setting below 32 bits", R"({"settings": {"lenround": -2147483649}})",
       "settings.lenround: expected a whole number from -2147483648 to 2147483647, got "
       "-2147483649"},
      {"a setting as a text", R"({"settings": {"calc_type": "2"}})",
       R"(settings.calc_type: expected a number, got "2")"},
      {"a role beyond 32 bits", "{" + methodA + R"(, "chromatograms": [{"role": 4294967297}]})",
       "chromatograms[0].role: expected a whole number from -2147483648 to 2147483647, got "
       "4294967297"},
      {"a fraction of a channel",
       "{" + methodA + R"(, "chromatograms": [{"peaks": [{"name": "x", "channel": 0.5}]}]})",
       "chromatograms[0].peaks[0].channel: expected a whole number"},
      {"chromatograms as an object", "{" + methodA + R"(, "chromatograms": {"file": "a"}})",
       "chromatograms: expected a list"},
      {"a chromatogram that is not an object", "{" + methodA + R"(, "chromatograms": [7]})",
       "chromatograms[0]: expected an object, got 7"},
      {"isCalibration as a text",
       "{" + methodA + R"(, "chromatograms": [{"isCalibration": "yes"}]})",
       R"(chromatograms[0].isCalibration: expected true or false, got "yes")"},
      {"a language beyond 16 bits", "{" + methodA + R"(, "language": 66585})",
       "language: expected a whole number from 0 to 65535, got 66585"},
      {"a name that is not a text", R"({"name": 5})", "cases.json: name: expected a text, got 5"},
      {"a fraction of the decimals of a condition",
       "{" + methodA + R"(, "conditions": [{"name": "метанол", "concPrec": 1.5}]})",
       "conditions[0].concPrec: expected a whole number"},
      {"writeFiles as a text", "{" + methodA + R"(, "writeFiles": "yes"})",
       R"(writeFiles: expected true or false, got "yes")"},
      {"a file to write without a name",
       "{" + methodA + R"(, "writeFiles": true, "chromatograms": [{"file": "C:\\lab\\"}]})",
       "chromatograms[0].file: a file name is needed to write the file"},
      {"a file name that would leave the folder",
       "{" + methodA + R"(, "chromatograms": [{"file": "..", "writeFile": true}]})",
       "chromatograms[0].file: a file name is needed to write the file"},
      {"a peak channel the file cannot hold",
       "{" + methodA +
           R"(, "writeFiles": true, "chromatograms": [{"file": "a.chr", "peaks": [{"name": "x",)"
           R"( "channel": 300}]}]})",
       "chromatograms[0]: a peak channel outside 0..255 cannot be written"},
      {"columns of a page that has none",
       "{" + methodA + R"(, "expect": {"columns": {"conc": []}}})", "columns: no page named conc"},
  };
  // Each of these texts must yield exactly one result, failed, whose difference holds the expected
  // part naming the key.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const std::vector<CaseResult> results = RunCasesText(c.text, "cases.json");
    ASSERT_EQ(results.size(), 1U);
    EXPECT_FALSE(results[0].passed);
    EXPECT_NE(results[0].difference.find(c.differenceHas), std::string::npos)
        << results[0].difference;
  }
}

}  // namespace
}  // namespace zeta::cases
