#!/bin/bash
# The real game draws its menu and mission 1 at every screen shape it supports, portrait phones
# to 21:9, and writes each picture at the window's size (the layout itself is checked in
# menuscene_tests and mission_tests: the key controls lie whole on screen and apart).
set -euo pipefail
game=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
for size in 720x1280 1080x2400 800x600 1024x768 1280x720 2520x1080; do
  w=${size%x*}; h=${size#*x}
  for what in menu mission; do
    args=()
    [ "$what" = mission ] && args=(--mission 1)
    out="$tmp/$what-$size.png"
    if ! "$game" --data-dir "$tmp/store-$what-$size" --width "$w" --height "$h" --frames 30 --dt 0.0166667 \
         --screenshot "$out" "${args[@]}" > "$tmp/log" 2>&1; then
      echo "FAIL: $what at $size: the game ended badly"; cat "$tmp/log"; fail=1; continue
    fi
    got=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$out")
    if [ "$got" != "$size" ]; then echo "FAIL: $what at $size wrote a $got picture"; fail=1; fi
  done
done
[ $fail -eq 0 ] && echo "screen_shapes: 12 pictures at 6 shapes"
exit $fail
