#!/usr/bin/env bash
# deb_test.sh BUILD SOURCE: makes the Debian packages of the build, extracts them into a
# temporary root and runs what they hold from there: the command line's version and an export of
# the sample, both manual pages, the desktop entry, the completion of --spreadsheet. lintian, when
# installed, must find no error.
set -euo pipefail
# grep reads to the end (no -q): under pipefail a writer cut off by an early exit fails the pipe.
build=$(realpath "$1") source=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/packages" >cpack.log 2>&1) \
    || { cat "$work/cpack.log"; exit 1; }
main=$(ls "$work"/packages/exceldatos_*.deb)
root=$work/root
for deb in "$work"/packages/*.deb; do dpkg-deb -x "$deb" "$root"; done

# The main package holds no LibreOffice: it must install where LibreOffice is not.
if dpkg-deb -f "$main" Depends | grep libreoffice >/dev/null; then
    echo "the main package depends on LibreOffice: $(dpkg-deb -f "$main" Depends)"; exit 1
fi

export LD_LIBRARY_PATH=$root/usr/lib:$root/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)
export=$root/usr/bin/exceldatos-export
"$export" --version | grep '^exceldatos-export [0-9]' >/dev/null
"$export" -q -t Clientes "$source/samples/Clientes.dbf" "$work/out.xlsx"
/usr/bin/python3 - "$work/out.xlsx" <<'PY'
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).active
assert sheet.cell(1, 1).value == "Clientes", sheet.cell(1, 1).value
assert sheet.max_row > 3, sheet.max_row
PY

for page in exceldatos exceldatos-export; do
    file=$root/usr/share/man/man1/$page.1
    [ -f "$file" ] || file=$file.gz
    MANWIDTH=80 man -l "$file" 2>/dev/null | grep "$page" >/dev/null || { echo "man -l $file shows nothing"; exit 1; }
done

desktop-file-validate "$root/usr/share/applications/exceldatos.desktop"
[ -f "$root/usr/share/icons/hicolor/48x48/apps/exceldatos.png" ]

completions=$(bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    COMP_WORDS=(exceldatos-export --spreadsheet ""); COMP_CWORD=2
    COMP_LINE="exceldatos-export --spreadsheet "; COMP_POINT=${#COMP_LINE}
    _exceldatos_export exceldatos-export "" --spreadsheet
    echo "${COMPREPLY[*]}"' _ "$root/usr/share/bash-completion/completions/exceldatos-export")
[ "$completions" = "in-process calc" ] || { echo "--spreadsheet completes to: $completions"; exit 1; }

if command -v lintian >/dev/null; then
    lintian --suppress-tags-from-file /dev/null "$work"/packages/*.deb >"$work/lintian.log" 2>&1 || true
    if grep -q '^E:' "$work/lintian.log"; then cat "$work/lintian.log"; exit 1; fi
fi
echo "packages: $(cd "$work/packages" && ls *.deb | tr '\n' ' ')"
