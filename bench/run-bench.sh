#!/usr/bin/env bash
# End-to-end benchmark of exceldatos-export against the tools a user would run instead.
#
# Generates dBase tables of clients (NIF C9, APELLIDOS C40, NOMBRE C30, PROVINCIA C20, EDAD N3,
# SALDO N12.2, ALTA D) and writes each with the same layout (title, condition, styled header,
# typed cells) through:
#   - exceldatos-export to .xlsx, and to .xls for the 65,000-record table (the .xls row limit);
#   - bench_reference_dbf: a plain C++ program on libxlsxwriter in constant-memory mode that
#     reads the table itself;
#   - where installed: ogr2ogr -f XLSX (gdal-bin, no styling), LibreOffice headless (reads dBase
#     through libreoffice-base-drivers) --convert-to xlsx / xls, python3-xlsxwriter and python3-xlwt
#     scripts (bench/cli/*.py);
# and prints the median wall time, the peak resident memory (/usr/bin/time) and the output size
# of each, our ratios against each, and the targets. Also the GUI path (progress window and
# message pass, offscreen) against the console path, on 100,000 records.
#
# The comparison tools are for this benchmark only and are not in the Makefile's lists:
#   apt-get install gdal-bin libreoffice-calc-nogui libreoffice-base-drivers python3-xlsxwriter \
#       python3-xlwt
#
# Usage: bench/run-bench.sh [BUILD_DIR]      (default: build; build the tree first)
# Environment: WORK (tables and outputs, default /tmp/exceldatos-bench), REPEAT (runs per
# measurement, default 3), SLOW_REPEAT (runs of the tools that take minutes on 1,000,000
# records, default 1), SIZES (default "10000 100000 1000000"), XLS_SIZE (default 65000).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
WORK=${WORK:-/tmp/exceldatos-bench}
REPEAT=${REPEAT:-3}
SLOW_REPEAT=${SLOW_REPEAT:-1}
SIZES=${SIZES:-"10000 100000 1000000"}
XLS_SIZE=${XLS_SIZE:-65000}
PY=/usr/bin/python3
export PYTHONPATH="$ROOT/bench/cli"

TOOL=$BUILD/src/cli/exceldatos-export
REFERENCE=$BUILD/bench/cli/bench_reference_dbf
GUI_BENCH=$BUILD/bench/cli/bench_gui_path
GEN=$BUILD/bench/data/gen_clientes
for p in "$TOOL" "$REFERENCE" "$GUI_BENCH" "$GEN"; do
    [ -x "$p" ] || { echo "missing $p: build the tree first" >&2; exit 2; }
done

mkdir -p "$WORK/out"
RESULTS=$WORK/results.txt
: >"$RESULTS"

have() { command -v "$1" >/dev/null 2>&1; }
have_py() { $PY -c "import $1" >/dev/null 2>&1; }

# measure SIZE LABEL OUTPUT RUNS COMMAND...: median wall time, highest peak, output size.
measure() {
    local size=$1 label=$2 out=$3 runs=$4
    shift 4
    local times=() peak=0 i
    for ((i = 0; i < runs; i++)); do
        rm -f "$out"
        if ! /usr/bin/time -f "%e %M" -o "$WORK/time.txt" "$@" >/dev/null 2>"$WORK/err.txt" ||
            [ ! -s "$out" ]; then
            echo "  $label: failed ($(tail -1 "$WORK/err.txt"))" >&2
            echo "$size|$label|FAIL|FAIL|0" >>"$RESULTS"
            return
        fi
        read -r e m < <(tail -1 "$WORK/time.txt")
        times+=("$e")
        ((m > peak)) && peak=$m
    done
    local median
    median=$(printf '%s\n' "${times[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
    echo "$size|$label|$median|$((peak / 1024))|$(stat -c %s "$out")" >>"$RESULTS"
    printf '  %-28s %8.2f s %7d MB\n' "$label" "$median" $((peak / 1024)) >&2
}

# LibreOffice writes OUTDIR/<table name>.<ext>; a profile of its own, made once, outside the
# timings.
LO=(soffice --headless "-env:UserInstallation=file://$WORK/lo-profile")

table() { echo "$WORK/clientes_$1.dbf"; }

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)  ($(nproc) cores)" | tee "$WORK/load.txt"
for n in $SIZES $XLS_SIZE 10; do
    [ -f "$(table "$n")" ] || "$GEN" --records "$n" --extra "$(table "$n")"
done
if have soffice; then "${LO[@]}" --convert-to xlsx --outdir "$WORK/out/lo" "$(table 10)" >/dev/null 2>&1 || true; fi

LAYOUT=(-t Clientes -c "Todas las provincias" --font "Arial,10" -q)
for n in $SIZES; do
    t=$(table "$n")
    slow=$REPEAT
    ((n >= 1000000)) && slow=$SLOW_REPEAT
    echo "$n records:" >&2
    measure "$n" "exceldatos-export .xlsx" "$WORK/out/ours.xlsx" "$REPEAT" \
        "$TOOL" "${LAYOUT[@]}" "$t" "$WORK/out/ours.xlsx"
    measure "$n" "libxlsxwriter reference" "$WORK/out/ref.xlsx" "$REPEAT" \
        "$REFERENCE" "$t" "$WORK/out/ref.xlsx"
    have ogr2ogr && measure "$n" "ogr2ogr -f XLSX" "$WORK/out/ogr.xlsx" "$REPEAT" \
        ogr2ogr -f XLSX "$WORK/out/ogr.xlsx" "$t"
    have_py xlsxwriter && measure "$n" "python3-xlsxwriter" "$WORK/out/py.xlsx" "$slow" \
        $PY "$ROOT/bench/cli/xlsxwriter_export.py" "$t" "$WORK/out/py.xlsx"
    have soffice && measure "$n" "LibreOffice xlsx" "$WORK/out/lo/clientes_$n.xlsx" "$slow" \
        "${LO[@]}" --convert-to xlsx --outdir "$WORK/out/lo" "$t"
done

n=$XLS_SIZE
t=$(table "$n")
echo "$n records, .xls:" >&2
measure "$n" "exceldatos-export .xls" "$WORK/out/ours.xls" "$REPEAT" \
    "$TOOL" "${LAYOUT[@]}" "$t" "$WORK/out/ours.xls"
have_py xlwt && measure "$n" "python3-xlwt .xls" "$WORK/out/py.xls" "$REPEAT" \
    $PY "$ROOT/bench/cli/xlwt_export.py" "$t" "$WORK/out/py.xls"
have soffice && measure "$n" "LibreOffice xls" "$WORK/out/lo/clientes_$n.xls" "$REPEAT" \
    "${LO[@]}" --convert-to xls --outdir "$WORK/out/lo" "$t"

echo "GUI path, 100000 records:" >&2
[ -f "$(table 100000)" ] || "$GEN" --records 100000 --extra "$(table 100000)"
GUI_OUT=$(QT_QPA_PLATFORM=offscreen "$GUI_BENCH" "$(table 100000)" "$REPEAT" 2>/dev/null)
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$WORK/load.txt"

# The table, with our time against each tool's of the same size and format.
echo
awk -F'|' '
    function ours_label(l) { return l ~ /xls$/ && l !~ /xlsx/ ? "exceldatos-export .xls" : "exceldatos-export .xlsx" }
    { row[NR] = $0; time[$1 "|" $2] = $3 }
    END {
        printf "%-9s %-26s %9s %8s %9s %10s\n", "records", "tool", "wall s", "peak MB", "size MB", "ours/tool"
        for (i = 1; i <= NR; i++) {
            split(row[i], f, "|")
            ours = time[f[1] "|" ours_label(f[2])]
            ratio = (f[3] == "FAIL" || f[2] ~ /^exceldatos/) ? "" : sprintf("%.2f", ours / f[3])
            printf "%-9s %-26s %9s %8s %9.1f %10s\n", f[1], f[2], f[3], f[4], f[5] / 1048576, ratio
        }
    }' "$RESULTS"
echo
echo "$GUI_OUT"
echo

# The targets.
get() { awk -F'|' -v n="$1" -v l="$2" -v c="$3" '$1 == n && $2 == l { print $c }' "$RESULTS"; }
check() {  # NAME VALUE LIMIT
    if [ -z "$2" ] || [ "$2" = FAIL ]; then printf '%-48s %s\n' "$1" "not measured"; return; fi
    awk -v n="$1" -v v="$2" -v l="$3" 'BEGIN { printf "%-48s %6.2f  (target <= %s)  %s\n", n, v, l, v <= l ? "met" : "MISSED" }'
}
ratio() { [ -n "$1" ] && [ -n "$2" ] && [ "$1" != FAIL ] && [ "$2" != FAIL ] && awk -v a="$1" -v b="$2" 'BEGIN { print a / b }'; }
big=1000000
check "1M .xlsx: ours / libxlsxwriter reference" \
    "$(ratio "$(get $big "exceldatos-export .xlsx" 3)" "$(get $big "libxlsxwriter reference" 3)" || true)" 1.5
check "1M .xlsx: our peak memory, MB" "$(get $big "exceldatos-export .xlsx" 4)" 600
check "$XLS_SIZE .xls: ours / python3-xlwt" \
    "$(ratio "$(get "$XLS_SIZE" "exceldatos-export .xls" 3)" "$(get "$XLS_SIZE" "python3-xlwt .xls" 3)" || true)" 0.5
check "$XLS_SIZE .xls: ours / LibreOffice" \
    "$(ratio "$(get "$XLS_SIZE" "exceldatos-export .xls" 3)" "$(get "$XLS_SIZE" "LibreOffice xls" 3)" || true)" 0.5
check "GUI path / console path, 100000 records" "$(echo "$GUI_OUT" | awk '/GUI \/ console/ { print $4 }')" 1.2
