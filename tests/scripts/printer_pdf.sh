#!/usr/bin/env bash
# Printing to PDF as a user sets it up: a browse job of every core to
# pdf:FILE, read back with pdftotext (the header, every part number, µ and °
# as Unicode); a screen copy in the next job of the same run, an image in
# FILE-2.pdf; print:QUEUE through a stand-in lp first on PATH (a PDF, no raw
# option), and lp's own message in the failure box when it fails.
#   printer_pdf.sh CORVANE CORVANE_DB SOURCE_DIR
set -u
corvane=$1 corvane_db=$2 src=$3
for tool in pdftotext pdfimages pdfinfo; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool (poppler-utils) is not installed"; exit 77; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The sample with one part number that holds µ and °.
cp -r "$src/data" "$tmp/src"
sed -i 's/^core P-42515-EC$/core P-42515-µ°/' "$tmp/src/cores.txt"
grep -q '^core P-42515-µ°$' "$tmp/src/cores.txt" || fail "the sample has no P-42515-EC"
"$corvane_db" build "$tmp/src" "$tmp/db" >/dev/null || fail "corvane-db build"
grep '^core ' "$tmp/src/cores.txt" | cut -c6- | sort -u > "$tmp/parts"

# The browse job of the whole selection (F3 from the main menu, F7, "1",
# all records, Y at the confirmation), then back to the main menu and the
# first outline's screen copy (F5, Down, P).
printf 'Space F3 F7 1 1 Y Esc F5 Down P\n' > "$tmp/keys"
LC_ALL=C "$corvane" --data "$tmp/db" --lpt1="pdf:$tmp/jobs.pdf" --script "$tmp/keys" > /dev/null ||
  fail "run with pdf:"
[ -s "$tmp/jobs.pdf" ] || fail "the first job wrote no jobs.pdf"
[ -s "$tmp/jobs-2.pdf" ] || fail "the second job wrote no jobs-2.pdf: $(ls "$tmp")"
[ ! -e "$tmp/jobs-3.pdf" ] || fail "a third document for two jobs"
pdfinfo "$tmp/jobs.pdf" | grep -q '^Page size: *612 x 792 pts' || fail "not Letter: $(pdfinfo "$tmp/jobs.pdf")"

pdftotext -layout "$tmp/jobs.pdf" - | tr -d '\f' | sed 's/^ *//; s/ *$//' > "$tmp/text"
grep -q '^Vendor  *Ae-cm^2 min-Ae  *Lm-cm  *H/N^2 form Material  *Wt  *dim A  *dim B.*dim H  *Fig$' "$tmp/text" ||
  fail "no browse header: $(head -3 "$tmp/text")"
grep -q '^====================' "$tmp/text" || fail "no rule under the header"
missing=$(grep -vxFf "$tmp/text" "$tmp/parts" | head -5)
[ -z "$missing" ] || fail "part numbers not in the PDF's text: $missing"
grep -qx 'P-42515-µ°' "$tmp/text" || fail "µ and ° are not read back as Unicode"
grep -q 'Magnetics  *1.780  *1.730  *9.700 4.800E-06 EE  *MnZn P' "$tmp/text" || fail "no browse line of P-42515"

pdftotext -layout "$tmp/jobs-2.pdf" - | grep -q '^Figure  *1$' || fail "the screen copy's caption"
pdfimages -list "$tmp/jobs-2.pdf" | tail -n +3 > "$tmp/images"
[ "$(wc -l < "$tmp/images")" -eq 1 ] || fail "the screen copy should be one image: $(cat "$tmp/images")"
grep -Eq '^ +1 +0 +image +725 +[0-9]+ .* 120 +72 ' "$tmp/images" || fail "image: $(cat "$tmp/images")"

# A4 by the option, and a paper there is none of.
printf 'Space F5 Down P\n' > "$tmp/copy"
"$corvane" --data "$tmp/db" --paper=a4 --lpt1="pdf:$tmp/a4.pdf" --script "$tmp/copy" > /dev/null || fail "run with --paper=a4"
pdfinfo "$tmp/a4.pdf" | grep -q '^Page size: .*(A4)' || fail "not A4: $(pdfinfo "$tmp/a4.pdf" | grep size)"
"$corvane" --paper=legal --data "$tmp/db" --script "$tmp/copy" > /dev/null 2>&1
[ $? -eq 2 ] || fail "--paper=legal should be refused"

# print:office: lp is run directly with the queue as one argument, no raw.
mkdir "$tmp/bin"
cat > "$tmp/bin/lp" <<LP
#!/bin/sh
printf '%s\n' "\$@" > "$tmp/lp.args"
cat > "$tmp/lp.input"
if [ -n "\${LP_MESSAGE:-}" ]; then echo "\$LP_MESSAGE" >&2; exit 1; fi
LP
chmod +x "$tmp/bin/lp"
printf 'Space F3 F7 1 1 Y\n' > "$tmp/browse"
PATH="$tmp/bin:$PATH" "$corvane" --data "$tmp/db" --lpt1=print:office --script "$tmp/browse" > /dev/null ||
  fail "run with print:"
[ "$(tr '\n' ' ' < "$tmp/lp.args")" = "-d office " ] || fail "lp arguments: $(cat "$tmp/lp.args")"
[ "$(head -c 5 "$tmp/lp.input")" = "%PDF-" ] || fail "lp was not given a PDF"
pdftotext "$tmp/lp.input" - | grep -qx 'P-42515-µ°' || fail "the printed PDF lacks the part numbers"

# A queue lp does not know: its own words in the failure box.
printf 'Space F3 F7 1 1 Y Dump\n' > "$tmp/fails"
PATH="$tmp/bin:$PATH" LP_MESSAGE='lp: The printer or class does not exist.' \
  "$corvane" --data "$tmp/db" --lpt1=print:nowhere --script "$tmp/fails" > "$tmp/screen" || fail "run with a failing lp"
grep -q 'The printer output failed' "$tmp/screen" || fail "no failure box: $(cat "$tmp/screen")"
grep -q 'lp: The printer or class does not exist\.' "$tmp/screen" || fail "lp's message not shown: $(cat "$tmp/screen")"

echo "PASS: printing to PDF"
