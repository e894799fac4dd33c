#!/bin/sh
# Rebuilds the screen layer's pictures into this folder: compiles the small
# generator (stb_image_write from Debian's libstb) and runs it.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
c++ -std=c++20 -O2 -Wall -Wextra -o "$tmp/ui_pictures" "$here/generator/UiPictures.cpp" -lstb
"$tmp/ui_pictures" "$here"
