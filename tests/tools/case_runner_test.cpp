// The case runner's reading of case files: one case or a list of cases, each with its own result
// and name, and the ways a file can fail to hold a runnable case. The calculations themselves are
// covered by the case files in tests/cases.
#include "case_runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zeta::cases {
namespace {

// "method A" calculates nothing, so these cases run quickly and their outcome is known.
constexpr const char* kPasses = R"({"name": "passes", "settings": {"calc_type": 2},
                                    "expect": {"valid": false}})";
constexpr const char* kFails = R"({"name": "fails", "settings": {"calc_type": 2},
                                   "expect": {"valid": true}})";

TEST(CaseRunner, OneCaseOrAListGivesOneNamedResultPerCase) {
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
      {"a text that is not JSON", "{\"name\": ", {{"cases.json", false, "cases.json: "}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const std::vector<CaseResult> results = RunCasesText(c.text, "cases.json");
    ASSERT_EQ(results.size(), c.results.size());
    for (std::size_t i = 0; i < results.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(results[i].name, c.results[i].name);
      EXPECT_EQ(results[i].passed, c.results[i].passed) << results[i].difference;
      EXPECT_NE(results[i].difference.find(c.results[i].differenceHas), std::string::npos)
          << results[i].difference;
      if (c.results[i].passed) {
        EXPECT_EQ(results[i].difference, "");
      }
    }
  }
}

TEST(CaseRunner, AFileThatCannotBeOpenedFailsNamingIt) {
  const std::vector<CaseResult> results = RunCaseFile("/nonexistent/zeta/cases.json");
  ASSERT_EQ(results.size(), 1U);
  EXPECT_FALSE(results[0].passed);
  EXPECT_NE(results[0].difference.find("/nonexistent/zeta/cases.json"), std::string::npos);
}

}  // namespace
}  // namespace zeta::cases
