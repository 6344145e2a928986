#!/usr/bin/env bash
# Takes docs/screenshots/report-ru.png and report-en.png again: the report of the rendering
# test's workspace in both languages, drawn by headless Chromium.
#   tools/report-screenshots.sh [BUILD_DIR]   (default build/default)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tests=${1:-$root/build/default}/tests/report/test_report
mkdir -p "$root/docs/screenshots"
ZETA_REPORT_SCREENSHOTS=$root/docs/screenshots \
  "$tests" --gtest_filter='ChromiumRenderTest.*'
