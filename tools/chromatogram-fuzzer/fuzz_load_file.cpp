// libFuzzer target: COryxFile4::LoadFile on arbitrary bytes written to a scratch file, which the
// target removes on every input (scratch_file.h). Beyond crashes, leaks and undefined behaviour it
// checks that reading from a file and from memory agree: ParseBuffer on the same bytes fails at
// the same stage (the two operations number their codes differently) or, when both read the
// file, gives the same channels and passport.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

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
    if (fromFile.channels != fromMemory.channels) Fail("channels", fromFile, fromMemory);
    if (fromFile.passport != fromMemory.passport) Fail("passport", fromFile, fromMemory);
  }
  return 0;
}
