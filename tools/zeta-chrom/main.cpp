// zeta-chrom FILE
//
// Loads a chromatogram file and prints what it holds as JSON on standard output. Every failure
// ends in {"error": N} on standard output, what went wrong on standard error and exit status 1: N
// is the (negative) code of LoadFile when the file cannot be loaded, and -7, the code LoadFile
// gives when memory runs out while it reads the XML part, when memory runs out while the JSON is
// built. See docs/chromatogram-file.md.
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "chromatogram_json.h"
#include "input/chromatogram_file.h"

namespace {

bool Print(std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
         std::fflush(stdout) == 0;
}

// Prints {"error": code} without allocating: it also reports that memory ran out.
int Fail(int code, const char* path, const char* detail) {
  std::fprintf(stderr, "zeta-chrom: %s: %s\n", path, detail);
  char json[32];
  const int length = std::snprintf(json, sizeof json, "{\n  \"error\": %d\n}\n", code);
  if (length <= 0 || !Print(std::string_view(json, static_cast<std::size_t>(length)))) {
    std::fprintf(stderr, "zeta-chrom: writing the output failed\n");
  }
  return 1;
}

int Run(const char* path) {
  zeta::COryxFile4 file;
  const int code = file.LoadFile(path);
  if (code != 0) return Fail(code, path, file.errorDetail().c_str());
  const std::string json = zeta::ChromatogramJson(file);
  if (!Print(json)) {
    std::fprintf(stderr, "zeta-chrom: writing the output failed\n");
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::string_view(argv[1]) == "--help") {
    std::fprintf(stderr,
                 "usage: zeta-chrom FILE\nprints the contents of a chromatogram file as JSON\n");
    return 2;
  }
  try {
    return Run(argv[1]);
  } catch (const std::bad_alloc&) {
    return Fail(zeta::kOutOfMemoryError, argv[1], "out of memory while building the JSON");
  } catch (const std::exception& error) {
    return Fail(zeta::kOutOfMemoryError, argv[1], error.what());
  }
}
