#!/usr/bin/env bash
# Draws the spreadsheet viewer with a formatted sample under a virtual display and saves the
# picture as docs/viewer.png. Usage: tools/screenshot-viewer.sh [build-dir]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target spreadsheet_viewer_sample >/dev/null
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" \
    "$build/tests/spreadsheet/spreadsheet_viewer_sample" "$root/docs/viewer.png"
echo "Saved $root/docs/viewer.png"
