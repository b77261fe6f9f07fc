#!/usr/bin/env bash
# corvane query as a script uses it: its CSV (UTF-8) read back by Python's
# csv module and its JSON Lines by Python's json module, every field of the
# record in JSON with null where nothing is given, sorting on any field, a
# UTF-8 argument, -h and --, the exit statuses, the usage errors naming their
# option, and --help listing every option.
#   query_command.sh CORVANE CORVANE_DB SOURCE_DIR
set -u
corvane=$1 corvane_db=$2 src=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The sample, with one part number holding a comma and a double quote, and
# one a micro sign (code page 437 0xE6 in the database).
cp -r "$src/data" "$tmp/src"
sed -i 's/^core P-42515-EC$/core P-42515-EC, "odd"/; s/^core P-42520-EC$/core P-42520-\xc2\xb5F/' "$tmp/src/cores.txt"
grep -q '^core P-42515-EC, "odd"$' "$tmp/src/cores.txt" || fail "the sample changed: no core P-42515-EC"
grep -q $'^core P-42520-\xc2\xb5F$' "$tmp/src/cores.txt" || fail "the sample changed: no core P-42520-EC"
"$corvane_db" build "$tmp/src" "$tmp/db" >/dev/null || fail "corvane-db build"
q() { "$corvane" query "$@" --data "$tmp/db"; }

# CSV: a header naming the 19 fields, then one record per line, read back by
# a real CSV reader; the count agrees.
q cores --pn P-42 > "$tmp/cores.csv"; status=$?
[ "$status" -eq 0 ] || fail "status $status for cores found"
count=$(q cores --pn P-42 --count) || fail "--count"
python3 - "$tmp/cores.csv" "$count" <<'EOF' || fail "CSV read back"
import csv, sys
rows = list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8')))
head = rows[0]
assert head == ['pn', 'vendor', 'type', 'material', 'form', 'figure', 'ae', 'min_area', 'lm', 'al',
                'weight', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'], head
body = rows[1:]
assert len(body) == int(sys.argv[2]) > 0, (len(body), sys.argv[2])
for r in body:
    assert len(r) == 19, r
    assert r[0].startswith('P-42'), r
    for v in r[5:]:
        float(v)
assert any(r[0] == 'P-42515-EC, "odd"' for r in body), 'the quoted part number'
assert any(r[0] == 'P-42520-\u00b5F' for r in body), 'the micro sign in UTF-8'
EOF

# JSON Lines: one object a line with "record" and the same fields as the CSV,
# texts as strings and the rest as numbers.
q cores --pn P-42 --format jsonl > "$tmp/cores.jsonl" || fail "jsonl"
python3 - "$tmp/cores.jsonl" "$tmp/cores.csv" <<'EOF' || fail "JSON Lines read back"
import csv, json, sys
objs = [json.loads(line) for line in open(sys.argv[1], encoding='utf-8')]
rows = list(csv.reader(open(sys.argv[2], newline='', encoding='utf-8')))[1:]
assert len(objs) == len(rows)
records = [o['record'] for o in objs]
assert all(isinstance(r, int) and r > 0 for r in records) and len(set(records)) == len(records)
for o, r in zip(objs, rows):
    assert list(o)[:20] == ['record', 'pn', 'vendor', 'type', 'material', 'form', 'figure', 'ae', 'min_area',
                            'lm', 'al', 'weight', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'], list(o)
    for k in ('ve', 'notes', 'bobbin', 'dimension_record', 'al_tol_plus', 'al_tol_minus', 'al_minimum',
              'a_tol_plus', 'a_tol_minus', 'a_limit', 'h_tol_plus', 'h_limit'):
        assert k in o, (k, o)
    assert isinstance(o['ve'], (int, float)) and o['ve'] > 0, o
    assert (o['g'] is None) == (float(r[17]) == 0), (o['g'], r[17])  # a dimension not given is null
    assert o['pn'] == r[0] and o['vendor'] == r[1] and o['form'] == r[4], (o, r)
    for k in ('figure', 'ae', 'lm', 'a'):
        assert isinstance(o[k], (int, float)) and not isinstance(o[k], bool), (k, o[k])
    assert abs(o['ae'] - float(r[6])) <= 1e-9 * max(1, abs(o['ae']))
EOF

q materials --vendor Phillips --format jsonl > "$tmp/mats.jsonl" || fail "materials jsonl"
python3 - "$tmp/mats.jsonl" <<'EOF' || fail "materials JSON Lines"
import json, sys
objs = [json.loads(line) for line in open(sys.argv[1], encoding='utf-8')]
assert objs and all(o['vendor'] == 'Phillips' for o in objs)
assert all(len(o) == 22 and isinstance(o['mu_i'], (int, float)) for o in objs)
assert all(isinstance(o['curves'], list) for o in objs) and any(o['curves'] for o in objs)
EOF
q materials --vendor Phillips > "$tmp/mats.csv" || fail "materials csv"
python3 - "$tmp/mats.csv" <<'EOF' || fail "materials CSV"
import csv, sys
rows = list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8')))
assert len(rows[0]) == 16 and all(len(r) == 16 for r in rows)
EOF

# The micro sign as an argument finds the core; --sort ve sorts on volume.
out=$(q cores --pn µ --count) || fail "--pn µ"
[ "$out" = 1 ] || fail "--pn µ found $out cores"
q cores --sort ve --format jsonl > "$tmp/ve.jsonl" || fail "--sort ve"
python3 - "$tmp/ve.jsonl" <<'EOF' || fail "--sort ve order"
import json, sys
ve = [json.loads(line)['ve'] for line in open(sys.argv[1], encoding='utf-8')]
assert len(ve) > 10 and ve == sorted(ve), ve[:10]
EOF
# -h is --help; -- ends the options.
[ "$("$corvane" query -h)" = "$("$corvane" query --help)" ] || fail "-h"
"$corvane" query cores --data "$tmp/db" --pn P-42 -- > /dev/null || fail "-- at the end"
err=$("$corvane" query cores --data "$tmp/db" -- --pn P-42 2>&1 >/dev/null); [ $? -eq 2 ] || fail "an option after --"
case "$err" in *"'--pn'"*) ;; *) fail "the message for an option after -- does not name it: $err" ;; esac
# Al is in H/N^2: a range in nH finds nothing, and a note says why.
err=$(q cores --al 2000:3000 2>&1 >/dev/null); [ $? -eq 1 ] || fail "--al 2000:3000 status"
case "$err" in *"henries per turn squared"*) ;; *) fail "no note for --al 2000:3000: $err" ;; esac

# Nothing found: status 1 and the header alone (or a count of 0).
q cores --pn NO-SUCH-PART > "$tmp/none"; status=$?
[ "$status" -eq 1 ] || fail "status $status when nothing is found"
[ "$(wc -l < "$tmp/none")" -eq 1 ] || fail "only the header when nothing is found"
out=$(q cores --pn NO-SUCH-PART --count); status=$?
[ "$status" -eq 1 ] && [ "$out" = 0 ] || fail "count 0 with status 1, got '$out' $status"

# Every usage error has status 2 and names its option (and the value).
while IFS='|' read -r option args; do
  # shellcheck disable=SC2086
  err=$(q $args 2>&1 >/dev/null); status=$?
  [ "$status" -eq 2 ] || fail "status $status for: $args"
  case "$err" in *"$option"*) ;; *) fail "the message for '$args' does not name $option: $err" ;; esac
done <<'EOF'
--ae|cores --ae 1:x
--ae|cores --ae 5:1
--ae|cores --ae 5
--ae|cores --ae :
--lm|cores --lm -1:5
--dim-c|cores --dim-c a:b
--window-area|cores --window-area 1:
--vendor|cores --vendor Nobody
--form|cores --form EE,,ETD
--type|cores --type Cheese
--material|cores --material XYZZY
--pn|cores --pn=
--figure|cores --figure 99
--figure|cores --figure x
--match|cores --match 0
--match|cores --match 1.5
--tolerance|cores --tolerance 25
--sort|cores --sort pn,vendor,type,material,form
--sort|cores --sort colour
--sort|materials --sort vendor,type,curie
--format|cores --format xml
--count|cores --count=yes
--mu-i|materials --mu-i 3:2
--freq|materials --freq x:
--bogus|cores --bogus
--mu-i|cores --mu-i 1:2
--ae|cores --ae
--pn: a value is missing before --help|cores --pn --help
--ae '10:200'|cores --ae 10:200
--weight '999.95:5000'|cores --weight 999.95:5000
--mu-i ':100000'|materials --mu-i :100000
sideways|sideways
EOF

# --help lists every option and succeeds.
help=$("$corvane" query --help) || fail "--help status"
for option in --pn --notes --vendor --type --form --material --lm --ae --ve --al --weight --dim-a \
  --dim-h --window-area --ae-aw --gapped --ungapped --figure --match --tolerance --same-type --name \
  --mu-i --mu-max --bsat --br --hc --loss-factor --df --curie --freq --from-cores --sort --format \
  --count --data --help; do
  case "$help" in *"$option"*) ;; *) fail "--help does not list $option" ;; esac
done

# The rest of the command line is as it was: an unknown option still fails.
"$corvane" --no-such-option >/dev/null 2>&1; [ $? -eq 2 ] || fail "the program's own options changed"
echo "query command: ok"
