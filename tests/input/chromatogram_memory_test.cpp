// What reading a chromatogram file costs in memory, counted by the test program's allocation
// counter (allocation_counter.h), pugixml's document included: an element without values, such as
// an empty peak-table row or column description, must cost a few bytes of the records, not a full
// record, so that reading stays within a small multiple of the file's size.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "input/allocation_counter.h"
#include "input/chromatogram_file.h"
#include "input/chromatogram_image.h"

namespace zeta {
namespace {

struct MemoryUse {
  std::size_t peak = 0;      // most bytes held at once while reading, beyond what was held before
  std::size_t retained = 0;  // bytes the read file holds afterwards
};

template <typename Read>
MemoryUse Measure(Read read) {
  const std::size_t before = test::LiveBytes();
  test::ResetPeakBytes();
  read();
  return {test::PeakBytes() - before, test::LiveBytes() - before};
}

std::string Repeated(const std::string& element, int count) {
  std::string text;
  text.reserve(element.size() * static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) text += element;
  return text;
}

// 100,000 elements of 7 or 9 bytes. Kept as full records they cost 120 or 200 bytes each (and
// twice that while the vector grows); pugixml's document costs 64 bytes per element while it
// lives. The bounds: the records at most the file's size, the whole read at most 12 times it.
TEST(ChromatogramFileMemory, ElementsWithoutValuesCostAFewBytesEach) {
  constexpr int kCount = 100000;
  struct Case {
    const char* name;
    std::string xml;
  };
  const Case cases[] = {
      {"empty peak rows",
       test::XmlPart("", "<channel><number value=\"0\"/><table>" + Repeated("<item/>", kCount) +
                             "</table></channel>")},
      {"empty columns", test::XmlPart(Repeated("<column/>", kCount))},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = test::ChromatogramImage().Block(0, {1}).Xml(c.xml).Bytes();
    const std::string path = dir.Write("many.chr", bytes);
    for (const bool fromFile : {true, false}) {
      SCOPED_TRACE(fromFile ? "LoadFile" : "ParseBuffer");
      COryxFile4 file;
      const MemoryUse use = Measure([&] {
        const int code =
            fromFile ? file.LoadFile(path) : file.ParseBuffer(bytes.data(), bytes.size());
        EXPECT_EQ(code, 0) << file.errorDetail();
      });
      EXPECT_EQ(file.channels[0].peaks.size() + file.passport.columns.size(), std::size_t{kCount});
      EXPECT_LE(use.retained, bytes.size())
          << use.retained << " bytes kept for a file of " << bytes.size();
      EXPECT_LE(use.peak, 12 * bytes.size())
          << use.peak << " bytes at most for a file of " << bytes.size();
    }
  }
}

// Every allocation of a read fails in turn: no exception leaves LoadFile or ParseBuffer, which
// answer 0 or the code of the stage where memory ran out (-6 in the blocks, -7 or -3 in the XML
// part).
TEST(ChromatogramFileMemory, EveryFailingAllocationGivesAReturnCode) {
  test::TempDir dir;
  COryxFile4 sample = test::SampleFile();
  const std::string path = dir.File("sample.chr");
  ASSERT_EQ(sample.SaveFile(path), 0);
  const std::string bytes = test::ReadBytes(path);
  for (const bool fromFile : {true, false}) {
    SCOPED_TRACE(fromFile ? "LoadFile" : "ParseBuffer");
    const auto read = [&](COryxFile4& file) {
      return fromFile ? file.LoadFile(path) : file.ParseBuffer(bytes.data(), bytes.size());
    };
    std::uint64_t allocations = 0;
    {
      COryxFile4 file;
      const std::uint64_t before = test::AllocationCount();
      ASSERT_EQ(read(file), 0);
      allocations = test::AllocationCount() - before;
    }
    for (std::uint64_t failing = 1; failing <= allocations; ++failing) {
      COryxFile4 file;
      int code = 1;
      test::FailAllocationNumber(test::AllocationCount() + failing);
      try {
        code = read(file);
      } catch (...) {
        ADD_FAILURE() << "an exception left the read at allocation " << failing;
      }
      test::FailAllocationNumber(0);
      const bool expected = fromFile ? (code == 0 || code == LoadFileResult::SamplesShort ||
                                        code == LoadFileResult::XmlInvalid)
                                     : (code == 0 || code == ParseBufferResult::SamplesShort ||
                                        code == ParseBufferResult::XmlInvalid);
      EXPECT_TRUE(expected) << "allocation " << failing << ": " << code;
      if (code != 0) {
        EXPECT_FALSE(file.errorDetail().empty()) << "allocation " << failing;
      }
    }
  }
}

}  // namespace
}  // namespace zeta
