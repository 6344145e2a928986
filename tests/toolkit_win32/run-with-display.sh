#!/usr/bin/env bash
# Runs a Windows test program that opens windows: under Wine on a virtual display (Xvfb), in a
# Wine prefix of its own. The other Windows tests run without a display, and Wine processes of one
# prefix share its desktop: a desktop first made without a display refuses windows to the rest.
# Wine draws the title bars itself (no window manager runs on Xvfb).
#   run-with-display.sh PREFIX PROGRAM.exe [ARGS...]
set -euo pipefail
prefix=$1
shift
export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ ! -f "$prefix/system.reg" ]; then
  wineboot -i >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
  wineserver -w
fi
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" wine "$@" || status=$?
wineserver -w || true
exit $status
