#!/usr/bin/env python3
"""Writes the placeholder atlases: plain coloured shapes without words, for
the pictures the client looks up by name but that have no artwork yet. Standard library only;
run from anywhere, it rewrites the files listed in ATLASES under assets/Atlas/.

    python3 assets/Placeholder/make_placeholders.py
"""
import json
import os
import struct
import zlib

ASSETS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# (atlas path, [(sprite name, label, width, height, shape, rgb)]); the score plates carry no
# label, since the score is written over them.
ATLASES = [
    ("Atlas/GameScene/Game2", [
        ("Image_Ratedisplay1", "", 128, 40, "plate", (0xD8, 0xA0, 0x20)),
        ("Image_Ratedisplay3", "", 128, 40, "plate", (0x30, 0x90, 0xC8)),
    ]),
]

# A 5 x 7 pixel font, one string of rows per character ("#" lit).
FONT = {
    "A": ".###.#...##...#######...##...##...#", "B": "####.#...#####.#...##...##...#####.",
    "C": ".###.#...##....#....#....#...#.###.", "D": "####.#...##...##...##...##...#####.",
    "E": "######....####.#....#....#....#####", "F": "######....####.#....#....#....#....",
    "G": ".###.#...##....#.####...##...#.####", "H": "#...##...#######...##...##...##...#",
    "I": ".###...#....#....#....#....#...###.", "J": "..###...#....#....#....#.#..#..##..",
    "K": "#...##..#.###..#.#..#..#.#...##...#", "L": "#....#....#....#....#....#....#####",
    "M": "#...###.###.#.##...##...##...##...#", "N": "#...###..##.#.##..###...##...##...#",
    "O": ".###.#...##...##...##...##...#.###.", "P": "####.#...##...#####.#....#....#....",
    "Q": ".###.#...##...##...##.#.##..#..##.#", "R": "####.#...##...#####.#.#..#..#.#...#",
    "S": ".#####....#.....###.....#....#####.",
    "T": "#####..#....#....#....#....#....#..", "U": "#...##...##...##...##...##...#.###.",
    "V": "#...##...##...##...##...#.#.#...#..", "W": "#...##...##...##.#.##.#.###.###...#",
    "X": "#...##...#.#.#...#...#.#.#...##...#", "Y": "#...##...#.#.#...#....#....#....#..",
    "Z": "#####....#...#...#...#...#....#####", " ": "." * 35,
    "0": ".###.#...##..###.#.###..##...#.###.", "1": "..#...##....#....#....#....#...###.",
    "2": ".###.#...#....#...#...#...#...#####", "3": "#####...#...#.....#.....##...#.###.",
    "4": "...#...##..#.#.#..#.#####...#....#.", "5": "######....####.....#....##...#.###.",
    "6": "..##..#...#....####.#...##...#.###.", "7": "#####....#...#...#...#....#....#...",
    "8": ".###.#...##...#.###.#...##...#.###.", "9": ".###.#...##...#.####....#...#..##..",
}
assert all(len(rows) == 35 for rows in FONT.values())


def clamp(v):
    return max(0, min(255, int(v)))


def draw_sprite(name, label, w, h, shape, rgb):
    """RGBA rows, top to bottom."""
    px = [[(0, 0, 0, 0)] * w for _ in range(h)]
    dark = tuple(clamp(c * 0.55) for c in rgb)
    cx, cy = (w - 1) / 2, (h - 1) / 2
    r = min(w, h) / 2 - 1
    for y in range(h):
        for x in range(w):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if shape == "disc" and d <= r:
                px[y][x] = (*(dark if d > r - 3 else rgb), 255)
            elif shape == "ring" and (r - 8 <= d <= r or (abs(x - cx) < 2 and abs(y - cy) < r * 0.35) or
                                      (abs(y - cy) < 2 and abs(x - cx) < r * 0.35)):
                px[y][x] = (*rgb, 255)
            elif shape == "plate":
                edge = x < 3 or y < 3 or x >= w - 3 or y >= h - 3
                px[y][x] = (*(dark if edge else rgb), 255)
    if not label:
        return px
    # The label, as large as fits, centred (below the centre for the ring so the cross shows).
    room = (w - 8) if shape != "ring" else int(r * 1.3)  # inside the ring below its cross
    scale = max(1, min(room // (6 * len(label)), (h - 8) // 8, 3))
    tw, th = (6 * len(label) - 1) * scale, 7 * scale
    ox = (w - tw) // 2
    oy = (h - th) // 2 if shape != "ring" else int(cy + r * 0.4)
    ink = (*rgb, 255) if shape == "ring" else (255, 255, 255, 255)  # the ring has no fill behind it
    for i, ch in enumerate(label):
        rows = FONT[ch]
        for gy in range(7):
            for gx in range(5):
                if rows[gy * 5 + gx] != "#":
                    continue
                for sy in range(scale):
                    for sx in range(scale):
                        x = ox + (i * 6 + gx) * scale + sx
                        y = oy + gy * scale + sy
                        if 0 <= x < w and 0 <= y < h:
                            px[y][x] = ink
    return px


def write_png(path, rows):
    h, w = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    for atlas, sprites in ATLASES:
        width = sum(s[2] for s in sprites)
        height = max(s[3] for s in sprites)
        sheet = [[(0, 0, 0, 0)] * width for _ in range(height)]
        entries = []
        x = 0
        for name, label, w, h, shape, rgb in sprites:
            px = draw_sprite(name, label, w, h, shape, rgb)
            for y in range(h):  # bottom aligned: sprite rects count from the sheet's bottom
                sheet[height - h + y][x:x + w] = px[y]
            entries.append({"name": name, "rect": [x, 0, w, h], "pivot": [0.5, 0.5]})
            x += w
        base = os.path.join(ASSETS, atlas)
        os.makedirs(os.path.dirname(base), exist_ok=True)
        image = os.path.basename(atlas) + ".png"
        write_png(base + ".png", sheet)
        with open(base + ".atlas.json", "w", encoding="utf-8") as f:
            json.dump({"format": "atlas/1", "image": image, "sprites": entries}, f, ensure_ascii=False, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
