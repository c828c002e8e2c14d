# What run-bench.sh and floor.sh share: the generated tables, the export's layout, the timings and
# the floor. Sourced; the caller sets BUILD, WORK, RESULTS and PY and makes $WORK/out.

GEN=$BUILD/bench/data/gen_clientes
TOOL=$BUILD/src/cli/exceldatos-export
FLOOR=$BUILD/bench/writers/bench_floor

# The export's layout: title, condition, styled header; by default the columns fitted, the rows
# down to the header frozen, the header filtered. --plain: the reference programs neither fit,
# freeze nor filter; like for like.
DEFAULT_LAYOUT=(-t Clientes -c "Todas las provincias" --font "Arial,10" -q)
LAYOUT=("${DEFAULT_LAYOUT[@]}" --plain)

# The table of N generated clients, made when missing.
table() { echo "$WORK/clientes_$1.dbf"; }
make_table() { [ -f "$(table "$1")" ] || "$GEN" --records "$1" --extra "$(table "$1")"; }

# measure SIZE LABEL OUTPUT RUNS COMMAND...: median wall time, highest peak, output size and
# median CPU time (user + system, steadier than the wall time on a busy machine), into
# $RESULTS_TO (default RESULTS).
measure() {
    local size=$1 label=$2 out=$3 runs=$4
    shift 4
    local times=() cpus=() peak=0 i
    for ((i = 0; i < runs; i++)); do
        rm -f "$out"
        if ! /usr/bin/time -f "%e %M %U %S" -o "$WORK/time.txt" "$@" >/dev/null 2>"$WORK/err.txt" ||
            [ ! -s "$out" ]; then
            echo "  $label: failed ($(tail -1 "$WORK/err.txt"))" >&2
            echo "$size|$label|FAIL|FAIL|0|FAIL" >>"${RESULTS_TO:-$RESULTS}"
            return
        fi
        read -r e m u s < <(tail -1 "$WORK/time.txt")
        times+=("$e")
        cpus+=("$(awk -v u="$u" -v s="$s" 'BEGIN { print u + s }')")
        ((m > peak)) && peak=$m
    done
    local median cpu
    median=$(printf '%s\n' "${times[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
    cpu=$(printf '%s\n' "${cpus[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
    echo "$size|$label|$median|$((peak / 1024))|$(stat -c %s "$out")|$cpu" >>"${RESULTS_TO:-$RESULTS}"
    printf '  %-28s %8.2f s %7d MB %8.2f s CPU\n' "$label" "$median" $((peak / 1024)) "$cpu" >&2
}

# get SIZE LABEL COLUMN [FILE]: a field of a measurement (3 wall, 4 peak, 5 size, 6 CPU).
get() { awk -F'|' -v n="$1" -v l="$2" -v c="$3" '$1 == n && $2 == l { print $c }' "${4:-$RESULTS}"; }

# The floor's sheet must be byte for byte the sheet the tool writes with LAYOUT: checked on a
# small table before the floor is measured. Returns 1 (and says why) when it is not.
check_floor() {
    local n=1000 sheet=xl/worksheets/sheet1.xml
    make_table $n
    "$TOOL" "${LAYOUT[@]}" "$(table $n)" "$WORK/out/floor-check.xlsx" &&
        "$FLOOR" "$(table $n)" "$WORK/out/floor-check.zip" || return 1
    $PY - "$WORK/out/floor-check.xlsx" "$WORK/out/floor-check.zip" "$sheet" <<'EOF' || {
import sys, zipfile
ours, floor, sheet = sys.argv[1:]
sys.exit(zipfile.ZipFile(ours).read(sheet) != zipfile.ZipFile(floor).read(sheet))
EOF
        echo "  floor: its sheet differs from the tool's; not measured" >&2
        return 1
    }
}

# measure_floor SIZE RUNS: the floor on the table of SIZE records, labelled "floor".
measure_floor() {
    make_table "$1"
    measure "$1" floor "$WORK/out/floor.zip" "$2" "$FLOOR" "$(table "$1")" "$WORK/out/floor.zip"
}
