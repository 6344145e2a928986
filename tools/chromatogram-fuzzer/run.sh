#!/usr/bin/env bash
# Builds the chromatogram file fuzzer with Clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# its own build tree and runs it on one core.
#
#   tools/chromatogram-fuzzer/run.sh [SECONDS]     (default 600)
#
# Build tree: build/fuzz. Seed corpus (written by SaveFile): build/fuzz/seeds. Corpus that grows
# while fuzzing: build/fuzz/corpus. Crash inputs: build/fuzz/artifacts. A crash input becomes a
# regression test in tests/input/chromatogram_file_test.cpp. Log of the run: build/fuzz/fuzz-0.log.
set -euo pipefail

seconds=${1:-600}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$root/build/fuzz

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not found; install clang and libclang-rt-14-dev (tools/setup-debian.sh)" >&2
  exit 1
fi

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
  -DZETA_BUILD_FUZZERS=ON -DZETA_SANITIZE=ON \
  -DZETA_BUILD_TESTS=OFF -DZETA_BUILD_BENCHMARKS=OFF -DZETA_WARNINGS_AS_ERRORS=OFF >/dev/null
cmake --build "$build" -j 1 --target fuzz_chromatogram_file chromatogram_fuzz_seeds

mkdir -p "$build/seeds" "$build/corpus" "$build/artifacts"
"$build/tools/chromatogram-fuzzer/chromatogram_fuzz_seeds" "$build/seeds"

# With -jobs=1 libFuzzer runs the fuzzer in a child process that logs to fuzz-0.log in the
# current folder: build/fuzz/fuzz-0.log.
cd "$build"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec "$build/tools/chromatogram-fuzzer/fuzz_chromatogram_file" \
  "$build/corpus" "$build/seeds" \
  -dict="$root/tools/chromatogram-fuzzer/chromatogram.dict" \
  -artifact_prefix="$build/artifacts/" \
  -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=1024 -timeout=10 \
  -jobs=1 -workers=1 -print_final_stats=1
