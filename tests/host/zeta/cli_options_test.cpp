// The command line and the groups file of `zeta`: what each command accepts, what it refuses and
// why, and the group names that could otherwise become paths.

#include <gtest/gtest.h>

#include "cli_options.h"

namespace zeta::cli {
namespace {

// Wraps ParseArguments so that test cases can pass a braced list of strings. The result holds
// either the parsed Options or a UsageError with its reason.
std::variant<Options, UsageError> Parse(std::vector<std::string> arguments) {
  return ParseArguments(arguments);
}

// The expected values show that the words fid and mole are stored as 1 and that the assay list
// keeps the order of its comma-separated ids.
TEST(CliOptions, RunTakesEverySetting) {
  const auto parsed =
      Parse({"run", "--workspace", "/w", "--assays", "1,2,30", "--method", "6", "--detector", "fid",
             "--units", "mole", "--report", "r.html", "--json", "r.json"});
  // The streamed reason is evaluated only when the assertion fails, so std::get<UsageError> runs
  // only when the variant really holds one.
  ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << std::get<UsageError>(parsed).reason;
  const Options& options = std::get<Options>(parsed);
  EXPECT_EQ(options.command, Command::Run);
  EXPECT_EQ(options.workspace, "/w");
  EXPECT_EQ(options.assays, (std::vector<std::int32_t>{1, 2, 30}));
  EXPECT_EQ(options.calc.method, 6);
  EXPECT_EQ(options.calc.detector, 1);
  EXPECT_EQ(options.calc.units, 1);
  EXPECT_EQ(options.report, "r.html");
  EXPECT_EQ(options.json, "r.json");
}

// A setting that is not given stays an empty optional. This differs from a given 0: tcd, for
// example, is stored as 0 in the groups test.
TEST(CliOptions, SettingsNotGivenStayUnset) {
  const auto parsed = Parse({"run", "--workspace", "/w", "--assays", "7"});
  ASSERT_TRUE(std::holds_alternative<Options>(parsed));
  const Options& options = std::get<Options>(parsed);
  EXPECT_FALSE(options.calc.method);
  EXPECT_FALSE(options.calc.detector);
  EXPECT_FALSE(options.calc.units);
}

TEST(CliOptions, RefusesWhatACommandDoesNotTake) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    const char* reasonPart;
  };
  // Each case only needs its reasonPart to appear in the reason. "1x" fails with the range
  // message, so trailing characters are not ignored. 99999999999 exceeds the int32 range and is
  // quoted back in the message.
  const Case cases[] = {
      {"no command", {}, "no command"},
      {"unknown command", {"calc"}, "unknown command"},
      {"run without workspace", {"run", "--assays", "1"}, "--workspace"},
      {"run without assays", {"run", "--workspace", "w"}, "--assays"},
      {"method 7", {"run", "--workspace", "w", "--assays", "1", "--method", "7"}, "0 to 6"},
      {"method -1", {"run", "--workspace", "w", "--assays", "1", "--method", "-1"}, "0 to 6"},
      {"method 1x", {"run", "--workspace", "w", "--assays", "1", "--method", "1x"}, "0 to 6"},
      {"detector", {"run", "--workspace", "w", "--assays", "1", "--detector", "ecd"}, "tcd or fid"},
      {"units", {"run", "--workspace", "w", "--assays", "1", "--units", "volume"}, "mass or mole"},
      {"assay 0", {"run", "--workspace", "w", "--assays", "0"}, "'0'"},
      {"empty id", {"run", "--workspace", "w", "--assays", "1,,2"}, "''"},
      {"id too large", {"run", "--workspace", "w", "--assays", "99999999999"}, "99999999999"},
      {"missing value", {"run", "--workspace"}, "needs a value"},
      {"json in demo", {"demo", "--json", "x"}, "not an option of zeta demo"},
      {"batch without out", {"batch", "--workspace", "w", "--groups", "g"}, "--out"},
      {"report in batch", {"batch", "--report", "x"}, "not an option"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parsed = Parse(c.arguments);
    ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
    EXPECT_NE(std::get<UsageError>(parsed).reason.find(c.reasonPart), std::string::npos)
        << std::get<UsageError>(parsed).reason;
  }
}

TEST(CliOptions, AtMost256AssaysAsTheHostDialogReturns) {
  std::string ids;
  // Builds "1,2,…,256" with a comma only between ids. Adding ",257" then goes one past the
  // accepted count.
  for (int i = 1; i <= 256; ++i) ids += (i > 1 ? "," : "") + std::to_string(i);
  EXPECT_TRUE(std::holds_alternative<std::vector<std::int32_t>>(ParseAssayIds(ids)));
  EXPECT_TRUE(std::holds_alternative<UsageError>(ParseAssayIds(ids + ",257")));
}

// Comment lines and blank lines are skipped, a trailing \r and leading spaces are tolerated, and
// runs of spaces separate the name, the assays and the KEY=VALUE settings.
TEST(GroupsFile, ReadsGroupsWithTheirSettings) {
  const auto parsed = ParseGroups(
      "# name assays settings\n"
      "\n"
      "g54484  1,2,3,4,5,6,7 method=1 detector=tcd\r\n"
      "   g33012 8,9,10   method=3 units=mole\n",
      "groups.txt");
  ASSERT_TRUE(std::holds_alternative<std::vector<Group>>(parsed))
      << std::get<UsageError>(parsed).reason;
  const auto& groups = std::get<std::vector<Group>>(parsed);
  ASSERT_EQ(groups.size(), 2U);
  EXPECT_EQ(groups[0].name, "g54484");
  EXPECT_EQ(groups[0].assays.size(), 7U);
  EXPECT_EQ(groups[0].calc.method, 1);
  EXPECT_EQ(groups[0].calc.detector, 0);
  EXPECT_FALSE(groups[0].calc.units);
  EXPECT_EQ(groups[0].line, 3);
  EXPECT_EQ(groups[1].name, "g33012");
  EXPECT_EQ(groups[1].calc.units, 1);
}

TEST(GroupsFile, AFaultRefusesTheFileNamingTheLine) {
  struct Case {
    const char* name;
    const char* text;
    const char* reasonPart;
  };
  // Every reason starts with the file name and line, as in "g.txt:2:". Names that could act as
  // paths, such as "../evil", "a/b" or ".hidden", are refused as no group name.
  const Case cases[] = {
      {"no assays", "a\n", "g.txt:1: the group 'a' has no assays"},
      {"bad id", "a 1\nb 1,x\n", "g.txt:2:"},
      {"bad setting", "a 1 method=9\n", "0 to 6"},
      {"unknown key", "a 1 colour=red\n", "unknown setting 'colour'"},
      {"not key=value", "a 1 fid\n", "'fid' is not KEY=VALUE"},
      {"name twice", "a 1\na 2\n", "used twice"},
      {"path as name", "../evil 1\n", "no group name"},
      {"slash in name", "a/b 1\n", "no group name"},
      {"dot first", ".hidden 1\n", "no group name"},
      {"empty file", "# nothing\n", "no groups"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parsed = ParseGroups(c.text, "g.txt");
    ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
    EXPECT_NE(std::get<UsageError>(parsed).reason.find(c.reasonPart), std::string::npos)
        << std::get<UsageError>(parsed).reason;
  }
}

// The cases bound the rule: a dot, underscore or hyphen may appear inside a name. An empty name,
// "..", a space and non-ASCII letters are refused. The length limit is 64, with 64 characters
// accepted and 65 refused.
TEST(GroupsFile, NamesAreFileNamesNeverPaths) {
  EXPECT_TRUE(IsValidGroupName("Sample_12.b-2"));
  EXPECT_FALSE(IsValidGroupName(""));
  EXPECT_FALSE(IsValidGroupName(".."));
  EXPECT_FALSE(IsValidGroupName("a b"));
  EXPECT_FALSE(IsValidGroupName("проба"));
  EXPECT_FALSE(IsValidGroupName(std::string(65, 'a')));
  EXPECT_TRUE(IsValidGroupName(std::string(64, 'a')));
}

}  // namespace
}  // namespace zeta::cli
