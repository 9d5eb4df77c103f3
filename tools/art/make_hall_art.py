#!/usr/bin/env python3
"""Draws the hall's pictures into one atlas, assets/Atlas/Hall/Hall.png with Hall.atlas.json:
the sea background, the four room cards, the coin, the window frame and title band, the
buttons, the top and bottom bars, slider parts, the check box and the head frame. Frames,
bars and buttons carry borders so that they stretch to any size as sliced images."""
import json
import math
import os
import random

from PIL import Image, ImageDraw, ImageFilter

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Atlas", "Hall")


def lerp(a, b, t):
    return tuple(int(a[i] * (1 - t) + b[i] * t) for i in range(len(a)))


def vgradient(img, box, top, bottom):
    d = ImageDraw.Draw(img)
    x0, y0, x1, y1 = box
    for y in range(y0, y1):
        d.line([(x0, y), (x1 - 1, y)], fill=lerp(top, bottom, (y - y0) / max(1, y1 - y0 - 1)))


def fish(d, cx, cy, s, body, fin, flip=False, outline=(20, 20, 40, 255)):
    k = -1 if flip else 1
    d.ellipse([cx - s, cy - s * 0.55, cx + s, cy + s * 0.55], fill=body, outline=outline, width=max(1, int(s / 20)))
    d.polygon([(cx + k * s * 0.8, cy), (cx + k * s * 1.6, cy - s * 0.6), (cx + k * s * 1.6, cy + s * 0.6)], fill=fin,
              outline=outline)
    d.polygon([(cx - k * s * 0.2, cy - s * 0.5), (cx + k * s * 0.3, cy - s * 0.95), (cx + k * s * 0.5, cy - s * 0.45)],
              fill=fin)
    ex = cx - k * s * 0.47
    d.ellipse([ex - s * 0.13, cy - s * 0.2, ex + s * 0.13, cy + s * 0.05], fill=(255, 255, 255, 255))
    d.ellipse([ex - s * 0.06, cy - s * 0.13, ex + s * 0.06, cy - s * 0.02], fill=(0, 0, 0, 255))


def background(w, h):
    img = Image.new("RGBA", (w, h))
    vgradient(img, (0, 0, w, h), (20, 120, 175, 255), (6, 30, 70, 255))
    rays = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    rd = ImageDraw.Draw(rays)
    for i in range(8):
        x = 60 + i * 170
        rd.polygon([(x, 0), (x + 70, 0), (x - 90, h), (x - 230, h)], fill=(255, 255, 255, 22))
    img = Image.alpha_composite(img, rays.filter(ImageFilter.GaussianBlur(12)))
    d = ImageDraw.Draw(img)
    rnd = random.Random(7)
    # far fish silhouettes
    for _ in range(9):
        x, y, s = rnd.randrange(60, w - 60), rnd.randrange(140, h - 220), rnd.randrange(12, 26)
        fish(d, x, y, s, (30, 80, 120, 255), (30, 80, 120, 255), rnd.random() < 0.5, outline=(30, 80, 120, 255))
    # sea bed with rocks and weed
    bed = [(0, h)] + [(x, h - 70 - 25 * math.sin(x / 90.0) - 10 * math.sin(x / 23.0)) for x in range(0, w + 1, 16)] + [(w, h)]
    d.polygon(bed, fill=(170, 140, 80, 255))
    for _ in range(14):
        x = rnd.randrange(w)
        r = rnd.randrange(20, 50)
        d.ellipse([x - r, h - 60 - r // 2, x + r, h - 60 + r], fill=(90, 90, 105, 255), outline=(60, 60, 75, 255), width=3)
    for i in range(22):
        x = 30 + i * 60 + rnd.randrange(-15, 15)
        hh = rnd.randrange(70, 170)
        col = (40, 150 + rnd.randrange(60), 80, 255)
        pts = [(x + 12 * math.sin(t / 3.0), h - 60 - t * hh / 10.0) for t in range(11)]
        d.line(pts, fill=col, width=7, joint="curve")
    for _ in range(70):  # bubbles
        x, y, r = rnd.randrange(w), rnd.randrange(h - 120), rnd.randrange(3, 11)
        d.ellipse([x - r, y - r, x + r, y + r], outline=(210, 235, 255, 150), width=2)
        d.ellipse([x - r // 2, y - r // 2, x, y], fill=(255, 255, 255, 110))
    return img


def star(d, cx, cy, r, fill, edge):
    pts = [(cx + r * (1 if k % 2 == 0 else 0.45) * math.sin(k * math.pi / 5),
            cy - r * (1 if k % 2 == 0 else 0.45) * math.cos(k * math.pi / 5)) for k in range(10)]
    d.polygon(pts, fill=fill, outline=edge)


def room_card(w, h, top, bottom, body, fin, stars):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, w - 1, h - 1], radius=26, fill=255)
    grad = Image.new("RGBA", (w, h))
    vgradient(grad, (0, 0, w, h), top + (255,), bottom + (255,))
    gd = ImageDraw.Draw(grad)
    for i in range(6):  # a glow behind the fish
        r = 110 - i * 16
        gd.ellipse([w / 2 - r, h * 0.42 - r, w / 2 + r, h * 0.42 + r], fill=lerp(top, (255, 255, 255), 0.08 * (i + 1)) + (255,))
    img.paste(grad, (0, 0), mask)
    d = ImageDraw.Draw(img)
    fish(d, w / 2 - 22, h * 0.42, 62, body, fin)
    for i in range(stars):
        star(d, w / 2 + (i - (stars - 1) / 2) * 42, 40, 17, (255, 222, 60, 255), (140, 90, 0, 255))
    d.rounded_rectangle([18, h - 150, w - 19, h - 95], radius=14, fill=(0, 0, 0, 90))  # title plate
    d.rounded_rectangle([18, h - 86, w - 19, h - 26], radius=14, fill=(0, 0, 0, 150))  # coin-limit plate
    d.rounded_rectangle([2, 2, w - 3, h - 3], radius=26, outline=(255, 215, 90, 255), width=6)
    d.rounded_rectangle([9, 9, w - 10, h - 10], radius=20, outline=(255, 245, 190, 120), width=2)
    return img


def coin(s):
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse([2, 2, s - 3, s - 3], fill=(250, 200, 40, 255), outline=(150, 90, 0, 255), width=3)
    d.ellipse([s * 0.22, s * 0.22, s * 0.78, s * 0.78], outline=(255, 240, 150, 255), width=3)
    d.text((s * 0.38, s * 0.28), "$", fill=(150, 90, 0, 255))
    d.ellipse([s * 0.2, s * 0.12, s * 0.45, s * 0.3], fill=(255, 250, 210, 200))
    return img


def frame(w, h, radius, fill, edge, edge_w, inner=None):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, w - 1, h - 1], radius=radius, fill=edge)
    d.rounded_rectangle([edge_w, edge_w, w - 1 - edge_w, h - 1 - edge_w], radius=max(2, radius - edge_w), fill=fill)
    if inner:
        d.rounded_rectangle([edge_w + 4, edge_w + 4, w - 5 - edge_w, h - 5 - edge_w], radius=max(2, radius - edge_w - 4),
                            outline=inner, width=2)
    return img


def button(w, h, fill, edge):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 3, w - 1, h - 1], radius=h // 3, fill=lerp(edge, (0, 0, 0, 255), 0.3))  # shadow
    d.rounded_rectangle([0, 0, w - 1, h - 5], radius=h // 3, fill=fill, outline=edge, width=3)
    d.rounded_rectangle([7, 5, w - 8, h // 2 - 2], radius=h // 5, fill=lerp(fill, (255, 255, 255, 255), 0.35))
    return img


def bar(w, h, top, bottom, line):
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    vgradient(img, (0, 0, w, h), top, bottom)
    d = ImageDraw.Draw(img)
    d.line([(0, h - 3), (w, h - 3)], fill=line, width=3)
    d.line([(0, 1), (w, 1)], fill=line, width=2)
    return img


def check_box(s, tick):
    img = frame(s, s, 10, (10, 30, 60, 255), (120, 200, 255, 255), 3)
    if tick:
        img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        d.line([(s * 0.2, s * 0.52), (s * 0.42, s * 0.75), (s * 0.82, s * 0.25)], fill=(120, 255, 120, 255), width=7,
               joint="curve")
    return img


def knob(s):
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse([1, 1, s - 2, s - 2], fill=(250, 250, 255, 255), outline=(40, 120, 200, 255), width=4)
    d.ellipse([s * 0.3, s * 0.3, s * 0.7, s * 0.7], fill=(120, 200, 255, 255))
    return img


def head_frame(s):
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse([0, 0, s - 1, s - 1], fill=(255, 205, 70, 255))
    d.ellipse([5, 5, s - 6, s - 6], fill=(30, 60, 100, 255))
    return img


# name, picture, border [left, bottom, right, top] or None
def parts():
    return [
        ("hall_bg", background(1280, 720), None),
        ("room1", room_card(260, 360, (40, 170, 90), (10, 70, 40), (250, 150, 40, 255), (250, 90, 30, 255), 1), None),
        ("room2", room_card(260, 360, (40, 120, 200), (10, 40, 110), (120, 200, 250, 255), (40, 120, 220, 255), 2), None),
        ("room3", room_card(260, 360, (170, 60, 200), (70, 20, 100), (250, 110, 180, 255), (200, 40, 140, 255), 3), None),
        ("room4", room_card(260, 360, (210, 140, 30), (120, 50, 10), (250, 230, 90, 255), (230, 170, 20, 255), 4), None),
        ("coin", coin(64), None),
        ("panel", frame(128, 128, 28, (18, 56, 104, 255), (120, 200, 255, 255), 6, (60, 130, 200, 255)), [34, 34, 34, 34]),
        ("title_band", frame(96, 56, 16, (40, 110, 180, 255), (170, 225, 255, 255), 3), [22, 22, 22, 22]),
        ("inset", frame(64, 64, 14, (8, 28, 58, 210), (70, 140, 210, 255), 2), [18, 18, 18, 18]),
        ("btn_yellow", button(120, 64, (235, 175, 30, 255), (130, 80, 0, 255)), [26, 26, 26, 26]),
        ("btn_blue", button(120, 64, (60, 150, 230, 255), (20, 60, 120, 255)), [26, 26, 26, 26]),
        ("btn_green", button(120, 64, (70, 190, 90, 255), (20, 90, 30, 255)), [26, 26, 26, 26]),
        ("btn_red", button(120, 64, (220, 80, 70, 255), (110, 20, 20, 255)), [26, 26, 26, 26]),
        ("top_bar", bar(64, 100, (6, 30, 62, 235), (14, 60, 110, 220), (255, 205, 80, 255)), [8, 12, 8, 12]),
        ("bottom_bar", bar(64, 100, (14, 60, 110, 220), (6, 30, 62, 240), (255, 205, 80, 255)), [8, 12, 8, 12]),
        ("coin_plate", frame(96, 56, 27, (6, 26, 52, 230), (255, 205, 80, 255), 3), [28, 26, 28, 26]),
        ("slider_bg", frame(64, 24, 11, (6, 20, 44, 255), (90, 150, 210, 255), 2), [12, 11, 12, 11]),
        ("slider_fill", frame(64, 24, 11, (70, 200, 255, 255), (200, 240, 255, 255), 2), [12, 11, 12, 11]),
        ("slider_knob", knob(40), None),
        ("check_box", check_box(48, False), None),
        ("check_tick", check_box(48, True), None),
        ("head_frame", head_frame(96), None),
        # The inset's look without its see-through middle, for lists that open over other parts.
        ("list_back", frame(64, 64, 14, (8, 28, 58, 255), (70, 140, 210, 255), 2), [18, 18, 18, 18]),
    ]


def main():
    sheet = Image.new("RGBA", (2048, 1152), (0, 0, 0, 0))
    sprites, x, y, row = [], 0, 0, 0
    for name, img, border in parts():
        if x + img.width > sheet.width:
            x, y, row = 0, y + row + 2, 0
        sheet.paste(img, (x, y))
        # Sprite rectangles count from the sheet's bottom.
        sprite = {"name": name, "rect": [x, sheet.height - y - img.height, img.width, img.height], "pivot": [0.5, 0.5]}
        if border:
            sprite["border"] = border
        sprites.append(sprite)
        x += img.width + 2
        row = max(row, img.height)
    assert y + row <= sheet.height, "the hall sheet is too small"
    os.makedirs(ROOT, exist_ok=True)
    sheet.save(os.path.join(ROOT, "Hall.png"), optimize=True)
    with open(os.path.join(ROOT, "Hall.atlas.json"), "w") as f:
        json.dump({"format": "atlas/1", "image": "Hall.png", "sprites": sprites}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
