// What reading a chromatogram file costs in memory, counted by replacing the global operator new
// and pugixml's allocation functions in this test program: an element without values, such as an
// empty peak-table row or column description, must cost a few bytes of the records, not a full
// record, so that reading stays within a small multiple of the file's size.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

#include "input/chromatogram_file.h"
#include "input/chromatogram_image.h"

namespace {

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

// Every block starts with its size, so that freeing it can subtract what it added.
struct alignas(std::max_align_t) BlockHeader {
  std::size_t size;
};

void* CountedAllocate(std::size_t size) noexcept {
  void* block = std::malloc(sizeof(BlockHeader) + size);
  if (block == nullptr) return nullptr;
  static_cast<BlockHeader*>(block)->size = size;
  const std::size_t live = liveBytes.fetch_add(size) + size;
  std::size_t peak = peakBytes.load();
  while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
  }
  return static_cast<BlockHeader*>(block) + 1;
}

void CountedFree(void* pointer) noexcept {
  if (pointer == nullptr) return;
  BlockHeader* block = static_cast<BlockHeader*>(pointer) - 1;
  liveBytes.fetch_sub(block->size);
  std::free(block);
}

void* AllocateOrThrow(std::size_t size) {
  if (void* pointer = CountedAllocate(size == 0 ? 1 : size)) return pointer;
  throw std::bad_alloc();
}

// pugixml's nodes, attributes and its copy of a constant buffer are counted too.
const bool pugixmlCounted = [] {
  pugi::set_memory_management_functions(CountedAllocate, CountedFree);
  return true;
}();

}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return CountedAllocate(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return CountedAllocate(size == 0 ? 1 : size);
}
void operator delete(void* pointer) noexcept { CountedFree(pointer); }
void operator delete[](void* pointer) noexcept { CountedFree(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { CountedFree(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { CountedFree(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { CountedFree(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { CountedFree(pointer); }

namespace zeta {
namespace {

struct MemoryUse {
  std::size_t peak = 0;      // most bytes held at once while reading, beyond what was held before
  std::size_t retained = 0;  // bytes the read file holds afterwards
};

template <typename Read>
MemoryUse Measure(Read read) {
  const std::size_t before = liveBytes.load();
  peakBytes.store(before);
  read();
  return {peakBytes.load() - before, liveBytes.load() - before};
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
  ASSERT_TRUE(pugixmlCounted);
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

}  // namespace
}  // namespace zeta
