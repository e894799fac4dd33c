#!/usr/bin/env bash
# Drives the real `hardcover` binary the way a player or support would:
# version, a headless run, the event log, and the prefs command on a fresh store.
set -euo pipefail
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

"$bin" --version | grep -q '^hardcover ' || fail "--version"

"$bin" --headless --frames 30 --dt 0.02 --seed 7 --data-dir "$work/data" --events "$work/e.jsonl" \
  || fail "headless run"
[ -f "$work/data/progress.db" ] || fail "store not created under --data-dir"

"$bin" --data-dir "$work/data" prefs set Health_VoskGame 7 >/dev/null || fail "prefs set"
[ "$("$bin" --data-dir "$work/data" prefs get Health_VoskGame)" = "7" ] || fail "prefs get"
"$bin" --data-dir "$work/data" prefs set Name hello >/dev/null
"$bin" --data-dir "$work/data" prefs list | grep -q 'Name = "hello"' || fail "prefs list quotes strings"
if "$bin" --data-dir "$work/data" prefs get Missing >/dev/null 2>&1; then fail "missing key should fail"; fi

# A store file that is not a store: moved aside, one clear line, the game still runs.
mkdir -p "$work/bad"
head -c 4096 /dev/urandom > "$work/bad/progress.db"
"$bin" --headless --frames 5 --data-dir "$work/bad" 2> "$work/bad.err" || fail "run with a corrupt store"
ls "$work/bad" | grep -q 'progress.db.corrupt-' || fail "corrupt store not moved aside"
grep -qi 'corrupt\|not a valid\|moved' "$work/bad.err" || fail "no message about the corrupt store"

# Usage errors exit with 2 and say why.
set +e
"$bin" --frames notanumber >/dev/null 2>"$work/usage.err"; code=$?
set -e
[ "$code" = 2 ] || fail "usage error exit code $code"
echo "cli smoke: all checks passed"
