// Paths with Cyrillic letters: the program's UTF-8 paths name the same files on every system
// (on Windows they reach the system as UTF-16, whatever the ANSI code page is).

#include "platform/paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/shell.h"
#include "support/temp_dir.h"

namespace zeta {
namespace {

// Names mixing Cyrillic letters, spaces, the numero sign, guillemets and ё, so the tests show
// whether such names survive every conversion between UTF-8 and the system's form.
const std::string kFolderName = "Хроматограммы пробы №7";
const std::string kFileName = "Отчёт «ГОСТ» ёж.html";

// Reads through OpenFile rather than a standard stream, so the UTF-8 path takes the program's own
// conversion. A failed open returns a marker text that fails the comparison and shows the path.
std::string ReadWhole(const std::string& path) {
  std::FILE* file = OpenFile(path, "rb");
  if (file == nullptr) return "<cannot open " + path + ">";
  std::string text;
  char buffer[256];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  std::fclose(file);
  return text;
}

// The names the system lists in folder, as UTF-8.
std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  // PathFromUtf8 and PathToUtf8 convert in both directions, so each listed name shows whether the
  // system stored exactly the name it was given.
  for (const auto& entry : std::filesystem::directory_iterator(PathFromUtf8(folder))) {
    names.push_back(PathToUtf8(entry.path().filename()));
  }
  return names;
}

TEST(CyrillicPaths, FilesAreWrittenReadAndListedUnderTheirOwnNames) {
  TempDir temp;
  const std::string folder = JoinPath(PathToUtf8(temp.path()), kFolderName);
  ASSERT_TRUE(std::filesystem::create_directory(PathFromUtf8(folder)));
  EXPECT_EQ(NamesIn(PathToUtf8(temp.path())), std::vector<std::string>{kFolderName});

  const std::string path = JoinPath(folder, kFileName);
  EXPECT_EQ(FileNameOf(path), kFileName);
  // Written twice to show that the atomic write replaces an existing file; the later listing shows
  // that no temporary file is left beside it.
  WriteFileAtomically(path, "состав пробы");
  EXPECT_EQ(ReadWhole(path), "состав пробы");
  WriteFileAtomically(path, "новый");
  EXPECT_EQ(ReadWhole(path), "новый");
  EXPECT_EQ(NamesIn(folder), std::vector<std::string>{kFileName});

  std::FILE* written = OpenFile(JoinPath(folder, "второй.txt"), "wb");
  ASSERT_NE(written, nullptr);
  std::fputs("2", written);
  EXPECT_TRUE(FlushFileToDisk(written));
  std::fclose(written);
  EXPECT_EQ(ReadWhole(JoinPath(folder, "второй.txt")), "2");
}

TEST(CyrillicPaths, UniqueFilesKeepTheirPrefix) {
  TempDir temp;
  const std::string folder = JoinPath(PathToUtf8(temp.path()), kFolderName);
  ASSERT_TRUE(std::filesystem::create_directory(PathFromUtf8(folder)));
  const std::string path = CreateUniqueFile(folder, "отчёт-");
  // rfind with position 0 matches only at the start, so this checks that the generated name begins
  // with the prefix.
  EXPECT_EQ(FileNameOf(path).rfind("отчёт-", 0), 0u) << path;
  EXPECT_TRUE(std::filesystem::is_regular_file(PathFromUtf8(path))) << path;
  EXPECT_EQ(NamesIn(folder), std::vector<std::string>{FileNameOf(path)});
}

TEST(CyrillicPaths, TempDirNamesItsFilesInUtf8) {
  TempDir temp;
  const std::string path = temp.Write(kFileName, "x");
  EXPECT_EQ(FileNameOf(path), kFileName);
  EXPECT_EQ(ReadWhole(path), "x");
}

TEST(CyrillicPaths, OpeningAMissingFileFails) {
  TempDir temp;
  EXPECT_EQ(OpenFile(temp.File("нет такого.txt"), "rb"), nullptr);
}

}  // namespace
}  // namespace zeta
