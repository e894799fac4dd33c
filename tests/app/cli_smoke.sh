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
# ---- Scenes: the loading hand-over, and a broken scene file in a copy of the content ----
# The loading scene loads the scene named in sSceneToBeLoaded ("MenuScene" at start) two
# seconds in; the event log shows both loads with their build index and load time.
"$bin" --headless --scene LoadingScene --frames 300 --data-dir "$work/data" --events "$work/scenes.jsonl" \
  2>"$work/scenes.err" || fail "loading scene run"
grep -q '"name":"LoadingScene"' "$work/scenes.jsonl" || fail "no scene_loaded for LoadingScene"
menu_line="$(grep '"type":"scene_loaded"' "$work/scenes.jsonl" | grep '"name":"MenuScene"')" \
  || fail "the loading scene did not load MenuScene"
echo "$menu_line" | grep -q '"build_index":1' || fail "MenuScene without its build index: $menu_line"
echo "$menu_line" | grep -q '"load_ms":[0-9]' || fail "MenuScene without its load time: $menu_line"
# The request goes out at 2 s; the menu's objects are then built over frames in the background.
echo "$menu_line" | grep -Eq '"t":[23]\.[0-9]+[,}]' || fail "MenuScene not requested two seconds in and live soon after: $menu_line"
# Asking for a path instead of a build-list name is refused.
if "$bin" --headless --frames 5 --data-dir "$work/data" --scene ../scenes/MenuScene 2>"$work/path.err"; then
  fail "a path was accepted as a scene name"
fi
grep -q 'never by a path' "$work/path.err" || fail "no clear message for a scene path"
# A malformed scene in a copy of the content: one clear error line, exit code 1, no crash.
content_src="$(dirname "$0")/../../content"
cp -r "$content_src" "$work/content"
printf '{"objects": [\n  {"name": "Menu",}\n]}\n' > "$work/content/scenes/MenuScene.json"
set +e
"$bin" --headless --frames 300 --scene LoadingScene --data-dir "$work/data" --content "$work/content" \
  2>"$work/bad-scene.err"; code=$?
set -e
[ "$code" = 1 ] || fail "malformed scene: exit code $code (expected 1)"
[ "$(grep -c 'error' "$work/bad-scene.err")" = 1 ] || fail "malformed scene: not one error line: $(cat "$work/bad-scene.err")"
grep 'error' "$work/bad-scene.err" | grep -q "scenes/MenuScene.json: line 2, column" \
  || fail "malformed scene: the error names no file and line: $(cat "$work/bad-scene.err")"
# The content check on the same copy: the problem on its own line of standard output, the
# summary last, exit code 1; either order of `check` and `--content` reads the same folder.
for order in "check --content $work/content" "--content $work/content check"; do
  set +e
  # shellcheck disable=SC2086
  "$bin" $order >"$work/check.out" 2>"$work/check.err"; code=$?
  set -e
  [ "$code" = 1 ] || fail "check ($order) of a broken copy: exit code $code (expected 1)"
  grep -q "scenes/MenuScene.json: line 2, column" "$work/check.out" \
    || fail "check ($order): no line for the malformed scene: $(cat "$work/check.out")"
  tail -n 1 "$work/check.out" | grep -q '^hardcover check: .*: [0-9]* problems\?$' \
    || fail "check ($order): the summary is not the last line: $(cat "$work/check.out")"
done
# --press goes through the screen layer's press path at the given game time.
cp -r "$content_src" "$work/press"
cat > "$work/press/scenes/MenuScene.json" <<'JSON'
{"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Play", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}]}
JSON
"$bin" --headless --frames 60 --scene MenuScene --press Play@0.5 --press Nothing@0.25 --data-dir "$work/data" \
  --content "$work/press" --events "$work/press.jsonl" 2>/dev/null || fail "run with --press"
grep '"type":"button"' "$work/press.jsonl" | grep '"name":"Play"' | grep '"acted":true' | grep -q '"t":0\.5' \
  || fail "--press Play@0.5 did not press Play at 0.5 s: $(cat "$work/press.jsonl")"
grep '"type":"button"' "$work/press.jsonl" | grep '"name":"Nothing"' | grep -q '"acted":false' \
  || fail "--press of a missing button was not recorded as not acting"

# --mission 1 selects the mission and loads its catalogue scene behind the loading page.
"$bin" --headless --mission 1 --frames 600 --data-dir "$work/mission" --events "$work/mission1.jsonl" \
  2>"$work/mission1.err" || fail "run with --mission 1: $(cat "$work/mission1.err")"
grep '"type":"scene_loaded"' "$work/mission1.jsonl" | grep -q '"name":"LoadingScene"' \
  || fail "--mission 1 did not start on the loading scene"
grep '"type":"scene_loaded"' "$work/mission1.jsonl" | grep -q '"name":"Slum city_Baking"' \
  || fail "--mission 1 did not load \"Slum city_Baking\": $(grep scene_loaded "$work/mission1.jsonl")"
if "$bin" --headless --mission 56 --frames 1 --data-dir "$work/mission" 2>/dev/null; then
  fail "--mission 56 (no such mission) was accepted"
fi
if "$bin" --headless --mission 1 --scene MenuScene --frames 1 --data-dir "$work/mission" 2>/dev/null; then
  fail "--mission together with --scene was accepted"
fi
# A mission the table gives no layout yet is refused with one line, not opened on an empty street.
set +e
"$bin" --headless --mission 53 --frames 10 --data-dir "$work/mission" >/dev/null 2>"$work/mission53.err"
code=$?
set -e
[ "$code" -eq 1 ] || fail "--mission 53 (no layout yet) exited $code"
grep -q 'mission 53 "Here Comes Pain" cannot be played yet' "$work/mission53.err" \
  || fail "--mission 53 said: $(cat "$work/mission53.err")"

# --clock and --clock-speed set the device clock the lives timer reads: ten minutes of it pass
# in a second of game time, so the life due in three minutes comes in; at normal speed it does not.
for d in clock fast; do
  "$bin" --data-dir "$work/$d" prefs set Health_VoskGame 9 >/dev/null
  "$bin" --data-dir "$work/$d" prefs set UpdateEnergyTimer_Start 1 >/dev/null
  "$bin" --data-dir "$work/$d" prefs set FIRST_TIME_DATA 1 >/dev/null
done
TZ=UTC "$bin" --headless --no-draw --scene MenuScene --clock "2030-06-01 10:00:00" --clock-speed 600 --frames 120 \
  --data-dir "$work/fast" --events "$work/fast.jsonl" 2>/dev/null || fail "run with --clock-speed"
grep '"key":"UpdateEnergyTimer"' "$work/fast.jsonl" | head -1 | grep -q '"value":"2030-06-01 10:0' \
  || fail "--clock did not set the device clock: $(grep EnergyTimer "$work/fast.jsonl")"
grep '"key":"Health_VoskGame"' "$work/fast.jsonl" | grep -q '"value":10' || fail "--clock-speed 600 did not refill a life"
TZ=UTC "$bin" --headless --no-draw --scene MenuScene --clock "2030-06-01 10:00:00" --frames 120 \
  --data-dir "$work/clock" --events "$work/clock.jsonl" 2>/dev/null || fail "run with --clock"
if grep '"key":"Health_VoskGame"' "$work/clock.jsonl" | grep -q '"value":10'; then
  fail "a life came in a second of game time at clock speed 1"
fi
# A clock that is not a date and time: one clear line, exit code 2, nothing run.
for bad in "2030-02-30 10:00:00" "yesterday" "2030-06-01" "2030-06-01 25:00:00"; do
  set +e
  "$bin" --headless --frames 5 --data-dir "$work/clock" --clock "$bad" >/dev/null 2>"$work/clock.err"; code=$?
  set -e
  [ "$code" = 2 ] || fail "--clock '$bad': exit code $code (expected 2)"
  [ "$(wc -l < "$work/clock.err")" = 1 ] || fail "--clock '$bad': not one line: $(cat "$work/clock.err")"
  grep -q 'YYYY-MM-DD HH:MM:SS' "$work/clock.err" || fail "--clock '$bad': the message shows no form"
done
set +e
"$bin" --headless --frames 5 --data-dir "$work/clock" --clock-speed -1 >/dev/null 2>&1; code=$?
"$bin" --frames 5 --data-dir "$work/clock" --no-draw >/dev/null 2>&1; code2=$?
set -e
[ "$code" = 2 ] || fail "--clock-speed -1 was accepted"
[ "$code2" = 2 ] || fail "--no-draw without --headless was accepted"

echo "cli smoke: all checks passed"
