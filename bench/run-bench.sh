#!/usr/bin/env bash
# End-to-end benchmark of exceldatos-export against the tools a user would run instead.
#
# Generates dBase tables of clients (NIF C9, APELLIDOS C40, NOMBRE C30, PROVINCIA C20, EDAD N3,
# SALDO N12.2, ALTA D) and writes each with the same layout (title, condition, styled header,
# typed cells) through:
#   - exceldatos-export to .xlsx (--plain, and the default layout: fit, freeze, filter), and to
#     .xls for the 65,000-record table (the .xls row limit);
#   - bench_floor: the floor of an export to .xlsx (bench/floor.sh);
#   - bench_reference_dbf: a plain C++ program on libxlsxwriter in constant-memory mode that
#     reads the table itself;
#   - where installed: ogr2ogr -f XLSX (gdal-bin, no styling), LibreOffice headless (reads dBase
#     through libreoffice-base-drivers) --convert-to xlsx / xls, python3-xlsxwriter and python3-xlwt
#     scripts (bench/cli/*.py);
# and prints the median wall time, the peak resident memory (/usr/bin/time), the output size and
# the median CPU time of each, our ratios against each, and the targets. Also the GUI path
# (progress window and message pass, offscreen) against the console path, on 100,000 records.
# Last, the end-to-end figures as ratios of processor time with their targets: our export against
# the libxlsxwriter program and against the floor, the SQL sources against the .dbf export.
#
# SQL sources: the same clients (gen_clientes writes them as an SQLite file and as CSV) in an
# SQLite database and in PostgreSQL (a throwaway cluster started here, loaded with COPY), exported
# to .xlsx by exceldatos-export --sql with the same layout, against the .dbf export of the same
# records and against ogr2ogr -f XLSX on the same query. The cluster needs the postgresql package
# (initdb, pg_ctl; as root it runs as the user postgres); without it PostgreSQL is skipped.
#
# The comparison tools are for this benchmark only and are not in the Makefile's lists:
#   apt-get install gdal-bin libreoffice-calc-nogui libreoffice-base-drivers python3-xlsxwriter \
#       python3-xlwt
#
# Usage: bench/run-bench.sh [BUILD_DIR]      (default: build; build the tree first)
# Environment: WORK (tables and outputs, default /tmp/exceldatos-bench), REPEAT (runs per
# measurement, default 3), SLOW_REPEAT (runs of the tools that take minutes on 1,000,000
# records, default 1), SIZES (default "10000 100000 1000000"), XLS_SIZE (default 65000),
# SQL_SIZES (SQL sources, default "100000 1000000"), PG_PORT (the cluster's port on 127.0.0.1,
# default 54329), BENCH (all, the default; dbf: the dBase comparisons only; sql: the SQL sources
# only; calc: the export into a headless LibreOffice Calc, bench_calc, of CALC_RECORDS records,
# default 100000, against the time the same Calc opens the .xlsx of that export, and the demo).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
WORK=${WORK:-/tmp/exceldatos-bench}
REPEAT=${REPEAT:-3}
SLOW_REPEAT=${SLOW_REPEAT:-1}
SIZES=${SIZES:-"10000 100000 1000000"}
XLS_SIZE=${XLS_SIZE:-65000}
SQL_SIZES=${SQL_SIZES:-"100000 1000000"}
PG_PORT=${PG_PORT:-54329}
BENCH=${BENCH:-all}
PY=/usr/bin/python3
export PYTHONPATH="$ROOT/bench/cli"

if [ "$BENCH" = calc ]; then
    CALC_BENCH=$BUILD/bench/calc/bench_calc
    [ -x "$CALC_BENCH" ] || { echo "missing $CALC_BENCH: build the tree with the Calc provider" >&2; exit 2; }
    echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)  ($(nproc) cores)"
    "$CALC_BENCH" "${CALC_RECORDS:-100000}"
    echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
    exit
fi

. "$ROOT/bench/common.sh"
REFERENCE=$BUILD/bench/cli/bench_reference_dbf
GUI_BENCH=$BUILD/bench/cli/bench_gui_path
for p in "$TOOL" "$REFERENCE" "$GUI_BENCH" "$GEN" "$FLOOR"; do
    [ -x "$p" ] || { echo "missing $p: build the tree first" >&2; exit 2; }
done

mkdir -p "$WORK/out"
RESULTS=$WORK/results.txt
: >"$RESULTS"

have() { command -v "$1" >/dev/null 2>&1; }
have_py() { $PY -c "import $1" >/dev/null 2>&1; }

# LibreOffice writes OUTDIR/<table name>.<ext>; a profile of its own, made once, outside the
# timings.
LO=(soffice --headless "-env:UserInstallation=file://$WORK/lo-profile")

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)  ($(nproc) cores)" | tee "$WORK/load.txt"

dbf_tools() {
    for n in $SIZES $XLS_SIZE 10; do
        make_table "$n"
    done
    if have soffice; then "${LO[@]}" --convert-to xlsx --outdir "$WORK/out/lo" "$(table 10)" >/dev/null 2>&1 || true; fi
    local floor=1
    check_floor || floor=0

    for n in $SIZES; do
        t=$(table "$n")
        slow=$REPEAT
        ((n >= 1000000)) && slow=$SLOW_REPEAT
        echo "$n records:" >&2
        measure "$n" "exceldatos-export .xlsx" "$WORK/out/ours.xlsx" "$REPEAT" \
            "$TOOL" "${LAYOUT[@]}" "$t" "$WORK/out/ours.xlsx"
        measure "$n" "exceldatos-export default" "$WORK/out/ours.xlsx" "$REPEAT" \
            "$TOOL" "${DEFAULT_LAYOUT[@]}" "$t" "$WORK/out/ours.xlsx"
        ((floor)) && measure_floor "$n" "$REPEAT"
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
    make_table 100000
    GUI_OUT=$(QT_QPA_PLATFORM=offscreen "$GUI_BENCH" "$(table 100000)" "$REPEAT" 2>/dev/null)
}

SQL_RESULTS=$WORK/sql-results.txt
: >"$SQL_RESULTS"
PGDIR=$WORK/pg
QUERY="SELECT nif, apellidos, nombre, provincia, edad, saldo, alta FROM clientes"

pg_tool() {
    local d
    for d in /usr/lib/postgresql/*/bin; do [ -x "$d/$1" ] && { echo "$d/$1"; return; }; done
    command -v "$1" || true
}
as_pg() { if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
pg_sql() { psql -q -X -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$PG_PORT" -U bench "$@" >/dev/null; }
stop_pg() { as_pg "$(pg_tool pg_ctl)" -D "$PGDIR/data" -m fast -w stop >/dev/null 2>&1 || true; }

# A throwaway cluster on 127.0.0.1:PG_PORT, trust authentication, superuser "bench"; stopped when
# the script ends.
start_pg() {
    [ -n "$(pg_tool initdb)" ] && [ -n "$(pg_tool pg_ctl)" ] && have psql || return 1
    [ -d "$PGDIR/data" ] && stop_pg
    rm -rf "$PGDIR" && mkdir -p "$PGDIR"
    if [ "$(id -u)" = 0 ]; then chown postgres "$PGDIR"; fi
    as_pg "$(pg_tool initdb)" -D "$PGDIR/data" -A trust -U bench -E UTF8 --no-locale >/dev/null &&
        as_pg "$(pg_tool pg_ctl)" -D "$PGDIR/data" -l "$PGDIR/log" -w start \
            -o "-p $PG_PORT -k $PGDIR -c listen_addresses=127.0.0.1 -c fsync=off" >/dev/null ||
        return 1
    trap stop_pg EXIT
}

# The database clientes_N holding the table clientes, loaded from the generator's CSV.
load_pg() {
    local n=$1 csv=$WORK/clientes_$1.csv
    [ -f "$csv" ] || "$GEN" --records "$n" "$csv"
    pg_sql -d postgres -c "CREATE DATABASE clientes_$n"
    pg_sql -d "clientes_$n" \
        -c "CREATE TABLE clientes (nif varchar(9), apellidos varchar(40), nombre varchar(30),
            provincia varchar(20), edad smallint, saldo numeric(12,2), alta date)" \
        -c "\\copy clientes FROM '$csv' (FORMAT csv)" -c "VACUUM ANALYZE clientes"
}

sql_sources() {
    local n t db pg=0
    if start_pg; then pg=1; else echo "  PostgreSQL: no cluster could be started; skipped" >&2; fi
    RESULTS_TO=$SQL_RESULTS
    for n in $SQL_SIZES; do
        t=$(table "$n")
        db=$WORK/clientes_$n.sqlite
        make_table "$n"
        [ -f "$db" ] || "$GEN" --records "$n" "$db"
        echo "$n records, SQL sources:" >&2
        measure "$n" ".dbf" "$WORK/out/sql.xlsx" "$REPEAT" \
            "$TOOL" "${LAYOUT[@]}" "$t" "$WORK/out/sql.xlsx"
        measure "$n" "SQLite" "$WORK/out/sql.xlsx" "$REPEAT" \
            "$TOOL" "${LAYOUT[@]}" --sql "$QUERY" "$db" "$WORK/out/sql.xlsx"
        if have ogr2ogr; then
            measure "$n" "ogr2ogr SQLite" "$WORK/out/ogr.xlsx" "$REPEAT" \
                ogr2ogr -f XLSX "$WORK/out/ogr.xlsx" "$db" -sql "$QUERY"
        fi
        ((pg)) || continue
        load_pg "$n"
        measure "$n" "PostgreSQL" "$WORK/out/sql.xlsx" "$REPEAT" \
            "$TOOL" "${LAYOUT[@]}" --sql "$QUERY" \
            "postgresql://bench@127.0.0.1:$PG_PORT/clientes_$n" "$WORK/out/sql.xlsx"
        if have ogr2ogr; then
            measure "$n" "ogr2ogr PostgreSQL" "$WORK/out/ogr.xlsx" "$REPEAT" \
                ogr2ogr -f XLSX "$WORK/out/ogr.xlsx" \
                "PG:host=127.0.0.1 port=$PG_PORT dbname=clientes_$n user=bench" -sql "$QUERY"
        fi
    done
    unset RESULTS_TO
}

[ "$BENCH" = sql ] || dbf_tools
[ "$BENCH" = dbf ] || sql_sources
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$WORK/load.txt"

check() {  # NAME VALUE LIMIT
    if [ -z "$2" ] || [ "$2" = FAIL ]; then printf '%-48s %s\n' "$1" "not measured"; return; fi
    awk -v n="$1" -v v="$2" -v l="$3" 'BEGIN { printf "%-48s %6.2f  (target <= %s)  %s\n", n, v, l, v <= l ? "met" : "MISSED" }'
}
ratio() { [ -n "$1" ] && [ -n "$2" ] && [ "$1" != FAIL ] && [ "$2" != FAIL ] && awk -v a="$1" -v b="$2" 'BEGIN { print a / b }'; }
difference() { [ -n "$1" ] && [ -n "$2" ] && [ "$1" != FAIL ] && [ "$2" != FAIL ] && echo $(($1 - $2)); }

dbf_summary() {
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
    big=1000000
    check "1M .xlsx: ours / libxlsxwriter reference" \
        "$(ratio "$(get $big "exceldatos-export .xlsx" 3)" "$(get $big "libxlsxwriter reference" 3)" || true)" 1.5
    check "1M .xlsx: our peak memory, MB" "$(get $big "exceldatos-export .xlsx" 4)" 600
    check "$XLS_SIZE .xls: ours / python3-xlwt" \
        "$(ratio "$(get "$XLS_SIZE" "exceldatos-export .xls" 3)" "$(get "$XLS_SIZE" "python3-xlwt .xls" 3)" || true)" 0.5
    check "$XLS_SIZE .xls: ours / LibreOffice" \
        "$(ratio "$(get "$XLS_SIZE" "exceldatos-export .xls" 3)" "$(get "$XLS_SIZE" "LibreOffice xls" 3)" || true)" 0.5
    check "GUI path / console path, 100000 records" "$(echo "$GUI_OUT" | awk '/GUI \/ console/ { print $4 }')" 1.2
}

# Each SQL source against the .dbf export of the same records (time ratio, extra peak memory) and
# against ogr2ogr on the same query.
sql_summary() {
    echo
    awk -F'|' '
        { row[NR] = $0; time[$1 "|" $2] = $3; peak[$1 "|" $2] = $4; cpu[$1 "|" $2] = $6 }
        END {
            printf "%-9s %-20s %8s %7s %8s %8s %8s %8s %10s\n", "records", "source, to .xlsx", "wall s", "cpu s",
                "peak MB", "size MB", "wall/dbf", "cpu/dbf", "MB - .dbf"
            for (i = 1; i <= NR; i++) {
                split(row[i], f, "|")
                t = time[f[1] "|.dbf"]; c = cpu[f[1] "|.dbf"]; m = peak[f[1] "|.dbf"]
                ok = f[3] != "FAIL" && t != "" && t != "FAIL"
                printf "%-9s %-20s %8s %7s %8s %8.1f %8s %8s %10s\n", f[1], f[2], f[3], f[6], f[4],
                    f[5] / 1048576, ok ? sprintf("%.2f", f[3] / t) : "",
                    ok ? sprintf("%.2f", f[6] / c) : "", ok ? f[4] - m : ""
            }
        }' "$SQL_RESULTS"
    echo
    local n source
    for n in $SQL_SIZES; do
        for source in SQLite PostgreSQL; do
            check "$n $source: time / .dbf export's" \
                "$(ratio "$(get "$n" "$source" 3 "$SQL_RESULTS")" "$(get "$n" .dbf 3 "$SQL_RESULTS")" || true)" 1.3
            check "$n $source: CPU time / .dbf export's" \
                "$(ratio "$(get "$n" "$source" 6 "$SQL_RESULTS")" "$(get "$n" .dbf 6 "$SQL_RESULTS")" || true)" 1.3
            check "$n $source: time / ogr2ogr's (below 1)" \
                "$(ratio "$(get "$n" "$source" 3 "$SQL_RESULTS")" "$(get "$n" "ogr2ogr $source" 3 "$SQL_RESULTS")" || true)" 0.99
            check "$n $source: peak MB over the .dbf export's" \
                "$(difference "$(get "$n" "$source" 4 "$SQL_RESULTS")" "$(get "$n" .dbf 4 "$SQL_RESULTS")" || true)" 50
        done
    done
}

# The end-to-end figures, each a ratio of processor times measured in this run on the largest
# tables: our export (--plain, and the default layout) against the libxlsxwriter program and
# against the floor (bench/floor.sh), the SQL sources against the .dbf export.
ratios() {
    local n m plain default reference floor source
    n=$(printf '%s\n' $SIZES | sort -g | tail -1)
    m=$(printf '%s\n' $SQL_SIZES | sort -g | tail -1)
    echo
    echo "ratios of CPU time in this run:"
    if [ "$BENCH" != sql ]; then
        plain=$(get "$n" "exceldatos-export .xlsx" 6)
        default=$(get "$n" "exceldatos-export default" 6)
        reference=$(get "$n" "libxlsxwriter reference" 6)
        floor=$(get "$n" floor 6)
        echo "  floor, $n records: ${floor:-not measured} s"
        check "  $n --plain / libxlsxwriter reference" "$(ratio "$plain" "$reference" || true)" 0.40
        check "  $n --plain / floor" "$(ratio "$plain" "$floor" || true)" 1.3
        check "  $n default layout / libxlsxwriter reference" "$(ratio "$default" "$reference" || true)" 0.40
        check "  $n default layout / floor" "$(ratio "$default" "$floor" || true)" 1.3
    fi
    if [ "$BENCH" != dbf ]; then
        for source in SQLite PostgreSQL; do
            check "  $m $source / .dbf" \
                "$(ratio "$(get "$m" "$source" 6 "$SQL_RESULTS")" "$(get "$m" .dbf 6 "$SQL_RESULTS")" || true)" 1.1
        done
    fi
}

[ "$BENCH" = sql ] || dbf_summary
[ "$BENCH" = dbf ] || sql_summary
ratios
