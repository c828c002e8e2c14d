#!/usr/bin/env bash
# Instructions the export spends on one data cell, counted by callgrind: bench_export runs for
# two table sizes, and the difference of their instruction counts divided by the difference of
# their data cells (4 fields per record) leaves out everything the run pays once (start-up,
# connection, title and header rows, the last free). The table's own work making each value
# (TField::Value: the benchmark builds its texts on the fly) is counted apart, and left out of the
# export phase: the component's calls into the spreadsheet.
#
# Usage: bench/exceldatos/instructions-per-cell.sh [BUILD_DIR]      (default: build)
# Environment: SMALL and LARGE (records, default 50000 and 100000), WORK (callgrind output,
# default a temporary folder), TYPED (set: the export with typed values, eoTypedValues), ARIAL10
# (set: the data cells in Arial 10, the workbook's own font, as the command line writes them by
# default; else the component's default font, which every data cell's style changes to).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BENCH=$(cd "${1:-$ROOT/build}" && pwd)/bench/exceldatos/bench_export
SMALL=${SMALL:-50000}
LARGE=${LARGE:-100000}
FIELDS=4
WORK=${WORK:-$(mktemp -d)}

[ -x "$BENCH" ] || { echo "missing $BENCH: build the tree first" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 2; }

count() {
    valgrind --tool=callgrind --callgrind-out-file="$WORK/callgrind.$1" "$BENCH" "$1" ${TYPED:+typed} ${ARIAL10:+arial10} \
        >/dev/null 2>"$WORK/valgrind.$1"
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$WORK/valgrind.$1"
}

# Inclusive instructions of the table's TField::Value in a profile.
table_values() {
    callgrind_annotate --inclusive=yes "$WORK/callgrind.$1" |
        sed -n 's/^ *\([0-9,]*\) .*data::TField::Value() const \[.*/\1/p' | head -1 | tr -d ,
}

small=$(count "$SMALL")
large=$(count "$LARGE")
cells=$(((LARGE - SMALL) * FIELDS))
values=$((($(table_values "$LARGE") - $(table_values "$SMALL")) / cells))
total=$(((large - small) / cells))
echo "records $SMALL: $small instructions"
echo "records $LARGE: $large instructions"
echo "per data cell: $total, of which the table making its values: $values"
echo "export phase (the component's calls into the spreadsheet) per data cell: $((total - values))"
echo "profiles: $WORK/callgrind.$SMALL, $WORK/callgrind.$LARGE (callgrind_annotate --inclusive=yes)"
