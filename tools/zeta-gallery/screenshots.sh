#!/usr/bin/env bash
# Takes the pictures in docs/screenshots/ again: every window of the gallery under Xvfb.
#   tools/zeta-gallery/screenshots.sh [BUILD_DIR]   (default build/default)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
gallery=${1:-$root/build/default}/tools/zeta-gallery/zeta-gallery
out=$root/docs/screenshots
mkdir -p "$out"
shoot() {
  xvfb-run -a -s "-screen 0 1280x1024x24" "$gallery" "$1" --screenshot "$out/$2"
}
shoot 141 messages-141.png
shoot 103 chromatogram-info-103.png
shoot 103/mixture mixture-info-103.png
shoot 103/conc concentrations-103.png
shoot 103/calib calibration-103.png
shoot 130 physical-properties-130.png
shoot 150 chromatograms-150.png
shoot 152 mixtures-152.png
shoot 216 conditions-216.png
shoot 102 main-window-102.png
shoot 102/en main-window-102-en.png
shoot 100 about-100.png
shoot 100/en about-100-en.png
