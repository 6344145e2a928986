// libFuzzer target: COryxFile4::ParseBuffer on arbitrary bytes. Beyond crashes, leaks and undefined
// behaviour it checks that whatever ParseBuffer accepts survives the writer: saving it, loading
// that file and saving again gives the same bytes (nothing lost or changed on the way). The two
// files are scratch files that leave nothing behind (scratch_file.h). The round trip is run for
// inputs up to 64 KiB: the writer spells out every field of every row, so an empty `<item/>` of 7
// bytes becomes some 400, and a 1 MiB input of empty rows would be written and read as 50 MB three
// times, some ten seconds under the sanitizers. Larger inputs are parsed only.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "input/chromatogram_file.h"
#include "scratch_file.h"

namespace {

constexpr std::size_t kRoundTripLimit = 64 * 1024;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

[[noreturn]] void Fail(const char* what, const zeta::COryxFile4& file) {
  std::fprintf(stderr, "round trip failed: %s (%s)\n", what, file.errorDetail().c_str());
  std::abort();
}

void CheckRoundTrip(zeta::COryxFile4& parsed) {
  const zeta::fuzz::ScratchFile firstFile;
  const zeta::fuzz::ScratchFile secondFile;
  const std::string& first = firstFile.path();
  const std::string& second = secondFile.path();
  // A parsed file always fits the writer: numbers come from one byte, and reading attaches peaks
  // only to the first channel of a number.
  if (parsed.SaveFile(first) != 0) Fail("SaveFile of a parsed file", parsed);
  zeta::COryxFile4 loaded;
  if (loaded.LoadFile(first) != 0) Fail("LoadFile of a saved file", loaded);
  if (loaded.SaveFile(second) != 0) Fail("SaveFile of a loaded file", loaded);
  if (ReadAll(first) != ReadAll(second)) Fail("saved bytes differ after a reload", loaded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zeta::COryxFile4 file;
  if (file.ParseBuffer(data, size) == 0) {
    (void)zeta::FindExtra(file.passport, "operator", "");
    if (size <= kRoundTripLimit) CheckRoundTrip(file);
  }
  return 0;
}
