#!/usr/bin/env bash
# The real `hardcover` binary against a hostile or unlucky user: numbers on the command line
# that do not fit, an event log pointed at the store or at a full disk, a store that is not a
# file, two games on one store, and two runs that must write the same event bytes.
set -euo pipefail
bin="$1"
work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
# run EXPECTED_CODE NAME ARGS...: runs the binary (never longer than 60 s), checks the exit
# code, leaves stderr in $work/NAME.err.
run() {
  local want="$1" name="$2"; shift 2
  set +e
  timeout 60 "$bin" "$@" >/dev/null 2>"$work/$name.err"; local code=$?
  set -e
  [ "$code" = "$want" ] || fail "$name: exit code $code (expected $want): $(cat "$work/$name.err")"
}
one_line() { [ "$(grep -vc ' info ' "$work/$1.err")" = 1 ] || fail "$1: not one line: $(cat "$work/$1.err")"; }

# ---- Numbers on the command line: refused with one line and exit code 2, never wrapped ----
i=0
for bad in "--dt nan" "--dt inf" "--dt -0.5" "--dt 0" "--frames 0" "--frames -5" \
           "--frames 99999999999999999999999" "--frames 1e3" "--seed -1" \
           "--seed 18446744073709551616" "--seed 1.5" "--clock-speed nan" "--clock-speed -1" \
           "--clock-speed 1e300" "--mission 0"; do
  i=$((i + 1))
  # shellcheck disable=SC2086
  run 2 "cli$i" --headless --no-draw --data-dir "$work/cli" $bad
  one_line "cli$i"
done
run 0 seedmax --headless --no-draw --frames 2 --seed 18446744073709551615 --data-dir "$work/cli"

# ---- The event log never touches the store; a log it cannot write ends the run badly ----
"$bin" --data-dir "$work/data" prefs set TotalCoins_VoskGame 4321 >/dev/null
ln -s "$work/data/progress.db" "$work/link.jsonl"
ln "$work/data/progress.db" "$work/hard.jsonl"
for events in "$work/data/progress.db" "$work/data/progress.db-wal" "$work/data/progress.db-shm" \
              "$work/data/progress.db-journal" "$work/data/../data/progress.db" "$work/link.jsonl" \
              "$work/hard.jsonl"; do
  run 1 events --headless --no-draw --frames 5 --data-dir "$work/data" --events "$events"
  one_line events
  grep -q 'must never write' "$work/events.err" || fail "--events $events: no reason: $(cat "$work/events.err")"
done
[ "$("$bin" --data-dir "$work/data" prefs get TotalCoins_VoskGame)" = 4321 ] || fail "the store lost its coins"
ls "$work/data" | grep -q corrupt && fail "the store was moved aside"
run 1 full --headless --no-draw --frames 30 --data-dir "$work/data" --events /dev/full
grep -q 'event log /dev/full cannot be written' "$work/full.err" || fail "/dev/full: no clear line: $(cat "$work/full.err")"

# ---- A store that is not a regular file: one line, no hang, nothing made anywhere else ----
for kind in fifo null zero folder; do
  d="$work/store-$kind"; mkdir -p "$d"
  case $kind in
    fifo) mkfifo "$d/progress.db" ;;
    null) ln -s /dev/null "$d/progress.db" ;;
    zero) ln -s /dev/zero "$d/progress.db-wal" ;;
    folder) mkdir "$d/progress.db" ;;
  esac
  run 1 "store-$kind" --headless --no-draw --frames 5 --data-dir "$d"
  one_line "store-$kind"
  grep -q 'not a regular file' "$work/store-$kind.err" || fail "$kind: $(cat "$work/store-$kind.err")"
  run 1 "prefs-$kind" --data-dir "$d" prefs list
done
[ ! -e /dev/null-journal ] && [ ! -e /dev/null-wal ] || fail "SQLite made a journal beside /dev/null"

# ---- One game per store; the prefs command works beside it ----
"$bin" --headless --no-draw --frames 100000000 --data-dir "$work/shared" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -e "$work/shared/progress.db" ] && break; sleep 0.1; done
sleep 0.5
run 1 second --headless --no-draw --frames 5 --data-dir "$work/shared"
one_line second
grep -q 'another game is running on this store' "$work/second.err" || fail "second game: $(cat "$work/second.err")"
"$bin" --data-dir "$work/shared" prefs set TotalCoins_VoskGame 77 >/dev/null || fail "prefs set beside a game"
[ "$("$bin" --data-dir "$work/shared" prefs get TotalCoins_VoskGame)" = 77 ] || fail "prefs get beside a game"
kill "${pids[0]}"; wait "${pids[0]}" 2>/dev/null || true
pids=()
run 0 after --headless --no-draw --frames 5 --data-dir "$work/shared"

# ---- --deterministic: two runs with one seed write the same bytes ----
for n in 1 2; do
  run 0 "det$n" --headless --mission 1 --autoplay --quit-after-outcome --no-draw --seed 7 --deterministic \
    --data-dir "$work/det$n" --events "$work/det$n.jsonl"
done
cmp -s "$work/det1.jsonl" "$work/det2.jsonl" || fail "--deterministic runs differ: $(diff "$work/det1.jsonl" "$work/det2.jsonl" | head -5)"
grep -q '"type":"outcome"' "$work/det1.jsonl" || fail "the deterministic run did not reach the outcome"
grep -q load_ms "$work/det1.jsonl" && fail "--deterministic kept load_ms"
run 0 nondet --headless --scene LoadingScene --frames 200 --no-draw --data-dir "$work/nondet" --events "$work/nondet.jsonl"
grep -q '"load_ms":' "$work/nondet.jsonl" || fail "without --deterministic the load time is written"

echo "hostile runs: all checks passed"
