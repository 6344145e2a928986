#!/usr/bin/env bash
# Takes the Win32 backend's pictures in docs/screenshots/ (*-win32.png) again: each window of
# zeta-win32-shots under Wine on Xvfb, as a BMP, then written as PNG (Python's zlib, no image
# tools needed). When the build has the Windows test host (ZETA_WIN32_HOST=ON), the main window and
# the dialogs of its buttons are taken from its test instead, after a real run of the demo
# workspace.
#   tests/toolkit_win32/screenshots.sh [BUILD_DIR]   (default build/win32)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build/win32}
shots=$build/tests/toolkit_win32/zeta-win32-shots.exe
out=$root/docs/screenshots
# A prefix of its own, as the display tests have (run-with-display.sh says why).
export WINEPREFIX=${ZETA_DISPLAY_PREFIX:-$build/wine-prefix-display} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=ru_RU.UTF-8
# Wine draws the title bars itself (there is no window manager on Xvfb).
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
# The desktop made here without a display goes with the server before the windows need one.
wineserver -w
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

to_png() {
  python3 - "$1" "$2" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
width, height = struct.unpack_from("<ii", data, 18)
stride = (width * 3 + 3) & ~3
rows = []
for y in range(abs(height)):
    source = height - 1 - y if height > 0 else y
    row = data[offset + source * stride: offset + source * stride + width * 3]
    rgb = bytearray(len(row))
    rgb[0::3], rgb[1::3], rgb[2::3] = row[2::3], row[1::3], row[0::3]
    rows.append(b"\0" + bytes(rgb))
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, abs(height), 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
open(sys.argv[2], "wb").write(png)
PY
}

shots_list="136:temperatures-136"
host_test=$build/tests/toolkit_win32/test_win32_host.exe
if [ -x "$host_test" ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24" env ZETA_WIN32_SHOTS="Z:${tmp//\//\\}" wine "$host_test"
  for name in main-window-concentrations main-window-physical-properties components-134 \
              calculation-settings-140 conditions-216 report-settings-138; do
    to_png "$tmp/$name.bmp" "$out/$name-win32.png"
    echo "$out/$name-win32.png"
  done
else
  shots_list="main-conc:main-window-concentrations main-physprops:main-window-physical-properties
              134:components-134 140:calculation-settings-140 138:report-settings-138 $shots_list"
fi
for shot in $shots_list; do
  what=${shot%%:*}
  name=${shot#*:}
  xvfb-run -a -s "-screen 0 1280x1024x24" wine "$shots" "$what" "$tmp/$name.bmp"
  to_png "$tmp/$name.bmp" "$out/$name-win32.png"
  echo "$out/$name-win32.png"
done
