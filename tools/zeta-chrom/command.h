#pragma once
// The zeta-chrom command: loads a chromatogram file and prints what it holds as JSON. A function of
// its own, apart from main(), so that tests can run it with failing allocations.

#include <cstdio>

namespace zeta {

// Prints the JSON of the file at `path` on `out` and returns 0. Every failure prints
// {"error": N} on `out`, what went wrong on `err`, and returns 1: N is the (negative) code of
// LoadFile when the file cannot be loaded, and kOutOfMemoryError when memory runs out while the
// JSON is built. The JSON goes out in pieces of 1 MiB, so a large one never has to fit in memory;
// when memory runs out after a first piece has gone out, the error object follows it on a line
// of its own. No exception leaves it.
int RunZetaChrom(const char* path, std::FILE* out, std::FILE* err) noexcept;

}  // namespace zeta
