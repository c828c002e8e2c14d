#!/usr/bin/env bash
# Draws the main window, the parameters dialog, the field chooser and the spreadsheet viewer
# after an export of the sample table under a virtual display, into docs/.
# Usage: tools/screenshots.sh [build-dir]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
cmake --build "$build" --target app_screenshots >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/samples/Clientes.dbf" "$work/"
cd "$work"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" \
    "$build/tests/app/app_screenshots" "$root/docs"
