// The JSON writer of zeta-chrom and the command itself, run in this process with failing
// allocations and as a separate process.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <limits>
#include <string>

#include "chromatogram_json.h"
#include "command.h"
#include "input/allocation_counter.h"
#include "input/chromatogram_image.h"
#include "json_writer.h"

namespace zeta {
namespace {

TEST(JsonString, EscapesQuotesBackslashesAndControlCharacters) {
  struct Case {
    std::string text;
    std::string json;
  };
  const Case cases[] = {
      {"", R"("")"},
      {"Пропан №1", R"("Пропан №1")"},
      {R"(say "hi" \ bye)", R"("say \"hi\" \\ bye")"},
      {"a\tb\nc\rd\be\ff", R"("a\tb\nc\rd\be\ff")"},
      {std::string("nul\0x", 5), R"("nul\u0000x")"},
      {"\x01\x1F\x7F", "\"\\u0001\\u001F\x7F\""},
      {"</script>", R"("</script>")"},
      {"bad \xD0 byte", "\"bad \xEF\xBF\xBD byte\""},  // a cut UTF-8 sequence becomes U+FFFD
  };
  // The input text goes into the failure message so a mismatch names the case that broke.
  for (const Case& c : cases) EXPECT_EQ(JsonString(c.text), c.json) << c.text;
}

// Expected texts are the shortest form that reads back the same double. Negative zero keeps its
// sign, very small and very large values take exponent form with an explicit sign, and NaN and the
// infinities become quoted strings because JSON has no literal for them.
TEST(JsonNumber, UsesTheFewestDigitsThatReadBackTheSameDouble) {
  struct Case {
    double value;
    const char* json;
  };
  const Case cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {0.32, "0.32"},
      {1.0 / 3.0, "0.3333333333333333"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e-300, "1e-300"},
      {123456789012.5, "123456789012.5"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::numeric_limits<double>::quiet_NaN(), R"("NaN")"},
      {std::numeric_limits<double>::infinity(), R"("Infinity")"},
      {-std::numeric_limits<double>::infinity(), R"("-Infinity")"},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonNumber(c.value), c.json) << c.json;
}

// The writer inserts commas, newlines and two spaces of indentation per nesting level on its own,
// and ends the text with a newline. Callers only pair Begin/End calls and give a Key before each
// value inside an object. Empty containers collapse to [] and {}.
TEST(JsonWriter, NestsObjectsAndArraysWithIndentation) {
  JsonWriter json;
  json.BeginObject();
  json.Member("n", std::int32_t{-1});
  // As a double, 2^64-1 would round to 18446744073709551616, so the exact digits show that 64-bit
  // integers are printed by integer overloads.
  json.Member("big", std::uint64_t{18446744073709551615u});
  json.Member("low", std::numeric_limits<std::int64_t>::min());
  json.Key("empty");
  json.BeginArray();
  json.EndArray();
  json.Key("list");
  json.BeginArray();
  json.Bool(true);
  json.BeginObject();
  json.EndObject();
  json.EndArray();
  json.EndObject();
  EXPECT_EQ(json.text(),
            "{\n"
            "  \"n\": -1,\n"
            "  \"big\": 18446744073709551615,\n"
            "  \"low\": -9223372036854775808,\n"
            "  \"empty\": [],\n"
            "  \"list\": [\n"
            "    true,\n"
            "    {}\n"
            "  ]\n"
            "}\n");
}

// Only a few fields are set. The expected text still lists every other field at its default
// (zeros, empty strings, the all-zero assayid), so the output has the same keys whatever the file
// holds.
TEST(ChromatogramJson, ListsPassportColumnsExtrasChannelsAndPeaks) {
  COryxFile4 file;
  file.passport.series = "S\"1";
  file.passport.graduation = true;
  file.passport.analysisDate = 1700000000;
  ColumnDescription column;
  column.channel = 1;
  column.diameter = 0.32;
  file.passport.columns = {column};
  file.passport.extras = {{"operator", "Оператор", "Иванов"}};
  ChromatogramChannel channel;
  channel.number = 2;
  // Only the count of samples (3) reaches the JSON, as "sampleCount"; the sample values are not
  // written.
  channel.samples = {1, 2, 3};
  channel.channelValueA = 0.5;
  channel.channelValueB = -1;
  ChannelPeak peak;
  peak.name = "пропан";
  peak.time = 1.25;
  // The 32-bit all-ones value must print as 4294967295, not -1, so flags are written unsigned.
  peak.flags = 4294967295u;
  peak.reference = true;
  channel.peaks = {peak};
  file.channels = {channel};

  EXPECT_EQ(ChromatogramJson(file), R"({
  "version": 1,
  "passport": {
    "assayid": "00000000-0000-0000-0000-000000000000",
    "series": "S\"1",
    "andate": 1700000000,
    "duration": 0,
    "sample": "",
    "method": "",
    "graduation": true,
    "date": 0,
    "defect": false,
    "mixture": "",
    "columns": [
      {
        "channel": 1,
        "name": "",
        "brand": "",
        "type": 0,
        "diameter": 0.32,
        "length": 0,
        "carrier": "",
        "phase": "",
        "percent": 0,
        "unit": 0,
        "fraction0": 0,
        "fraction1": 0,
        "film": 0,
        "part": "",
        "serial": ""
      }
    ],
    "extras": [
      {
        "key": "operator",
        "title": "Оператор",
        "value": "Иванов"
      }
    ]
  },
  "channels": [
    {
      "number": 2,
      "sampleCount": 3,
      "valueA": 0.5,
      "valueB": -1,
      "peaks": [
        {
          "front": 0,
          "back": 0,
          "time": 1.25,
          "area": 0,
          "height": 0,
          "concent": 0,
          "name": "пропан",
          "reference": true,
          "left": 0,
          "right": 0,
          "flags": 4294967295,
          "front_base_height": 0,
          "back_base_height": 0,
          "index": 0
        }
      ]
    }
  ]
}
)");
}

// exitStatus stays -1 when popen fails or the child does not exit normally, for example when a
// signal kills it; tests expecting 0 or 1 then fail.
struct CommandResult {
  std::string output;
  int exitStatus = -1;
};

// Runs zeta-chrom with `argument`; with `addressSpaceKiB`, under that limit of address space
// (ulimit -v).
CommandResult RunZetaChromProcess(const std::string& argument, int addressSpaceKiB = 0) {
  // ulimit -v takes KiB and limits the shell. exec then replaces the shell with the command, so
  // the limit applies to zeta-chrom and pclose reports zeta-chrom's own exit status.
  const std::string limit =
      addressSpaceKiB > 0 ? "ulimit -v " + std::to_string(addressSpaceKiB) + " && exec " : "";
  // stderr goes to /dev/null, so output holds only what the command writes to stdout.
  const std::string command = limit + "'" + ZETA_CHROM_PATH + "' '" + argument + "' 2>/dev/null";
  CommandResult result;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer;
  // fread returns 0 at end of stream, which ends the loop; each pass appends only the bytes
  // actually read.
  while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
    result.output.append(buffer.data(), got);
  }
  // pclose waits for the child and returns its wait status, which WIFEXITED/WEXITSTATUS decode.
  const int status = ::pclose(pipe);
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  return result;
}

// A separate process prints the saved file, and its stdout must equal, byte for byte, what
// ChromatogramJson gives in this process for the same object.
TEST(ZetaChromCommand, PrintsTheFileAsJson) {
  test::TempDir dir;
  COryxFile4 file = test::SampleFile();
  const std::string path = dir.File("sample.chr");
  ASSERT_EQ(file.SaveFile(path), 0);
  const CommandResult result = RunZetaChromProcess(path);
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.output, ChromatogramJson(file));
}

TEST(ZetaChromCommand, LoadFailurePrintsTheCodeAndExitsWithOne) {
  test::TempDir dir;
  struct Case {
    std::string path;
    const char* json;
  };
  // Each image is a valid one with a single field changed. The cases pair a missing file with -1,
  // a different magic with -3 and version 2 with -4.
  const Case cases[] = {
      {dir.File("missing.chr"), "{\n  \"error\": -1\n}\n"},
      {dir.Write("su.chr", test::ChromatogramImage().Magic("SUG").Bytes()),
       "{\n  \"error\": -3\n}\n"},
      {dir.Write("v2.chr", test::ChromatogramImage().Version(2).Bytes()),
       "{\n  \"error\": -4\n}\n"},
  };
  for (const Case& c : cases) {
    const CommandResult result = RunZetaChromProcess(c.path);
    EXPECT_EQ(result.exitStatus, 1) << c.path;
    EXPECT_EQ(result.output, c.json) << c.path;
  }
}

// 100,000 empty peak rows: a 0.7 MB file whose JSON is 36 MB. Under 40 MB of address space the
// file loads and its JSON goes out in pieces; built whole in memory the JSON ran out of memory and
// the command aborted.
TEST(ZetaChromCommand, PrintsJsonLargerThanItsMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
  constexpr int kRows = 100000;
  std::string items;
  // Each empty <item/> row in the table loads as one default peak.
  for (int i = 0; i < kRows; ++i) items += "<item/>";
  test::TempDir dir;
  // The expected file mirrors the image: one channel with the single sample {1} from Block(0,
  // {1}), number 0 as in the XML, and kRows default peaks.
  COryxFile4 expected;
  expected.channels.resize(1);
  expected.channels[0].samples = {1};
  for (int i = 0; i < kRows; ++i) expected.channels[0].peaks.AppendDefault();
  const std::string path = dir.Write(
      "many-rows.chr", test::ChromatogramImage()
                           .Block(0, {1})
                           .Xml(test::XmlPart("", "<channel><number value=\"0\"/><table>" + items +
                                                      "</table></channel>"))
                           .Bytes());
  // Only the child runs under the 40,000 KiB limit; this process holds the whole output.
  const CommandResult result = RunZetaChromProcess(path, 40000);
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_GT(result.output.size(), std::size_t{30'000'000});
  // EXPECT_TRUE rather than EXPECT_EQ, so a failure prints 200 characters from each end instead of
  // two 36 MB strings.
  EXPECT_TRUE(result.output == ChromatogramJson(expected))
      << result.output.substr(0, 200) << "..." << result.output.substr(result.output.size() - 200);
#endif
}

// Every allocation of a run fails in turn: the command either prints the whole JSON and returns
// 0, or prints {"error": N} (N = -6 or -7, the codes of memory running out) and returns 1; no
// exception escapes and nothing else comes out.
TEST(ZetaChromCommand, EveryFailingAllocationEndsInAnErrorObject) {
  test::TempDir dir;
  COryxFile4 file = test::SampleFile();
  const std::string path = dir.File("sample.chr");
  ASSERT_EQ(file.SaveFile(path), 0);
  const std::string expected = ChromatogramJson(file);

  // RunZetaChrom's error stream goes here; only its output file is checked.
  std::FILE* discard = std::fopen("/dev/null", "w");
  ASSERT_NE(discard, nullptr);
  // With failing 0 nothing is armed. Otherwise the allocation that lies `failing` steps after the
  // current count fails. The hook is disarmed right after the call, so reading the output back
  // cannot trip it. Returns -1 if no temporary file can be made.
  const auto run = [&](std::uint64_t failing, std::string& output) {
    std::FILE* out = std::tmpfile();
    if (out == nullptr) return -1;
    test::FailAllocationNumber(failing == 0 ? 0 : test::AllocationCount() + failing);
    const int status = RunZetaChrom(path.c_str(), out, discard);
    test::FailAllocationNumber(0);
    // RunZetaChrom leaves the file position at the end, so it must be rewound before the output is
    // read back.
    std::rewind(out);
    output.clear();
    std::array<char, 4096> buffer;
    while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), out)) {
      output.append(buffer.data(), got);
    }
    std::fclose(out);
    return status;
  };
  std::string output;
  // A clean run first checks the baseline output and counts the allocations that bound the loop.
  const std::uint64_t before = test::AllocationCount();
  ASSERT_EQ(run(0, output), 0);
  ASSERT_EQ(output, expected);
  const std::uint64_t allocations = test::AllocationCount() - before;
  // More than 100 allocations shows the counter really sees this code's allocations.
  ASSERT_GT(allocations, 100u);

  int failures = 0;
  // Each pass fails exactly one allocation number. The count also covers tmpfile and the lambda's
  // reading, so higher numbers can fall after RunZetaChrom has returned; such runs succeed and
  // must print the full JSON.
  for (std::uint64_t failing = 1; failing <= allocations; ++failing) {
    const int status = run(failing, output);
    if (status == 0) {
      EXPECT_EQ(output, expected) << "allocation " << failing;
      continue;
    }
    ++failures;
    EXPECT_EQ(status, 1) << "allocation " << failing;
    EXPECT_TRUE(output == "{\n  \"error\": -7\n}\n" || output == "{\n  \"error\": -6\n}\n")
        << "allocation " << failing << ": " << output;
  }
  // At least one armed allocation must have caused an error; otherwise the hook had no effect.
  EXPECT_GT(failures, 0);
  std::fclose(discard);
}

}  // namespace
}  // namespace zeta
