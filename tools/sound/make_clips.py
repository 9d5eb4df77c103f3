#!/usr/bin/env python3
"""Writes the small stand-in sound clips under assets/Sound/ (8 kHz, 8-bit mono WAV tones).

Run from the repository root: tools/sound/make_clips.py
"""
import math
import os
import struct

RATE = 8000

# name -> (seconds, tone in Hz)
CLIPS = {
    "bgm/BGM1": (0.5, 220.0),
    "bgm/BGM2": (0.5, 262.0),
    "ui/button": (0.1, 880.0),
    "cannon/common_fire": (0.1, 440.0),
    "cannon/common_net": (0.1, 330.0),
    "game/wave": (0.2, 150.0),
    "hit/timebomb": (0.2, 600.0),
}


def wav(seconds, tone):
    n = int(RATE * seconds)
    data = bytes(int(128 + 40 * math.sin(2 * math.pi * tone * i / RATE)) for i in range(n))
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE, 1, 8)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Sound")
    for name, (seconds, tone) in CLIPS.items():
        path = os.path.join(root, name + ".wav")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(wav(seconds, tone))


if __name__ == "__main__":
    main()
