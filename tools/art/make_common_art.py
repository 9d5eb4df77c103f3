#!/usr/bin/env python3
"""Draws the pictures every window shares and the players' head pictures:

- assets/Atlas/Common/Common2.{png,atlas.json}: the currency icons (coins, diamonds, lottery
  tickets, experience), the red dot of news, the busy ring, the rank's medals for places 1 to 3 (with the place's digit), the
  yellow and purple buttons, the title plate and frame, and the tab pictures of the toggles
  (left, middle and right tab, each plain and selected).
- assets/Atlas/AccountInfo/AccountInfo.{png,atlas.json}: the system head and the six heads a
  player can choose, under the names the account data uses.

No picture carries a word: labels are texts over the pictures, in the player's language.
Buttons, plates and tabs carry borders so that they stretch as sliced images. Needs python3-pil:

    /usr/bin/python3 tools/art/make_common_art.py
"""
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_fish_art import pack  # noqa: E402

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
SS = 4  # drawn this many times larger, then scaled down for smooth edges
DIGIT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def lerp(a, b, t):
    return tuple(int(a[i] * (1 - t) + b[i] * t) for i in range(len(a)))


def darker(c, t=0.4):
    return lerp(c, (0, 0, 0, 255), t)


def lighter(c, t=0.4):
    return lerp(c, (255, 255, 255, 255), t)


def smooth(size, draw):
    w, h = size
    img = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    draw(img, ImageDraw.Draw(img), w * SS, h * SS)
    return img.resize((w, h), Image.LANCZOS)


# ---- currency icons ----

def icon_gold(img, d, w, h):
    gold = (250, 200, 40, 255)
    d.ellipse([w * 0.04, h * 0.1, w * 0.96, h * 0.98], fill=darker(gold, 0.45))  # the coin's edge
    d.ellipse([w * 0.04, h * 0.02, w * 0.96, h * 0.9], fill=gold, outline=darker(gold, 0.5), width=w // 24)
    d.ellipse([w * 0.2, h * 0.16, w * 0.8, h * 0.76], outline=lighter(gold, 0.5), width=w // 20)
    star(d, w * 0.5, h * 0.46, w * 0.2, lighter(gold, 0.6), darker(gold, 0.4))
    d.ellipse([w * 0.2, h * 0.1, w * 0.42, h * 0.26], fill=(255, 255, 230, 190))


def icon_diamonds(img, d, w, h):
    blue = (80, 200, 255, 255)
    top, mid, bottom = h * 0.14, h * 0.38, h * 0.92
    outline = [(w * 0.26, top), (w * 0.74, top), (w * 0.96, mid), (w * 0.5, bottom), (w * 0.04, mid)]
    d.polygon(outline, fill=blue, outline=darker(blue, 0.55))
    d.polygon([(w * 0.26, top), (w * 0.74, top), (w * 0.62, mid), (w * 0.38, mid)], fill=lighter(blue, 0.55))
    d.polygon([(w * 0.38, mid), (w * 0.62, mid), (w * 0.5, bottom)], fill=lighter(blue, 0.25))
    d.polygon([(w * 0.62, mid), (w * 0.96, mid), (w * 0.5, bottom)], fill=darker(blue, 0.2))
    d.line(outline + [outline[0]], fill=darker(blue, 0.55), width=w // 24)


def icon_lottery(img, d, w, h):
    red = (235, 80, 90, 255)
    d.rounded_rectangle([w * 0.04, h * 0.22, w * 0.96, h * 0.82], radius=w // 12, fill=red, outline=darker(red, 0.5),
                        width=w // 24)
    for y in (0.52,):  # the notches of a ticket
        r = w * 0.08
        d.ellipse([w * 0.04 - r, h * y - r, w * 0.04 + r, h * y + r], fill=(0, 0, 0, 0))
        d.ellipse([w * 0.96 - r, h * y - r, w * 0.96 + r, h * y + r], fill=(0, 0, 0, 0))
    for i in range(5):  # the tear line
        y = h * (0.28 + i * 0.11)
        d.line([(w * 0.68, y), (w * 0.68, y + h * 0.05)], fill=lighter(red, 0.6), width=w // 28)
    star(d, w * 0.38, h * 0.52, w * 0.16, (255, 225, 90, 255), darker(red, 0.4))


def icon_exp(img, d, w, h):
    green = (90, 210, 110, 255)
    d.ellipse([w * 0.04, h * 0.04, w * 0.96, h * 0.96], fill=green, outline=darker(green, 0.5), width=w // 24)
    d.polygon([(w * 0.5, h * 0.16), (w * 0.82, h * 0.52), (w * 0.62, h * 0.52), (w * 0.62, h * 0.82),
               (w * 0.38, h * 0.82), (w * 0.38, h * 0.52), (w * 0.18, h * 0.52)], fill=(255, 255, 255, 255))


def star(d, cx, cy, r, fill, edge):
    pts = [(cx + r * (1 if k % 2 == 0 else 0.45) * math.sin(k * math.pi / 5),
            cy - r * (1 if k % 2 == 0 else 0.45) * math.cos(k * math.pi / 5)) for k in range(10)]
    d.polygon(pts, fill=fill, outline=edge)


def red_dot(img, d, w, h):
    d.ellipse([0, 0, w - 1, h - 1], fill=(255, 255, 255, 255))
    d.ellipse([w * 0.1, h * 0.1, w * 0.9, h * 0.9], fill=(225, 35, 35, 255))
    d.ellipse([w * 0.25, h * 0.18, w * 0.55, h * 0.42], fill=(255, 150, 150, 200))


def busy_ring(img, d, w, h):
    """A ring of dots fading round the circle: the sign of a wait."""
    cx, cy, r, dot = w / 2, h / 2, w * 0.36, w * 0.08
    for i in range(12):
        a = i * math.tau / 12
        x, y = cx + math.sin(a) * r, cy - math.cos(a) * r
        alpha = int(60 + 195 * i / 11)
        d.ellipse([x - dot, y - dot, x + dot, y + dot], fill=(255, 230, 140, alpha))


# ---- medals: the place's digit on a metal disc hanging from a ribbon ----

def medal(place, metal):
    def draw(img, d, w, h):
        ribbon = [(200, 50, 60, 255), (50, 110, 210, 255), (60, 160, 80, 255)][place - 1]
        d.polygon([(w * 0.22, 0), (w * 0.42, 0), (w * 0.58, h * 0.45), (w * 0.38, h * 0.45)], fill=ribbon)
        d.polygon([(w * 0.78, 0), (w * 0.58, 0), (w * 0.42, h * 0.45), (w * 0.62, h * 0.45)], fill=darker(ribbon, 0.25))
        cx, cy, r = w * 0.5, h * 0.62, w * 0.36
        d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=darker(metal, 0.45))
        d.ellipse([cx - r * 0.9, cy - r * 0.9, cx + r * 0.9, cy + r * 0.9], fill=metal)
        d.ellipse([cx - r * 0.72, cy - r * 0.72, cx + r * 0.72, cy + r * 0.72], outline=lighter(metal, 0.5), width=w // 30)
        font = ImageFont.truetype(DIGIT_FONT, int(r * 1.25))
        d.text((cx, cy + r * 0.04), str(place), font=font, fill=darker(metal, 0.6), anchor="mm",
               stroke_width=w // 60, stroke_fill=lighter(metal, 0.6))
    return smooth((72, 84), draw)


# ---- sliced pieces ----

def button(fill):
    def draw(img, d, w, h):
        edge = darker(fill, 0.5)
        d.rounded_rectangle([0, h * 0.08, w - 1, h - 1], radius=h // 3, fill=darker(fill, 0.6))  # the shadow
        d.rounded_rectangle([0, 0, w - 1, h * 0.92], radius=h // 3, fill=fill, outline=edge, width=h // 16)
        d.rounded_rectangle([w * 0.08, h * 0.1, w * 0.92, h * 0.42], radius=h // 5, fill=lighter(fill, 0.35))
    return smooth((96, 56), draw)


def plate(fill, edge, radius, size=(96, 56)):
    def draw(img, d, w, h):
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=radius * SS, fill=fill, outline=edge, width=3 * SS)
    return smooth(size, draw)


def tab(selected, left, right):
    """A tab of a row of tabs; the selected one is bright with a marker line along its foot."""
    def draw(img, d, w, h):
        fill = (250, 190, 50, 255) if selected else (22, 60, 104, 255)
        edge = (255, 240, 170, 255) if selected else (90, 150, 210, 255)
        r = h // 3
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=r, fill=fill, outline=edge, width=3 * SS)
        # The inner edges of a middle or end tab are square, so that tabs sit side by side.
        if not left:
            d.rectangle([0, 0, r, h - 1], fill=fill)
            d.line([(0, 0), (r, 0)], fill=edge, width=3 * SS)
            d.line([(0, h - 1 - SS), (r, h - 1 - SS)], fill=edge, width=3 * SS)
        if not right:
            d.rectangle([w - 1 - r, 0, w - 1, h - 1], fill=fill)
            d.line([(w - 1 - r, 0), (w - 1, 0)], fill=edge, width=3 * SS)
            d.line([(w - 1 - r, h - 1 - SS), (w - 1, h - 1 - SS)], fill=edge, width=3 * SS)
        if selected:
            d.rectangle([w * 0.2, h - 9 * SS, w * 0.8, h - 6 * SS], fill=(255, 255, 255, 255))
        else:
            d.rectangle([SS * 3, SS * 3, w - 1 - SS * 3, h * 0.45], fill=lighter(fill, 0.08))
    return smooth((96, 56), draw)


# ---- heads ----

HEADS = [
    # name, background, skin, hair, hair style
    ("头像1", (230, 100, 90, 255), (250, 214, 180, 255), (60, 40, 30, 255), "short"),
    ("头像2", (240, 170, 60, 255), (240, 196, 160, 255), (30, 30, 40, 255), "long"),
    ("头像3", (80, 180, 100, 255), (210, 160, 120, 255), (120, 70, 30, 255), "cap"),
    ("头像4", (70, 150, 220, 255), (250, 220, 190, 255), (230, 190, 80, 255), "long"),
    ("头像5", (150, 100, 220, 255), (180, 130, 100, 255), (20, 20, 20, 255), "short"),
    ("头像6", (220, 90, 170, 255), (250, 214, 180, 255), (200, 70, 40, 255), "buns"),
]


def round_cut(img):
    """Keeps only the disc of a head picture."""
    mask = Image.new("L", img.size, 0)
    ImageDraw.Draw(mask).ellipse([0, 0, img.width - 1, img.height - 1], fill=255)
    out = Image.new("RGBA", img.size, (0, 0, 0, 0))
    out.paste(img, (0, 0), mask)
    return out


def head(background, skin, hair, style):
    def draw(img, d, w, h):
        d.ellipse([0, 0, w - 1, h - 1], fill=background)
        d.ellipse([w * 0.06, h * 0.06, w * 0.94, h * 0.94], outline=lighter(background, 0.4), width=w // 40)
        # shoulders, then the face
        d.ellipse([w * 0.16, h * 0.72, w * 0.84, h * 1.25], fill=darker(background, 0.35))
        if style == "long":
            d.rounded_rectangle([w * 0.24, h * 0.2, w * 0.76, h * 0.78], radius=w // 5, fill=hair)
        if style == "buns":
            for x in (0.24, 0.76):
                d.ellipse([w * (x - 0.1), h * 0.12, w * (x + 0.1), h * 0.32], fill=hair)
        d.ellipse([w * 0.28, h * 0.22, w * 0.72, h * 0.72], fill=skin)
        if style in ("short", "long", "buns"):
            d.chord([w * 0.27, h * 0.17, w * 0.73, h * 0.58], 180, 360, fill=hair)
        if style == "cap":
            d.chord([w * 0.25, h * 0.14, w * 0.75, h * 0.54], 180, 360, fill=(40, 90, 200, 255))
            d.rectangle([w * 0.2, h * 0.34, w * 0.62, h * 0.38], fill=(30, 70, 170, 255))
        for x in (0.41, 0.59):  # eyes
            d.ellipse([w * (x - 0.035), h * 0.45, w * (x + 0.035), h * 0.53], fill=(30, 30, 40, 255))
        d.arc([w * 0.41, h * 0.5, w * 0.59, h * 0.64], 20, 160, fill=(150, 50, 50, 255), width=w // 40)
        for x in (0.36, 0.64):  # cheeks
            d.ellipse([w * (x - 0.04), h * 0.55, w * (x + 0.04), h * 0.6], fill=(250, 140, 140, 120))
    return round_cut(smooth((96, 96), draw))


def system_head():
    def draw(img, d, w, h):
        grey = (112, 120, 136, 255)
        d.ellipse([0, 0, w - 1, h - 1], fill=grey)
        d.ellipse([w * 0.06, h * 0.06, w * 0.94, h * 0.94], outline=lighter(grey, 0.4), width=w // 40)
        light = (220, 226, 236, 255)
        d.ellipse([w * 0.34, h * 0.2, w * 0.66, h * 0.52], fill=light)  # a plain figure
        d.ellipse([w * 0.18, h * 0.58, w * 0.82, h * 1.1], fill=light)
    return round_cut(smooth((96, 96), draw))


def common_parts():
    """(name, picture, fields) entries; buttons, plates and tabs carry their borders."""
    icon = (64, 64)
    tabs = []
    for name, left, right in (("Button_Title", True, False), ("Button_Title2", False, False), ("Button_Title3", False, True)):
        border = {"border": [24, 20, 24, 20]}
        tabs += [(name, tab(False, left, right), border), (name + "_on", tab(True, left, right), border)]
    return [
        ("Icon_Gold", smooth(icon, icon_gold)),
        ("Icon_Diamonds", smooth(icon, icon_diamonds)),
        ("Icon_Lottery", smooth(icon, icon_lottery)),
        ("Icon_Exp", smooth(icon, icon_exp)),
        ("Image_Medal01", medal(1, (250, 200, 50, 255))),
        ("Image_Medal02", medal(2, (200, 210, 225, 255))),
        ("Image_Medal03", medal(3, (210, 140, 80, 255))),
        ("red_dot", smooth((32, 32), red_dot)),
        ("busy_ring", smooth((64, 64), busy_ring)),
        ("btn_yellow", button((235, 175, 30, 255)), {"border": [22, 22, 22, 22]}),
        ("btn_purple", button((150, 90, 210, 255)), {"border": [22, 22, 22, 22]}),
        ("title_bg", plate((40, 110, 180, 255), (170, 225, 255, 255), 14), {"border": [20, 20, 20, 20]}),
        ("title_frame", plate((8, 28, 58, 220), (255, 205, 80, 255), 10), {"border": [16, 16, 16, 16]}),
    ] + tabs


def main():
    pack(common_parts(), os.path.join(ASSETS, "Atlas", "Common", "Common2"), 512)
    heads = [("系统头像", system_head())] + [(name, head(*rest)) for name, *rest in HEADS]
    pack(heads, os.path.join(ASSETS, "Atlas", "AccountInfo", "AccountInfo"), 512)


if __name__ == "__main__":
    main()
