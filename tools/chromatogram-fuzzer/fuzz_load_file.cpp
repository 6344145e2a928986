// libFuzzer target: COryxFile4::LoadFile on arbitrary bytes written to a scratch file, which the
// target removes on every input (scratch_file.h). Beyond crashes, leaks and undefined behaviour it
// checks that reading from a file and from memory agree: ParseBuffer on the same bytes fails at
// the same stage (the two operations number their codes differently) or, when both read the
// file, gives the same channels and passport, doubles compared bit for bit (a NaN, which a block
// can hold, never equals itself).
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "input/chromatogram_file.h"
#include "scratch_file.h"

namespace {

// The ParseBuffer code for the same failure as a LoadFile code.
int ParseBufferCodeOf(int loadFileCode) {
  switch (loadFileCode) {
    case zeta::LoadFileResult::Ok: return zeta::ParseBufferResult::Ok;
    case zeta::LoadFileResult::HeaderUnreadable: return zeta::ParseBufferResult::HeaderUnreadable;
    case zeta::LoadFileResult::WrongMagic: return zeta::ParseBufferResult::WrongMagic;
    case zeta::LoadFileResult::WrongVersion: return zeta::ParseBufferResult::WrongVersion;
    case zeta::LoadFileResult::BlockHeaderShort: return zeta::ParseBufferResult::BlockHeaderShort;
    case zeta::LoadFileResult::SamplesShort: return zeta::ParseBufferResult::SamplesShort;
    case zeta::LoadFileResult::XmlInvalid: return zeta::ParseBufferResult::XmlInvalid;
    default: return 1;  // -1 (cannot open) has no counterpart: the scratch file always opens
  }
}

// Equal values; doubles equal in every bit.
bool Same(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}
template <typename Value>
bool Same(const Value& a, const Value& b) {
  return a == b;
}

bool Same(const zeta::ChannelPeak& a, const zeta::ChannelPeak& b) {
  return Same(a.front, b.front) && Same(a.back, b.back) && Same(a.time, b.time) &&
         Same(a.area, b.area) && Same(a.height, b.height) && Same(a.concent, b.concent) &&
         a.name == b.name && a.reference == b.reference && a.left == b.left && a.right == b.right &&
         a.flags == b.flags && Same(a.front_base_height, b.front_base_height) &&
         Same(a.back_base_height, b.back_base_height) && Same(a.index, b.index);
}

bool Same(const zeta::ColumnDescription& a, const zeta::ColumnDescription& b) {
  return a.channel == b.channel && a.name == b.name && a.brand == b.brand && a.type == b.type &&
         Same(a.diameter, b.diameter) && Same(a.length, b.length) && a.carrier == b.carrier &&
         a.phase == b.phase && Same(a.percent, b.percent) && a.unit == b.unit &&
         Same(a.fraction0, b.fraction0) && Same(a.fraction1, b.fraction1) && Same(a.film, b.film) &&
         a.part == b.part && a.serial == b.serial;
}

template <typename Record>
bool Same(const zeta::RecordList<Record>& a, const zeta::RecordList<Record>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!Same(a[i], b[i])) return false;
  }
  return true;
}

bool Same(const zeta::ChromatogramChannel& a, const zeta::ChromatogramChannel& b) {
  return a.number == b.number && a.samples == b.samples && Same(a.channelValueA, b.channelValueA) &&
         Same(a.channelValueB, b.channelValueB) && a.reserved == b.reserved &&
         Same(a.peaks, b.peaks);
}

bool Same(const std::vector<zeta::ChromatogramChannel>& a,
          const std::vector<zeta::ChromatogramChannel>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!Same(a[i], b[i])) return false;
  }
  return true;
}

bool Same(const zeta::ChromatogramPassport& a, const zeta::ChromatogramPassport& b) {
  return a.filePath == b.filePath && a.assayId == b.assayId && a.series == b.series &&
         a.analysisDate == b.analysisDate && Same(a.duration, b.duration) && a.sample == b.sample &&
         a.method == b.method && a.graduation == b.graduation && a.date == b.date &&
         a.defect == b.defect && a.mixture == b.mixture && Same(a.columns, b.columns) &&
         a.extras == b.extras;
}

[[noreturn]] void Fail(const char* what, const zeta::COryxFile4& fromFile,
                       const zeta::COryxFile4& fromMemory) {
  std::fprintf(stderr, "LoadFile and ParseBuffer disagree: %s (file: %s; memory: %s)\n", what,
               fromFile.errorDetail().c_str(), fromMemory.errorDetail().c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zeta::fuzz::ScratchFile scratch;
  scratch.Write(data, size);
  zeta::COryxFile4 fromFile;
  const int loadCode = fromFile.LoadFile(scratch.path());
  zeta::COryxFile4 fromMemory;
  const int parseCode = fromMemory.ParseBuffer(data, size);
  if (parseCode != ParseBufferCodeOf(loadCode)) Fail("return codes", fromFile, fromMemory);
  if (loadCode == 0) {
    (void)zeta::FindExtra(fromFile.passport, "station", "");
    fromMemory.passport.filePath = fromFile.passport.filePath;
    if (fromFile.version != fromMemory.version) Fail("version", fromFile, fromMemory);
    if (!Same(fromFile.channels, fromMemory.channels)) Fail("channels", fromFile, fromMemory);
    if (!Same(fromFile.passport, fromMemory.passport)) Fail("passport", fromFile, fromMemory);
  }
  return 0;
}
