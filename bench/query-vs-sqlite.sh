#!/usr/bin/env bash
# corvane query against sqlite3 on the same question and the same cores, each
# timed as a whole process (start-up, reading, answering, printing CSV).
#
#   bench/query-vs-sqlite.sh [BUILD_DIR] [RUNS]
#
# Builds the 32,766-core generated database with corvane-db, loads the same
# cores (as corvane query prints them) into an sqlite3 database with an index
# on each queried column, then times five typical queries side by side: an Ae
# range, a part-number substring, a vendor with a form, a window-area range
# and a match. Each command runs RUNS times (default 21) after one warm-up,
# the two alternating; the table gives the median wall times and their ratio
# (corvane / sqlite3: below 1 means corvane answers faster), and the number of
# records each printed. CORVANE_QUERY=build/corvane-query times the query's
# own program in place of `corvane query` (the same answers, the same start). CORVANE_BENCH_DIR=DIR keeps the two databases in DIR. Uses hyperfine instead of the plain loop when it is
# installed (CORVANE_BENCH_HYPERFINE=0 keeps the loop).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-21}
corvane=$build/corvane
corvanedb=$build/corvane-db
for tool in "$corvane" "$corvanedb"; do
  [ -x "$tool" ] || { echo "missing $tool: build first (scripts/build.sh)" >&2; exit 2; }
done
if ! command -v sqlite3 >/dev/null; then
  echo "sqlite3 is missing (scripts/install-deps.sh): nothing to compare with, skipped" >&2
  exit 0
fi

# CORVANE_BENCH_DIR keeps the databases there for timing them by hand.
if [ -n "${CORVANE_BENCH_DIR:-}" ]; then
  work=$CORVANE_BENCH_DIR
  rm -rf "$work/db" "$work/cores.sqlite"
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
data=$work/db
"$corvanedb" generate 32766 "$data" >/dev/null

# The same cores in sqlite3: the comma-delimited lines of every core, in
# record order (so rowid is the record number), plus the window area worked
# out by the figure's formula, and an index on every column a query tests.
"$corvane" query cores --data "$data" >"$work/cores.csv" || true
sql=$work/cores.sqlite
sqlite3 "$sql" <<'EOF'
CREATE TABLE cores (pn TEXT, vendor TEXT, type TEXT, material TEXT, form TEXT,
  figure INTEGER, ae REAL, min_area REAL, lm REAL, al REAL, weight REAL,
  a REAL, b REAL, c REAL, d REAL, e REAL, f REAL, g REAL, h REAL, aw REAL);
EOF
# .import fills the first 19 columns; aw is computed afterwards.
sqlite3 "$sql" ".import --csv --skip 1 $work/cores.csv cores" 2>/dev/null ||
  sqlite3 "$sql" ".mode csv" ".import $work/cores.csv cores_import" \
    "INSERT INTO cores SELECT *, NULL FROM cores_import" "DROP TABLE cores_import"
sqlite3 "$sql" <<'EOF'
UPDATE cores SET aw = CASE
  WHEN figure IN (1, 25) THEN 355.0 * (c / 20) * (c / 20) / 113
  WHEN figure IN (2,3,4,5,11,12,13,14,15,19,20,21,22,23,36,47,49,50,51,52,53,54,55,56,57)
    THEN (c / 10) * (d / 10)
  WHEN figure IN (6,7,16,17,18,24,26,27,28,29,30,31,32,33,34,35,37,38,40,41,42,43,48)
    THEN (c / 10) * (d / 10 - f / 10) / 2
  WHEN figure IN (8,9,10,44,58) THEN (c / 10) * (d / 10 - e / 10) / 2
  WHEN figure = 45 THEN (c / 10) * (d / 10 - g / 10) / 2
  WHEN figure IN (46, 59) THEN (c / 10) * (d / 10) + 355.0 * (c / 20) * (c / 20) / 113
  ELSE 0 END;
CREATE INDEX cores_ae ON cores (ae);
CREATE INDEX cores_pn ON cores (pn);
CREATE INDEX cores_vendor_form ON cores (vendor, form);
CREATE INDEX cores_aw ON cores (aw);
CREATE INDEX cores_form ON cores (form);
ANALYZE;
EOF

# The match reference and its bands (10 %): a dimension of 0 on a candidate
# agrees with anything, as in the match test.
ref=100
read -r rform ra rb rc rd re rf rg rh < <(sqlite3 -separator ' ' "$sql" \
  "SELECT quote(form), a, b, c, d, e, f, g, h FROM cores WHERE rowid = $ref")
band() { echo "($1 < 0.0001 OR $1 BETWEEN 0.9 * $2 AND 1.1 * $2)"; }
match_where="form = $rform AND $(band a "$ra") AND $(band b "$rb") AND $(band c "$rc") AND $(band d "$rd") \
AND $(band e "$re") AND $(band f "$rf") AND $(band g "$rg") AND $(band h "$rh")"

cols="pn, vendor, type, material, form, figure, ae, min_area, lm, al, weight, a, b, c, d, e, f, g, h"
names=("Ae range counted" "Ae range" "part-number substring" "vendor with form" "window-area range" "match")
corvane_args=(
  "--ae 0.5:1 --count"
  "--ae 0.5:2"
  "--pn 345"
  "--vendor Phillips --form EE"
  "--window-area 0.5:2"
  "--match $ref"
)
sqlite_where=(
  "ae BETWEEN 0.5 AND 1"
  "ae BETWEEN 0.5 AND 2"
  "pn LIKE '%345%'"
  "vendor = 'Phillips' AND form = 'EE'"
  "aw BETWEEN 0.5 AND 2"
  "$match_where"
)

# Median wall time in milliseconds of `runs` runs of each of two commands,
# alternating A B A B after one warm-up of each.
now_ns() { date +%s%N; }
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
time_pair() {
  local a=$1 b=$2 i t0 t1
  : >"$work/ta"; : >"$work/tb"
  bash -c "$a" >/dev/null 2>&1 || true
  bash -c "$b" >/dev/null 2>&1 || true
  for ((i = 0; i < runs; i++)); do
    t0=$(now_ns); bash -c "exec $a" >/dev/null 2>&1 || true; t1=$(now_ns)
    echo $(((t1 - t0) / 1000)) >>"$work/ta"
    t0=$(now_ns); bash -c "exec $b" >/dev/null 2>&1 || true; t1=$(now_ns)
    echo $(((t1 - t0) / 1000)) >>"$work/tb"
  done
  echo "$(median <"$work/ta") $(median <"$work/tb")"
}

use_hyperfine=0
if command -v hyperfine >/dev/null && [ "${CORVANE_BENCH_HYPERFINE:-1}" != 0 ]; then use_hyperfine=1; fi

printf '%-24s %8s %8s %12s %12s %7s\n' query corvane sqlite3 "corvane ms" "sqlite3 ms" ratio
for i in "${!names[@]}"; do
  a="${CORVANE_QUERY:-$corvane query} cores --data $data ${corvane_args[$i]}"
  if [[ ${corvane_args[$i]} == *--count ]]; then
    # The count each prints is its number of records.
    b="sqlite3 $sql \"SELECT count(*) FROM cores WHERE ${sqlite_where[$i]}\""
    na=$(bash -c "$a")
    nb=$(bash -c "$b")
  else
    b="sqlite3 -csv -header $sql \"SELECT $cols FROM cores WHERE ${sqlite_where[$i]} ORDER BY rowid\""
    na=$(bash -c "$a" | tail -n +2 | wc -l)
    nb=$(bash -c "$b" | tail -n +2 | wc -l)
  fi
  if [ "$use_hyperfine" = 1 ]; then
    hyperfine -N --warmup 1 --runs "$runs" --export-json "$work/h.json" "$a" "$b" >/dev/null 2>&1
    read -r ta tb < <(python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["results"]; print(*(round(x["median"]*1e6) for x in r))' "$work/h.json")
  else
    read -r ta tb < <(time_pair "$a" "$b")
  fi
  awk -v n="${names[$i]}" -v na="$na" -v nb="$nb" -v ta="$ta" -v tb="$tb" \
    'BEGIN { printf "%-24s %8d %8d %12.2f %12.2f %7.2f\n", n, na, nb, ta / 1000, tb / 1000, ta / tb }'
done
