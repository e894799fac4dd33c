#!/usr/bin/env bash
# The real `hardcover` binary drawing the RenderTest scene: screenshots with no
# display at all (SDL's offscreen driver) and under Xvfb, at a desktop and a
# phone size, and the clear refusals around them.
set -euo pipefail
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# PNG width and height from the IHDR chunk.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{printf "%dx%d\n", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }

run() { env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin" --data-dir "$work/data" "$@"; }

# No display and no driver named: the offscreen driver is chosen by itself.
run --scene RenderTest --frames 10 --screenshot "$work/desk.png" > "$work/out.txt" || fail "offscreen screenshot"
grep -q "wrote $work/desk.png" "$work/out.txt" || fail "no report of the written file"
[ "$(png_size "$work/desk.png")" = "1280x720" ] || fail "desktop size $(png_size "$work/desk.png")"
run --scene RenderTest --frames 10 --width 1560 --height 720 --screenshot "$work/phone.png" >/dev/null || fail "phone screenshot"
[ "$(png_size "$work/phone.png")" = "1560x720" ] || fail "phone size $(png_size "$work/phone.png")"

# Under Xvfb, when it is installed.
if command -v xvfb-run >/dev/null; then
  env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1600x900x24" "$bin" --data-dir "$work/data" \
    --scene RenderTest --frames 5 --screenshot "$work/xvfb.png" >/dev/null 2>"$work/xvfb.err" \
    || { cat "$work/xvfb.err" >&2; fail "screenshot under Xvfb"; }
  [ "$(png_size "$work/xvfb.png")" = "1280x720" ] || fail "Xvfb size"
fi

# A screenshot needs real pixels: refused with --headless, exit code 2.
set +e
run --headless --screenshot "$work/x.png" >/dev/null 2>"$work/h.err"; code=$?
set -e
[ "$code" = 2 ] || fail "--headless --screenshot exit code $code"
grep -q "headless" "$work/h.err" || fail "no reason given for refusing --headless --screenshot"
# A window to play in needs a display: one clear line, exit 1.
set +e
run --scene RenderTest >/dev/null 2>"$work/d.err"; code=$?
set -e
[ "$code" = 1 ] || fail "no-display exit code $code"
grep -q "no display" "$work/d.err" || fail "no reason given without a display"
# An unwritable screenshot path fails the run.
set +e
run --scene RenderTest --screenshot "$work/missing/dir/x.png" >/dev/null 2>"$work/w.err"; code=$?
set -e
[ "$code" = 1 ] || fail "unwritable screenshot exit code $code"
echo "screenshot smoke: all checks passed"
