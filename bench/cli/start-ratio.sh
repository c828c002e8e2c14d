#!/usr/bin/env bash
# The start of a small export: the wall time of exceldatos-export writing a 10-record table to
# .xlsx (--plain) against the bare libxlsxwriter program (bench_reference_dbf) on the same table.
# The two run alternately, PAIRS times (default 21), so that a change of the machine's load hits
# both alike; prints the median of each and the ratio of the medians (target: at most 2).
#
# Usage: bench/cli/start-ratio.sh [BUILD_DIR [OTHER_TOOL...]]
# OTHER_TOOL: further exceldatos-export programs (another build's, for a before and after),
# run in the same rounds and reported the same way. Environment: WORK (default
# /tmp/exceldatos-bench), PAIRS, RECORDS (default 10).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
shift || true
WORK=${WORK:-/tmp/exceldatos-bench}
PAIRS=${PAIRS:-21}
RECORDS=${RECORDS:-10}
# shellcheck source=../common.sh
. "$ROOT/bench/common.sh"
REFERENCE=$BUILD/bench/cli/bench_reference_dbf
mkdir -p "$WORK/out"
make_table "$RECORDS"
t=$(table "$RECORDS")
tools=("$TOOL" "$@")

# wall COMMAND...: the wall time of one run in microseconds.
wall() {
    local start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    local end=$EPOCHREALTIME
    echo $(((${end/./} - ${start/./})))
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

declare -A times
for ((i = 0; i < PAIRS; i++)); do
    times[ref]+="$(wall "$REFERENCE" "$t" "$WORK/out/start_ref.xlsx") "
    for k in "${!tools[@]}"; do
        times[$k]+="$(wall "${tools[$k]}" "${LAYOUT[@]}" "$t" "$WORK/out/start_ours.xlsx") "
    done
done

ref=$(tr ' ' '\n' <<<"${times[ref]}" | grep . | median)
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)  ($(nproc) cores), $PAIRS alternating rounds, $RECORDS records"
printf '  %-60s %8.2f ms\n' "libxlsxwriter program" "$(awk -v v="$ref" 'BEGIN { print v / 1000 }')"
for k in "${!tools[@]}"; do
    m=$(tr ' ' '\n' <<<"${times[$k]}" | grep . | median)
    printf '  %-60s %8.2f ms  %5.2fx  (target <= 2)\n' "${tools[$k]}" \
        "$(awk -v v="$m" 'BEGIN { print v / 1000 }')" "$(awk -v a="$m" -v b="$ref" 'BEGIN { print a / b }')"
done
