#!/usr/bin/env python3
"""Draws the coin shop's pictures and writes its two templates:

- assets/Atlas/Shop/Shop.{png,atlas.json}: the coin packs "coins_1" (one stack) to "coins_4"
  (an open chest of coins), the card "card", the discount badge "badge", the price plate
  "price_plate" and the header's coin "title_coin".
- assets/UIPanel/MallWindow.tpl.json: the shop window: a broadcast bar for the shop, the
  table "CoinListPanel/Viewport/Content" and the text "CustomerService".
- assets/UIItem/MallItem.tpl.json: one pack's card: "ShopItem" (the button) with "Icon",
  "Name", "Rate/content", "Price/content" and the badge "Discount" with "Discount/content".

The pack pictures are the names the catalogue's "icon" gives. Needs python3-pil:

    /usr/bin/python3 tools/art/make_shop_art.py
"""
import math
import os
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from make_fish_art import ASSETS, SS, darker, lighter, pack, rgb  # noqa: E402

sys.path.insert(0, os.path.join(ASSETS, "Scenes"))
from make_hall_windows import broadcast_bar  # noqa: E402
from scene_nodes import fit_one_line, node, rect, text, window, write_window  # noqa: E402

ATLAS = "Atlas/Shop/Shop"
GOLD = rgb("#F4C430")
CARD = (240, 320)
ICON = (180, 136)


def canvas(size):
    w, h = size
    img = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    return img, ImageDraw.Draw(img), w * SS, h * SS


def done(img, size):
    return img.resize(size, Image.LANCZOS)


def coin_face(d, cx, cy, rx, ry):
    """A coin seen from above at a slant: rim, face, inner ring and a shine."""
    d.ellipse([cx - rx, cy - ry, cx + rx, cy + ry], fill=darker(GOLD, 0.62))
    d.ellipse([cx - rx * 0.9, cy - ry * 0.9, cx + rx * 0.9, cy + ry * 0.86], fill=GOLD)
    d.ellipse([cx - rx * 0.62, cy - ry * 0.62, cx + rx * 0.62, cy + ry * 0.6], outline=darker(GOLD, 0.78),
              width=max(2, int(rx * 0.08)))
    d.ellipse([cx - rx * 0.55, cy - ry * 0.7, cx - rx * 0.1, cy - ry * 0.35], fill=lighter(GOLD, 0.65))


def coin_stack(d, cx, base, rx, count):
    """`count` coins piled up from `base` (the bottom coin's centre), each a band and a face."""
    ry = rx * 0.42
    step = rx * 0.3
    for i in range(count):
        cy = base - i * step
        d.rectangle([cx - rx, cy, cx + rx, cy + step], fill=darker(GOLD, 0.7))
        d.ellipse([cx - rx, cy + step - ry, cx + rx, cy + step + ry], fill=darker(GOLD, 0.55))
        d.rectangle([cx - rx, cy, cx + rx, cy + step * 0.98], fill=darker(GOLD, 0.75))
        d.line([(cx - rx, cy + step * 0.5), (cx + rx, cy + step * 0.5)], fill=darker(GOLD, 0.5), width=2)
        coin_face(d, cx, cy, rx, ry)


def glow(d, w, h, strength=90):
    for k in range(8, 0, -1):
        a = int(strength * (1 - k / 9))
        r = k / 8
        d.ellipse([w / 2 - w * 0.48 * r, h * 0.55 - h * 0.42 * r, w / 2 + w * 0.48 * r, h * 0.55 + h * 0.42 * r],
                  fill=(255, 236, 140, a // 3))


def coins(level):
    img, d, w, h = canvas(ICON)
    glow(d, w, h)
    rx = w * 0.16
    if level == 1:
        coin_stack(d, w * 0.5, h * 0.74, rx, 4)
    elif level == 2:
        coin_stack(d, w * 0.36, h * 0.78, rx, 4)
        coin_stack(d, w * 0.64, h * 0.78, rx, 6)
    elif level == 3:
        coin_stack(d, w * 0.24, h * 0.8, rx * 0.9, 4)
        coin_stack(d, w * 0.5, h * 0.8, rx, 8)
        coin_stack(d, w * 0.76, h * 0.8, rx * 0.9, 6)
        coin_face(d, w * 0.36, h * 0.88, rx * 0.8, rx * 0.34)
    else:
        # an open chest heaped with coins
        wood, band = rgb("#8A4B1E"), rgb("#D9A441")
        top = h * 0.46
        d.rounded_rectangle([w * 0.14, top, w * 0.86, h * 0.94], radius=w * 0.04, fill=wood,
                            outline=darker(wood, 0.5), width=SS * 2)
        for y in (top + h * 0.12, h * 0.8):
            d.rectangle([w * 0.14, y, w * 0.86, y + h * 0.05], fill=band)
        d.rounded_rectangle([w * 0.44, top + h * 0.1, w * 0.56, top + h * 0.26], radius=w * 0.02, fill=band,
                            outline=darker(band, 0.5), width=SS)
        d.polygon([(w * 0.1, top), (w * 0.9, top), (w * 0.82, h * 0.12), (w * 0.18, h * 0.12)], fill=darker(wood, 0.8),
                  outline=darker(wood, 0.5))
        d.line([(w * 0.18, h * 0.2), (w * 0.82, h * 0.2)], fill=band, width=SS * 4)
        for i, (fx, fy) in enumerate([(0.26, 0.44), (0.42, 0.38), (0.58, 0.39), (0.74, 0.45), (0.34, 0.5),
                                      (0.5, 0.46), (0.66, 0.51), (0.5, 0.33)]):
            coin_face(d, w * fx, h * fy, rx * 0.75, rx * 0.32)
        coin_stack(d, w * 0.1, h * 0.92, rx * 0.6, 3)
        coin_stack(d, w * 0.9, h * 0.92, rx * 0.6, 4)
    # sparkles
    for sx, sy, s in [(0.16, 0.2, 0.05), (0.86, 0.28, 0.04), (0.78, 0.08, 0.03)][:level]:
        x, y, r = w * sx, h * sy, w * s
        d.polygon([(x, y - r), (x + r * 0.25, y - r * 0.25), (x + r, y), (x + r * 0.25, y + r * 0.25), (x, y + r),
                   (x - r * 0.25, y + r * 0.25), (x - r, y), (x - r * 0.25, y - r * 0.25)], fill=(255, 255, 230, 255))
    return done(img, ICON)


def card():
    img, d, w, h = canvas(CARD)
    top, bottom = rgb("#1F5F9E"), rgb("#0B2547")
    r = w * 0.08
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, w - 1, h - 1], radius=r, fill=255)
    grad = Image.new("RGBA", (w, h))
    gd = ImageDraw.Draw(grad)
    for y in range(h):
        t = y / (h - 1)
        gd.line([(0, y), (w, y)], fill=tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,))
    img.paste(grad, (0, 0), mask)
    # the picture's stage, blended over the card
    stage = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    sd = ImageDraw.Draw(stage)
    for k in range(10, 0, -1):
        f = k / 10
        sd.ellipse([w * (0.5 - 0.42 * f), h * (0.4 - 0.2 * f), w * (0.5 + 0.42 * f), h * (0.4 + 0.2 * f)],
                   fill=(90, 180, 255, int(14 + 8 * (10 - k))))
    img = Image.alpha_composite(img, Image.composite(stage, Image.new("RGBA", (w, h), (0, 0, 0, 0)), mask))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([SS * 2, SS * 2, w - SS * 3, h - SS * 3], radius=r, outline=GOLD, width=SS * 4)
    d.rounded_rectangle([SS * 9, SS * 9, w - SS * 10, h - SS * 10], radius=r * 0.8, outline=darker(GOLD, 0.6),
                        width=SS)
    return done(img, CARD)


def badge():
    size = (88, 88)
    img, d, w, h = canvas(size)
    cx, cy = w / 2, h / 2
    pts = []
    for i in range(24):
        rr = (w / 2 - SS) * (1.0 if i % 2 == 0 else 0.84)
        a = i * math.tau / 24
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    d.polygon(pts, fill=rgb("#E0302A"), outline=rgb("#7A1010"))
    d.ellipse([w * 0.16, h * 0.16, w * 0.84, h * 0.84], outline=rgb("#FFD24A"), width=SS * 2)
    return done(img, size)


def price_plate():
    size = (196, 58)
    img, d, w, h = canvas(size)
    green = rgb("#36B24A")
    d.rounded_rectangle([0, 0, w - 1, h - 1], radius=h * 0.45, fill=darker(green, 0.55))
    d.rounded_rectangle([SS * 2, SS * 2, w - SS * 3, h - SS * 4], radius=h * 0.42, fill=green)
    d.rounded_rectangle([w * 0.06, h * 0.1, w * 0.94, h * 0.46], radius=h * 0.2, fill=lighter(green, 0.35))
    return done(img, size)


def title_coin():
    size = (56, 56)
    img, d, w, h = canvas(size)
    coin_face(d, w / 2, h / 2, w * 0.46, h * 0.46)
    return done(img, size)


def draw_atlas():
    images = [("coins_%d" % i, coins(i)) for i in range(1, 5)]
    images += [("card", card()), ("badge", badge()), ("price_plate", price_plate()), ("title_coin", title_coin())]
    pack(images, os.path.join(ASSETS, ATLAS))


def sprite_node(name, pos, size, sprite, children=None, extra=None):
    n = {"name": name, "layer": "UI", "rect": rect(pos, size),
         "components": [{"type": "Image", "color": "#FFFFFFFF", "sprite": {"atlas": ATLAS, "name": sprite}}] + (extra or [])}
    if children:
        n["children"] = children
    return n


def mall_item():
    w, h = CARD
    # top to bottom: the picture (the badge on its corner), the name, the rate, the price
    shop = sprite_node("ShopItem", (0, 0), CARD, "card", [
        sprite_node("Icon", (0, 66), ICON, "coins_1"),
        fit_one_line(text("Name", (0, -28), (w - 20, 40), "", 28, "#FFFFFFFF"), 18),
        node("Rate", (0, -62), (w - 20, 30), None, [text("content", (0, 0), (w - 20, 30), "", 18, "#9FD8FFFF")]),
        sprite_node("Price", (0, -116), (196, 58), "price_plate", [
            text("content", (0, 2), (190, 54), "", 30, "#FFFFFFFF")]),
        sprite_node("Discount", (w / 2 - 24, h / 2 - 24), (80, 80), "badge", [
            text("content", (0, 0), (72, 40), "", 22, "#FFFFFFFF")])], [{"type": "ZvButton"}])
    shop["children"][-1]["active"] = False
    return {"format": "template/1", "root": {"name": "MallItem", "layer": "UI", "rect": rect((0, 0), CARD),
                                             "components": [{"type": "MallItem"}], "children": [shop]}}


def mall_window():
    size = (1140, 640)
    list_size = (1080, 380)
    ref = "window/CoinListPanel"
    content = {"name": "Content", "layer": "UI",
               "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]},
               "components": [{"type": "GridLayoutGroup", "cellSize": list(CARD), "spacing": [24, 24],
                               "padding": [10, 10, 24, 24], "childAlignment": "UpperCenter",
                               "constraint": "FixedColumnCount", "constraintCount": 4},
                              {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"},
                              {"type": "UITable", "scrollRect": {"$ref": ref, "component": "ScrollRect"}}]}
    panel = node("CoinListPanel", (0, -34), list_size, [
        {"type": "Image", "color": "#06203AB0"}, {"type": "RectMask2D"},
        {"type": "ScrollRect", "horizontal": False, "movementType": "Clamped", "inertia": False,
         "content": {"$ref": ref + "/Viewport/Content", "component": "RectTransform"}}],
        [{"name": "Viewport", "layer": "UI", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          "children": [content]}])
    bar = broadcast_bar(4, (880, 44))
    bar["rect"] = rect((0, 196), (880, 44))
    tpl = window("MallWindow", size, "Coin Shop", [
        sprite_node("TitleCoinLeft", (-150, size[1] / 2 - 42), (48, 48), "title_coin"),
        sprite_node("TitleCoinRight", (150, size[1] / 2 - 42), (48, 48), "title_coin"),
        bar, panel,
        text("CustomerService", (0, -size[1] / 2 + 36), (900, 36), "", 22, "#C0D8F0FF")])
    # An opaque panel: the hall's own bar must not show through the shop's.
    part = next(c for c in tpl["root"]["children"] if c["name"] == "window")
    part["components"][0]["color"] = "#123A66FF"
    return tpl


def main():
    draw_atlas()
    write_window("UIItem", "MallItem", mall_item())
    write_window("UIPanel", "MallWindow", mall_window())


if __name__ == "__main__":
    main()
