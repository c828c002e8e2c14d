#!/bin/sh
# How a PostgreSQL query is run once and read in full, on a throwaway cluster: the cursor WITH
# HOLD the tool uses (the server keeps the result; rows counted and read there), a spool file of
# the client's own (COPY to a local file, counted and read back), and, for reference, the query
# run twice (count(*), then a cursor). Prints the wall time of each; ROWS records x 7 columns.
# Usage: bench/data/pg_query_once.sh [ROWS]   (default 1000000; run as root or as a user)
set -eu
ROWS=${1:-1000000}
BIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
DIR=$(mktemp -d)
trap 'su_run "$BIN/pg_ctl" -D "$DIR/data" -m immediate stop >/dev/null 2>&1 || true; rm -rf "$DIR"' EXIT
su_run() { if [ "$(id -u)" = 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi; }
[ "$(id -u)" = 0 ] && chown nobody "$DIR"
su_run "$BIN/initdb" -D "$DIR/data" -U bench -A trust >/dev/null
su_run "$BIN/pg_ctl" -D "$DIR/data" -o "-k $DIR -c listen_addresses=''" -l "$DIR/log" -w start >/dev/null
PSQL="psql -X -q -A -t -h $DIR -U bench -d postgres"
QUERY="SELECT i, 'nombre ' || i, 'apellidos ' || i, i * 1.5, DATE '2000-01-01' + i % 9000, i % 2 = 0, md5(i::text) FROM generate_series(1, $ROWS) i"
seconds() { start=$(date +%s.%N); "$@" >/dev/null; end=$(date +%s.%N); echo "$end - $start" | bc; }

hold() {
    $PSQL <<SQL
BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY;
DECLARE c SCROLL CURSOR WITH HOLD FOR $QUERY;
COMMIT;
MOVE FORWARD ALL IN c;
MOVE ABSOLUTE 0 IN c;
\o /dev/null
FETCH ALL FROM c;
SQL
}
spool() {
    $PSQL -c "COPY ($QUERY) TO STDOUT" > "$DIR/spool"
    wc -l < "$DIR/spool" >/dev/null
    cat "$DIR/spool" >/dev/null
}
twice() {
    $PSQL <<SQL
BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY;
SELECT count(*) FROM ($QUERY) q;
DECLARE c NO SCROLL CURSOR FOR $QUERY;
\o /dev/null
FETCH ALL FROM c;
COMMIT;
SQL
}
echo "rows: $ROWS x 7 columns"
echo "cursor WITH HOLD (the tool's way): $(seconds hold) s"
echo "spool file of our own:             $(seconds spool) s, $(du -m "$DIR/spool" | cut -f1) MB on the client's disk"
echo "query run twice (before):          $(seconds twice) s"
