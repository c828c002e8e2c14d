#!/usr/bin/env bash
# install_test.sh BUILD SOURCE: installs the build into a temporary prefix, then configures and
# builds examples/export_table alone against it (CMake package and pkg-config file), runs it on
# the sample table and reads the workbook back.
set -euo pipefail
# grep reads to the end (no -q): under pipefail a writer cut off by an early exit fails the pipe.
build=$(realpath "$1") source=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null

# Only public headers are installed: no header of a layer's private folder. A layer's window
# library keeps its public headers in an include/ folder of its own below the layer's.
for header in $(cd "$prefix/include/exceldatos" && find . -name '*.h'); do
    header=${header#./}; layer=${header%%/*}
    [ -n "$(find "$source/src/$layer" -path "*/include/$header")" ] ||
        { echo "not a public header: $header"; exit 1; }
done

cmake -S "$source/examples/export_table" -B "$work/example" -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/example" >/dev/null
if ldd "$work/example/export_table" | grep 'libexceldatos.so.0 => not found' >/dev/null; then
    export LD_LIBRARY_PATH=$prefix/lib
fi
ldd "$work/example/export_table" | grep "$prefix/lib/libexceldatos.so.0" >/dev/null \
    || { echo "the example does not use the installed library"; ldd "$work/example/export_table"; exit 1; }
/usr/bin/python3 "$source/examples/export_table/check_example.py" "$work/example/export_table" \
    "$source/samples/Clientes.dbf"

# The pkg-config file gives what a program built without CMake needs.
# It also finds the Calc plugin beside the installed library, wherever the program is.
cat >"$work/uses_pc.cpp" <<'CPP'
#include <cstdio>
#include "exceldatos/ExcelDatos.h"
#include "providers/providers.h"
extern "C" const char* exceldatos_version();
int main() {
    std::puts(providers::pluginFolder().c_str());
    return exceldatos_version()[0] >= '0' ? 0 : 1;
}
CPP
g++ -std=c++20 -fPIC "$work/uses_pc.cpp" -o "$work/uses_pc" \
    $(PKG_CONFIG_PATH=$prefix/lib/pkgconfig pkg-config --cflags --libs exceldatos)
folder=$(LD_LIBRARY_PATH=$prefix/lib "$work/uses_pc")
[ "$folder" = "$prefix/lib/exceldatos" ] || { echo "the plugin is looked for in $folder"; exit 1; }
echo "installed tree: the example and a pkg-config program built and run"
