/*
 * Checks how COryxFile4 reads and writes the chromatogram format: a 16-byte header, then numbered
 * channel blocks of samples, then an XML part that holds the passport and the peak tables. Most
 * reads go through ReadBothWays::LoadBoth, which loads the same bytes with LoadFile from a
 * temporary file and with ParseBuffer from memory, and requires both to give the same channels and
 * passport, so the two readers cannot drift apart. Inputs are built with ChromatogramImage: calls
 * to Block, Xml, XmlOffset, Version and Magic assemble the bytes, and Bytes() returns them. The
 * groups cover round trips through SaveFile, the return code and error detail for each kind of
 * damage, how peak tables attach to blocks, and how each passport field is read.
 */
#include "input/chromatogram_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "input/chromatogram_image.h"
#include "platform/comma_locale.h"

namespace zeta {
namespace {

using test::ChannelXml;
using test::ChromatogramImage;
using test::PeakNames;
using test::SampleFile;
using test::TempDir;
using test::XmlPart;

// An XML part whose passport has no children, for cases where only the binary part matters.
// Passing it to XmlPart keeps the XML well formed, so the only failure left is the one a case
// builds on purpose.
const std::string kEmptyXml = XmlPart("");

// Feeds a byte string to ParseBuffer without a terminating NUL, so the reader must rely on the
// given size alone.
int Parse(COryxFile4& file, const std::string& bytes) {
  return file.ParseBuffer(bytes.data(), bytes.size());
}

// Loads `bytes` both from a file and from memory, expecting the same contents from both.
class ReadBothWays : public ::testing::Test {
 protected:
  // Returns the copy read from the file. Failures are reported with EXPECT rather than ASSERT, so
  // the caller still gets an object to inspect after a mismatch.
  COryxFile4 LoadBoth(const std::string& bytes) {
    COryxFile4 fromFile;
    const std::string path = dir_.Write("file.chr", bytes);
    // The error detail is streamed after the check so that a failing load shows why it failed.
    EXPECT_EQ(fromFile.LoadFile(path), 0) << fromFile.errorDetail();
    COryxFile4 fromMemory;
    EXPECT_EQ(Parse(fromMemory, bytes), 0) << fromMemory.errorDetail();
    EXPECT_EQ(fromMemory.channels, fromFile.channels);
    // Only LoadFile records a path, so the path is copied into the in-memory copy before the
    // passports are compared.
    fromMemory.passport.filePath = path;
    EXPECT_EQ(fromMemory.passport, fromFile.passport);
    return fromFile;
  }
  // Temporary folder for the copies written by LoadBoth and for the files the tests save.
  TempDir dir_;
};

// --- round trip --------------------------------------------------------------------------------

class RoundTrip : public ReadBothWays {};

TEST_F(RoundTrip, SaveThenLoadGivesBackEveryFieldSampleAndPeak) {
  COryxFile4 original = SampleFile();
  const std::string path = dir_.File("round.chr");
  // SaveFile must return 0 and also record the path it wrote in passport.filePath, which the next
  // line checks.
  ASSERT_EQ(original.SaveFile(path), 0) << original.errorDetail();
  EXPECT_EQ(original.passport.filePath, path);

  // Here LoadBoth reads a second copy named file.chr, so the path it records differs from the one
  // SaveFile stored.
  COryxFile4 loaded = LoadBoth(test::ReadBytes(path));
  EXPECT_EQ(loaded.version, original.version);
  original.passport.filePath = loaded.passport.filePath;  // LoadBoth reads a copy
  EXPECT_EQ(loaded.passport, original.passport);
  ASSERT_EQ(loaded.channels.size(), 2u);
  EXPECT_EQ(loaded.channels, original.channels);
  // The reader gives every channel a reserved value of -1 whatever the file holds, so this field
  // never compares equal by chance.
  for (const ChromatogramChannel& channel : loaded.channels) EXPECT_EQ(channel.reserved, -1);
}

TEST_F(RoundTrip, NumbersSurviveAProcessLocaleWithADecimalComma) {
  // Switches the process locale to one that writes numbers with a decimal comma for as long as
  // this object lives.
  test::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma (run tools/setup-debian.sh)";
  COryxFile4 original = SampleFile();
  const std::string path = dir_.File("comma.chr");
  ASSERT_EQ(original.SaveFile(path), 0) << original.errorDetail();
  // A number formatted through the process locale would appear with a comma, as in "0,32"; the
  // writer must not format numbers that way.
  EXPECT_EQ(test::ReadBytes(path).find("0,32"), std::string::npos);
  COryxFile4 loaded = LoadBoth(test::ReadBytes(path));
  original.passport.filePath = loaded.passport.filePath;  // LoadBoth reads a copy
  EXPECT_EQ(loaded.passport, original.passport);
  EXPECT_EQ(loaded.channels, original.channels);
}

TEST_F(RoundTrip, BlockValuesAreKeptBitForBit) {
  // Each value and its negation must come back with the same bit pattern. Comparing with == could
  // not show this: a NaN is never equal to itself, and -0.0 compares equal to 0.0.
  const double quietNanWithPayload = std::bit_cast<double>(std::uint64_t{0x7FF8000000001234});
  const double values[] = {quietNanWithPayload, -0.0, std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::denorm_min()};
  COryxFile4 original;
  for (double value : values) {
    ChromatogramChannel channel;
    // Numbers 0 to 3, one per value, so that every block fits the one-byte number and each block
    // is found by its own number.
    channel.number = static_cast<std::int32_t>(original.channels.size());
    channel.channelValueA = value;
    channel.channelValueB = -value;
    original.channels.push_back(channel);
  }
  const std::string path = dir_.File("bits.chr");
  ASSERT_EQ(original.SaveFile(path), 0);
  COryxFile4 fromFile;
  ASSERT_EQ(fromFile.LoadFile(path), 0);
  COryxFile4 fromMemory;
  ASSERT_EQ(Parse(fromMemory, test::ReadBytes(path)), 0);
  // Both readers are checked separately, because the samples and doubles are copied from raw bytes
  // on each route.
  for (const COryxFile4* loaded : {&fromFile, &fromMemory}) {
    ASSERT_EQ(loaded->channels.size(), std::size(values));
    for (std::size_t i = 0; i < std::size(values); ++i) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(loaded->channels[i].channelValueA),
                std::bit_cast<std::uint64_t>(values[i]));
      EXPECT_EQ(std::bit_cast<std::uint64_t>(loaded->channels[i].channelValueB),
                std::bit_cast<std::uint64_t>(-values[i]));
    }
  }
}

TEST_F(RoundTrip, VersionZeroIsAcceptedAndWrittenBack) {
  COryxFile4 file;
  // The header's version byte is 0 here. It must be accepted and kept, unlike version 2 in the
  // damaged cases.
  ASSERT_EQ(Parse(file, ChromatogramImage().Version(0).Xml(kEmptyXml).Bytes()), 0);
  EXPECT_EQ(file.version, 0);
  const std::string path = dir_.File("v0.chr");
  ASSERT_EQ(file.SaveFile(path), 0);
  // Byte 3 is the version byte, right after the three magic bytes, so a saved version 0 must
  // appear there as a zero byte.
  EXPECT_EQ(test::ReadBytes(path)[3], '\0');
}

// Peaks reach only the first block of a number when read, so a later block with the same number
// must neither carry its own table into the file nor replace the first one's.
TEST_F(RoundTrip, RepeatedChannelNumbersKeepThePeaksOfTheFirst) {
  // Blocks 1 and 2 in the file share the number 2, and a single peak table names that number.
  COryxFile4 file;
  ASSERT_EQ(Parse(file, ChromatogramImage()
                            .Block(2, {1})
                            .Block(2, {2})
                            .Xml(XmlPart("", ChannelXml("2", {"a", "b"})))
                            .Bytes()),
            0);
  // The table goes to the first block with number 2, which is channels[0].
  ASSERT_EQ(PeakNames(file.channels[0]), (std::vector<std::string>{"a", "b"}));
  const std::string path = dir_.File("repeated.chr");
  ASSERT_EQ(file.SaveFile(path), 0);
  const COryxFile4 loaded = LoadBoth(test::ReadBytes(path));
  // The second block has no peaks, so saving and loading must give back exactly the same channels.
  EXPECT_EQ(loaded.channels, file.channels);

  // Now both blocks numbered 2 hold peaks. The file cannot keep two tables for one number, so
  // SaveFile refuses with XmlNotWritten and names the number in the detail.
  file.channels[1].peaks = file.channels[0].peaks;
  EXPECT_EQ(file.SaveFile(path), SaveFileResult::XmlNotWritten);
  EXPECT_NE(file.errorDetail().find("numbered 2"), std::string::npos) << file.errorDetail();
}

// The writer's bytes match the layout: "STG", version, four zero bytes, the XML offset, then per
// block the number, seven zero bytes, the two doubles, the count and the samples.
TEST(ChromatogramFileLayout, SaveFileWritesHeaderAndBlocksByteForByte) {
  COryxFile4 file;
  ChromatogramChannel channel;
  channel.number = 3;
  channel.channelValueA = 1.5;
  channel.channelValueB = -2.0;
  // Two samples, so the written count of 2 and both sample words can be compared byte for byte
  // with the image ChromatogramImage builds.
  channel.samples = {1, 0xA1B2C3D4};
  file.channels = {channel};
  TempDir dir;
  const std::string path = dir.File("layout.chr");
  ASSERT_EQ(file.SaveFile(path), 0);

  // The same block built by the image helper, with no XML part: it gives the exact header and
  // block bytes the writer must produce before its XML.
  const std::string expectedBinary =
      ChromatogramImage().Block(3, {1, 0xA1B2C3D4}, 1.5, -2.0).Bytes();
  const std::string written = test::ReadBytes(path);
  ASSERT_GT(written.size(), expectedBinary.size());
  EXPECT_EQ(written.substr(0, expectedBinary.size()), expectedBinary);
  // 38 is the length of the XML declaration, which must follow straight after the last sample with
  // no padding.
  EXPECT_EQ(written.substr(expectedBinary.size(), 38),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>");
  EXPECT_NE(written.find("<root version=\"1\">"), std::string::npos);
  EXPECT_NE(written.find("<graduation value=\"false\" />"), std::string::npos);
}

// --- return codes ------------------------------------------------------------------------------

struct DamagedCase {
  // Label that SCOPED_TRACE shows when a case fails.
  const char* name;
  std::string bytes;
  // The LoadFileResult and ParseBufferResult codes are kept apart, since the two readers report
  // through separate result types.
  int loadFileCode;
  int parseBufferCode;
};

// The header is 16 bytes (three magic bytes, version, four zero bytes, 8-byte XML offset) and a
// block header is 32 bytes (number, seven zero bytes, two doubles, 8-byte count), followed by 4
// bytes per sample. So 15 bytes cannot hold a header, an XML offset of 8 points inside it, and
// XmlOffset(16 + 32) promises one full block header where only 3 bytes come. An offset of 16 + 32
// + 4000 is where a block of 1000 samples would end, but only 999 samples are written.
std::vector<DamagedCase> DamagedFiles() {
  using Load = LoadFileResult;
  using Buffer = ParseBufferResult;
  std::vector<DamagedCase> cases = {
      {"version byte 2", ChromatogramImage().Version(2).Xml(kEmptyXml).Bytes(), Load::WrongVersion,
       Buffer::WrongVersion},
      {"magic SU", ChromatogramImage().Magic("SUG").Xml(kEmptyXml).Bytes(), Load::WrongMagic,
       Buffer::WrongMagic},
      {"magic STX", ChromatogramImage().Magic("STX").Xml(kEmptyXml).Bytes(), Load::WrongMagic,
       Buffer::WrongMagic},
      {"empty file", "", Load::HeaderUnreadable, Buffer::HeaderUnreadable},
      {"header cut at 15 bytes", ChromatogramImage().Bytes().substr(0, 15), Load::HeaderUnreadable,
       Buffer::HeaderUnreadable},
      {"XML offset inside the header", ChromatogramImage().XmlOffset(8).Xml(kEmptyXml).Bytes(),
       Load::HeaderUnreadable, Buffer::HeaderUnreadable},
      {"block header cut short",
       ChromatogramImage().XmlOffset(16 + 32).BlockBytes("\x01\0\0").Bytes(),
       Load::BlockHeaderShort, Buffer::BlockHeaderShort},
      {"1000 samples announced, 999 present",
       ChromatogramImage()
           .Block(1, std::vector<std::uint32_t>(999, 7), 0, 0, 1000)
           .XmlOffset(16 + 32 + 4000)
           .Bytes(),
       Load::SamplesShort, Buffer::SamplesShort},
      {"sample count 2^32",
       ChromatogramImage().Block(1, {}, 0, 0, std::uint64_t{1} << 32).Xml(kEmptyXml).Bytes(),
       Load::SamplesShort, Buffer::SamplesShort},
      {"sample count 2^32 - 1 in a small file",
       ChromatogramImage().Block(1, {1, 2}, 0, 0, 0xFFFFFFFFu).Xml(kEmptyXml).Bytes(),
       Load::SamplesShort, Buffer::SamplesShort},
      {"sample count 2^64 - 1",
       ChromatogramImage().Block(1, {}, 0, 0, ~std::uint64_t{0}).Xml(kEmptyXml).Bytes(),
       Load::SamplesShort, Buffer::SamplesShort},
      {"XML offset beyond the end of the file",
       ChromatogramImage().Block(1, {1, 2}).XmlOffset(1'000'000).Bytes(), Load::BlockHeaderShort,
       Buffer::BlockHeaderShort},
      {"XML offset beyond the end, XML read as a block",
       ChromatogramImage().Block(1, {1, 2}).XmlOffset(1'000'000).Xml(kEmptyXml).Bytes(),
       Load::SamplesShort, Buffer::SamplesShort},
      {"XML offset 2^64 - 1", ChromatogramImage().XmlOffset(~std::uint64_t{0}).Bytes(),
       Load::BlockHeaderShort, Buffer::BlockHeaderShort},
      {"no XML part", ChromatogramImage().Block(1, {1, 2}).Bytes(), Load::XmlInvalid,
       Buffer::XmlInvalid},
      {"unclosed root", ChromatogramImage().Xml("<root><passport>").Bytes(), Load::XmlInvalid,
       Buffer::XmlInvalid},
      {"mismatched end tag", ChromatogramImage().Xml("<root><passport></root>").Bytes(),
       Load::XmlInvalid, Buffer::XmlInvalid},
  };
  // Returned by value: each case owns its byte string, and the table is built again for each test
  // that calls it.
  return cases;
}

TEST(ChromatogramFileCodes, DamagedFilesGiveTheirCodeFromFileAndFromMemory) {
  TempDir dir;
  // Every case is written to the same file name, replacing the previous case, and each case must
  // fail with its own code on both routes.
  for (const DamagedCase& damaged : DamagedFiles()) {
    SCOPED_TRACE(damaged.name);
    COryxFile4 fromFile;
    EXPECT_EQ(fromFile.LoadFile(dir.Write("damaged.chr", damaged.bytes)), damaged.loadFileCode);
    // Each failure must also leave an error detail that is not empty, on both routes.
    EXPECT_FALSE(fromFile.errorDetail().empty());
    COryxFile4 fromMemory;
    EXPECT_EQ(Parse(fromMemory, damaged.bytes), damaged.parseBufferCode);
    EXPECT_FALSE(fromMemory.errorDetail().empty());
  }
}

TEST(ChromatogramFileCodes, PathsThatAreNoReadableFileGiveMinusOne) {
  TempDir dir;
  COryxFile4 file;
  // The detail must name the path that could not be opened.
  EXPECT_EQ(file.LoadFile(dir.File("missing.chr")), LoadFileResult::CannotOpen);
  EXPECT_NE(file.errorDetail().find("missing.chr"), std::string::npos);
  EXPECT_EQ(file.LoadFile(dir.File("")), LoadFileResult::CannotOpen);  // the folder itself
}

TEST(ChromatogramFileCodes, NullBufferReadsAsEmpty) {
  COryxFile4 file;
  // A null pointer with a nonzero size is read as no bytes at all, so it fails the same way as an
  // empty file.
  EXPECT_EQ(file.ParseBuffer(nullptr, 100), ParseBufferResult::HeaderUnreadable);
}

TEST(ChromatogramFileCodes, ShortSamplesAreReportedWithBlockAndCounts) {
  COryxFile4 file;
  const std::string bytes = ChromatogramImage()
                                .Block(4, {1})
                                .Block(1, std::vector<std::uint32_t>(999, 7), 0, 0, 1000)
                                .Bytes();
  ASSERT_EQ(Parse(file, bytes), ParseBufferResult::SamplesShort);
  // The first block starts at 16 and takes 32 + 4 bytes, so the second starts at 52. Its 1000
  // announced samples need 4000 bytes, but 999 present give only 3996. Blocks are counted from 0.
  EXPECT_EQ(file.errorDetail(),
            "channel block 1 at offset 52 announces 1000 samples (4000 bytes) but only 3996 bytes "
            "follow");
  // What was read before the failure stays: the first block.
  ASSERT_EQ(file.channels.size(), 1u);
  // The blocks read before the failure are kept.
  EXPECT_EQ(file.channels[0].number, 4);
}

// The count is checked against what follows before the samples get a buffer: a damaged count
// never makes the reader reserve 16 GiB for an 8-byte remainder.
TEST(ChromatogramFileCodes, ACountBeyondTheRemainingBytesIsRefusedBeforeAllocating) {
  TempDir dir;
  // A count of 4294967295 times 4 bytes is 17179869180 bytes, while only the two samples {1, 2}, 8
  // bytes, follow the block header at offset 16.
  const std::string bytes = ChromatogramImage().Block(9, {1, 2}, 0, 0, 0xFFFFFFFFu).Bytes();
  const std::string expected =
      "channel block 0 at offset 16 announces 4294967295 samples (17179869180 bytes) but only 8 "
      "bytes follow";
  COryxFile4 fromMemory;
  EXPECT_EQ(Parse(fromMemory, bytes), ParseBufferResult::SamplesShort);
  EXPECT_EQ(fromMemory.errorDetail(), expected);
  COryxFile4 fromFile;
  EXPECT_EQ(fromFile.LoadFile(dir.Write("huge-count.chr", bytes)), LoadFileResult::SamplesShort);
  EXPECT_EQ(fromFile.errorDetail(), expected);
  // The refused block is not added, so the file-based reader ends with no channels.
  EXPECT_TRUE(fromFile.channels.empty());
}

TEST(ChromatogramFileCodes, XmlErrorNamesWhereTheXmlPartStarts) {
  COryxFile4 file;
  ASSERT_EQ(Parse(file, ChromatogramImage().Block(1, {1}).Xml("<root>").Bytes()),
            ParseBufferResult::XmlInvalid);
  // One block at 16 with a single sample takes 36 bytes, so the XML part begins at 52 and the
  // detail must name that offset.
  EXPECT_NE(file.errorDetail().find("offset 52"), std::string::npos) << file.errorDetail();
}

TEST(ChromatogramFileCodes, SaveFileReportsWhereWritingFailed) {
  TempDir dir;
  COryxFile4 file = SampleFile();
  // A folder that does not exist makes creating the file fail before anything is written.
  EXPECT_EQ(file.SaveFile(dir.File("no-such-folder/file.chr")), SaveFileResult::CannotCreate);

  file.channels[1].number = 256;  // a block stores its number in one byte
  // The number fails while the block header is written, so the code names that step and the detail
  // names the number.
  EXPECT_EQ(file.SaveFile(dir.File("wide.chr")), SaveFileResult::BlockHeaderNotWritten);
  EXPECT_NE(file.errorDetail().find("256"), std::string::npos);
}

// /dev/full accepts the open and fails every write: a small file fails when its buffered bytes are
// flushed at the end, a large block fails while its samples are written.
TEST(ChromatogramFileCodes, SaveFileOnAFullDeviceFails) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  COryxFile4 small = SampleFile();
  small.channels.clear();
  EXPECT_EQ(small.SaveFile("/dev/full"), SaveFileResult::XmlNotWritten);

  COryxFile4 large;
  large.channels.resize(1);
  // 1 << 20 samples of 4 bytes each make 4 MiB of sample data.
  large.channels[0].samples.resize(1 << 20);
  EXPECT_EQ(large.SaveFile("/dev/full"), SaveFileResult::SamplesNotWritten);
}

// --- blocks and peak tables --------------------------------------------------------------------

class ChromatogramFileRead : public ReadBothWays {};

TEST_F(ChromatogramFileRead, XmlOffset16ReadsNoBlocksAndThePassport) {
  // An XML offset of 16 points right after the header, so no blocks are read and the XML follows
  // directly.
  const COryxFile4 file =
      LoadBoth(ChromatogramImage().XmlOffset(16).Xml(XmlPart("<series value=\"S-1\"/>")).Bytes());
  EXPECT_TRUE(file.channels.empty());
  EXPECT_EQ(file.passport.series, "S-1");
}

TEST_F(ChromatogramFileRead, BlocksKeepTheirOrderNumbersValuesAndSamples) {
  // The numbers 7, 2, 7 include a repeat and an empty block; blocks keep their file order and are
  // never merged or sorted.
  const COryxFile4 file = LoadBoth(ChromatogramImage()
                                       .Block(7, {10, 20, 30}, 0.25, 4.0)
                                       .Block(2, {})
                                       .Block(7, {0xDEADBEEF})
                                       .Xml(kEmptyXml)
                                       .Bytes());
  ASSERT_EQ(file.channels.size(), 3u);
  EXPECT_EQ(file.channels[0].number, 7);
  EXPECT_EQ(file.channels[0].samples, (SampleWords{10, 20, 30}));
  EXPECT_EQ(file.channels[0].channelValueA, 0.25);
  EXPECT_EQ(file.channels[0].channelValueB, 4.0);
  EXPECT_EQ(file.channels[1].number, 2);
  EXPECT_TRUE(file.channels[1].samples.empty());
  EXPECT_EQ(file.channels[2].samples, (SampleWords{0xDEADBEEF}));
}

TEST_F(ChromatogramFileRead, PeakTablesGoToTheChannelTheirNumberNames) {
  struct Case {
    const char* name;
    std::string channelsXml;
    std::vector<std::string> peaksOf1;
    std::vector<std::string> peaksOf2;
  };
  // Every case reads the same blocks: 1, 2, and 2 again. A table attaches to the first block whose
  // number it names, and a number that matches no block drops its table. A later table for the
  // same number replaces the earlier one, and an empty later table leaves no peaks.
  const Case cases[] = {
      {"each to its own",
       ChannelXml("2", {"b"}) + ChannelXml("1", {"a1", "a2"}),
       {"a1", "a2"},
       {"b"}},
      {"number 5 names no block", ChannelXml("5", {"x"}), {}, {}},
      {"missing number is skipped", ChannelXml("", {"x"}), {}, {}},
      {"number without value attribute",
       "<channel><number/><table><item/></table></channel>",
       {},
       {}},
      {"negative number is skipped", ChannelXml("-1", {"x"}), {}, {}},
      {"the second of the same number wins",
       ChannelXml("1", {"first"}) + ChannelXml("1", {"second"}),
       {"second"},
       {}},
      {"an empty later table empties the peaks",
       ChannelXml("1", {"first"}) + ChannelXml("1", {}),
       {},
       {}},
      {"the first block of a repeated number takes them", ChannelXml("2", {"b"}), {}, {"b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const COryxFile4 file = LoadBoth(ChromatogramImage()
                                         .Block(1, {1})
                                         .Block(2, {2})
                                         .Block(2, {3})
                                         .Xml(XmlPart("", c.channelsXml))
                                         .Bytes());
    ASSERT_EQ(file.channels.size(), 3u);
    EXPECT_EQ(PeakNames(file.channels[0]), c.peaksOf1);
    EXPECT_EQ(PeakNames(file.channels[1]), c.peaksOf2);
    // The repeated block numbered 2 never receives peaks in any case.
    EXPECT_TRUE(file.channels[2].peaks.empty());
  }
}

// A `number` whose value is not a decimal integer is no number: the element is skipped instead of
// reading as channel 0 and emptying that channel's peaks.
TEST_F(ChromatogramFileRead, AChannelWhoseNumberIsNotAnIntegerIsSkipped) {
  struct Case {
    const char* name;
    const char* numberElement;
  };
  // Each number below must be refused whole; reading only its leading digits or wrapping it into
  // 32 bits would turn it into channel 0.
  const Case cases[] = {
      {"letters", "<number value=\"abc\"/>"},
      {"empty value", "<number value=\"\"/>"},
      {"digits then letters", "<number value=\"0x\"/>"},
      {"leading space", "<number value=\" 0\"/>"},
      {"a fraction", "<number value=\"0.0\"/>"},
      {"beyond 32 bits", "<number value=\"4294967296\"/>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Channel 0 first receives "kept". Since a later table for the same number replaces an earlier
    // one, a bad number read as 0 would put "lost" in its place.
    const std::string channels = ChannelXml("0", {"kept"}) + "<channel>" + c.numberElement +
                                 "<table><item><name value=\"lost\"/></item></table></channel>";
    const COryxFile4 file =
        LoadBoth(ChromatogramImage().Block(0, {1}).Xml(XmlPart("", channels)).Bytes());
    EXPECT_EQ(PeakNames(file.channels[0]), (std::vector<std::string>{"kept"}));
  }
  // A plain decimal integer, negative included, still reads.
  const COryxFile4 file =
      LoadBoth(ChromatogramImage()
                   .Block(0, {1})
                   .Xml(XmlPart("", ChannelXml("0", {"a"}) + ChannelXml("-0", {"b"})))
                   .Bytes());
  // "-0" reads as 0, and because it comes later its table replaces the one holding "a".
  EXPECT_EQ(PeakNames(file.channels[0]), (std::vector<std::string>{"b"}));
}

TEST_F(ChromatogramFileRead, PeakFieldsReadByTheirElementNamesMissingOnesZero) {
  // The first item sets every peak field, with the time in exponent notation and the flags at the
  // largest 32-bit value. The second item sets only the time.
  const std::string item =
      "<item><front value=\"1.25\"/><back value=\"2.5\"/><time value=\"3e-1\"/><area "
      "value=\"100\"/>"
      "<height value=\"7\"/><concent value=\"55.5\"/><name value=\"этан\"/><reference value=\"T\"/>"
      "<left value=\"-5\"/><right value=\"6\"/><flags value=\"4294967295\"/>"
      "<front_base_height value=\"0.125\"/><back_base_height value=\"-0.125\"/>"
      "<index value=\"250\"/></item><item><time value=\"9\"/></item>";
  const COryxFile4 file = LoadBoth(
      ChromatogramImage()
          .Block(1, {})
          .Xml(XmlPart("", "<channel><number value=\"1\"/><table>" + item + "</table></channel>"))
          .Bytes());
  ASSERT_EQ(file.channels[0].peaks.size(), 2u);
  ChannelPeak expected;
  expected.front = 1.25;
  expected.back = 2.5;
  // "3e-1" must read as the same double as 0.3, so the comparison is exact.
  expected.time = 0.3;
  expected.area = 100;
  expected.height = 7;
  expected.concent = 55.5;
  expected.name = "этан";
  // A reference text starting with "T" reads as true, following the rule the boolean test below
  // checks for passport flags.
  expected.reference = true;
  expected.left = -5;
  expected.right = 6;
  expected.flags = 4294967295u;
  expected.front_base_height = 0.125;
  expected.back_base_height = -0.125;
  expected.index = 250;
  EXPECT_EQ(file.channels[0].peaks[0], expected);
  ChannelPeak onlyTime;
  onlyTime.time = 9;
  // Every field the second item leaves out must keep the value a ChannelPeak is built with.
  EXPECT_EQ(file.channels[0].peaks[1], onlyTime);
}

// An ASCII text in UTF-16 or UTF-32 with a byte order mark, as pugixml also reads an XML part.
std::string InWideEncoding(const std::string& ascii, int width, bool bigEndian) {
  // Each ASCII character becomes one code unit of `width` bytes. With width 2 and little-endian
  // order, the mark 0xFEFF becomes the bytes FF FE and "a" becomes 61 00.
  std::string wide;
  const auto append = [&](std::uint32_t unit) {
    for (int i = 0; i < width; ++i) {
      // For big-endian output the highest byte of the unit comes first, so the shift counts down
      // from 8 * (width - 1).
      const int shift = 8 * (bigEndian ? width - 1 - i : i);
      wide += static_cast<char>((unit >> shift) & 0xFF);
    }
  };
  append(0xFEFF);
  // The cast to unsigned char keeps the character from being sign-extended before it becomes a
  // code unit.
  for (const char c : ascii) append(static_cast<unsigned char>(c));
  return wide;
}

// pugixml decodes a character reference to U+0000 into a NUL, which ends the text it is in: the
// rest of the text would be lost without a word. XML allows no such character, so the file is
// refused, naming the reference and where it is; other references read as usual. An XML part in
// UTF-16 or UTF-32 is checked as well.
TEST(ChromatogramFileText, AReferenceToU0000RefusesTheFileOthersRead) {
  struct Case {
    const char* name;
    const char* value;    // of the passport's `series`
    const char* refused;  // the reference the detail names, or nullptr: read as `series`
    const char* series;
    int width = 1;  // bytes per code unit of the XML part: 1 UTF-8, 2 UTF-16, 4 UTF-32
    bool bigEndian = false;
  };
  // The refused cases spell the zero reference in several ways: decimal, hexadecimal, with leading
  // zeros, as 2^32 which wraps to 0 in 32 bits, and in wide encodings. The accepted cases decode
  // other references as usual. Through &amp; the text "&#0;" reads as plain characters.
  const Case cases[] = {
      {"decimal", "ab&#0;cd", "&#0;", nullptr},
      {"hexadecimal", "ab&#x0;cd", "&#x0;", nullptr},
      {"leading zeros", "&#0000;tail", "&#0000;", nullptr},
      {"wraps to 0 in 32 bits", "ab&#x100000000;cd", "&#x100000000;", nullptr},
      {"decimal 2^32", "ab&#4294967296;cd", "&#4294967296;", nullptr},
      {"UTF-16 little-endian", "ab&#0;cd", "&#0;", nullptr, 2, false},
      {"UTF-16 big-endian", "ab&#x0;cd", "&#x0;", nullptr, 2, true},
      {"UTF-32 little-endian", "ab&#0;cd", "&#0;", nullptr, 4, false},
      {"the digit zero", "ab&#48;cd", nullptr, "ab0cd"},
      {"hexadecimal 30", "ab&#x30;cd", nullptr, "ab0cd"},
      {"amp of an entity", "a&amp;#0;b", nullptr, "a&#0;b"},
      {"UTF-16, the digit zero", "ab&#48;cd", nullptr, "ab0cd", 2, false},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string xml = XmlPart(std::string("<series value=\"") + c.value + "\"/>");
    const std::string bytes =
        ChromatogramImage()
            .Xml(c.width == 1 ? xml : InWideEncoding(xml, c.width, c.bigEndian))
            .Bytes();
    COryxFile4 fromFile;
    // Both readers run on every case before any check, so each one's code can be compared with the
    // case on its own.
    const int loadCode = fromFile.LoadFile(dir.Write("text.chr", bytes));
    COryxFile4 fromMemory;
    const int parseCode = Parse(fromMemory, bytes);
    if (c.refused != nullptr) {
      EXPECT_EQ(loadCode, LoadFileResult::XmlInvalid);
      EXPECT_EQ(parseCode, ParseBufferResult::XmlInvalid);
      for (const COryxFile4* file : {&fromFile, &fromMemory}) {
        // The detail must quote the reference exactly as written in the file and name U+0000.
        EXPECT_NE(file->errorDetail().find(std::string("\"") + c.refused + "\""), std::string::npos)
            << file->errorDetail();
        EXPECT_NE(file->errorDetail().find("U+0000"), std::string::npos) << file->errorDetail();
      }
    } else {
      EXPECT_EQ(loadCode, 0) << fromFile.errorDetail();
      EXPECT_EQ(parseCode, 0) << fromMemory.errorDetail();
      EXPECT_EQ(fromFile.passport.series, c.series);
      EXPECT_EQ(fromMemory.passport.series, c.series);
    }
  }
}

// --- passport ----------------------------------------------------------------------------------

class PassportRead : public ReadBothWays {
 protected:
  // Builds a file with no blocks whose passport has the given children and returns the passport
  // read both ways.
  ChromatogramPassport Passport(const std::string& children) {
    return LoadBoth(ChromatogramImage().Xml(XmlPart(children)).Bytes()).passport;
  }
};

TEST_F(PassportRead, OperatorAndStationAreExtrasFoundByExactKey) {
  // Keys match by exact case, so "Operator" is a separate extra, and each extra keeps its element
  // name, title and value in file order.
  const ChromatogramPassport passport = Passport(
      "<operator title=\"Оператор\" value=\"Петров\"/><station title=\"Станция\" value=\"ХГ-1\"/>"
      "<Operator title=\"x\" value=\"Сидоров\"/>");
  ASSERT_EQ(passport.extras.size(), 3u);
  EXPECT_EQ(passport.extras[0], (PassportExtra{"operator", "Оператор", "Петров"}));
  EXPECT_EQ(FindExtra(passport, "operator", ""), "Петров");
  EXPECT_EQ(FindExtra(passport, "station", ""), "ХГ-1");
  EXPECT_EQ(FindExtra(passport, "Operator", "none"), "Сидоров");
  EXPECT_EQ(FindExtra(passport, "OPERATOR", "none"), "none");
  // An element in a different case does not satisfy a lookup, so the default is returned.
  EXPECT_EQ(FindExtra(Passport("<Operator value=\"Сидоров\"/>"), "operator", "none"), "none");
}

TEST_F(PassportRead, FirstExtraOfAKeyIsFound) {
  // When a key appears twice, FindExtra returns the value of the first one.
  EXPECT_EQ(FindExtra(Passport("<station value=\"A\"/><station value=\"B\"/>"), "station", ""),
            "A");
}

TEST_F(PassportRead, WithoutAssayIdTheIdStaysAllZero) {
  EXPECT_EQ(Passport("<series value=\"1\"/>").assayId, "00000000-0000-0000-0000-000000000000");
  // An assayid element without a value attribute gives an empty text, not the default.
  EXPECT_EQ(Passport("<assayid/>").assayId, "");  // present without a value: empty text
}

TEST_F(PassportRead, BooleansAreTrueWhenTheTextStartsWith1TorY) {
  struct Case {
    const char* attributes;  // of the boolean's element; nullptr: no element at all
    bool expected;
  };
  // True only when the value starts with 1, T, t, Y or y. A leading space, an empty value, a
  // missing attribute or a missing element all read as false.
  const Case cases[] = {
      {" value=\"1\"", true},
      {" value=\"T\"", true},
      {" value=\"t\"", true},
      {" value=\"y\"", true},
      {" value=\"Yes\"", true},
      {" value=\"true\"", true},
      {" value=\"10\"", true},
      {" value=\"0\"", false},
      {" value=\"f\"", false},
      {" value=\"\"", false},
      {" value=\" 1\"", false},
      {" value=\"no\"", false},
      {"", false},
      {nullptr, false},
  };
  for (const Case& c : cases) {
    for (const std::string name : {"graduation", "defect"}) {
      // A null attribute string means no element is written at all; an empty string writes the
      // element with no value attribute.
      const std::string xml = c.attributes ? "<" + name + c.attributes + "/>" : "";
      const ChromatogramPassport passport = Passport(xml);
      EXPECT_EQ(name == "graduation" ? passport.graduation : passport.defect, c.expected) << xml;
    }
  }
}

TEST_F(PassportRead, KnownFieldsByNameTheLastOneWins) {
  // "series" appears twice and the later "new" wins. Known fields, andate among them, fill their
  // own members and are never added to extras.
  const ChromatogramPassport passport = Passport(
      "<series value=\"old\"/><andate value=\"1700000000\"/><duration value=\"12.5\"/>"
      "<sample value=\"Проба\"/><method value=\"М\"/><date value=\"-1\"/><defect value=\"y\"/>"
      "<mixture value=\"ГС\"/><series value=\"new\"/><assayid value=\"{abc}\"/>");
  EXPECT_EQ(passport.series, "new");
  // The andate element fills analysisDate.
  EXPECT_EQ(passport.analysisDate, 1700000000);
  EXPECT_EQ(passport.duration, 12.5);
  EXPECT_EQ(passport.sample, "Проба");
  EXPECT_EQ(passport.method, "М");
  EXPECT_EQ(passport.date, -1);
  EXPECT_TRUE(passport.defect);
  EXPECT_EQ(passport.mixture, "ГС");
  EXPECT_EQ(passport.assayId, "{abc}");
  EXPECT_TRUE(passport.extras.empty());
}

TEST_F(PassportRead, ColumnsAppendInOrderWithMissingFieldsZero) {
  // Every column element adds one entry in file order; the empty second column gives a
  // ColumnDescription with its built-in values.
  const ChromatogramPassport passport = Passport(
      "<column><channel value=\"2\"/><name value=\"CP-Al2O3\"/><diameter value=\"0.53\"/>"
      "<unit value=\"1\"/><serial value=\"S9\"/></column><column/>");
  ASSERT_EQ(passport.columns.size(), 2u);
  ColumnDescription expected;
  expected.channel = 2;
  expected.name = "CP-Al2O3";
  expected.diameter = 0.53;
  expected.unit = 1;
  expected.serial = "S9";
  EXPECT_EQ(passport.columns[0], expected);
  EXPECT_EQ(passport.columns[1], ColumnDescription{});
}

TEST_F(PassportRead, TextBetweenElementsIsNoExtraEntry) {
  // Only element children count: the text and the comment before the note add no extra.
  const ChromatogramPassport passport = Passport("text<!-- note --><note value=\"v\"/>");
  ASSERT_EQ(passport.extras.size(), 1u);
  EXPECT_EQ(passport.extras[0].key, "note");
}

// A field the second file lacks must not keep the first file's value.
TEST_F(PassportRead, ReadingAgainReplacesThePassport) {
  // The first read sets assayid, series, a column and an extra; the second read sets only sample.
  COryxFile4 file;
  ASSERT_EQ(
      Parse(
          file,
          ChromatogramImage()
              .Xml(XmlPart(
                  "<assayid value=\"{1}\"/><series value=\"A\"/><column/><operator value=\"x\"/>"))
              .Bytes()),
      0);
  ASSERT_EQ(file.passport.series, "A");
  ASSERT_EQ(Parse(file, ChromatogramImage().Xml(XmlPart("<sample value=\"B\"/>")).Bytes()), 0);
  ChromatogramPassport expected;
  expected.sample = "B";
  // The whole passport is replaced, so every field the second file lacks returns to the value a
  // new ChromatogramPassport has.
  EXPECT_EQ(file.passport, expected);
}

TEST_F(PassportRead, AFailedXmlPartLeavesThePassportAsItWas) {
  COryxFile4 file;
  ASSERT_EQ(Parse(file, ChromatogramImage().Xml(XmlPart("<series value=\"A\"/>")).Bytes()), 0);
  // This time the blocks are read before the XML part fails, so channels change while the passport
  // stays as the first read left it.
  ASSERT_EQ(Parse(file, ChromatogramImage().Block(1, {}).Xml("<root>").Bytes()),
            ParseBufferResult::XmlInvalid);
  EXPECT_EQ(file.passport.series, "A");
  EXPECT_EQ(file.channels.size(), 1u);  // the blocks were read before the XML failed
}

TEST_F(PassportRead, LoadFileRemembersThePath) {
  const std::string path = dir_.Write("p.chr", ChromatogramImage().Xml(kEmptyXml).Bytes());
  COryxFile4 file;
  // The path passed to LoadFile is stored in the passport, as SaveFile does with the path it
  // writes.
  ASSERT_EQ(file.LoadFile(path), 0);
  EXPECT_EQ(file.passport.filePath, path);
}

}  // namespace
}  // namespace zeta
