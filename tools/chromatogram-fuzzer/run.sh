#!/usr/bin/env bash
# Builds the chromatogram file fuzzers with Clang, AddressSanitizer and UndefinedBehaviorSanitizer
# in their own build tree and runs one of them on one core.
#
#   tools/chromatogram-fuzzer/run.sh [SECONDS] [TARGET]     (default 600 parse-buffer)
#
# TARGET: parse-buffer (fuzz_chromatogram_file, ParseBuffer) or load-file
# (fuzz_chromatogram_load_file, LoadFile). The two can run at the same time.
#
# Build tree: build/fuzz. Seed corpus (written by SaveFile): build/fuzz/seeds. Per target, in
# build/fuzz/TARGET: the corpus that grows while fuzzing (corpus/), crash inputs (artifacts/) and
# the log of the run (fuzz-0.log). A crash input becomes a regression test in
# tests/input/chromatogram_file_test.cpp. Inputs go up to 1 MiB, where a file holds 100,000 channel
# elements or a million peak rows.
set -euo pipefail

seconds=${1:-600}
target=${2:-parse-buffer}
case $target in
  parse-buffer) binary=fuzz_chromatogram_file ;;
  load-file) binary=fuzz_chromatogram_load_file ;;
  *) echo "fuzz: unknown target '$target' (parse-buffer or load-file)" >&2; exit 2 ;;
esac
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$root/build/fuzz
work=$build/$target

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not found; install clang and libclang-rt-14-dev (tools/setup-debian.sh)" >&2
  exit 1
fi

# One configuration and build at a time when both targets start together.
mkdir -p "$build"
exec 9>"$build/.build.lock"
flock 9
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
  -DZETA_BUILD_FUZZERS=ON -DZETA_SANITIZE=ON \
  -DZETA_BUILD_TESTS=OFF -DZETA_BUILD_BENCHMARKS=OFF -DZETA_WARNINGS_AS_ERRORS=OFF >/dev/null
cmake --build "$build" -j 1 --target "$binary" chromatogram_fuzz_seeds
mkdir -p "$build/seeds" "$work/corpus" "$work/artifacts"
"$build/tools/chromatogram-fuzzer/chromatogram_fuzz_seeds" "$build/seeds"
flock -u 9

# With -jobs=1 libFuzzer runs the fuzzer in a child process that logs to fuzz-0.log in the
# current folder: build/fuzz/TARGET/fuzz-0.log.
cd "$work"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
exec "$build/tools/chromatogram-fuzzer/$binary" \
  "$work/corpus" "$build/seeds" \
  -dict="$root/tools/chromatogram-fuzzer/chromatogram.dict" \
  -artifact_prefix="$work/artifacts/" \
  -max_len=1048576 \
  -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=1024 -timeout=10 \
  -jobs=1 -workers=1 -print_final_stats=1
