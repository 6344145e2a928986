// zeta-chrom FILE
//
// Loads a chromatogram file and prints what it holds as JSON on standard output. When the file
// cannot be loaded it prints {"error": N} with the (negative) code of LoadFile, writes what went
// wrong to standard error and exits with status 1. See docs/chromatogram-file.md.
#include <cstdio>
#include <string>
#include <string_view>

#include "chromatogram_json.h"
#include "input/chromatogram_file.h"

namespace {

bool Print(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
         std::fflush(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::string_view(argv[1]) == "--help") {
    std::fprintf(stderr,
                 "usage: zeta-chrom FILE\nprints the contents of a chromatogram file as JSON\n");
    return 2;
  }
  zeta::COryxFile4 file;
  const int code = file.LoadFile(argv[1]);
  const std::string json = code == 0 ? zeta::ChromatogramJson(file) : zeta::LoadErrorJson(code);
  if (code != 0) std::fprintf(stderr, "zeta-chrom: %s: %s\n", argv[1], file.errorDetail().c_str());
  if (!Print(json)) {
    std::fprintf(stderr, "zeta-chrom: writing the output failed\n");
    return 1;
  }
  return code == 0 ? 0 : 1;
}
