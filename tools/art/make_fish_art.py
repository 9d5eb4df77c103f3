#!/usr/bin/env python3
"""Draws the game scene's built-in pictures and writes the templates that use them:

- assets/Atlas/GameScene/Fish.{png,atlas.json}: for every fish row of assets/Json/tDictFish.json
  three swim frames "{Res}_0".."{Res}_2", a death frame "{Res}_dead" (belly up, grey, crossed
  eye) and a shadow "{Res}_shadow". Each kind has its own shape, colour and size, head to the
  right (the direction a fish swims when unturned).
- assets/Atlas/GameScene/GameBg.{png,atlas.json}: the scene backgrounds "bkg1" and "bkg2".
- assets/GameScene/Fish/{Res}.tpl.json: one fish template per row (body with its collider on
  "Fishs" and its animator, "shadow", "lockPoint", "Background").
- assets/Anim/Fish/{Res}.controller.json: the body's animator: the swim frames in a loop, the
  death frame once "die" is set, parameters "HP" and "die".
- assets/Scenes/Game.tpl.json: the game scene.

Sprites are 100 pixels per world unit. Needs python3-pil:

    /usr/bin/python3 tools/art/make_fish_art.py
"""
import json
import math
import os

from PIL import Image, ImageDraw, ImageFilter

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
SS = 3  # supersampling


def rgb(h):
    return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))


def darker(c, f=0.6):
    return tuple(int(v * f) for v in c[:3])


def lighter(c, f=0.5):
    return tuple(int(v + (255 - v) * f) for v in c[:3])


# Res -> (width, height, painter, main colour, second colour)
def body_fish(d, w, h, frame, main, second, stripes=0, tall=1.0, spikes=False, tail=1.0, fins=True):
    cx, cy = w * 0.55, h * 0.5
    bw, bh = w * 0.38, h * 0.32 * tall
    wag = (frame - 1) * h * 0.12
    tx = cx - bw * 0.9
    # tail
    d.polygon([(tx + bw * 0.15, cy), (w * 0.03, cy - h * 0.3 * tail + wag), (w * 0.1, cy + wag * 0.3),
               (w * 0.03, cy + h * 0.3 * tail + wag)], fill=darker(main, 0.8), outline=darker(main, 0.4))
    if fins:
        d.polygon([(cx - bw * 0.2, cy - bh * 0.8), (cx + bw * 0.3, cy - bh * 1.35), (cx + bw * 0.35, cy - bh * 0.8)],
                  fill=second, outline=darker(second, 0.5))
        d.polygon([(cx - bw * 0.1, cy + bh * 0.8), (cx + bw * 0.2, cy + bh * 1.25 - wag * 0.2),
                   (cx + bw * 0.3, cy + bh * 0.8)], fill=second, outline=darker(second, 0.5))
    if spikes:
        for i in range(16):
            a = i * math.tau / 16
            x0, y0 = cx + math.cos(a) * bw * 0.9, cy + math.sin(a) * bh * 0.9
            x1, y1 = cx + math.cos(a) * bw * 1.18, cy + math.sin(a) * bh * 1.18
            d.line([(x0, y0), (x1, y1)], fill=darker(main, 0.45), width=max(2, int(w * 0.02)))
    d.ellipse([cx - bw, cy - bh, cx + bw, cy + bh], fill=main, outline=darker(main, 0.4), width=max(2, int(w * 0.015)))
    for i in range(stripes):
        sx = cx - bw * 0.55 + i * bw * 0.6
        d.rectangle([sx - bw * 0.09, cy - bh * 0.95, sx + bw * 0.09, cy + bh * 0.95], fill=second)
    # belly highlight
    d.ellipse([cx - bw * 0.6, cy + bh * 0.1, cx + bw * 0.6, cy + bh * 0.7], fill=lighter(main, 0.35))
    return cx + bw * 0.55, cy - bh * 0.25, bw * 0.16


def paint(res, d, w, h, frame, spec):
    kind = spec["kind"]
    main, second = rgb(spec["main"]), rgb(spec["second"])
    if kind == "clown":
        return body_fish(d, w, h, frame, main, second, stripes=3)
    if kind == "angel":
        return body_fish(d, w, h, frame, main, second, stripes=2, tall=1.1, tail=1.3)
    if kind == "puffer":
        return body_fish(d, w, h, frame, main, second, tall=1.25, spikes=True, tail=0.6, fins=False)
    if kind == "school":
        eye = None
        for i, (ox, oy) in enumerate(((0.0, -0.28), (0.22, 0.0), (0.0, 0.28))):
            sub = Image.new("RGBA", (w, h), (0, 0, 0, 0))
            sd = ImageDraw.Draw(sub)
            e = body_fish(sd, w, h, (frame + i) % 3, main, second, stripes=0, tall=0.45, tail=0.4, fins=False)
            sub = sub.resize((int(w * 0.55), int(h * 0.55)))
            d._image.alpha_composite(sub, (int(w * (0.2 + ox)), int(h * (0.22 + oy))))
            if i == 1:
                eye = (w * (0.2 + ox) + e[0] * 0.55, h * (0.22 + oy) + e[1] * 0.55, e[2] * 0.55)
        return eye
    if kind == "bomb":
        e = body_fish(d, w, h, frame, main, second, tall=1.2)
        cx, cy = w * 0.78, h * 0.12
        d.line([(w * 0.66, h * 0.32), (cx, cy + h * 0.06)], fill=(40, 30, 40), width=max(3, w // 60))
        glow = [(255, 90, 40), (255, 150, 60), (255, 220, 90)][frame]
        d.ellipse([cx - h * 0.1, cy - h * 0.1, cx + h * 0.1, cy + h * 0.1], fill=glow, outline=(120, 20, 10), width=3)
        # a bomb mark on the flank
        bx, by = w * 0.5, h * 0.55
        d.ellipse([bx - h * 0.13, by - h * 0.13, bx + h * 0.13, by + h * 0.13], fill=(30, 20, 30))
        d.line([(bx, by - h * 0.13), (bx + h * 0.08, by - h * 0.24)], fill=(250, 200, 60), width=4)
        return e
    if kind == "jelly":
        cx, top = w * 0.5, h * 0.08
        dome_h = h * 0.45
        for i in range(5):
            x = w * (0.22 + i * 0.14)
            pts = [(x + math.sin((y / h) * 9 + frame * 2 + i) * w * 0.05, y)
                   for y in range(int(top + dome_h * 0.8), int(h * 0.97), 4)]
            if len(pts) > 1:
                d.line(pts, fill=lighter(second, 0.2), width=max(3, w // 35))
        squash = [1.0, 0.92, 1.06][frame]
        d.pieslice([cx - w * 0.42 * squash, top, cx + w * 0.42 * squash, top + dome_h * 2], 180, 360, fill=main,
                   outline=darker(main, 0.5), width=3)
        d.ellipse([cx - w * 0.2, top + dome_h * 0.25, cx + w * 0.05, top + dome_h * 0.6], fill=lighter(main, 0.6))
        return (cx + w * 0.15, top + dome_h * 0.6, w * 0.05)
    if kind == "whale":
        e = body_fish(d, w, h, frame, main, second, tall=1.3, tail=1.1, fins=False)
        bolt = [(0.42, 0.2), (0.52, 0.2), (0.47, 0.45), (0.57, 0.45), (0.4, 0.85), (0.45, 0.55), (0.36, 0.55)]
        d.polygon([(w * x + frame * 2, h * y) for x, y in bolt], fill=second, outline=(120, 90, 0))
        # spout
        for i in range(3):
            d.ellipse([w * (0.68 + i * 0.03), h * (0.02 + frame * 0.02), w * (0.7 + i * 0.03), h * (0.06 + frame * 0.02)],
                      fill=(200, 230, 255))
        return e
    if kind == "shell":
        cx, cy = w * 0.5, h * 0.62
        r = w * 0.42
        open_ = [0, 6, 12][frame]
        d.pieslice([cx - r, cy - r - open_, cx + r, cy + r - open_], 180, 360, fill=main, outline=darker(main, 0.45), width=3)
        for i in range(7):
            a = math.pi + (i + 0.5) * math.pi / 7
            d.line([(cx, cy - open_), (cx + math.cos(a) * r * 0.95, cy - open_ + math.sin(a) * r * 0.95)],
                   fill=darker(main, 0.7), width=3)
        d.rectangle([cx - r * 0.9, cy - 2, cx + r * 0.9, cy + h * 0.12], fill=second, outline=darker(second, 0.5))
        d.ellipse([cx - h * 0.06, cy - open_ * 0.5 - h * 0.05, cx + h * 0.06, cy - open_ * 0.5 + h * 0.05], fill=(255, 255, 240))
        return None
    if kind == "dragon":
        segs = 9
        pts = []
        for i in range(segs):
            x = w * (0.08 + i * 0.09)
            y = h * 0.5 + math.sin(i * 0.9 + frame * 2.0) * h * 0.18
            pts.append((x, y))
        for i, (x, y) in enumerate(pts):
            r = h * (0.12 + 0.14 * i / segs)
            d.ellipse([x - r, y - r, x + r, y + r], fill=main if i % 2 else lighter(main, 0.25), outline=darker(main, 0.5), width=2)
            d.polygon([(x - r * 0.4, y - r), (x, y - r * 1.6), (x + r * 0.4, y - r)], fill=second)
        hx, hy = pts[-1]
        hx += h * 0.2
        d.ellipse([hx - h * 0.24, hy - h * 0.2, hx + h * 0.24, hy + h * 0.2], fill=main, outline=darker(main, 0.4), width=3)
        d.polygon([(hx - h * 0.05, hy - h * 0.15), (hx - h * 0.2, hy - h * 0.42), (hx + h * 0.02, hy - h * 0.2)], fill=second)
        d.line([(hx + h * 0.2, hy + h * 0.05), (hx + h * 0.36, hy + h * 0.2 + frame * 3)], fill=second, width=3)
        return (hx + h * 0.08, hy - h * 0.06, h * 0.05)
    if kind == "turtle":
        cx, cy = w * 0.48, h * 0.52
        paddle = (frame - 1) * h * 0.1
        for sx, sy in ((0.3, 0.2), (0.62, 0.2), (0.3, 0.84), (0.62, 0.84)):
            yy = h * sy + (paddle if sy < 0.5 else -paddle)
            d.ellipse([w * sx - w * 0.08, yy - h * 0.08, w * sx + w * 0.08, yy + h * 0.08], fill=rgb("#58A050"), outline=(30, 70, 30))
        d.ellipse([w * 0.74, cy - h * 0.12, w * 0.94, cy + h * 0.12], fill=rgb("#58A050"), outline=(30, 70, 30), width=2)
        d.ellipse([cx - w * 0.3, cy - h * 0.36, cx + w * 0.3, cy + h * 0.36], fill=main, outline=darker(main, 0.45), width=4)
        for i in range(3):
            for j in range(2):
                x, y = cx - w * 0.16 + i * w * 0.16, cy - h * 0.14 + j * h * 0.28
                d.regular_polygon((x, y, h * 0.1), 6, fill=second, outline=darker(main, 0.5))
        return (w * 0.88, cy - h * 0.04, h * 0.03)
    raise ValueError(kind)


STYLES = {
    # kind, main colour, second colour, width, height (pixels; 100 per world unit)
    "fish_001": ("clown", "#FF7A1A", "#FFFFFF", 110, 70),
    "fish_002": ("angel", "#F6D32D", "#2A6FDB", 120, 130),
    "fish_003": ("puffer", "#D9B36C", "#8B6B3D", 120, 120),
    "fish_010": ("school", "#9FC4DA", "#5C87A6", 170, 100),
    "fish_020": ("bomb", "#6B3FA0", "#C9A0FF", 150, 110),
    "fish_021": ("jelly", "#9BE7FF", "#D0F6FF", 110, 140),
    "fish_030": ("whale", "#1F3A7A", "#FFD21F", 320, 170),
    "fish_040": ("shell", "#F29BB5", "#C56B8A", 120, 110),
    "fish_135": ("dragon", "#E6B422", "#C0392B", 330, 120),
    "fish_138": ("turtle", "#C8962E", "#E8C35A", 180, 140),
}
DEFAULT_STYLE = ("clown", "#A0A0A0", "#FFFFFF", 100, 70)


def draw_frame(res, spec, frame, dead=False):
    kind, main, second, w, h = spec
    big = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    eye = paint(res, d, w * SS, h * SS, 1 if dead else frame, {"kind": kind, "main": main, "second": second})
    if eye:
        ex, ey, er = eye
        if dead:
            k = er * 1.2
            d.line([(ex - k, ey - k), (ex + k, ey + k)], fill=(20, 20, 20), width=SS * 3)
            d.line([(ex - k, ey + k), (ex + k, ey - k)], fill=(20, 20, 20), width=SS * 3)
        else:
            d.ellipse([ex - er, ey - er, ex + er, ey + er], fill=(255, 255, 255), outline=(20, 20, 20), width=SS)
            d.ellipse([ex - er * 0.45, ey - er * 0.45, ex + er * 0.45, ey + er * 0.45], fill=(10, 10, 10))
    img = big.resize((w, h), Image.LANCZOS)
    if dead:
        grey = img.convert("LA").convert("RGBA")
        r, g, b, a = grey.split()
        img = Image.merge("RGBA", (r.point(lambda v: int(v * 0.8 + 30)), g, b, a)).transpose(Image.FLIP_TOP_BOTTOM)
    return img


def shadow_of(img):
    a = img.split()[3].filter(ImageFilter.GaussianBlur(3))
    shade = Image.new("RGBA", img.size, (0, 20, 40, 0))
    shade.putalpha(a.point(lambda v: int(v * 0.35)))
    return shade


def background(index):
    w, h = 640, 360
    top, bottom = [((20, 90, 150), (6, 30, 60)), ((30, 120, 110), (8, 40, 50))][index]
    img = Image.new("RGBA", (w, h))
    d = ImageDraw.Draw(img)
    for y in range(h):
        t = y / (h - 1)
        d.line([(0, y), (w, y)], fill=tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,))
    # light rays and a sandy floor with rocks and weeds, different per scene
    rays = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    rd = ImageDraw.Draw(rays)
    for i in range(5):
        x = 60 + i * 130 + index * 40
        rd.polygon([(x, 0), (x + 40, 0), (x - 60, h * 0.8), (x - 110, h * 0.8)], fill=(255, 255, 255, 18))
    img.alpha_composite(rays)
    d = ImageDraw.Draw(img)
    sand = [(194, 170, 110), (170, 160, 120)][index]
    d.ellipse([-100, h * 0.84, w + 100, h * 1.3], fill=sand + (255,))
    for i in range(7):
        x = 40 + i * 95 + index * 30
        d.ellipse([x, h * 0.82, x + 50 + (i % 3) * 12, h * 0.92], fill=(90, 90, 100, 255))
        for k in range(3):
            bx = x + 10 + k * 12
            d.line([(bx + math.sin(j / 6 + k) * 6, h * 0.86 - j) for j in range(0, 60 + (i % 2) * 30, 3)],
                   fill=(40, 140 - index * 30, 60 + index * 40, 255), width=4)
    return img


def pack(images, path, width=1024):
    """Places the pictures in rows and writes the sheet with its atlas. An entry is (name,
    picture) or (name, picture, fields): the fields (a border, a pivot) go into its sprite."""
    x = y = row_h = 0
    places = []
    for entry in images:
        img = entry[1]
        if x + img.width > width:
            x, y, row_h = 0, y + row_h + 2, 0
        places.append((entry, x, y))
        x += img.width + 2
        row_h = max(row_h, img.height)
    height = y + row_h
    sheet = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    sprites = []
    for entry, px, py in places:
        name, img = entry[0], entry[1]
        sheet.paste(img, (px, py))
        # rects count from the picture's bottom edge
        sprite = {"name": name, "rect": [px, height - py - img.height, img.width, img.height], "pivot": [0.5, 0.5]}
        sprite.update(entry[2] if len(entry) > 2 else {})
        sprites.append(sprite)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    sheet.save(path + ".png", optimize=True)
    with open(path + ".atlas.json", "w", encoding="utf-8") as f:
        json.dump({"format": "atlas/1", "image": os.path.basename(path) + ".png", "sprites": sprites}, f, indent=1,
                  ensure_ascii=False)
        f.write("\n")


def sprite(name, atlas="Atlas/GameScene/Fish"):
    return {"atlas": atlas, "name": name}


def fish_template(res, spec):
    kind, _, _, w, h = spec
    radius = round(min(w, h) * 0.42 / 100, 3)
    body = {"name": "body", "layer": "Fishs", "tag": "Fish", "components": [
        {"type": "SpriteRenderer", "sprite": sprite(res + "_0"), "sortingLayerName": "fish_body"},
        {"type": "CircleCollider2D", "radius": radius},
        {"type": "Animator", "controller": "Anim/Fish/%s.controller" % res}]}
    children = [
        {"name": "shadow", "transform": {"localPosition": [0.12, -0.18, 0]},
         "components": [{"type": "SpriteRenderer", "sprite": sprite(res + "_shadow"), "sortingLayerName": "fish_back"}]},
        body]
    # Long fish get a second body circle along their length.
    if w > 1.8 * h:
        children.append({"name": "tail", "layer": "Fishs", "tag": "Fish", "transform": {"localPosition": [-(w - h) / 2 / 100 * 0.8, 0, 0]},
                         "components": [{"type": "CircleCollider2D", "radius": radius}]})
    children += [{"name": "Background"},
                 {"name": "lockPoint", "transform": {"localPosition": [round(w * 0.1 / 100, 3), 0, 0]}}]
    return {"format": "template/1", "root": {"name": res, "children": children}}


def fish_controller(res):
    atlas = "Atlas/GameScene/Fish"
    return {
        "parameters": [{"name": "HP", "type": "int", "default": 2}, {"name": "die", "type": "bool"}],
        "clips": {
            "swim": {"length": 0.5, "loop": True, "atlas": atlas, "frameRate": 6,
                     "frames": ["%s_%d" % (res, i) for i in range(3)]},
            "die": {"length": 1, "atlas": atlas, "frames": [res + "_dead"]}},
        "states": [{"name": "Swim", "clip": "swim"}, {"name": "Die", "clip": "die"}],
        "defaultState": "Swim",
        "transitions": [
            {"from": "Any", "to": "Die", "conditions": [{"parameter": "die", "mode": "if"}]},
            {"from": "Die", "to": "Swim", "conditions": [{"parameter": "die", "mode": "ifNot"}]}]}


def scene_template():
    ui = {"name": "GameUI", "children": [{"name": "Caustics_UI"}]}
    return {"format": "template/1", "root": {"name": "Game", "children": [
        {"name": "GameRoot", "components": [{"type": "GameController"}], "children": [
            {"name": "GameCamera", "components": [
                {"type": "Camera", "orthographicSize": 5, "backgroundColor": "#06203CFF"},
                {"type": "CameraShake", "duration": 0.5, "strength": 0.15}], "transform": {"localPosition": [0, 0, -10]}},
            {"name": "GameBackground", "children": [
                {"name": "GameBackPanel", "components": [dict({"type": "GameBackPanel"},
                    **{"picture%d" % i: sprite("bkg%d" % i, "Atlas/GameScene/GameBg") for i in (1, 2)})],
                 "children": [{"name": "bgImage", "transform": {"localScale": [2.7778, 2.7778, 1]},
                               "components": [{"type": "SpriteRenderer", "sprite": sprite("bkg1", "Atlas/GameScene/GameBg"),
                                               "sortingLayerName": "Default", "sortingOrder": -100}]}]}]},
            ui,
            {"name": "GameSceneMgr", "children": [
                {"name": "EffectMgr", "children": [
                    {"name": cls, "components": [{"type": cls}]}
                    for cls in ("GameCoinEffectMgr", "ScoreEffectMgr", "DiedEffectMgr", "CoinColumnMgr")]},
                {"name": "FishMgr", "components": [{"type": "GameFishMgr"}], "children": [
                    {"name": "Border", "children": [
                        {"name": "leftTop", "transform": {"localPosition": [-8.889, 5, 0]}},
                        {"name": "rightBottom", "transform": {"localPosition": [8.889, -5, 0]}}]}]},
                {"name": "BulletMgr"},
                {"name": "NetMgr"}],
             "components": [{"type": "GameSceneMgr"}]}]}]}}


# Template nodes by child name, for the scripts that add their parts to the game scene.
def find(node, name):
    for c in node.get("children", []):
        if c.get("name") == name:
            return c
    return None


def replace_child(node, child):
    kids = node.setdefault("children", [])
    for i, c in enumerate(kids):
        if c.get("name") == child["name"]:
            kids[i] = child
            return
    kids.append(child)


def write_json(rel, data):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    with open(os.path.join(ASSETS, "Json", "tDictFish.json")) as f:
        rows = json.load(f)
    images = []
    for row in rows:
        res = row["Res"]
        spec = STYLES.get(res, DEFAULT_STYLE)
        frames = [draw_frame(res, spec, i) for i in range(3)]
        images += [("%s_%d" % (res, i), img) for i, img in enumerate(frames)]
        images.append((res + "_dead", draw_frame(res, spec, 1, dead=True)))
        images.append((res + "_shadow", shadow_of(frames[1])))
        write_json(os.path.join("GameScene", "Fish", res + ".tpl.json"), fish_template(res, spec))
        write_json(os.path.join("Anim", "Fish", res + ".controller.json"), fish_controller(res))
    pack(images, os.path.join(ASSETS, "Atlas", "GameScene", "Fish"))
    pack([("bkg1", background(0)), ("bkg2", background(1))], os.path.join(ASSETS, "Atlas", "GameScene", "GameBg"), width=640)
    write_json(os.path.join("Scenes", "Game.tpl.json"), scene_template())


if __name__ == "__main__":
    main()
