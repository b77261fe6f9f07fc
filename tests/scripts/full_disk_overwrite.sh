#!/usr/bin/env bash
# A file job on a full disk, as a user meets it: the output menu's
# comma-delimited file into a small tmpfs that is full. Over-writing an
# existing file leaves it byte for byte as it was, a new file is not left
# behind cut short, no hidden new file stays, and the failure is said. With
# room again the same over-write replaces the file.
#   full_disk_overwrite.sh CORVANE CORVANE_DB SOURCE_DIR
set -u
corvane=$(realpath "$1") corvane_db=$(realpath "$2") src=$3
tmp=$(mktemp -d)
full=$tmp/full
mkdir "$full"
# A tmpfs of its own: mounted directly where that is allowed, else in a
# mount namespace of our own; skipped where neither is.
if ! mount -t tmpfs -o size=256k tmpfs "$full" 2>/dev/null; then
  rm -rf "$tmp"
  if [ -z "${CORVANE_MOUNT_NS:-}" ] && unshare -rm true 2>/dev/null; then
    exec env CORVANE_MOUNT_NS=1 unshare -rm bash "$0" "$@"
  fi
  echo "no tmpfs can be mounted here"; exit 77
fi
trap 'umount "$full"; [ -n "${KEEP:-}" ] || rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; [ -n "${KEEP:-}" ] && cp "$tmp/screens" /tmp/fdo.screens; exit 1; }
"$corvane_db" build "$src/data" "$tmp/db" >/dev/null || fail "corvane-db build"

# The old file: 27 KB of lines; then the disk filled to its last block.
for i in $(seq 1 900); do printf 'old line %05d of the file ..\r\n' "$i"; done > "$tmp/old.txt"
[ "$(stat -c %s "$tmp/old.txt")" -ge 27000 ] || fail "the old file is not 27 KB"
cp "$tmp/old.txt" "$full/OUT.TXT"
dd if=/dev/zero of="$full/filler" bs=4k >/dev/null 2>&1
[ "$(df --output=avail "$full" | tail -1 | tr -d ' ')" -eq 0 ] || fail "the tmpfs is not full"

run() {  # run KEYS: the program in the full folder, its screens in $tmp/screens
  printf '%s\n' "$1" > "$tmp/keys"
  (cd "$full" && "$corvane" --data "$tmp/db" --script "$tmp/keys" > "$tmp/screens" 2>&1)
}
said() { grep -q "The file could not be written" "$tmp/screens" && grep -q "No space left on device" "$tmp/screens"; }

run 'Space F3 F7 6 "out.txt" Enter O 1 Y Dump Space'
said || fail "over-write on a full disk: no failure box"
cmp -s "$tmp/old.txt" "$full/OUT.TXT" || fail "over-write on a full disk changed OUT.TXT"
[ "$(ls -A "$full" | sort | tr '\n' ' ')" = "OUT.TXT filler " ] || fail "files left: $(ls -A "$full")"

run 'Space F3 F7 6 "new.txt" Enter 1 Y Dump Space'
said || fail "new file on a full disk: no failure box"
[ ! -e "$full/NEW.TXT" ] || fail "a new file on a full disk was left ($(stat -c %s "$full/NEW.TXT") bytes)"
[ "$(ls -A "$full" | sort | tr '\n' ' ')" = "OUT.TXT filler " ] || fail "files left: $(ls -A "$full")"

# With room again the over-write goes through, in place of the old file.
rm "$full/filler"
run 'Space F3 F7 6 "out.txt" Enter O 1 Y Dump Space'
grep -q "The file could not be written" "$tmp/screens" && fail "over-write with room: a failure box"
head -1 "$full/OUT.TXT" | grep -q '^"[^"]*","' || fail "OUT.TXT was not over-written"
grep -q "old line" "$full/OUT.TXT" && fail "OUT.TXT keeps old lines"
[ "$(ls -A "$full")" = "OUT.TXT" ] || fail "files left: $(ls -A "$full")"
echo "ok"
