#!/usr/bin/env bash
# The floor of an export of the benchmark table to .xlsx on this machine: the least processor
# time it can take. bench_floor reads the generated dBase table of clients (7 fields) as the data
# layer does (record blocks, each field decoded once), writes the sheet XML of the export's
# --plain layout with the .xlsx writer's own sheet functions straight from the records, and
# deflates it through our zip writer at its level on its workers; no component, spreadsheet,
# cell store or other part. Its sheet is first checked to be byte for byte the sheet
# exceldatos-export writes for the same table.
#
# Usage: bench/floor.sh [BUILD_DIR]      (default: build; build exceldatos_export, gen_clientes
# and bench_floor first)
# Environment: SIZES (records, default 1000000), REPEAT (runs, default 3), WORK (tables and
# outputs, default /tmp/exceldatos-bench, the tables run-bench.sh makes).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
WORK=${WORK:-/tmp/exceldatos-bench}
REPEAT=${REPEAT:-3}
SIZES=${SIZES:-1000000}
PY=/usr/bin/python3
. "$ROOT/bench/common.sh"

for p in "$TOOL" "$GEN" "$FLOOR"; do
    [ -x "$p" ] || { echo "missing $p: build it first" >&2; exit 2; }
done
mkdir -p "$WORK/out"
RESULTS=$WORK/floor-results.txt
: >"$RESULTS"

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)  ($(nproc) cores)"
check_floor || exit 1
for n in $SIZES; do
    echo "$n records:" >&2
    measure_floor "$n" "$REPEAT"
    echo "floor, $n records: $(get "$n" floor 6) s CPU, $(get "$n" floor 3) s wall (medians of $REPEAT)"
done
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
