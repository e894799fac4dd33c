#!/usr/bin/env python3
"""Records what the sound card would play during a mission and reports whether the mix clips.

The game runs in real time with a window on SDL's offscreen video driver and SDL's disk audio
driver, which writes the final mix (after the master bus) to a raw file; the bot plays the
mission. The mix clips where a sample reaches full scale; a run of such samples close together
is one audible crackle (a burst).

    python3 tools/sounds/check_mix.py                       # mission 1, the release build
    python3 tools/sounds/check_mix.py --mission 7 --game build/dev/src/app/hardcover

Exit code 0 when no sample reached full scale, 1 when some did, 2 when the run itself failed.
"""
import argparse
import array
import os
import subprocess
import sys
import tempfile

FULL_SCALE = 32767
# Samples this close to full scale count as clipped: the mixer saturates at the edge itself.
CLIP_AT = 32700
BURST_GAP_S = 0.05  # clipped samples closer than this belong to one crackle


def analyse(raw, rate=44100, channels=2):
    pcm = array.array("h")
    pcm.frombytes(raw[: len(raw) - len(raw) % 2])
    if sys.byteorder == "big":
        pcm.byteswap()
    clipped, bursts, last, peak = 0, 0, None, 0
    gap = int(BURST_GAP_S * rate)
    for i, v in enumerate(pcm):
        a = abs(v)
        if a > peak:
            peak = a
        if a >= CLIP_AT:
            clipped += 1
            frame = i // channels
            if last is None or frame - last > gap:
                bursts += 1
            last = frame
    seconds = len(pcm) / channels / rate
    return {"seconds": seconds, "clipped": clipped, "bursts": bursts, "peak": peak / FULL_SCALE}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.normpath(os.path.join(here, "..", ".."))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", default=os.path.join(root, "build", "release", "src", "app", "hardcover"))
    ap.add_argument("--mission", type=int, default=1)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--keep", help="keep the recording (raw signed 16-bit stereo, 44.1 kHz) here")
    args = ap.parse_args()
    if not os.access(args.game, os.X_OK):
        print(f"check_mix: no game at {args.game} (build it first)", file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory() as tmp:
        out = args.keep or os.path.join(tmp, "mix.raw")
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=out)
        cmd = [args.game, "--mission", str(args.mission), "--autoplay", "--quit-after-outcome",
               "--seed", str(args.seed), "--data-dir", os.path.join(tmp, "store"), "--width", "640", "--height", "360"]
        run = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if run.returncode != 0:
            print(run.stdout[-3000:])
            print(f"check_mix: the run ended with exit code {run.returncode}", file=sys.stderr)
            return 2
        if not os.path.exists(out) or os.path.getsize(out) == 0:
            print("check_mix: SDL's disk audio driver wrote nothing", file=sys.stderr)
            return 2
        with open(out, "rb") as f:
            r = analyse(f.read())
    print(f"mission {args.mission}: {r['seconds']:.1f} s recorded, peak {r['peak']:.3f} of full scale, "
          f"{r['clipped']} clipped samples in {r['bursts']} bursts")
    return 0 if r["clipped"] == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
