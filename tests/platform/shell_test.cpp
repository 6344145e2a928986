// The report's file operations: unique files, atomic replacement, path joining.

#include "platform/shell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "support/temp_dir.h"

namespace zeta {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::size_t FilesIn(const std::filesystem::path& folder) {
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    (void)entry;
    ++count;
  }
  return count;
}

TEST(Shell, CreateUniqueFileNeverReturnsTheSameNameTwice) {
  TempDir temp;
  std::set<std::string> names;
  for (int i = 0; i < 20; ++i) {
    const std::string path = CreateUniqueFile(temp.path().string(), "zrp");
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    EXPECT_EQ(std::filesystem::path(path).filename().string().rfind("zrp", 0), 0u);
    names.insert(path);
  }
  EXPECT_EQ(names.size(), 20u);
}

TEST(Shell, WriteFileAtomicallyReplacesTheWholeFileAndLeavesNothingBeside) {
  TempDir temp;
  const std::string path = temp.Write("report.html", "old contents that are longer");
  WriteFileAtomically(path, "new");
  EXPECT_EQ(ReadAll(path), "new");
  EXPECT_EQ(FilesIn(temp.path()), 1u);
  const auto permissions = std::filesystem::status(path).permissions();
  EXPECT_NE(permissions & std::filesystem::perms::others_read, std::filesystem::perms::none);
}

TEST(Shell, WriteFileAtomicallyIntoAMissingFolderFailsNamingIt) {
  TempDir temp;
  try {
    WriteFileAtomically(temp.File("missing/report.html"), "x");
    FAIL() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("missing"), std::string::npos) << error.what();
  }
  EXPECT_EQ(FilesIn(temp.path()), 0u);
}

TEST(Shell, JoinPathUsesOneSeparator) {
  EXPECT_EQ(JoinPath("/opt/zeta", "plugZeta.xsl"), "/opt/zeta/plugZeta.xsl");
  EXPECT_EQ(JoinPath("/opt/zeta/", "plugZeta.xsl"), "/opt/zeta/plugZeta.xsl");
}

}  // namespace
}  // namespace zeta
