#!/usr/bin/env python3
"""Synthesises every sound effect and music track of the game into content/sounds/.

Nothing is recorded or downloaded: each sound is built here from oscillators, filtered
noise and envelopes, and each music track from note lists played by small synthesised
instruments (drums, bass, pads, leads). Every random source has a fixed seed, so a run
gives the same files byte for byte. Only the Python standard library and sox (for the Ogg
Vorbis encoding) are needed; the game itself only reads the checked-in .ogg files.

    python3 tools/sounds/make_sounds.py              # everything, into content/sounds/
    python3 tools/sounds/make_sounds.py --only rifle_shot,music_slum
    python3 tools/sounds/make_sounds.py --out /tmp/s --wav   # also keep the .wav files
"""

import argparse
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time
import wave
from array import array

SR = 44100  # the mixer's own rate: SDL's rate conversion would cut the end off every clip
TAU = 2.0 * math.pi
MUSIC_QUALITY = 3  # Ogg Vorbis quality (-1..10): music is long, so kept moderate
EFFECT_QUALITY = 4


# ---------------------------------------------------------------------------------------------
# Buffers and basic signals. Buffers are array('f'); lengths are in samples unless a name
# says seconds.


def zeros(n):
    return array("f", bytes(4 * max(0, int(n))))


def samples(seconds):
    return int(round(seconds * SR))


def mix(dst, src, at=0, gain=1.0, wrap=False):
    """Adds src into dst from sample `at`. With wrap, whatever runs past the end comes in
    again at the start, which is what makes a loop seamless: a note's tail rings on into
    the next pass."""
    n = len(dst)
    if n == 0:
        return dst
    at = int(at)
    if wrap:
        at %= n
    for i, v in enumerate(src):
        j = at + i
        if j >= n:
            if not wrap:
                break
            j %= n
        elif j < 0:
            continue
        dst[j] += v * gain
    return dst


def scale(x, g):
    return array("f", (v * g for v in x))


def noise(n, rng):
    u = rng.uniform
    return array("f", (u(-1.0, 1.0) for _ in range(int(n))))


def exp_env(n, tau, attack=0.0):
    """1 → 0 exponential decay with time constant `tau` seconds, after a linear attack."""
    a = samples(attack)
    k = math.exp(-1.0 / (tau * SR)) if tau > 0 else 0.0
    out = zeros(n)
    v = 1.0
    for i in range(int(n)):
        if i < a:
            out[i] = (i + 1) / a
        else:
            out[i] = v
            v *= k
    return out


def adsr(n, attack, decay, sustain, release):
    """Gate of n samples: attack, decay to `sustain`, hold, then release inside the note."""
    a, d, r = samples(attack), samples(decay), samples(release)
    out = zeros(n)
    rel_start = max(0, n - r)
    for i in range(n):
        if i < a:
            v = i / max(1, a)
        elif i < a + d:
            v = 1.0 - (1.0 - sustain) * (i - a) / max(1, d)
        else:
            v = sustain
        if i >= rel_start:
            v *= max(0.0, (n - i) / max(1, r))
        out[i] = v
    return out


def multiply(x, e):
    return array("f", (a * b for a, b in zip(x, e)))


def fade(x, fade_in=0.0, fade_out=0.0):
    n = len(x)
    fi, fo = samples(fade_in), samples(fade_out)
    for i in range(min(fi, n)):
        x[i] *= i / fi
    for i in range(min(fo, n)):
        x[n - 1 - i] *= i / fo
    return x


def normalize(x, peak):
    m = max((abs(v) for v in x), default=0.0)
    return scale(x, peak / m) if m > 0 else x


def softclip(x, drive=1.0):
    t = math.tanh
    norm = t(drive)
    return array("f", (t(v * drive) / norm for v in x))


# ---------------------------------------------------------------------------------------------
# Oscillators with a frequency that may follow a curve (a function of time in seconds).


def _poly_blep(t, dt):
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def osc(kind, n, freq, phase=0.0, pulse=0.5):
    """kind: sine, saw, square, triangle. freq: Hz, or a function of seconds. Saw and
    square are band-limited (polyBLEP) so high notes do not alias into hiss."""
    out = zeros(n)
    p = phase % 1.0
    const = not callable(freq)
    dt = (freq / SR) if const else 0.0
    dc = 2.0 * pulse - 1.0
    sin = math.sin
    for i in range(int(n)):
        if not const:
            dt = freq(i / SR) / SR
        if kind == "sine":
            v = sin(TAU * p)
        elif kind == "saw":
            v = 2.0 * p - 1.0 - _poly_blep(p, dt)
        elif kind == "square":
            # Less than half duty leans negative; the offset is taken off so pulses stay centred.
            v = (1.0 if p < pulse else -1.0) + _poly_blep(p, dt) - _poly_blep((p - pulse) % 1.0, dt) - dc
        else:  # triangle
            v = 4.0 * abs(p - 0.5) - 1.0
        out[i] = v
        p += dt
        if p >= 1.0:
            p -= 1.0
    return out


def glide(f0, f1, tau):
    """Exponential pitch drop from f0 towards f1 with time constant tau (drums, thumps)."""
    return lambda t: f1 + (f0 - f1) * math.exp(-t / tau)


# ---------------------------------------------------------------------------------------------
# Filters. The state-variable filter is the zero-delay ("TPT") form, which stays stable for
# any cutoff, so sweeps can run up to the top of the band.


def svf(x, cutoff, q=0.707, mode="low"):
    """cutoff: Hz or a function of seconds. mode: low, band, high."""
    out = zeros(len(x))
    k = 1.0 / q
    ic1 = ic2 = 0.0
    const = not callable(cutoff)
    tan = math.tan

    def coeffs(fc):
        g = tan(math.pi * min(fc, SR * 0.45) / SR)
        a1 = 1.0 / (1.0 + g * (g + k))
        return a1, g * a1, g * g * a1

    a1, a2, a3 = coeffs(cutoff if const else cutoff(0.0))
    for i, v0 in enumerate(x):
        if not const and (i & 15) == 0:  # a new coefficient every 0.5 ms is smooth enough
            a1, a2, a3 = coeffs(cutoff(i / SR))
        v3 = v0 - ic2
        v1 = a1 * ic1 + a2 * v3
        v2 = ic2 + a2 * ic1 + a3 * v3
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        if mode == "low":
            out[i] = v2
        elif mode == "band":
            out[i] = v1
        else:
            out[i] = v0 - k * v1 - v2
    return out


def onepole_low(x, cutoff):
    a = math.exp(-TAU * cutoff / SR)
    out = zeros(len(x))
    y = 0.0
    for i, v in enumerate(x):
        y = v + a * (y - v)
        out[i] = y
    return out


def echo(x, delay, feedback, gain, tail_seconds, damp=3000.0):
    """Repeats of x every `delay` seconds, each quieter by `feedback` and duller, as an echo
    off far walls is."""
    d = samples(delay)
    n = len(x) + samples(tail_seconds)
    out = zeros(n)
    mix(out, x)
    rep, g, k = x, gain, 1
    while g > 0.01 and k * d < n:
        rep = onepole_low(rep, damp)
        mix(out, rep, k * d, g)
        g *= feedback
        k += 1
    return out


class Room:
    """A small Schroeder reverb (parallel damped combs into two all-passes)."""

    COMBS = (0.0297, 0.0371, 0.0411, 0.0437)
    ALLPASSES = (0.0050, 0.0017)

    def __init__(self, size=1.0, decay=0.82, damp=0.35):
        self.combs = [[zeros(samples(c * size)), 0, 0.0] for c in self.COMBS]
        self.aps = [[zeros(samples(a * size)), 0] for a in self.ALLPASSES]
        self.decay, self.damp = decay, damp

    def process(self, x, out=None):
        out = out if out is not None else zeros(len(x))
        fb, damp = self.decay, self.damp
        combs, aps = self.combs, self.aps
        for i, v in enumerate(x):
            acc = 0.0
            for c in combs:
                line, pos, low = c
                y = line[pos]
                low = y + damp * (low - y)
                line[pos] = v + low * fb
                c[1] = pos + 1 if pos + 1 < len(line) else 0
                c[2] = low
                acc += y
            acc *= 0.25
            for a in aps:
                line, pos = a
                b = line[pos]
                line[pos] = acc + b * 0.5
                acc = b - acc * 0.5
                a[1] = pos + 1 if pos + 1 < len(line) else 0
            out[i] = acc
        return out


def reverb(x, wet, size=1.0, decay=0.82, tail_seconds=1.0, damp=0.35):
    """Dry signal plus room, with a tail appended (one-shot effects)."""
    padded = zeros(len(x) + samples(tail_seconds))
    mix(padded, x)
    room = Room(size, decay, damp).process(padded)
    return array("f", (d + wet * r for d, r in zip(padded, room)))


def loop_reverb(x, wet, size=1.0, decay=0.82, damp=0.35):
    """Room on a loop: the reverb first hears the loop's last seconds, so the tail that
    rings over the loop point is the one the music would really have there."""
    room = Room(size, decay, damp)
    warm = min(len(x), samples(3.0))
    room.process(x[len(x) - warm:])
    wet_sig = room.process(x)
    return array("f", (d + wet * r for d, r in zip(x, wet_sig)))


# ---------------------------------------------------------------------------------------------
# Notes.

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    """'C4' = 60; 'F#3', 'Bb4'."""
    base = NOTE_INDEX[name[0]]
    i = 1
    while i < len(name) and name[i] in "#b":
        base += 1 if name[i] == "#" else -1
        i += 1
    return base + 12 * (int(name[i:]) + 1)


def hz(note):
    m = midi(note) if isinstance(note, str) else note
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


def parse_line(text):
    """'E5/4 G5/2 r/2' → [(start_step, note or None, steps)]; lengths in sixteenths."""
    out, step = [], 0
    for tok in text.split():
        if tok == "|":
            continue
        name, length = tok.split("/")
        steps = float(length)
        out.append((step, None if name == "r" else name, steps))
        step += steps
    return out


CHORDS = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10),
          "sus4": (0, 5, 7), "5": (0, 7, 12), "maj7": (0, 4, 7, 11)}


def chord(symbol, octave=3):
    """'Em' → MIDI notes of E minor with the root in `octave`; 'F#m', 'Bb', 'C7'."""
    root = symbol[0]
    rest = symbol[1:]
    if rest[:1] in ("#", "b"):
        root += rest[0]
        rest = rest[1:]
    r = midi(root + str(octave))
    return [r + i for i in CHORDS[rest]]


# ---------------------------------------------------------------------------------------------
# Instruments. Each returns a mono buffer for one hit or one note, made deterministic by its
# own seed; a cache keeps a repeated note from being synthesised twice.

_cache = {}


def cached(key, make):
    if key not in _cache:
        _cache[key] = make()
    return _cache[key]


def kick(tone=48.0, punch=160.0, decay=0.32, click=0.35, seed=1):
    def make():
        n = samples(decay * 4)
        body = multiply(osc("sine", n, glide(punch, tone, 0.035)), exp_env(n, decay))
        tick = multiply(svf(noise(n, random.Random(seed)), 3500, 0.8, "band"), exp_env(n, 0.004))
        return softclip(mix(body, tick, 0, click), 1.6)

    return cached(("kick", tone, punch, decay, click, seed), make)


def snare(tone=190.0, decay=0.16, bright=5000.0, seed=2):
    def make():
        n = samples(decay * 4)
        rng = random.Random(seed)
        head = mix(scale(osc("sine", n, glide(tone * 1.5, tone, 0.02)), 0.6),
                   osc("sine", n, tone * 1.78), 0, 0.25)
        head = multiply(head, exp_env(n, 0.045))
        wires = multiply(svf(noise(n, rng), bright, 0.6, "band"), exp_env(n, decay))
        wires = mix(wires, multiply(svf(noise(n, rng), 1800, 0.7, "high"), exp_env(n, decay * 0.6)), 0, 0.6)
        return softclip(mix(head, wires, 0, 0.9), 1.3)

    return cached(("snare", tone, decay, bright, seed), make)


def clap(seed=3):
    def make():
        n = samples(0.45)
        rng = random.Random(seed)
        src = svf(noise(n, rng), 1300, 1.2, "band")
        env = zeros(n)
        for burst in (0.0, 0.011, 0.022):
            b = samples(burst)
            for i in range(samples(0.010)):
                if b + i < n:
                    env[b + i] = max(env[b + i], math.exp(-i / (0.003 * SR)))
        tail = exp_env(n, 0.09)
        t0 = samples(0.03)
        for i in range(t0, n):
            env[i] = max(env[i], tail[i - t0] * 0.8)
        return multiply(src, env)

    return cached(("clap", seed), make)


_HAT_PARTIALS = (205.3, 304.4, 369.6, 522.7, 540.0, 800.0)


def hat(decay=0.04, seed=4, tone=1.0):
    """Six inharmonic squares and noise through a high band: a metal cymbal sound."""

    def make():
        n = samples(decay * 5 + 0.01)
        metal = zeros(n)
        for f in _HAT_PARTIALS:
            mix(metal, osc("square", n, f * 1.6 * tone), 0, 1.0 / 6)
        mix(metal, noise(n, random.Random(seed)), 0, 0.5)
        metal = svf(svf(metal, 7000 * tone, 0.9, "high"), 11000, 0.7, "low")
        return multiply(metal, exp_env(n, decay, 0.0008))

    return cached(("hat", decay, seed, tone), make)


def crash(seed=5, decay=1.2):
    def make():
        n = samples(decay * 3.5)
        rng = random.Random(seed)
        metal = zeros(n)
        for f in _HAT_PARTIALS:
            mix(metal, osc("square", n, f * 1.13), 0, 1.0 / 6)
        mix(metal, noise(n, rng), 0, 0.8)
        metal = svf(metal, 4200, 0.7, "high")
        return multiply(metal, exp_env(n, decay, 0.002))

    return cached(("crash", seed, decay), make)


def tom(freq=110.0, decay=0.35, seed=6):
    def make():
        n = samples(decay * 4)
        body = multiply(osc("sine", n, glide(freq * 1.6, freq, 0.05)), exp_env(n, decay))
        skin = multiply(svf(noise(n, random.Random(seed)), freq * 4, 1.5, "band"), exp_env(n, 0.03))
        return softclip(mix(body, skin, 0, 0.5), 1.4)

    return cached(("tom", freq, decay, seed), make)


def doum(seed=7):
    """The darbuka's deep open stroke."""

    def make():
        n = samples(0.9)
        body = multiply(osc("sine", n, glide(160, 96, 0.04)), exp_env(n, 0.22))
        ring = multiply(osc("sine", n, 96 * 2.3), exp_env(n, 0.09))
        skin = multiply(svf(noise(n, random.Random(seed)), 600, 1.0, "band"), exp_env(n, 0.02))
        return mix(mix(body, ring, 0, 0.25), skin, 0, 0.4)

    return cached(("doum", seed), make)


def tek(bright=1.0, seed=8):
    """The darbuka's dry rim stroke; bright < 1 gives the softer 'ka'."""

    def make():
        n = samples(0.18)
        snap = multiply(svf(noise(n, random.Random(seed)), 3800 * bright, 1.4, "band"), exp_env(n, 0.018))
        ping = multiply(osc("sine", n, 620 * bright), exp_env(n, 0.015))
        return scale(mix(snap, ping, 0, 0.6), bright)

    return cached(("tek", bright, seed), make)


def clank(freq=520.0, decay=0.25, index=3.0):
    """A struck steel part (FM with an inharmonic ratio): the dock's percussion."""

    def make():
        n = samples(decay * 4)
        out = zeros(n)
        sin = math.sin
        k = math.exp(-1.0 / (decay * SR))
        ki = math.exp(-1.0 / (0.05 * SR))
        a = 1.0
        ind = index
        for i in range(n):
            t = i / SR
            out[i] = sin(TAU * freq * t + ind * sin(TAU * freq * 1.414 * t)) * a
            a *= k
            ind *= ki
        return out

    return cached(("clank", freq, decay, index), make)


def shaker(seed=9):
    def make():
        n = samples(0.12)
        return multiply(svf(noise(n, random.Random(seed)), 6500, 0.8, "high"), adsr(n, 0.012, 0.05, 0.0, 0.01))

    return cached(("shaker", seed), make)


def bass(note, steps, step_s, kind="saw", cutoff=900.0, env_amt=1400.0, decay=0.09, sub=0.6):
    """A filtered saw or square with a sine an octave down, plucked by a filter envelope."""

    def make():
        n = samples(steps * step_s)
        f = hz(note)
        wave_ = osc(kind, n, f)
        filt = svf(wave_, lambda t: cutoff + env_amt * math.exp(-t / decay), 1.1, "low")
        mix(filt, osc("sine", n, f / 2 if f > 70 else f), 0, sub)
        return multiply(filt, adsr(n, 0.004, 0.1, 0.8, min(0.04, n / SR / 3)))

    return cached(("bass", note, steps, step_s, kind, cutoff, env_amt, decay, sub), make)


def pad(notes, seconds, bright=1400.0, attack=0.5, release=0.8, detune=0.004):
    """Slow detuned saws, low-passed: a string-section bed under the tune."""

    def make():
        n = samples(seconds)
        out = zeros(n)
        for m in notes:
            f = hz(m)
            for d, ph in ((-detune, 0.13), (detune, 0.61)):
                mix(out, osc("saw", n, f * (1.0 + d), ph), 0, 1.0 / (2 * len(notes)))
        out = svf(out, bright, 0.8, "low")
        return multiply(out, adsr(n, attack, 0.3, 0.85, release))

    return cached(("pad", tuple(notes), seconds, bright, attack, release, detune), make)


def lead(note, seconds, kind="square", bright=3200.0, vibrato=0.004, attack=0.012, release=0.09, pulse=0.35):
    """The tune: a pulse (or saw 'brass') with delayed vibrato and a gentle filter opening."""

    def make():
        n = samples(seconds)
        f = hz(note)

        def freq(t):
            depth = vibrato * min(1.0, max(0.0, (t - 0.15) / 0.2))
            return f * (1.0 + depth * math.sin(TAU * 5.5 * t))

        if kind == "brass":
            w = mix(osc("saw", n, freq), osc("saw", n, lambda t: freq(t) * 1.003, 0.4), 0, 0.7)
            w = svf(w, lambda t: bright * (0.35 + 0.65 * min(1.0, t / 0.07)), 0.9, "low")
        else:
            w = svf(osc(kind, n, freq, 0.0, pulse), bright, 0.7, "low")
        return multiply(w, adsr(n, attack, 0.12, 0.75, min(release, n / SR / 2)))

    return cached(("lead", note, seconds, kind, bright, vibrato, attack, release, pulse), make)


def pluck(note, seconds, damping=0.996, bright=0.5, seed=10):
    """Karplus-Strong string: a burst of noise ringing in a tuned delay line (oud, guitar)."""

    def make():
        n = samples(seconds)
        f = hz(note)
        period = SR / f
        p = int(period)
        frac = period - p
        rng = random.Random(seed + int(f))
        line = [rng.uniform(-1, 1) for _ in range(p + 2)]
        # A softer pluck: smooth the burst before it rings.
        for _ in range(2):
            line = [(line[i] + line[i - 1]) * 0.5 for i in range(len(line))]
        out = zeros(n)
        prev = 0.0
        for i in range(n):
            a = line[i % (p + 1)]
            b = line[(i + 1) % (p + 1)]
            v = a + (b - a) * frac
            new = damping * ((1 - bright) * v + bright * prev)
            prev = v
            line[i % (p + 1)] = new
            out[i] = v
        env = adsr(n, 0.002, 0.0, 1.0, min(0.06, seconds / 3))
        return svf(multiply(out, env), 5000, 0.7, "low")

    return cached(("pluck", note, seconds, damping, bright, seed), make)


def epiano(note, seconds):
    """A soft electric piano: a sine with a decaying FM bell on top."""

    def make():
        n = samples(seconds)
        f = hz(note)
        out = zeros(n)
        sin = math.sin
        k = math.exp(-1.0 / (1.1 * SR))
        ki = math.exp(-1.0 / (0.25 * SR))
        a, ind = 1.0, 1.8
        for i in range(n):
            t = i / SR
            out[i] = sin(TAU * f * t + ind * sin(TAU * f * t)) * a
            a *= k
            ind *= ki
        return multiply(out, adsr(n, 0.003, 0.0, 1.0, min(0.12, seconds / 3)))

    return cached(("epiano", note, seconds), make)


def bell(note, seconds):
    def make():
        n = samples(seconds)
        f = hz(note)
        out = zeros(n)
        sin = math.sin
        k = math.exp(-1.0 / (0.6 * SR))
        a = 1.0
        for i in range(n):
            t = i / SR
            out[i] = (sin(TAU * f * t + 1.2 * a * sin(TAU * f * 3.5 * t)) + 0.3 * sin(TAU * f * 2 * t)) * a
            a *= k
        return multiply(out, adsr(n, 0.002, 0.0, 1.0, min(0.1, seconds / 3)))

    return cached(("bell", note, seconds), make)


# ---------------------------------------------------------------------------------------------
# Music: a song is a set of buses (drums, bass, harmony, lead) of one loop length; parts are
# placed by bar and sixteenth, and everything wraps round so the loop point is seamless.


class Song:
    BUSES = ("drums", "bass", "harmony", "lead")

    def __init__(self, bpm, bars):
        self.step = 60.0 / bpm / 4.0
        self.bars = bars
        self.n = samples(bars * 16 * self.step)
        self.bus = {b: zeros(self.n) for b in self.BUSES}

    def pos(self, bar, step=0.0):
        return int(round((bar * 16 + step) * self.step * SR))

    def hit(self, bus, sound, bar, step=0.0, gain=1.0):
        mix(self.bus[bus], sound, self.pos(bar, step), gain, wrap=True)

    def pattern(self, bus, bars, grid, sounds, gain=1.0, swing=0.0):
        """grid: {'k': 'x...x...', ...} with one character per sixteenth; 'x' full, 'o'
        softer, '.' rest. sounds: {'k': buffer}."""
        for bar in bars:
            for key, row in grid.items():
                for s, ch in enumerate(row):
                    if ch in "xo":
                        off = swing if s % 2 else 0.0
                        self.hit(bus, sounds[key], bar, s + off, gain * (1.0 if ch == "x" else 0.55))

    def line(self, bus, bar, text, voice, gain=1.0, legato=1.0):
        for step, note, steps in parse_line(text):
            if note:
                self.hit(bus, voice(note, steps * self.step * legato), bar, step, gain)

    def render(self, levels, room=None, peak=0.89):
        out = zeros(self.n)
        for name, g in levels.items():
            mix(out, self.bus[name], 0, g)
        if room:
            send = zeros(self.n)
            for name, g in room["send"].items():
                mix(send, self.bus[name], 0, g)
            wet = loop_reverb(send, 1.0, room.get("size", 1.0), room.get("decay", 0.82))
            mix(out, array("f", (w - d for w, d in zip(wet, send))), 0, room.get("wet", 0.3))
        out = softclip(normalize(out, 1.0), 1.2)
        # The saturation leans a little to one side; a constant offset can come off a loop
        # without touching its seam.
        mean = sum(out) / len(out)
        return normalize(array("f", (v - mean for v in out)), peak)


def progression(song, bars, chords, make, per_bar=1):
    """Plays make(chord_symbol, bar) for each bar of `bars`, cycling through `chords`."""
    for i, bar in enumerate(bars):
        make(chords[(i // per_bar) % len(chords)], bar)


def bass_riff(song, bar, symbol, riff, voice, gain=1.0):
    """riff: [(step, interval, steps)] over the chord's root in octave 2."""
    root = chord(symbol, 2)[0]
    for step, interval, steps in riff:
        song.hit("bass", voice(root + interval, steps * song.step), bar, step, gain)


def music_slum():
    """Theme 1, the slums: tense and percussive. E minor with its dark flat second,
    120 BPM, 40 bars (80 s)."""
    s = Song(120, 40)
    kit = {"k": kick(), "s": snare(), "h": hat(0.035), "H": hat(0.2, 11), "t": tom(98), "T": tom(147),
           "c": clap(), "r": snare(230, 0.08, 6500, 12)}
    A = range(0, 8)
    B = range(8, 16)
    BRK = range(16, 24)
    A2 = range(24, 32)
    B2 = range(32, 40)
    full = {"k": "x..x..x...x..x..", "s": "....x.......x...", "h": "x.oxx.oxx.oxx.ox"}
    driving = {"k": "x..x..x.x.x..x..", "s": "....x..o....x..o", "h": "xoxoxoxoxoxoxoxo", "t": "..............x."}
    taiko = {"t": "x.....x...x.....", "T": "......x.....x.x.", "h": "..x...x...x...x."}
    s.pattern("drums", [*A, *A2], full, kit)
    s.pattern("drums", [*B, *B2], driving, kit)
    s.pattern("drums", BRK, taiko, kit)
    # Fills close every fourth bar, and the last bar rolls back into the top of the loop.
    for bar in range(3, 40, 4):
        s.pattern("drums", [bar], {"r": "........x.x.xxxx"}, kit, 0.7)
    s.pattern("drums", [39], {"r": "xxxxxxxxxxxxxxxx", "T": "x...x...x...x..."}, kit, 0.8)
    for bar in (0, 8, 24, 32):
        s.hit("drums", crash(), bar, 0, 0.55)

    prog_a = ["Em", "F", "D", "B"]
    prog_b = ["Am", "C", "Em", "B7"]
    ostinato = [(i, iv, 1) for i, iv in enumerate((0, 0, 12, 0, 0, 0, 12, 0, 0, 0, 12, 0, 0, 12, 7, 12))]
    pulse = [(i * 2, 0, 1.6) for i in range(8)]

    def bvoice(m, secs):
        return bass(m, secs / s.step, s.step, "saw", 500, 1800, 0.05)

    for bars_, prog in ((A, prog_a), (B, prog_b), (A2, prog_a), (B2, prog_b)):
        progression(s, bars_, prog, lambda c, bar: bass_riff(s, bar, c, ostinato, bvoice))
    progression(s, BRK, prog_a, lambda c, bar: bass_riff(s, bar, c, pulse, bvoice, 0.9))

    for bars_, prog in ((A, prog_a), (B, prog_b), (BRK, prog_a), (A2, prog_a), (B2, prog_b)):
        progression(s, bars_, prog, lambda c, bar: s.hit("harmony", pad(chord(c, 3), 16 * s.step, 1100), bar))
    # Breakdown: a guitar-like pluck spells the chords out.
    arp = [0, 1, 2, 1, 0, 2, 1, 2, 0, 1, 2, 1, 0, 2, 1, 2]
    for i, bar in enumerate(BRK):
        notes = chord(prog_a[i % 4], 4)
        for st, idx in enumerate(arp):
            s.hit("harmony", pluck(notes[idx % len(notes)], 0.5, 0.994), bar, st, 0.5)
    # Stabs on the off-beats of the B sections.
    for i, bar in enumerate([*B, *B2]):
        for st in (2, 6, 10):
            s.hit("harmony", lead(chord(prog_b[i % 4], 4)[0], 0.12, "brass", 2600), bar, st, 0.35)

    phrase_a = ("E5/6 G5/2 F#5/4 E5/4 | F5/8 C5/4 r/4 | D5/4 F#5/4 A5/6 G5/2 | F#5/12 D#5/4")
    phrase_b = ("A5/3 A5/3 B5/2 C6/4 B5/4 | G5/6 E5/2 G5/4 C6/4 | B5/8 G5/4 E5/4 | F#5/4 A5/4 D#5/8")

    def lv(note, secs):
        return lead(note, secs, "square", 2800, 0.005, pulse=0.3)

    for start in (0, 4, 24, 28):
        s.line("lead", start, phrase_a if start in (0, 24) else phrase_a.replace("F#5/12 D#5/4", "F#5/8 B4/8"), lv, 0.8)
    for start in (8, 12, 32, 36):
        s.line("lead", start, phrase_b, lambda n, sec: lead(n, sec, "brass", 3000), 0.8)
    return s.render({"drums": 1.0, "bass": 0.8, "harmony": 0.5, "lead": 0.55},
                    {"send": {"drums": 0.25, "harmony": 0.6, "lead": 0.7}, "wet": 0.35, "size": 1.3})


def music_menu():
    """The main menu: a heroic march in D minor, 100 BPM, 32 bars (77 s)."""
    s = Song(100, 32)
    kit = {"k": kick(52, 150, 0.4), "s": snare(200, 0.2, 4500), "r": snare(240, 0.07, 6000, 13),
           "h": hat(0.03), "t": tom(90, 0.5), "T": tom(130, 0.45)}
    INTRO, A1, A2, BR, A3 = range(0, 4), range(4, 12), range(12, 20), range(20, 28), range(28, 32)
    march = {"k": "x.......x.......", "s": "....x.......x...", "r": "......o.o.o...o.", "h": "x.x.x.x.x.x.x.x."}
    big = {"k": "x.....x.x.......", "s": "....x.......x...", "r": "..o...o.oo.o..oo", "h": "xoxoxoxoxoxoxoxo", "t": "x.........x....."}
    s.pattern("drums", INTRO, {"t": "x.......x.......", "r": "......o.....o.o."}, kit, 0.8)
    s.pattern("drums", [*A1, *A3], march, kit)
    s.pattern("drums", A2, big, kit)
    s.pattern("drums", BR, {"k": "x.......x.......", "t": "x..x..x...x..x..", "T": "......x.......x.", "h": "..x...x...x...x."}, kit)
    for bar in (3, 11, 19, 27, 31):
        s.pattern("drums", [bar], {"r": "....xxxxxxxxxxxx", "T": "x.......x...x.x."}, kit, 0.75)
    for bar in (4, 12, 20, 28):
        s.hit("drums", crash(6, 1.6), bar, 0, 0.6)

    p1 = ["Dm", "Bb", "F", "C"]
    p2 = ["Dm", "Bb", "Gm", "A"]
    pb = ["Bb", "C", "Am", "Dm", "Gm", "A", "Dm", "A"]
    chords_by_bar = {}
    for bars_, prog in ((INTRO, p1), (A1, p1 + p2), (A2, p1 + p2), (BR, pb), (A3, p2)):
        for i, bar in enumerate(bars_):
            chords_by_bar[bar] = prog[i % len(prog)]

    gallop = [(0, 0, 1.5), (2, 0, 0.8), (3, 0, 0.8), (4, 12, 1.5), (6, 0, 0.8), (7, 0, 0.8),
              (8, 7, 1.5), (10, 0, 0.8), (11, 0, 0.8), (12, 12, 1.5), (14, 7, 0.8), (15, 0, 0.8)]

    def bvoice(m, secs):
        return bass(m, secs / s.step, s.step, "saw", 420, 1400, 0.07, 0.7)

    for bar, c in chords_by_bar.items():
        if bar >= 4:
            bass_riff(s, bar, c, gallop, bvoice)
        s.hit("harmony", pad(chord(c, 3) + [chord(c, 4)[0]], 16 * s.step, 1600, 0.35), bar, 0, 0.9)
        # Staccato strings: chord tones in eighths.
        tones = chord(c, 4)
        for st in range(0, 16, 2):
            s.hit("harmony", lead(tones[(st // 2) % 3], 0.14, "brass", 2200, 0.0, 0.005, 0.05), bar, st,
                  0.22 if bar >= 4 else 0.3)

    ph1 = "D5/6 A4/2 D5/4 E5/4 | F5/8 D5/4 Bb4/4 | C5/6 F5/2 A5/4 G5/4 | E5/12 C5/4"
    ph2 = "D5/6 A4/2 D5/4 F5/4 | Bb5/8 A5/4 G5/4 | G5/6 Bb5/2 A5/4 G5/4 | A5/8 C#5/4 E5/4"

    def brass(n, sec):
        return lead(n, sec, "brass", 2600, 0.004, 0.03, 0.12)

    s.line("lead", 4, ph1, brass, 0.8)
    s.line("lead", 8, ph2, brass, 0.8)
    for start, ph in ((12, ph1), (16, ph2)):
        s.line("lead", start, ph, brass, 0.75)
        s.line("lead", start, " ".join(t.replace("5/", "6/").replace("4/", "5/") if t != "|" else t for t in ph.split()),
               lambda n, sec: lead(n, sec, "square", 3500, 0.005, pulse=0.25), 0.35)
    # Bridge: arpeggios instead of the tune.
    for bar in BR:
        tones = chord(chords_by_bar[bar], 4) + [chord(chords_by_bar[bar], 5)[0]]
        for st in range(16):
            s.hit("lead", bell(tones[[0, 1, 2, 3, 2, 1][st % 6]], 0.4), bar, st, 0.32)
    s.line("lead", 28, ph2, brass, 0.8)
    return s.render({"drums": 0.95, "bass": 0.75, "harmony": 0.55, "lead": 0.6},
                    {"send": {"drums": 0.35, "harmony": 0.6, "lead": 0.6}, "wet": 0.4, "size": 1.5, "decay": 0.84})


def music_selection():
    """Mission and gun selection: a laid-back groove in A minor, 90 BPM, 24 bars (64 s)."""
    s = Song(90, 24)
    kit = {"k": kick(50, 130, 0.35, 0.2), "s": snare(180, 0.18, 4000), "h": hat(0.03, 21, 0.9), "H": hat(0.18, 22, 0.9),
           "x": shaker()}
    A, B, C = range(0, 8), range(8, 16), range(16, 24)
    groove = {"k": "x.....x..x......", "s": "....x.......x...", "h": "x.x.x.x.x.x.x.H.", "x": "..o...o...o...o."}
    groove2 = {"k": "x.....x..x..x...", "s": "....x.......x..o", "h": "x.xox.x.x.xox.H.", "x": "o.o.o.o.o.o.o.o."}
    s.pattern("drums", A, {"k": "x.........x.....", "h": "x.x.x.x.x.x.x.x.", "s": "............x..."}, kit, swing=0.18)
    s.pattern("drums", [*B, *C], groove, kit, swing=0.18)
    s.pattern("drums", [bar for bar in C if bar % 2], groove2, kit, 0.6, swing=0.18)
    for bar in (8, 16):
        s.hit("drums", crash(23, 1.0), bar, 0, 0.35)

    prog = ["Am7", "Fmaj7", "C", "G"]

    def bvoice(m, secs):
        return bass(m, secs / s.step, s.step, "square", 300, 700, 0.12, 0.8)

    riff = [(0, 0, 3), (3, 0, 1), (6, 7, 2), (8, 12, 3), (11, 7, 1), (14, 0, 2)]
    for i, bar in enumerate(range(24)):
        c = prog[i % 4]
        if bar >= 4:
            bass_riff(s, bar, c, riff, bvoice)
        for st, length in ((0, 5), (6, 3), (10, 5)):
            for m in chord(c, 4)[:4]:
                s.hit("harmony", epiano(m, length * s.step + 0.3), bar, st + (0.18 if st % 2 else 0), 0.22)
    mel = "E5/4 A5/4 G5/2 E5/6 | F5/4 A5/4 C6/4 A5/4 | G5/6 E5/2 C5/8 | D5/4 E5/4 G5/4 B5/4"
    mel2 = "A5/6 G5/2 E5/4 C5/4 | A4/4 C5/4 F5/6 E5/2 | E5/4 G5/4 C6/4 B5/4 | B5/8 D5/8"
    for start, m in ((8, mel), (12, mel2), (16, mel), (20, mel2)):
        s.line("lead", start, m, lambda n, sec: pluck(n, sec + 0.4, 0.997, 0.45), 0.55)
    for bar in C:
        for st in range(0, 16, 3):
            s.hit("lead", bell(chord(prog[bar % 4], 5)[(st // 3) % 3], 0.35), bar, st, 0.12)
    return s.render({"drums": 0.9, "bass": 0.8, "harmony": 0.6, "lead": 0.6},
                    {"send": {"harmony": 0.5, "lead": 0.7, "drums": 0.1}, "wet": 0.35, "size": 1.2})


def music_arabic():
    """Theme 2, the Arabic city: D hijaz over a drone, darbuka in maqsum, an oud-like
    pluck carrying the tune. 104 BPM, 24 bars (55 s)."""
    s = Song(104, 24)
    kit = {"d": doum(), "t": tek(), "k": tek(0.7, 31), "b": kick(46, 110, 0.3, 0.1), "x": shaker(32)}
    INTRO, A, B, C = range(0, 4), range(4, 12), range(12, 20), range(20, 24)
    maqsum = {"d": "x.......x.......", "t": "..x...x.....x...", "k": ".o.o.o..o.o..o.o", "b": "x.......x......."}
    busy = {"d": "x.......x..x....", "t": "..x...x.....x.x.", "k": "oooo.o.oo.o.oo.o", "b": "x.......x......."}
    s.pattern("drums", INTRO, {"d": "x.......x.......", "t": "..x...x.....x..."}, kit)
    s.pattern("drums", A, maqsum, kit)
    s.pattern("drums", [*B, *C], busy, kit)
    s.pattern("drums", [*B], {"x": "x.o.x.o.x.o.x.o."}, kit, 0.5)
    for bar in (3, 11, 19, 23):
        s.pattern("drums", [bar], {"t": "........xoxoxxxx"}, kit, 0.7)

    prog = ["D", "Gm", "Cm", "D"]
    for bar in range(24):
        s.hit("harmony", pad(["D3", "A3", "D4"], 16 * s.step, 900, 0.6, 0.6, 0.003), bar, 0, 0.7)
        if bar >= 4:
            c = prog[bar % 4]
            s.hit("harmony", pad(chord(c, 4), 16 * s.step, 1500, 0.25, 0.4), bar, 0, 0.35)
            riff = [(0, 0, 3), (3, 0, 1), (6, 7, 2), (8, 0, 3), (12, 7, 2), (14, 12, 2)]

            def bvoice(m, secs):
                return bass(m, secs / s.step, s.step, "saw", 350, 900, 0.08, 0.9)

            bass_riff(s, bar, c, riff, bvoice)
    ph1 = "D5/2 Eb5/2 F#5/4 G5/2 F#5/2 Eb5/4 | D5/2 Eb5/2 D5/2 C5/2 Bb4/4 A4/4 | G4/2 A4/2 Bb4/2 C5/2 Eb5/4 D5/4 | D5/12 r/4"
    ph2 = "A5/4 Bb5/2 A5/2 G5/4 F#5/4 | G5/2 A5/2 Bb5/4 A5/2 G5/2 F#5/4 | Eb5/4 F#5/4 G5/2 F#5/2 Eb5/4 | D5/16"

    def oud(n, sec):
        return pluck(n, sec + 0.25, 0.995, 0.35)

    for start, ph in ((4, ph1), (8, ph2), (12, ph1), (16, ph2)):
        s.line("lead", start, ph, oud, 0.75)
        # Each stroke doubled a sixteenth later, the way an oud player repeats a note.
        if start >= 12:
            s.line("lead", start, ph, lambda n, sec: lead(n, sec, "saw", 2400, 0.006, 0.04, 0.1), 0.22)
    for bar in C:
        for st in (0, 3, 6, 10, 12):
            s.hit("lead", oud(["D5", "A4", "Eb5", "D5", "F#5"][[0, 3, 6, 10, 12].index(st)], 0.3), bar, st, 0.45)
    return s.render({"drums": 1.0, "bass": 0.7, "harmony": 0.5, "lead": 0.7},
                    {"send": {"harmony": 0.4, "lead": 0.6, "drums": 0.2}, "wet": 0.3, "size": 1.4})


def music_dock():
    """Theme 3, the docks: industrial, four on the floor, C minor, 126 BPM, 24 bars (46 s)."""
    s = Song(126, 24)
    kit = {"k": kick(45, 140, 0.28, 0.3), "c": clap(41), "h": hat(0.03, 42), "H": hat(0.15, 43),
           "m": scale(clank(520, 0.22), 0.5), "M": scale(clank(347, 0.35, 4.0), 0.5),
           "r": snare(220, 0.07, 6000, 44)}
    A, B, C = range(0, 8), range(8, 16), range(16, 24)
    s.pattern("drums", range(24), {"k": "x...x...x...x...", "h": "..x...x...x...x."}, kit)
    s.pattern("drums", [*B, *C], {"c": "....x.......x...", "H": "..............x.", "m": "...x.....x.x...."}, kit)
    s.pattern("drums", A, {"m": "...x.......x....", "M": "x..............."}, kit, 0.8)
    s.pattern("drums", C, {"M": "x.....x.........", "h": "xoxoxoxoxoxoxoxo"}, kit, 0.7)
    for bar in (7, 15, 23):
        s.pattern("drums", [bar], {"r": "........xxxxxxxx"}, kit, 0.7)
    for bar in (0, 8, 16):
        s.hit("drums", crash(45, 1.0), bar, 0, 0.4)

    prog = ["Cm", "Ab", "Eb", "Bb"]

    def bvoice(m, secs):
        return bass(m, secs / s.step, s.step, "saw", 380, 1600, 0.04, 0.7)

    pump = [(i, 12 if i % 4 == 2 else 0, 0.8) for i in range(16) if i % 4 != 0]
    for bar in range(24):
        c = prog[(bar // 2) % 4]
        bass_riff(s, bar, c, pump, bvoice)
        s.hit("harmony", pad(chord(c, 3), 16 * s.step, 1000, 0.4, 0.5), bar, 0, 0.6)
    # The riff spells out each chord: root, third, fifth, octave and back down.
    shape = (0, 1, 2, 3, 2, 1, 0, 1)
    for bar in range(8, 24):
        c = prog[(bar // 2) % 4]
        root = chord(c, 4)[0]
        tones = chord(c, 4 if root < midi("G4") else 3) + [chord(c, 5 if root < midi("G4") else 4)[0]]
        for i, idx in enumerate(shape):
            s.hit("lead", lead(tones[idx], 2 * s.step, "saw", 1800, 0.0, 0.004, 0.05), bar, 2 * i, 0.4)
    for start, tune in ((16, "G5/8 F5/4 Eb5/4 | Eb5/8 D5/4 C5/4 | Bb4/8 C5/4 Eb5/4 | C5/16"),
                        (20, "G5/8 F5/4 Eb5/4 | Eb5/8 D5/4 C5/4 | Bb4/8 C5/4 Eb5/4 | D5/16")):
        s.line("lead", start, tune, lambda n, sec: lead(n, sec, "square", 3000, 0.006, pulse=0.4), 0.5)
    return s.render({"drums": 1.0, "bass": 0.8, "harmony": 0.45, "lead": 0.6},
                    {"send": {"drums": 0.3, "lead": 0.5, "harmony": 0.3}, "wet": 0.3, "size": 1.8, "decay": 0.8})


# ---------------------------------------------------------------------------------------------
# Weapons.


def gunshot(seed, body_hz, thump_hz, tail, crack=0.0, bright=4500.0, length=None):
    """A shot: the muzzle's broadband blast, a low thump in the chest, and the short room
    tail that tells how big the place is."""
    rng = random.Random(seed)
    n = samples(length or (0.1 + tail * 3))
    blast = multiply(svf(noise(n, rng), lambda t: bright * math.exp(-t / 0.05) + body_hz, 0.6, "low"),
                     exp_env(n, 0.035, 0.0006))
    thump = multiply(osc("sine", n, glide(thump_hz * 2.2, thump_hz, 0.02)), exp_env(n, 0.07))
    rumble = multiply(svf(noise(n, rng), 700, 0.7, "low"), exp_env(n, tail, 0.01))
    out = mix(mix(blast, thump, 0, 0.9), rumble, 0, 0.55)
    if crack:
        # A supersonic bullet's crack: a few milliseconds of very bright noise ahead of the blast.
        snap = multiply(svf(noise(n, rng), 5000, 0.7, "high"), exp_env(n, 0.0025))
        mix(out, snap, 0, crack)
    return softclip(out, 2.2)


def rifle_shot():
    return normalize(fade(gunshot(101, 900, 70, 0.09, 0.35), 0, 0.05), 0.75)


def sniper_shot():
    shot = gunshot(102, 700, 52, 0.16, 0.9, 6500, length=0.6)
    # Two far walls answer: the echoes of a big rifle across a street.
    with_echo = echo(shot, 0.29, 0.45, 0.35, 1.2, 1800)
    return normalize(fade(reverb(with_echo, 0.25, 1.6, 0.8, 0.4), 0, 0.3), 0.7)


def enemy_shot():
    # Further away and a lighter rifle: less low end, a thinner blast, more room.
    shot = gunshot(103, 1300, 95, 0.12, 0.2, 3500)
    return normalize(fade(svf(shot, 150, 0.7, "high"), 0, 0.06), 0.5)


def rpg_launch():
    rng = random.Random(104)
    n = samples(1.4)
    pop = multiply(osc("sine", n, glide(180, 60, 0.03)), exp_env(n, 0.06))
    blast = multiply(svf(noise(n, rng), 1500, 0.6, "low"), exp_env(n, 0.05, 0.001))

    def centre(t):  # the motor's roar climbs as the rocket leaves, then falls away
        return 500 + 2500 * math.sin(math.pi * min(1.0, t / 1.2)) ** 0.7

    whoosh = svf(noise(n, rng), centre, 1.6, "band")
    whoosh = multiply(whoosh, adsr(n, 0.12, 0.3, 0.6, 0.8))
    hiss = multiply(svf(noise(n, rng), 6000, 0.7, "high"), adsr(n, 0.02, 0.4, 0.2, 0.5))
    out = mix(mix(mix(pop, blast, 0, 0.8), whoosh, 0, 1.3), hiss, 0, 0.25)
    return normalize(fade(softclip(out, 1.8), 0, 0.2), 0.7)


def explosion(seed=105, low=55.0, length=1.95, rumble_tau=0.5):
    """A blast whose rumble dies away by itself before its end: the blast objects that play it
    are taken away after 2 s (3 s for a helicopter's), which must not cut a tail still heard."""
    rng = random.Random(seed)
    n = samples(length)
    boom = multiply(osc("sine", n, glide(low * 2.4, low * 0.5, 0.18)), exp_env(n, 0.3, 0.004))
    body = multiply(svf(noise(n, rng), lambda t: 200 + 2600 * math.exp(-t / 0.08), 0.7, "low"), exp_env(n, 0.38, 0.003))
    rumble = multiply(svf(noise(n, rng), 160, 0.8, "low"), exp_env(n, rumble_tau, 0.05))
    crackle = zeros(n)
    t = 0.05
    while t < length * 0.6:
        at = samples(t)
        m = samples(0.006)
        burst = multiply(svf(noise(m, rng), 3000, 0.8, "band"), exp_env(m, 0.0015))
        mix(crackle, burst, at, math.exp(-t / 0.4) * rng.uniform(0.3, 1.0))
        t += rng.uniform(0.004, 0.04)
    out = mix(mix(mix(boom, body, 0, 1.1), rumble, 0, 1.4), crackle, 0, 0.5)
    return normalize(fade(softclip(out, 2.0), 0, 0.7), 0.84)


def explosion_2():
    return explosion(106, 48.0, 1.95, 0.55)


def click_burst(n, rng, centre, q, tau, tone=None):
    out = multiply(svf(noise(n, rng), centre, q, "band"), exp_env(n, tau))
    if tone:
        for f, a, d in tone:
            mix(out, multiply(osc("sine", n, f), exp_env(n, d)), 0, a)
    return out


def reload():
    """Magazine out, magazine in, bolt: the sound of a rifle being fed."""
    rng = random.Random(107)
    total = samples(1.0)
    out = zeros(total)
    m = samples(0.12)
    mag_out = click_burst(m, rng, 2400, 2.0, 0.008, [(1800, 0.4, 0.02), (3100, 0.25, 0.015)])
    slide = multiply(svf(noise(samples(0.18), rng), 1800, 1.0, "band"), adsr(samples(0.18), 0.05, 0.05, 0.6, 0.08))
    mag_in = click_burst(m, rng, 1600, 1.6, 0.012, [(900, 0.6, 0.03), (2200, 0.3, 0.02)])
    bolt_back = click_burst(m, rng, 3000, 2.0, 0.006, [(2600, 0.4, 0.015)])
    bolt_home = click_burst(m, rng, 1400, 1.4, 0.014, [(700, 0.7, 0.03), (1900, 0.35, 0.025)])
    mix(out, mag_out, samples(0.03), 0.8)
    mix(out, slide, samples(0.22), 0.25)
    mix(out, mag_in, samples(0.42), 1.0)
    mix(out, bolt_back, samples(0.70), 0.7)
    mix(out, bolt_home, samples(0.80), 1.0)
    # Squeezed so the clicks carry over the fire fight: a reload unheard is a reload missed.
    return normalize(softclip(normalize(reverb(out, 0.08, 0.5, 0.6, 0.1), 1.0), 3.0), 0.5)


def empty_click():
    rng = random.Random(108)
    n = samples(0.15)
    click = click_burst(n, rng, 2800, 2.0, 0.009, [(2100, 0.5, 0.02), (1200, 0.4, 0.025)])
    return normalize(softclip(normalize(click, 1.0), 3.5), 0.5)


def weapon_draw():
    rng = random.Random(109)
    n = samples(0.45)
    out = multiply(svf(noise(n, rng), 1200, 0.8, "band"), adsr(n, 0.08, 0.08, 0.3, 0.15))
    m = samples(0.15)
    mix(out, click_burst(m, rng, 2000, 1.8, 0.014, [(1300, 0.6, 0.04), (2700, 0.3, 0.02)]), samples(0.22), 1.6)
    return normalize(softclip(normalize(out, 1.0), 3.0), 0.5)


# ---------------------------------------------------------------------------------------------
# Impacts.


def hit_player():
    """A bullet in the body: a dull low punch with a wet slap on top."""
    rng = random.Random(110)
    n = samples(0.3)
    punch = multiply(osc("sine", n, glide(160, 70, 0.03)), exp_env(n, 0.06))
    slap = multiply(svf(noise(n, rng), 900, 0.9, "low"), exp_env(n, 0.025, 0.001))
    return normalize(softclip(mix(punch, slap, 0, 0.8), 1.8), 0.45)


def hit_enemy():
    """A hit on an enemy heard from the gun: shorter and higher than the player's own."""
    rng = random.Random(111)
    n = samples(0.22)
    punch = multiply(osc("sine", n, glide(220, 110, 0.02)), exp_env(n, 0.04))
    slap = multiply(svf(noise(n, rng), 1600, 0.8, "band"), exp_env(n, 0.018, 0.001))
    return normalize(softclip(mix(punch, slap, 0, 0.9), 1.6), 0.5)


def hit_cover():
    """A bullet into concrete or sandbags: a hard chip and some grit falling away."""
    rng = random.Random(112)
    n = samples(0.4)
    chip = multiply(svf(noise(n, rng), 3200, 1.2, "band"), exp_env(n, 0.012, 0.0005))
    thud = multiply(osc("sine", n, glide(260, 120, 0.01)), exp_env(n, 0.025))
    out = mix(chip, thud, 0, 0.5)
    t = 0.02
    while t < 0.3:
        m = samples(0.01)
        grain = multiply(svf(noise(m, rng), rng.uniform(3000, 7000), 1.5, "band"), exp_env(m, 0.002))
        mix(out, grain, samples(t), 0.35 * math.exp(-t / 0.12))
        t += rng.uniform(0.008, 0.035)
    return normalize(softclip(out, 1.5), 0.55)


# ---------------------------------------------------------------------------------------------
# Interface and results.


def button():
    """A soft, clean tock: pure tones only (a triangle's overtones buzzed), a short tick of
    filtered noise for the touch, and a fade so it ends in silence."""
    n = samples(0.1)
    tone = multiply(osc("sine", n, glide(1500, 1050, 0.012)), exp_env(n, 0.022, 0.002))
    body = multiply(osc("sine", n, 640), exp_env(n, 0.018, 0.002))
    tick = multiply(svf(noise(n, random.Random(113)), 3000, 0.8, "band"), exp_env(n, 0.0015, 0.0003))
    return normalize(fade(mix(mix(tone, body, 0, 0.5), tick, 0, 0.15), 0, 0.03), 0.5)


def level_complete():
    """A short brass fanfare: a C major arpeggio up to the octave, then the chord held
    with a snare roll and a cymbal."""
    step = 60.0 / 138 / 4
    total = samples(3.2)
    out = zeros(total)

    def at(st):
        return samples(st * step)

    notes = [("C5", 0, 2), ("E5", 2, 2), ("G5", 4, 2), ("C6", 6, 3), ("G5", 9, 1), ("C6", 10, 14)]
    for note, st, ln in notes:
        mix(out, lead(note, ln * step + 0.05, "brass", 3400, 0.004, 0.01, 0.1), at(st), 0.55)
        mix(out, lead(note, ln * step + 0.05, "square", 4000, 0.004, pulse=0.25), at(st), 0.15)
    for m in chord("C", 4) + [midi("G3")]:
        mix(out, pad([m], 14 * step + 0.6, 2400, 0.05, 0.5), at(10), 0.5)
    for st in range(0, 10):
        mix(out, snare(240, 0.06, 6000, 13), at(st), 0.15 + 0.03 * st)
    mix(out, kick(52, 150, 0.4), at(10), 0.6)
    mix(out, crash(7, 1.2), at(10), 0.35)
    return normalize(fade(reverb(out, 0.3, 1.4, 0.8, 0.3)[:samples(3.3)], 0, 0.4), 0.75)


def level_fail():
    """A falling minor phrase that settles on a low C minor: the mission is lost."""
    step = 60.0 / 84 / 4
    total = samples(3.6)
    out = zeros(total)

    def at(st):
        return samples(st * step)

    for note, st, ln in (("G4", 0, 3), ("F4", 3, 3), ("Eb4", 6, 3), ("D4", 9, 3), ("C4", 12, 10)):
        mix(out, lead(note, ln * step + 0.05, "brass", 1600, 0.006, 0.03, 0.2), at(st), 0.55)
    mix(out, pad(chord("Cm", 3) + [midi("C2")], 10 * step + 1.0, 900, 0.1, 0.9), at(12), 0.7)
    mix(out, tom(70, 0.7), at(12), 0.5)
    return normalize(fade(reverb(out, 0.35, 1.5, 0.8, 0.2)[:samples(3.7)], 0, 0.5), 0.7)


# ---------------------------------------------------------------------------------------------
# Loops and world sounds. Loops are mixed with wrap so their seam is inaudible.


def footsteps():
    """Running on grit: eight steps at about 170 a minute, each a heel thud and a crunch,
    slightly different every time."""
    rng = random.Random(114)
    interval = 60.0 / 170
    total = samples(interval * 8)
    out = zeros(total)
    for k in range(8):
        n = samples(0.2)
        heel = multiply(osc("sine", n, glide(140, 70, 0.015)), exp_env(n, 0.03))
        crunch = multiply(svf(noise(n, rng), rng.uniform(1800, 2800), 0.9, "band"), exp_env(n, 0.04, 0.004))
        step = mix(heel, crunch, 0, 0.7)
        jitter = rng.uniform(-0.008, 0.008)
        mix(out, step, samples(k * interval + jitter), 0.85 if k % 2 else 1.0, wrap=True)
    return normalize(out, 0.45)


def train_horn():
    """A diesel horn: three reed tones in a minor chord, bending up as the air comes."""
    n = samples(2.3)
    out = zeros(n)
    for f, ph in ((311.1, 0.0), (370.0, 0.3), (466.2, 0.6)):
        def freq(t, f=f):
            return f * (0.97 + 0.03 * min(1.0, t / 0.12)) * (1.0 + 0.002 * math.sin(TAU * 4.5 * t))

        mix(out, osc("saw", n, freq, ph), 0, 0.33)
    out = svf(out, 2200, 1.2, "low")
    out = multiply(out, adsr(n, 0.08, 0.2, 0.85, 0.35))
    return normalize(fade(reverb(out, 0.35, 2.0, 0.82, 0.8), 0, 0.3), 0.7)


def drone():
    """A quadcopter passing: four rotors a little out of step, blade flutter and a swell
    in and out, since the drone's start plays it once."""
    rng = random.Random(115)
    length = 3.5
    n = samples(length)
    out = zeros(n)
    for base in (172.0, 176.5, 181.0, 185.5):
        rotor = osc("saw", n, lambda t, b=base: b * (1.0 + 0.01 * math.sin(TAU * 0.7 * t)))
        flutter = osc("sine", n, base / 2)
        mix(out, multiply(rotor, array("f", (0.7 + 0.3 * v for v in flutter))), 0, 0.25)
    out = svf(out, 2600, 0.8, "low")
    mix(out, svf(noise(n, rng), 900, 1.2, "band"), 0, 0.35)
    return normalize(multiply(out, adsr(n, 0.8, 0.2, 1.0, 1.2)), 0.5)


def computer_hack():
    """Someone typing fast over a terminal's data chirps and its fan: loops cleanly."""
    rng = random.Random(116)
    length = 4.0
    total = samples(length)
    out = zeros(total)
    t = 0.0
    while t < length - 0.02:
        n = samples(0.05)
        key = click_burst(n, rng, rng.uniform(2000, 3500), 1.5, 0.006, [(rng.uniform(500, 800), 0.3, 0.01)])
        mix(out, key, samples(t), rng.uniform(0.4, 0.9), wrap=True)
        t += rng.choice((0.07, 0.09, 0.11, 0.13, 0.2, 0.35))
    scale_notes = [midi(x) for x in ("C6", "D6", "F6", "G6", "A6", "C7")]
    t = 0.0
    while t < length - 0.02:
        n = samples(0.05)
        blip = multiply(osc("square", n, hz(rng.choice(scale_notes)), 0.0, 0.5), adsr(n, 0.002, 0.01, 0.6, 0.01))
        mix(out, svf(blip, 5000, 0.7, "low"), samples(t), 0.08, wrap=True)
        t += rng.choice((0.06, 0.06, 0.12, 0.24))
    # The fan: a tone with a whole number of cycles in the loop, so it has no seam.
    hum = osc("sine", total, 120.0)
    mix(out, hum, 0, 0.05)
    mix(out, osc("sine", total, 240.0), 0, 0.025)
    return normalize(out, 0.45)


def guard_alert():
    """A guard has seen someone: a sharp rising two-tone stab over a short burst of static."""
    rng = random.Random(404)
    length = 0.9
    n = samples(length)
    out = zeros(n)
    for at, note, dur in ((0.0, "E5", 0.16), (0.17, "A5", 0.42)):
        m = samples(dur)
        tone = osc("square", m, hz(midi(note)), 0.0, 0.35)
        mix(tone, osc("saw", m, hz(midi(note)) * 1.005), 0, 0.5)
        tone = multiply(svf(tone, 3200, 0.9, "low"), adsr(m, 0.004, 0.05, 0.7, 0.12))
        mix(out, tone, samples(at), 0.8)
    m = samples(0.12)
    mix(out, multiply(svf(noise(m, rng), 2500, 1.0, "band"), adsr(m, 0.002, 0.04, 0.3, 0.06)), 0, 0.5)
    return normalize(out, 0.7)


def seamless(make, total, overlap):
    """A loop of `total` samples from a process that runs for `overlap` samples more: its run-on
    is faded into the start, so filters, noise and tones that do not fit the loop a whole number
    of times still meet themselves at the seam."""
    z = make(total + overlap)
    out = array("f", z[:total])
    for i in range(overlap):
        w = i / overlap
        out[i] = z[i] * w + z[total + i] * (1.0 - w)
    return out


def rotor():
    """A helicopter overhead: the main rotor's blades slapping the air eighteen times a second,
    each pass a little different, the tail rotor's buzz, the turbine's whine and the rush of the
    downwash. Two seconds of whole blade passes, so the loop keeps the beat across its seam."""
    rng = random.Random(117)
    length = 2.0
    passes = 36
    period = length / passes

    def make(n):
        out = zeros(n)
        for k in range(int(n / samples(period)) + 1):
            m = samples(0.06)
            slap = multiply(svf(noise(m, rng), rng.uniform(260, 340), 1.6, "band"), exp_env(m, 0.011, 0.002))
            thump = multiply(osc("sine", m, glide(110, 58, 0.012)), exp_env(m, 0.022))
            # Every other blade passes closer: the "wop-wop" a rotor is known by.
            mix(out, mix(slap, thump, 0, 0.9), samples(k * period), 1.0 if k % 2 else 0.7)
        mix(out, svf(osc("saw", n, 61.0), 1100, 0.9, "low"), 0, 0.09)
        mix(out, osc("sine", n, 1150.0), 0, 0.025)
        mix(out, osc("sine", n, 1153.5), 0, 0.018)
        mix(out, svf(noise(n, rng), 420, 0.6, "low"), 0, 0.5)
        return out

    return normalize(seamless(make, samples(length), samples(0.08)), 0.55)


def engine():
    """A truck's diesel at a steady cruise: forty-five firings a second, each a dull knock, a
    throaty exhaust rumble under them and a light valve chatter on top. Loops in two seconds."""
    rng = random.Random(118)
    length = 2.0
    fire = 45.0

    def make(n):
        out = zeros(n)
        step = 1.0 / fire
        for k in range(int(n / samples(step)) + 1):
            m = samples(0.03)
            knock = multiply(svf(noise(m, rng), rng.uniform(160, 220), 1.2, "band"), exp_env(m, 0.008, 0.001))
            pulse = multiply(osc("sine", m, glide(95, 70, 0.01)), exp_env(m, 0.012))
            mix(out, mix(knock, pulse, 0, 0.8), samples(k * step), 0.8 + 0.2 * ((k * 7) % 3) / 2)
        mix(out, svf(osc("square", n, fire / 2.0, 0.0, 0.3), 260, 1.1, "low"), 0, 0.35)
        mix(out, svf(noise(n, rng), 140, 0.8, "low"), 0, 0.6)
        chatter = multiply(svf(noise(n, rng), 3200, 2.0, "band"), array("f", (0.5 + 0.5 * math.sin(TAU * fire * 2 * i / SR) for i in range(n))))
        mix(out, chatter, 0, 0.05)
        return out

    return normalize(seamless(make, samples(length), samples(0.06)), 0.5)


def drone_hover():
    """A drone holding still in the air: four rotors a little out of step and their flutter,
    steady, for the drone's own looping source while it hovers."""
    rng = random.Random(119)
    length = 2.0

    def make(n):
        out = zeros(n)
        for base in (172.0, 176.5, 181.0, 185.5):
            rotor_saw = osc("saw", n, lambda t, b=base: b * (1.0 + 0.006 * math.sin(TAU * 1.5 * t)))
            flutter = osc("sine", n, base / 2)
            mix(out, multiply(rotor_saw, array("f", (0.7 + 0.3 * v for v in flutter))), 0, 0.25)
        out = svf(out, 2400, 0.8, "low")
        mix(out, svf(noise(n, rng), 900, 1.2, "band"), 0, 0.3)
        return out

    return normalize(seamless(make, samples(length), samples(0.1)), 0.45)


def train_rumble():
    """The train under way: the wheels striking the rail joints in pairs, twice a second, over
    the low roll of steel on steel and the locomotive's diesel far ahead. Loops in four seconds."""
    rng = random.Random(121)
    length = 4.0
    beat = 0.5

    def make(n):
        out = zeros(n)
        for k in range(int(n / samples(beat)) + 1):
            for lag, gain in ((0.0, 1.0), (0.11, 0.8)):
                m = samples(0.09)
                hit = multiply(svf(noise(m, rng), rng.uniform(180, 240), 1.4, "band"), exp_env(m, 0.02, 0.002))
                ring = multiply(osc("sine", m, rng.uniform(820, 900)), exp_env(m, 0.03))
                mix(out, mix(hit, ring, 0, 0.08), samples(k * beat + lag), gain)
        mix(out, svf(noise(n, rng), 90, 0.7, "low"), 0, 0.9)
        mix(out, svf(noise(n, rng), 1600, 3.0, "band"), 0, 0.04)
        mix(out, svf(osc("square", n, 16.0, 0.0, 0.3), 180, 1.0, "low"), 0, 0.18)
        return out

    return normalize(seamless(make, samples(length), samples(0.1)), 0.5)


def explosion_heavy():
    """A helicopter blown apart: a deeper, longer blast than a rocket's, and the wreck's metal
    raining down after it."""
    rng = random.Random(120)
    out = array("f", explosion(107, 40.0, 2.9, 0.8))
    t = 0.3
    while t < 2.0:
        c = clank(rng.uniform(280, 900), rng.uniform(0.06, 0.2), rng.uniform(2.0, 5.0))
        mix(out, c, samples(t), 0.22 * math.exp(-t / 1.4))
        t += rng.uniform(0.05, 0.28)
    return normalize(fade(softclip(out, 1.4), 0, 0.8), 0.85)


def robot_step():
    """The robot boss's footfall: a heavy low thud on the paving, a hydraulic hiss and the clank
    of its steel foot settling."""
    rng = random.Random(131)
    n = samples(0.7)
    thud = multiply(osc("sine", n, glide(90, 38, 0.05)), exp_env(n, 0.12))
    hiss = multiply(svf(noise(n, rng), 3200, 0.7, "band"), exp_env(n, 0.09, 0.02))
    out = mix(thud, hiss, 0, 0.18)
    mix(out, clank(260.0, 0.18, 2.5), samples(0.015), 0.35)
    mix(out, clank(610.0, 0.08, 3.5), samples(0.09), 0.12)
    return normalize(fade(softclip(out, 1.3), 0, 0.1), 0.8)


def boss_step():
    """The human boss's heavy boot on grit: a deeper heel than a soldier's and a longer crunch."""
    rng = random.Random(132)
    n = samples(0.3)
    heel = multiply(osc("sine", n, glide(110, 52, 0.02)), exp_env(n, 0.05))
    crunch = multiply(svf(noise(n, rng), 1600, 0.9, "band"), exp_env(n, 0.06, 0.005))
    return normalize(fade(mix(heel, crunch, 0, 0.6), 0, 0.05), 0.6)


# ---------------------------------------------------------------------------------------------

EFFECTS = {
    "rifle_shot": rifle_shot,
    "sniper_shot": sniper_shot,
    "enemy_shot": enemy_shot,
    "rpg_launch": rpg_launch,
    "explosion": explosion,
    "explosion_2": explosion_2,
    "explosion_heavy": explosion_heavy,
    "reload": reload,
    "empty_click": empty_click,
    "weapon_draw": weapon_draw,
    "hit_player": hit_player,
    "hit_enemy": hit_enemy,
    "hit_cover": hit_cover,
    "button": button,
    "level_complete": level_complete,
    "level_fail": level_fail,
    "footsteps": footsteps,
    "train_horn": train_horn,
    "train_rumble": train_rumble,
    "drone": drone,
    "computer_hack": computer_hack,
    "guard_alert": guard_alert,
    "rotor": rotor,
    "engine": engine,
    "drone_hover": drone_hover,
    "robot_step": robot_step,
    "boss_step": boss_step,
}
MUSIC = {
    "music_menu": music_menu,
    "music_selection": music_selection,
    "music_slum": music_slum,
    "music_arabic": music_arabic,
    "music_dock": music_dock,
}


# Played on a looping source: their last sample must run on into their first.
LOOPS = {"footsteps", "computer_hack", "rotor", "engine", "drone_hover", "train_rumble", *MUSIC}


def check_seam(name, x):
    """A loop whose end does not meet its start clicks once per pass. The step across the
    seam must be no bigger than the larger steps inside the sound."""
    steps = sorted(abs(x[i + 1] - x[i]) for i in range(0, len(x) - 1, 7))
    typical = steps[int(len(steps) * 0.999)]
    seam = abs(x[0] - x[-1])
    if seam > max(1.5 * typical, 0.01):
        sys.exit(f"make_sounds: {name} does not loop cleanly (step {seam:.3f} at the seam, "
                 f"{typical:.3f} inside)")


def write_wav(path, x):
    pcm = array("h", (int(max(-1.0, min(1.0, v)) * 32767) for v in x))
    if sys.byteorder == "big":
        pcm.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def encode(wav, ogg, quality):
    # -R: sox's own random numbers (the Ogg stream serial) repeat, so files do not churn.
    subprocess.run(["sox", "-R", "-q", wav, "-C", str(quality), ogg], check=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--out", default=os.path.normpath(os.path.join(here, "..", "..", "content", "sounds")))
    ap.add_argument("--only", default="", help="comma-separated names (default: every sound)")
    ap.add_argument("--wav", action="store_true", help="keep the .wav files beside the .ogg ones")
    args = ap.parse_args()

    if not shutil.which("sox"):
        sys.exit("make_sounds: sox is needed for the Ogg Vorbis encoding (tools/install-deps.sh installs it)")
    jobs = {**EFFECTS, **MUSIC}
    wanted = [n for n in args.only.split(",") if n] or list(jobs)
    unknown = [n for n in wanted if n not in jobs]
    if unknown:
        sys.exit(f"make_sounds: unknown sound(s) {', '.join(unknown)}; known: {', '.join(jobs)}")
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name in wanted:
            started = time.time()
            _cache.clear()
            x = jobs[name]()
            if name in LOOPS:
                check_seam(name, x)
            wav = os.path.join(args.out if args.wav else tmp, name + ".wav")
            write_wav(wav, x)
            ogg = os.path.join(args.out, name + ".ogg")
            encode(wav, ogg, MUSIC_QUALITY if name in MUSIC else EFFECT_QUALITY)
            print(f"{name}.ogg  {len(x) / SR:6.2f} s  {os.path.getsize(ogg) // 1024:5d} KB"
                  f"  ({time.time() - started:.1f} s)")


if __name__ == "__main__":
    main()
