// zeta-chrom FILE
//
// Loads a chromatogram file and prints what it holds as JSON on standard output. Every failure
// ends in {"error": N} on standard output, what went wrong on standard error and exit status 1
// (command.h); a wrong command line exits with status 2. See docs/chromatogram-file.md.
#include <cstdio>
#include <string_view>

#include "command.h"

int main(int argc, char** argv) {
  if (argc != 2 || std::string_view(argv[1]) == "--help") {
    std::fprintf(stderr,
                 "usage: zeta-chrom FILE\nprints the contents of a chromatogram file as JSON\n");
    return 2;
  }
  return zeta::RunZetaChrom(argv[1], stdout, stderr);
}
