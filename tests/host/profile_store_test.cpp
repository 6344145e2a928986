#include "profile_store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "support/temp_dir.h"

namespace zeta::host {
namespace {

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ProfileStore, ValuesSurviveTheProcessAndKeepTheirType) {
  test::TempDir dir;
  const auto file = dir / "profile.txt";
  {
    ProfileStore store(file);
    store.Set("plugins\\plugZeta\\settings/calc_type", 4);
    store.Set("plugins\\plugZeta\\settings/T1", 15.5);
    store.Set("plugins\\plugZeta\\settings/Tiny", 0.1 + 0.2);  // needs all 17 digits
    store.Set("plugins\\plugZeta\\Conditions/Name_0", std::string("Азот\tN2\r\n100%"));
    store.Set("key with\ttab", std::string(""));
    store.Set("plugins\\plugZeta\\settings/calc_type", 5);  // overwrite
  }
  const ProfileStore reread(file);
  EXPECT_TRUE(reread.loadProblems().empty());
  EXPECT_EQ(reread.GetInt("plugins\\plugZeta\\settings/calc_type"), 5);
  EXPECT_EQ(reread.GetDouble("plugins\\plugZeta\\settings/T1"), 15.5);
  EXPECT_EQ(reread.GetDouble("plugins\\plugZeta\\settings/Tiny"), 0.1 + 0.2);
  EXPECT_EQ(reread.GetString("plugins\\plugZeta\\Conditions/Name_0"), "Азот\tN2\r\n100%");
  EXPECT_EQ(reread.GetString("key with\ttab"), "");
  EXPECT_FALSE(reread.GetString("missing"));
}

// An integer is also a double: a temperature typed as 10 reads as 10.0, not as absent. Every
// other crossing of types reads as absent, a whole-valued double read as an integer included.
TEST(ProfileStore, AnIntegerReadsAsADoubleAndNoOtherTypeCrosses) {
  struct Case {
    const char* name;
    ProfileStore::Value stored;
    std::optional<std::int32_t> asInt;
    std::optional<double> asDouble;
    std::optional<std::string> asString;
  };
  const Case cases[] = {
      {"integer", std::int32_t{10}, 10, 10.0, std::nullopt},
      {"negative integer", std::int32_t{-40}, -40, -40.0, std::nullopt},
      {"zero", std::int32_t{0}, 0, 0.0, std::nullopt},
      {"largest integer", std::int32_t{2147483647}, 2147483647, 2147483647.0, std::nullopt},
      {"double", 15.5, std::nullopt, 15.5, std::nullopt},
      {"whole double", 55.0, std::nullopt, 55.0, std::nullopt},
      {"text of a number", std::string("10"), std::nullopt, std::nullopt, "10"},
  };
  test::TempDir dir;
  const auto file = dir / "profile.txt";
  {
    ProfileStore store(file);
    for (const Case& c : cases) store.Set(c.name, c.stored);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string("as written: ") + c.name);
      EXPECT_EQ(store.GetInt(c.name), c.asInt);
      EXPECT_EQ(store.GetDouble(c.name), c.asDouble);
      EXPECT_EQ(store.GetString(c.name), c.asString);
    }
  }
  const ProfileStore reread(file);
  EXPECT_TRUE(reread.loadProblems().empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("read back from the file: ") + c.name);
    EXPECT_EQ(reread.GetInt(c.name), c.asInt);
    EXPECT_EQ(reread.GetDouble(c.name), c.asDouble);
    EXPECT_EQ(reread.GetString(c.name), c.asString);
  }
}

TEST(ProfileStore, AnInterruptedWriteLeavesTheLastCompleteProfile) {
  test::TempDir dir;
  const auto file = dir / "profile.txt";
  {
    ProfileStore store(file);
    store.Set("a", 1);
    store.Set("b", 2.5);
  }
  const std::string complete = ReadFile(file);
  // A crash mid-write leaves a partial temporary file beside the profile.
  std::ofstream(dir / "profile.txt.tmp", std::ios::binary) << "i\ta\t9\nd\tb";
  const ProfileStore reread(file);
  EXPECT_EQ(reread.GetInt("a"), 1);
  EXPECT_EQ(reread.GetDouble("b"), 2.5);
  EXPECT_TRUE(reread.loadProblems().empty());
  EXPECT_EQ(ReadFile(file), complete);
}

// A write replaces the file by a complete new one instead of rewriting it in place: whoever
// opened the profile before the write still reads the whole previous profile, never a truncated
// or half-written one, and the next reader gets the whole new one.
TEST(ProfileStore, AWriteReplacesTheFileInsteadOfRewritingIt) {
  test::TempDir dir;
  const auto file = dir / "profile.txt";
  ProfileStore store(file);
  store.Set("a", 1);
  store.Set("b", 2.5);
  const std::string before = ReadFile(file);
  ASSERT_FALSE(before.empty());

  std::ifstream openedBefore(file, std::ios::binary);
  ASSERT_TRUE(openedBefore);
  store.Set("a", 7);
  store.Set("c", std::string(4096, 'x'));  // longer than the old file

  const std::string seenByTheEarlierReader(std::istreambuf_iterator<char>(openedBefore), {});
  EXPECT_EQ(seenByTheEarlierReader, before);
  const ProfileStore reread(file);
  EXPECT_TRUE(reread.loadProblems().empty());
  EXPECT_EQ(reread.GetInt("a"), 7);
  EXPECT_EQ(reread.GetDouble("b"), 2.5);
  EXPECT_EQ(reread.GetString("c"), std::string(4096, 'x'));
  EXPECT_FALSE(std::filesystem::exists(dir / "profile.txt.tmp"));
}

TEST(ProfileStore, UnreadableLinesAreReportedAndTheRestIsKept) {
  test::TempDir dir;
  const auto file = dir / "profile.txt";
  std::ofstream(file, std::ios::binary) << "i\tgood\t7\n"
                                           "i\tnot a number\tseven\n"
                                           "x\tunknown type\t1\n"
                                           "no tabs at all\n"
                                           "s\tbad escape\t%zz\n"
                                           "d\treal\t-40\n";
  const ProfileStore store(file);
  EXPECT_EQ(store.GetInt("good"), 7);
  EXPECT_EQ(store.GetDouble("real"), -40.0);
  ASSERT_EQ(store.loadProblems().size(), 4U);
  EXPECT_NE(store.loadProblems()[0].find("profile.txt:2"), std::string::npos);
}

TEST(ProfileStore, AFailedWriteThrowsWithTheFileName) {
  test::TempDir dir;
  std::ofstream(dir / "blocker") << "a file where a folder is needed";
  ProfileStore store(dir / "blocker" / "profile.txt");
  EXPECT_THROW(store.Set("b", 2), std::runtime_error);
  EXPECT_FALSE(store.GetInt("b"));  // not kept when it could not be written
  try {
    store.Set("a", 1);
    FAIL() << "no exception";
  } catch (const std::exception& error) {
    EXPECT_NE(std::string(error.what()).find("blocker"), std::string::npos) << error.what();
  }
}

// Inside a batch a change only updates memory; the file is written once, whole, when the outermost
// batch ends (or on Flush), so a save of many values costs one write and a crash in its middle
// leaves the whole previous profile.
TEST(ProfileStore, ABatchIsWrittenOnceWhenTheOutermostBatchEnds) {
  test::TempDir dir;
  const auto file = dir / "profile.txt";
  ProfileStore store(file);
  store.Set("a", 1);  // outside a batch: written at once
  const std::string before = ReadFile(file);
  ASSERT_EQ(store.filesWritten(), 1U);

  ProfileStore::Batch outer(store);
  store.Set("a", 2);
  store.Set("b", 2.5);
  {
    ProfileStore::Batch inner(store);
    store.Set("c", std::string("x"));
    inner.End();
  }
  EXPECT_EQ(ReadFile(file), before);
  EXPECT_EQ(store.filesWritten(), 1U);
  EXPECT_TRUE(store.hasUnsavedChanges());
  EXPECT_EQ(store.GetInt("a"), 2);  // memory has the changes already
  outer.End();
  EXPECT_EQ(store.filesWritten(), 2U);
  EXPECT_FALSE(store.hasUnsavedChanges());
  const ProfileStore reread(file);
  EXPECT_EQ(reread.GetInt("a"), 2);
  EXPECT_EQ(reread.GetDouble("b"), 2.5);
  EXPECT_EQ(reread.GetString("c"), "x");

  // Flush writes in the middle of a batch; a batch or a flush with nothing unsaved writes nothing.
  ProfileStore::Batch next(store);
  store.Set("d", 4);
  store.Flush();
  EXPECT_EQ(store.filesWritten(), 3U);
  EXPECT_EQ(ProfileStore(file).GetInt("d"), 4);
  store.Flush();
  next.End();
  ProfileStore::Batch(store).End();
  EXPECT_EQ(store.filesWritten(), 3U);
}

// No change is dropped: whichever way a batch ends, its changes reach the file, and a failure to
// write them is reported naming the file, the changes staying unsaved for the next write.
TEST(ProfileStore, NoChangeOfABatchIsLost) {
  struct Case {
    const char* title;
    bool writableAtTheEnd;  // when false, the folder of the profile is a file until the store goes
    std::function<void(ProfileStore&)> endBatch;
    std::optional<std::int32_t> late;  // what endBatch sets
  };
  const Case cases[] = {
      {"batch ended", true, [](ProfileStore& store) { ProfileStore::Batch(store).End(); }, {}},
      {"batch left by an exception", true,
       [](ProfileStore& store) {
         try {
           ProfileStore::Batch batch(store);
           store.Set("late", 3);
           throw std::runtime_error("the save stopped");
         } catch (const std::runtime_error&) {
         }
       },
       3},
      {"written by the destructor of the store", true, [](ProfileStore&) {}, {}},
      {"never writable", false, [](ProfileStore&) {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    test::TempDir dir;
    std::ofstream(dir / "blocker") << "a file where a folder is needed";
    const auto file = dir / "blocker" / "profile.txt";
    testing::internal::CaptureStderr();
    {
      auto store = std::make_unique<ProfileStore>(file);
      {
        ProfileStore::Batch batch(*store);
        store->Set("a", 1);
        store->Set("b", std::string("two"));
        try {
          batch.End();
          ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
          EXPECT_NE(std::string(error.what()).find("blocker"), std::string::npos) << error.what();
        }
      }
      EXPECT_EQ(store->GetInt("a"), 1);
      EXPECT_TRUE(store->hasUnsavedChanges());
      if (c.writableAtTheEnd) {
        std::filesystem::remove(dir / "blocker");
        std::filesystem::create_directory(dir / "blocker");
      }
      c.endBatch(*store);
    }
    const std::string reported = testing::internal::GetCapturedStderr();
    if (c.writableAtTheEnd) {
      const ProfileStore reread(file);
      EXPECT_EQ(reread.GetInt("a"), 1);
      EXPECT_EQ(reread.GetString("b"), "two");
      EXPECT_EQ(reread.GetInt("late"), c.late);
    } else {
      EXPECT_NE(reported.find("profile changes lost"), std::string::npos) << reported;
      EXPECT_NE(reported.find("blocker"), std::string::npos) << reported;
    }
  }
}

}  // namespace
}  // namespace zeta::host
