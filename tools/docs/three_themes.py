#!/usr/bin/env python3
# The README's picture of the three themes side by side, docs/three-themes.png: one frame of
# the slum, of the Arabic city and of the dock, each from the autoplay bot's run of one of its
# missions, taken with the release game in a window without a display (SDL's offscreen driver)
# and put side by side at half size.
#
#   python3 tools/docs/three_themes.py [--game build/release/src/app/hardcover]
#                                      [--content DIR] [--out docs/three-themes.png]
#
# Only the standard library: the game writes 8-bit RGB or RGBA PNGs, read and written here with
# zlib. A frame that cannot be taken (the mission does not play in this content) stops the
# script with the game's own error.
import argparse
import os
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# (theme, mission, frame time, frames): the slum street from mission 3's cover, the Great Square
# through the arcade's gate at the end of mission 31, the dock's Quay Road from mission 38.
SHOTS = [
    ("slum", 3, 0.05, 700),
    ("arabic", 31, 0.05, 1750),
    ("dock", 38, 0.05, 700),
]
WIDTH, HEIGHT = 1280, 720
GAP = 6  # a dark band between the frames [pixels of the result]


def read_png(path):
    """(width, height, rows of RGB bytes) of an 8-bit, non-interlaced RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, width = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlacing is read")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    if width is None:
        raise ValueError(f"{path}: no header")
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        if channels == 4:
            line = bytearray(v for i, v in enumerate(line) if i % 4 != 3)
        rows.append(line)
    return width, height, rows


def half(rows, width):
    """The picture at half size, each pixel the mean of a 2x2 block."""
    out = []
    for y in range(0, len(rows) - 1, 2):
        r0, r1 = rows[y], rows[y + 1]
        line = bytearray()
        for x in range(0, width - 1, 2):
            for ch in range(3):
                i, j = 3 * x + ch, 3 * (x + 1) + ch
                line.append((r0[i] + r0[j] + r1[i] + r1[j] + 2) // 4)
        out.append(line)
    return out


def write_png(path, width, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, len(rows), 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def shoot(game, content, mission, dt, frames, out):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    with tempfile.TemporaryDirectory() as data:
        cmd = [game, "--mission", str(mission), "--autoplay", "--seed", "1", "--dt", str(dt),
               "--frames", str(frames), "--width", str(WIDTH), "--height", str(HEIGHT),
               "--data-dir", data, "--log-level", "error", "--screenshot", out]
        if content:
            cmd += ["--content", content]
        done = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0 or not os.path.exists(out):
        sys.exit(f"three_themes: mission {mission} gave no frame (exit {done.returncode}): {done.stderr.strip()}")


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "release", "src", "app", "hardcover"))
    ap.add_argument("--content", default="", help="the content folder (default: the game's own)")
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "three-themes.png"))
    args = ap.parse_args()
    frames = []
    with tempfile.TemporaryDirectory() as work:
        for theme, mission, dt, count in SHOTS:
            path = os.path.join(work, theme + ".png")
            shoot(args.game, args.content, mission, dt, count, path)
            width, height, rows = read_png(path)
            frames.append((width // 2, half(rows, width)))
    height = min(len(rows) for _, rows in frames)
    band = bytearray(b"\x12\x14\x18" * GAP)
    out = []
    for y in range(height):
        line = bytearray()
        for k, (_, rows) in enumerate(frames):
            if k:
                line += band
            line += rows[y]
        out.append(line)
    total = sum(w for w, _ in frames) + GAP * (len(frames) - 1)
    write_png(args.out, total, out)
    print(f"three_themes: wrote {args.out} ({total}x{height})")


if __name__ == "__main__":
    main()
