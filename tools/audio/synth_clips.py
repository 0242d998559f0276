#!/usr/bin/env python3
"""Synthesises the game's audio clips and writes them as Ogg Vorbis into assets/AudioClips.

Standard library only for the sound (wave, math, struct, random); sox turns the WAV into Ogg.
Every clip is rendered deterministically (fixed seeds), so running the tool again gives the same
files. The music and the reel whirr are rendered into a circular buffer: whatever rings past the
end wraps round to the start, so they loop without a seam.

    python3 tools/audio/synth_clips.py [--out DIR] [--keep-wav]
"""

import argparse
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
TAU = 2.0 * math.pi


def note_hz(name):
    """'A4' -> 440.0; sharps as 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    pitch, octave = name[:-1], int(name[-1])
    semis = names[pitch[0]] + (1 if pitch.endswith("#") else 0) + 12 * (octave - 4)
    return 440.0 * 2.0 ** (semis / 12.0)


class Track:
    """A mono sample buffer that notes are mixed into; `circular` wraps overhang to the start."""

    def __init__(self, seconds, circular=False):
        self.samples = [0.0] * int(round(seconds * RATE))
        self.circular = circular

    def add(self, start_seconds, values, gain=1.0):
        n = len(self.samples)
        at = int(round(start_seconds * RATE))
        for i, v in enumerate(values):
            j = at + i
            if j >= n:
                if not self.circular:
                    break
                j %= n
            self.samples[j] += v * gain

    def normalise(self, peak):
        top = max(abs(s) for s in self.samples) or 1.0
        scale = peak / top
        self.samples = [s * scale for s in self.samples]


def envelope(count, attack, release, sustain_level=1.0, decay=0.0):
    """Attack-decay-release in seconds; decay is an exponential rate per second after the attack."""
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i in range(count):
        if i < a:
            level = i / a
        else:
            level = sustain_level * math.exp(-decay * (i - a) / RATE) if decay else sustain_level
        if i > count - r:
            level *= max(0.0, (count - i) / r)
        out.append(level)
    return out


def tone(hz, seconds, partials=((1, 1.0),), attack=0.005, release=0.05, decay=0.0, vibrato=0.0):
    """A sum of harmonic partials under an envelope; `vibrato` is depth in semitones at 5 Hz."""
    count = int(seconds * RATE)
    env = envelope(count, attack, release, decay=decay)
    out = [0.0] * count
    for mult, amp in partials:
        phase = 0.0
        for i in range(count):
            f = hz * mult
            if vibrato:
                f *= 2.0 ** (vibrato * math.sin(TAU * 5.0 * i / RATE) / 12.0)
            phase += TAU * f / RATE
            out[i] += amp * math.sin(phase)
    return [v * e for v, e in zip(out, env)]


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(int(seconds * RATE))]


def band_pass(values, centre_hz, q):
    """State-variable filter; `centre_hz` may be a function of the sample index for sweeps."""
    low = band = 0.0
    out = []
    for i, x in enumerate(values):
        fc = centre_hz(i) if callable(centre_hz) else centre_hz
        f = 2.0 * math.sin(math.pi * min(fc, RATE / 6.0) / RATE)
        high = x - low - band / q
        band += f * high
        low += f * band
        out.append(band)
    return out


def low_pass(values, cutoff_hz):
    alpha = 1.0 - math.exp(-TAU * cutoff_hz / RATE)
    y = 0.0
    out = []
    for x in values:
        y += alpha * (x - y)
        out.append(y)
    return out


# --- the clips ----------------------------------------------------------------------------------

def background_music():
    """32 s at 120 bpm: C G Am F four times, soft pads, a plucked bass and a bell melody."""
    beat = 0.5
    bars = 16
    left = Track(bars * 4 * beat, circular=True)
    right = Track(bars * 4 * beat, circular=True)
    chords = [["C4", "E4", "G4"], ["B3", "D4", "G4"], ["C4", "E4", "A4"], ["C4", "F4", "A4"]]
    roots = ["C3", "G2", "A2", "F2"]
    pad_partials = ((1, 1.0), (2, 0.25), (3, 0.08))
    for bar in range(bars):
        t = bar * 4 * beat
        chord = chords[bar % 4]
        for k, n in enumerate(chord):
            # Pads overlap into the next bar so chord changes glide rather than cut.
            v = tone(note_hz(n) * (1.0 + 0.0015 * (k - 1)), 4 * beat + 0.4, pad_partials, attack=0.35, release=0.6)
            left.add(t, v, 0.10 if k != 2 else 0.07)
            right.add(t, v, 0.07 if k != 0 else 0.10)
        # Bass: root on beats 1 and 3, a fifth above on beat 4's off-beat.
        root = note_hz(roots[bar % 4])
        for at, hz in ((0, root), (2, root), (3.5, root * 1.5)):
            v = tone(hz, 0.45, ((1, 1.0), (2, 0.3)), attack=0.004, release=0.1, decay=5.0)
            left.add(t + at * beat, v, 0.22)
            right.add(t + at * beat, v, 0.22)
        # A soft shaker on every off-beat keeps it moving.
        rng = random.Random(bar)
        for b in range(4):
            hat = band_pass(noise(0.05, rng), 7000, 1.5)
            hat = [x * e for x, e in zip(hat, envelope(len(hat), 0.002, 0.04, decay=60))]
            left.add(t + (b + 0.5) * beat, hat, 0.05)
            right.add(t + (b + 0.5) * beat, hat, 0.035)

    # Melody: one phrase per chord cycle, (beat offset in the cycle, note, beats), varied each time.
    phrases = [
        [(0, "E5", 1), (1, "G5", 1), (2, "A5", 0.5), (2.5, "G5", 0.5), (3, "E5", 1),
         (4, "D5", 1), (5, "G5", 1.5), (6.5, "D5", 0.5), (7, "B4", 1),
         (8, "C5", 1), (9, "E5", 1), (10, "A5", 1), (11, "G5", 1),
         (12, "F5", 1), (13, "E5", 0.5), (13.5, "D5", 0.5), (14, "C5", 2)],
        [(0, "G5", 0.5), (0.5, "E5", 0.5), (1, "G5", 1), (2, "C6", 1), (3, "G5", 1),
         (4, "B5", 1), (5, "A5", 0.5), (5.5, "G5", 0.5), (6, "D5", 2),
         (8, "E5", 0.5), (8.5, "G5", 0.5), (9, "A5", 1), (10, "C6", 1), (11, "A5", 1),
         (12, "A5", 1), (13, "G5", 1), (14, "F5", 0.5), (14.5, "E5", 0.5), (15, "D5", 1)],
    ]
    bell = ((1, 1.0), (2, 0.35), (3, 0.12), (4.02, 0.05))
    for cycle in range(4):
        phrase = phrases[cycle % 2]
        base = cycle * 16 * beat
        for at, n, beats in phrase:
            v = tone(note_hz(n), beats * beat + 0.5, bell, attack=0.01, release=0.2, decay=2.2, vibrato=0.08)
            left.add(base + at * beat, v, 0.16)
            right.add(base + at * beat + 0.012, v, 0.20)  # a hair of delay widens it
    top = max(max(abs(s) for s in left.samples), max(abs(s) for s in right.samples)) or 1.0
    for track in (left, right):
        track.samples = [s * 0.42 / top for s in track.samples]
    return [left, right]


def button_click():
    """60 ms: a pitched tick that drops a little, over a tiny noise transient."""
    t = Track(0.06)
    count = int(0.06 * RATE)
    phase = 0.0
    values = []
    for i in range(count):
        hz = 1500.0 - 600.0 * i / count
        phase += TAU * hz / RATE
        values.append(math.sin(phase) * math.exp(-70.0 * i / RATE))
    t.add(0, values)
    t.add(0, band_pass(noise(0.006, random.Random(7)), 4000, 0.8), 0.5)
    t.normalise(0.7)
    return [t]


def dice_rattle():
    """0.9 s: a burst of wooden knocks thinning out, then the die settles with two knocks."""
    rng = random.Random(11)
    t = Track(0.9)
    at = 0.0
    gap = 0.025
    while at < 0.62:
        hz = rng.uniform(700, 1600)
        knock = tone(hz, 0.05, ((1, 1.0), (2.7, 0.4)), attack=0.0005, release=0.01, decay=90)
        click = band_pass(noise(0.01, rng), hz * 2, 1.0)
        level = rng.uniform(0.5, 1.0) * (1.0 - 0.5 * at / 0.62)
        t.add(at, knock, level)
        t.add(at, click, 0.4 * level)
        at += gap * rng.uniform(0.6, 1.4)
        gap *= 1.06
    for at, level in ((0.68, 0.9), (0.79, 0.5)):
        t.add(at, tone(520, 0.09, ((1, 1.0), (2.4, 0.3)), attack=0.0005, release=0.02, decay=45), level)
    t.normalise(0.75)
    return [t]


def reel_whirr():
    """1 s loop: sixteen reel ticks a second over a low rushing hum, seamless when looped."""
    rng = random.Random(23)
    t = Track(1.0, circular=True)
    hum = low_pass(noise(1.0, rng), 500)
    # The hum's ends are cross-faded into each other so the noise itself has no seam.
    n = len(hum)
    fade = int(0.05 * RATE)
    for i in range(fade):
        w = i / fade
        hum[i] = hum[i] * w + hum[n - fade + i] * (1.0 - w)
    hum = hum[: n - fade] + hum[: fade]
    hum = [x * (0.8 + 0.2 * math.sin(TAU * 16 * i / RATE)) for i, x in enumerate(hum)]
    t.add(0, hum, 2.5)
    for k in range(16):
        tick = tone(2200, 0.02, ((1, 1.0), (1.5, 0.5)), attack=0.0005, release=0.005, decay=250)
        t.add(k / 16.0, tick, 0.35)
    t.normalise(0.6)
    return [t]


def whoosh():
    """0.6 s: noise through a band-pass sweeping up and back, swelling and fading."""
    rng = random.Random(31)
    count = int(0.6 * RATE)
    sweep = lambda i: 400.0 + 2600.0 * math.sin(math.pi * i / count) ** 1.5
    values = band_pass(noise(0.6, rng), sweep, 2.0)
    shape = [math.sin(math.pi * min(1.0, i / count)) ** 2 for i in range(count)]
    t = Track(0.6)
    t.add(0, [v * s for v, s in zip(values, shape)])
    t.normalise(0.7)
    return [t]


def celebration():
    """1.8 s: a rising major arpeggio of bells with a sparkle of high glints over it."""
    rng = random.Random(41)
    t = Track(1.8)
    bell = ((1, 1.0), (2, 0.4), (3, 0.15), (5.04, 0.06))
    for k, n in enumerate(["C5", "E5", "G5", "C6", "E6", "G6", "C7"]):
        t.add(k * 0.075, tone(note_hz(n), 1.8 - k * 0.075, bell, attack=0.003, release=0.3, decay=3.0), 0.55)
    for _ in range(28):
        at = rng.uniform(0.15, 1.35)
        glint = tone(rng.uniform(3000, 6500), 0.12, attack=0.001, release=0.03, decay=35)
        t.add(at, glint, rng.uniform(0.06, 0.16))
    t.normalise(0.8)
    return [t]


# Resource name -> (renderer, Ogg quality). Effects are mono; the music is stereo.
CLIPS = {
    "AC_BGM": (background_music, 3),
    "AC_Button": (button_click, 2),
    "AC_SpinDice": (dice_rattle, 2),
    "AC_SpinSlots": (reel_whirr, 2),
    "AC_Fly": (whoosh, 2),
    "AC_CAIDAI": (celebration, 2),
}


def write_wav(path, tracks):
    with wave.open(path, "wb") as out:
        out.setnchannels(len(tracks))
        out.setsampwidth(2)
        out.setframerate(RATE)
        frames = bytearray()
        for frame in zip(*(t.samples for t in tracks)):
            for s in frame:
                frames += struct.pack("<h", int(round(max(-1.0, min(1.0, s)) * 32767)))
        out.writeframes(bytes(frames))


def measure(path):
    """Peak and RMS from `sox FILE -n stat`, which reports on stderr."""
    report = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True, check=True).stderr
    values = {}
    for line in report.splitlines():
        key, _, value = line.partition(":")
        values[" ".join(key.split())] = value.strip()
    peak = max(abs(float(values["Maximum amplitude"])), abs(float(values["Minimum amplitude"])))
    rms = float(values["RMS amplitude"])
    return float(values["Length (seconds)"]), peak, rms


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(root, "assets", "AudioClips"))
    parser.add_argument("--keep-wav", action="store_true", help="leave the WAV renders beside the Ogg files")
    parser.add_argument("only", nargs="*", help="clip names to render (default: all)")
    args = parser.parse_args()
    if shutil.which("sox") is None:
        # The project's installer brings sox (and its Ogg Vorbis format) like every other package it needs.
        subprocess.run([os.path.join(root, "tools", "install-deps.sh"), "sox", "libsox-fmt-base"], check=True)
    os.makedirs(args.out, exist_ok=True)
    failed = False
    with tempfile.TemporaryDirectory() as work:
        for name, (render, quality) in CLIPS.items():
            if args.only and name not in args.only:
                continue
            wav = os.path.join(args.out if args.keep_wav else work, name + ".wav")
            write_wav(wav, render())
            ogg = os.path.join(args.out, name + ".ogg")
            subprocess.run(["sox", wav, "-C", str(quality), ogg], check=True)
            seconds, peak, rms = measure(ogg)
            print(f"{name}: {seconds:.2f} s, peak {20 * math.log10(peak):.1f} dBFS, "
                  f"RMS {20 * math.log10(rms):.1f} dBFS, {os.path.getsize(ogg) // 1024} KiB")
            # Lossy coding can overshoot the rendered peak a little; anything near full scale clips.
            if peak >= 0.98:
                failed = True
                print(f"{name}: clips after encoding", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
