// The body of the zeta-chrom command (command.h): load, stream the JSON, and turn every failure,
// memory running out included, into {"error": N} and exit status 1.
#include "command.h"

#include <exception>
#include <new>

#include "chromatogram_json.h"
#include "input/chromatogram_file.h"
#include "json_writer.h"

namespace zeta {
namespace {

// Prints {"error": code} without allocating: it also reports that memory ran out. After JSON that
// has already gone out, the object starts on a line of its own.
int Fail(int code, bool afterOutput, const char* path, const char* detail, std::FILE* out,
         std::FILE* err) {
  std::fprintf(err, "zeta-chrom: %s: %s\n", path, detail);
  if (std::fprintf(out, "%s{\n  \"error\": %d\n}\n", afterOutput ? "\n" : "", code) < 0 ||
      std::fflush(out) != 0) {
    std::fprintf(err, "zeta-chrom: writing the output failed\n");
  }
  return 1;
}

}  // namespace

int RunZetaChrom(const char* path, std::FILE* out, std::FILE* err) noexcept {
  bool afterOutput = false;
  try {
    COryxFile4 file;
    const int code = file.LoadFile(path);
    if (code != 0) return Fail(code, false, path, file.errorDetail().c_str(), out, err);
    JsonWriter json(out);
    try {
      WriteChromatogramJson(file, json);
    } catch (...) {
      afterOutput = json.flushedAny();
      throw;
    }
    if (!json.Flush() || std::fflush(out) != 0) {
      std::fprintf(err, "zeta-chrom: writing the output failed\n");
      return 1;
    }
    return 0;
  } catch (const std::bad_alloc&) {
    return Fail(kOutOfMemoryError, afterOutput, path, "out of memory", out, err);
  } catch (const std::exception& error) {
    return Fail(kOutOfMemoryError, afterOutput, path, error.what(), out, err);
  } catch (...) {
    return Fail(kOutOfMemoryError, afterOutput, path, "unexpected failure", out, err);
  }
}

}  // namespace zeta
