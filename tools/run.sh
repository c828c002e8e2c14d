#!/usr/bin/env bash
# Starts the application on the sample table in a working folder of its own (BUILD/run).
# Without a display, says so and runs the command-line export of the sample instead.
set -eu
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
run="$build/run"
mkdir -p "$run"
cp "$root/samples/Clientes.dbf" "$run/Clientes.dbf"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    app="$build/src/app/exceldatos"
    if [ ! -x "$app" ]; then
        echo "The application was not built: $app is missing." >&2
        exit 1
    fi
    app=$(realpath "$app")
    echo "Starting exceldatos in $run"
    cd "$run" && exec "$app"
fi

echo "No display (DISPLAY and WAYLAND_DISPLAY are empty): running the command-line export of the sample instead."
cli="$build/src/cli/exceldatos-export"
if [ ! -x "$cli" ]; then
    echo "Note: the command-line export ($cli) is not built in this tree yet; nothing was exported." >&2
    exit 0
fi
out="$run/Clientes.xlsx"
"$cli" "$run/Clientes.dbf" "$out"
echo "Exported the sample to $(cd "$(dirname "$out")" && pwd)/$(basename "$out")"
