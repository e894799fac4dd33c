#!/bin/sh
# Rebuilds the screen layer's pictures into content/ui/: compiles the small generator
# (stb_image_write from Debian's libstb) and runs it. The same compiler and libstb give the
# same bytes, so a run on an unchanged generator leaves git clean.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=$(cd "$here/../../content/ui" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
c++ -std=c++20 -O2 -Wall -Wextra -o "$tmp/ui_pictures" "$here/UiPictures.cpp" -lstb
"$tmp/ui_pictures" "$out"
