#!/usr/bin/env python3
"""Synthesises the app's interface sounds as 16-bit PCM mono 44,100 Hz WAV files.

Every sound is built from a few decaying sine partials and filtered noise, with
a fixed noise seed, so the output is the same byte for byte on every run.

    synth.py OUT_DIR
"""
import math
import struct
import sys
import wave
from pathlib import Path

RATE = 44100


class Noise:
    """A small linear congruential generator: the same white noise everywhere."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def add(into, sound, at_seconds=0.0, gain=1.0):
    start = int(round(at_seconds * RATE))
    if len(into) < start + len(sound):
        into.extend([0.0] * (start + len(sound) - len(into)))
    for i, v in enumerate(sound):
        into[start + i] += gain * v
    return into


def partial(seconds, freq, decay, end_freq=None, attack=0.001, phase=0.0):
    """A sine whose amplitude rises over `attack` and decays with time constant
    `decay`; its pitch glides exponentially to `end_freq` when given."""
    n = int(round(seconds * RATE))
    out = []
    theta = phase
    for i in range(n):
        t = i / RATE
        f = freq if end_freq is None else freq * (end_freq / freq) ** (t / seconds)
        theta += 2 * math.pi * f / RATE
        env = min(1.0, t / attack) * math.exp(-t / decay)
        out.append(env * math.sin(theta))
    return out


def bandpass(samples, centre, q):
    """A constant-peak-gain band-pass biquad (RBJ cookbook)."""
    w = 2 * math.pi * centre / RATE
    alpha = math.sin(w) / (2 * q)
    b0, b2 = alpha, -alpha
    a0, a1, a2 = 1 + alpha, -2 * math.cos(w), 1 - alpha
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for x in samples:
        y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1 = x1, x
        y2, y1 = y1, y
        out.append(y)
    return out


def noise_burst(seconds, decay, centre, q, seed, attack=0.0003):
    """Band-passed white noise that rises over `attack` (from silence, so it
    does not pop) and decays with time constant `decay`."""
    noise = Noise(seed)
    n = int(round(seconds * RATE))
    raw = [noise.next() * min(1.0, (i / RATE) / attack) * math.exp(-(i / RATE) / decay) for i in range(n)]
    return bandpass(raw, centre, q)


def finish(samples, peak, fade_seconds=0.004):
    """Scales to `peak`, fades the tail to silence and ends on a zero sample."""
    top = max(abs(v) for v in samples) or 1.0
    out = [v * peak / top for v in samples]
    fade = int(round(fade_seconds * RATE))
    for i in range(fade):
        out[len(out) - fade + i] *= 1.0 - (i + 1) / fade
    return out


def click():
    # A soft, rounded "tock": a low sine that drops a little in pitch, a
    # quieter octave above for body, and a faint breath of noise at the start.
    length = 0.06
    s = partial(length, 1250, 0.009, end_freq=820, attack=0.0008)
    add(s, partial(length, 2500, 0.004, end_freq=1700, attack=0.0008), gain=0.25)
    add(s, noise_burst(0.006, 0.0015, 3000, 0.8, seed=7), gain=0.15)
    return finish(s, 0.42)


def shutter_part(seed, body_hz, snap_hz):
    # One mechanical step: a bright snap of filtered noise over a short thump.
    s = noise_burst(0.05, 0.006, snap_hz, 1.4, seed=seed)
    add(s, partial(0.05, body_hz, 0.012, end_freq=body_hz * 0.7, attack=0.0005), gain=0.5)
    add(s, partial(0.02, snap_hz * 1.6, 0.002, attack=0.0003), gain=0.2)
    return s


def shutter():
    # The curtain opens and closes: two clicks 85 ms apart, the second a
    # little lower and softer, with a whisper of movement between them.
    s = silence(0.2)
    add(s, shutter_part(11, 190, 3600), at_seconds=0.0, gain=1.0)
    add(s, noise_burst(0.08, 0.03, 1800, 0.7, seed=23), at_seconds=0.012, gain=0.06)
    add(s, shutter_part(29, 150, 2800), at_seconds=0.085, gain=0.8)
    return finish(s, 0.7)


def countdown():
    # A friendly wood-block tick: a pitched tone with one inharmonic partial.
    length = 0.14
    s = partial(length, 880, 0.03, attack=0.001)
    add(s, partial(length, 2420, 0.012, attack=0.001), gain=0.3)
    add(s, noise_burst(0.004, 0.001, 4000, 1.0, seed=41), gain=0.1)
    return finish(s, 0.5)


def write(path, samples):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, round(v * 32767)))) for v in samples))


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for name, make in (("click", click), ("shutter", shutter), ("countdown", countdown)):
        samples = make()
        write(out / (name + ".wav"), samples)
        print("%s.wav  %.0f ms" % (name, 1000 * len(samples) / RATE))
    return 0


if __name__ == "__main__":
    sys.exit(main())
