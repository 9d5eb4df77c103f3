#!/usr/bin/env python3
"""Draws the hall's pictures (background, room cards, coin, window frame, buttons) into one atlas:
assets/Atlas/Hall/Hall.png and Hall.atlas.json."""
import json
import math
import os
import random

from PIL import Image, ImageDraw

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Atlas", "Hall")


def background(w, h):
    img = Image.new("RGBA", (w, h))
    d = ImageDraw.Draw(img)
    for y in range(h):
        t = y / h
        d.line([(0, y), (w, y)], fill=(int(10 + 20 * t), int(90 - 50 * t), int(150 - 70 * t), 255))
    rnd = random.Random(7)
    for _ in range(60):  # bubbles
        x, y, r = rnd.randrange(w), rnd.randrange(h), rnd.randrange(3, 12)
        d.ellipse([x - r, y - r, x + r, y + r], outline=(200, 230, 255, 120), width=2)
    for i in range(7):  # light rays
        x = 100 + i * 180
        d.polygon([(x, 0), (x + 60, 0), (x - 80, h), (x - 200, h)], fill=(255, 255, 255, 12))
    for i in range(30):  # sea bed
        x = i * 45
        d.ellipse([x - 40, h - 50, x + 60, h + 30], fill=(190, 160, 90, 255))
    return img


def fish(d, cx, cy, s, body, fin):
    d.ellipse([cx - s, cy - s * 0.55, cx + s, cy + s * 0.55], fill=body, outline=(20, 20, 40, 255), width=3)
    d.polygon([(cx + s * 0.8, cy), (cx + s * 1.6, cy - s * 0.6), (cx + s * 1.6, cy + s * 0.6)], fill=fin,
              outline=(20, 20, 40, 255))
    d.polygon([(cx - s * 0.2, cy - s * 0.5), (cx + s * 0.3, cy - s * 0.95), (cx + s * 0.5, cy - s * 0.45)], fill=fin)
    d.ellipse([cx - s * 0.6, cy - s * 0.2, cx - s * 0.35, cy + s * 0.05], fill=(255, 255, 255, 255))
    d.ellipse([cx - s * 0.53, cy - s * 0.13, cx - s * 0.42, cy - s * 0.02], fill=(0, 0, 0, 255))


def room_card(w, h, top, bottom, body, fin, stars):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for y in range(h):
        t = y / h
        c = tuple(int(top[i] * (1 - t) + bottom[i] * t) for i in range(3)) + (255,)
        d.line([(6, y), (w - 6, y)], fill=c)
    d.rounded_rectangle([2, 2, w - 3, h - 3], radius=22, outline=(255, 215, 90, 255), width=5)
    fish(d, w / 2 - 20, h * 0.42, 60, body, fin)
    for i in range(stars):
        cx, cy, r = w / 2 + (i - (stars - 1) / 2) * 40, 36, 15
        pts = [(cx + r * (1 if k % 2 == 0 else 0.45) * math.sin(k * math.pi / 5),
                cy - r * (1 if k % 2 == 0 else 0.45) * math.cos(k * math.pi / 5)) for k in range(10)]
        d.polygon(pts, fill=(255, 220, 60, 255), outline=(140, 90, 0, 255))
    d.rounded_rectangle([20, h - 90, w - 20, h - 30], radius=14, fill=(0, 0, 0, 150))
    return img


def coin(s):
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse([2, 2, s - 3, s - 3], fill=(250, 200, 40, 255), outline=(150, 90, 0, 255), width=3)
    d.ellipse([s * 0.25, s * 0.25, s * 0.75, s * 0.75], outline=(255, 240, 150, 255), width=3)
    return img


def panel(w, h):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, w - 1, h - 1], radius=24, fill=(20, 60, 110, 245), outline=(120, 200, 255, 255), width=6)
    d.rounded_rectangle([14, 14, w - 15, 70], radius=14, fill=(40, 110, 180, 255))
    return img


def button(w, h, fill, edge):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, w - 1, h - 1], radius=h // 3, fill=fill, outline=edge, width=4)
    d.rounded_rectangle([8, 6, w - 9, h // 2], radius=h // 4, fill=tuple(min(255, c + 40) for c in fill[:3]) + (255,))
    return img


def main():
    parts = [
        ("hall_bg", background(1280, 720)),
        ("room1", room_card(260, 360, (40, 170, 90), (10, 70, 40), (250, 150, 40, 255), (250, 90, 30, 255), 1)),
        ("room2", room_card(260, 360, (40, 120, 200), (10, 40, 110), (120, 200, 250, 255), (40, 120, 220, 255), 2)),
        ("room3", room_card(260, 360, (170, 60, 200), (70, 20, 100), (250, 110, 180, 255), (200, 40, 140, 255), 3)),
        ("room4", room_card(260, 360, (210, 140, 30), (120, 50, 10), (250, 230, 90, 255), (230, 170, 20, 255), 4)),
        ("coin", coin(64)),
        ("panel", panel(400, 300)),
        ("btn_yellow", button(200, 80, (235, 175, 30, 255), (130, 80, 0, 255))),
        ("btn_blue", button(200, 80, (60, 150, 230, 255), (20, 60, 120, 255))),
        ("btn_green", button(200, 80, (70, 190, 90, 255), (20, 90, 30, 255))),
    ]
    sheet = Image.new("RGBA", (2048, 1152), (0, 0, 0, 0))
    sprites, x, y, row = [], 0, 0, 0
    for name, img in parts:
        if x + img.width > sheet.width:
            x, y, row = 0, y + row + 2, 0
        sheet.paste(img, (x, y))
        sprites.append({"name": name, "rect": [x, y, img.width, img.height], "pivot": [0.5, 0.5]})
        x += img.width + 2
        row = max(row, img.height)
    os.makedirs(ROOT, exist_ok=True)
    sheet.save(os.path.join(ROOT, "Hall.png"), optimize=True)
    with open(os.path.join(ROOT, "Hall.atlas.json"), "w") as f:
        json.dump({"format": "atlas/1", "image": "Hall.png", "sprites": sprites}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
