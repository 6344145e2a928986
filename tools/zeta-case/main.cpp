// zeta-case FILE...: runs the calculation cases of each file (one case or a list of cases) and
// prints one line per case, then a summary.
#include <cstdio>

#include "case_runner.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: zeta-case FILE...\n");
    return 2;
  }
  int passed = 0;
  int failed = 0;
  for (int i = 1; i < argc; ++i) {
    for (const zeta::cases::CaseResult& result : zeta::cases::RunCaseFile(argv[i])) {
      if (result.passed) {
        ++passed;
        std::printf("PASS %s\n", result.name.c_str());
      } else {
        ++failed;
        std::printf("FAIL %s: %s\n", result.name.c_str(), result.difference.c_str());
      }
    }
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed > 0 ? 1 : 0;
}
