// The report's file operations: unique files, atomic replacement, path joining.

#include "platform/shell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include <cstdlib>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "support/temp_dir.h"

namespace zeta {
namespace {

// Reads in binary so line endings come back unchanged; a file that cannot be opened yields an
// empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Counts every entry, so a temporary file left beside the target by an atomic write shows up as an
// extra one.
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
  // Twenty calls in a row. The set collapses any repeated path, so a final size of 20 proves that
  // all names differ.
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
  // The replaced file must stay readable by others, so the permissions that the atomic write
  // leaves on its result are checked too.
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
  // The failed write must leave nothing behind in the temporary folder: no partial file and no
  // created folder.
  EXPECT_EQ(FilesIn(temp.path()), 0u);
}

#ifdef _WIN32
// ShellExecuteW's refusal (here: no such file) is reported with the path.
TEST(Shell, OpenWithShellReportsWhatTheShellRefused) {
  TempDir temp;
  const std::string path = temp.File("no such report.html");
  try {
    OpenWithShell(path);
    FAIL() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
  }
}
#else
// A stand-in xdg-open first on PATH records how many arguments it got and the first one.
TEST(Shell, OpenWithShellHandsThePathOverAsOneArgumentWithoutAShell) {
  TempDir temp;
  const std::string record = temp.File("record.txt");
  // The script writes the argument count and its first argument to a side file and then renames
  // it. The record appears only once complete, so the polling loop below never reads half of it.
  const std::string opener =
      temp.Write("xdg-open", "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"" + record +
                                 ".tmp\" && mv \"" + record + ".tmp\" \"" + record + "\"\n");
  ::chmod(opener.c_str(), 0755);
  const char* oldPath = std::getenv("PATH");
  const std::string savedPath = oldPath != nullptr ? oldPath : "";
  // The temporary folder goes first on PATH so this script is found before any system xdg-open;
  // PATH is restored right after the call.
  setenv("PATH", (temp.path().string() + ":" + savedPath).c_str(), 1);
  // The name holds a semicolon, a command substitution and quotes. Passed through a shell, it
  // would create an "injected" file or split into several arguments.
  const std::string path = temp.File("a report; $(touch injected) 'x'.html");
  OpenWithShell(path);
  setenv("PATH", savedPath.c_str(), 1);
  // The opener runs detached; wait until it has written its record.
  for (int i = 0; i < 1000 && !std::filesystem::exists(record); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(ReadAll(record), "1\n" + path);
  EXPECT_FALSE(std::filesystem::exists(temp.File("injected")));
  // Also checked in the current folder, where a command substitution run without a folder would
  // create the file.
  EXPECT_FALSE(std::filesystem::exists("injected"));
}
#endif

TEST(Shell, JoinPathUsesOneSeparator) {
#ifdef _WIN32
  EXPECT_EQ(JoinPath("C:\\Zeta", "plugZeta.xsl"), "C:\\Zeta\\plugZeta.xsl");
  EXPECT_EQ(JoinPath("C:\\Zeta\\", "plugZeta.xsl"), "C:\\Zeta\\plugZeta.xsl");
#else
  EXPECT_EQ(JoinPath("/opt/zeta", "plugZeta.xsl"), "/opt/zeta/plugZeta.xsl");
  EXPECT_EQ(JoinPath("/opt/zeta/", "plugZeta.xsl"), "/opt/zeta/plugZeta.xsl");
#endif
}

}  // namespace
}  // namespace zeta
