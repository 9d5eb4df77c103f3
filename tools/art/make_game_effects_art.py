#!/usr/bin/env python3
"""Draws the pictures of the special catch effects, the scene effects and the in-game notices,
writes their templates and adds their managers to the game scene template:

- assets/Atlas/GameScene/GameEffects.{png,atlas.json}: every picture below.
- assets/GameScene/BombBurst/BombBurst.tpl.json (number "BombBurst/Number/Gold"),
  ScoreEffect/BombScore.tpl.json ("Num/Count"), TypeBombEffect/TypeBombBody.tpl.json,
  TypeBombEffect/TypeBomb.tpl.json (a line with "Body/LightPoint"), EnergyEffect/Gun_6_Item and
  Gun_6_Dis, DiamondEffect/DiamondEffect.tpl.json (its animation calls MoveTo), Item/Item,
  FrozenEffect/FrozenEffect, Wave/Wave, PirateBoat/PirateBoat and the notices
  ShowText/{RoomName,TicketInfo,VipEnter,Here,Energy}.
- assets/Anim/DiamondShow.clip.json and EnergyRing.clip.json.
- assets/Scenes/Game.tpl.json: the effect managers under "EffectMgr", the UI layers of the coin
  columns and the wave (world-space canvases at 72 UI units to a world unit), the text panel
  "GameUI/ShowTextPanel" with its five notice managers and the four seat masks, and the
  background wipe on the background panel. Running it again gives the same file.

Run after make_fish_art.py and make_shooting_art.py:

    /usr/bin/python3 tools/art/make_game_effects_art.py
"""
import json
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import labels  # noqa: E402
from make_fish_art import ASSETS, SS, darker, lighter, pack, rgb, write_json, find, replace_child  # noqa: E402
from make_shooting_art import SEAT_X, SEAT_Y, seat_placement  # noqa: E402

ATLAS = "Atlas/GameScene/GameEffects"
UI = 1.0 / 72.0
SEATS = {n: (-SEAT_X if n.startswith("left") else SEAT_X, SEAT_Y if n.endswith("Top") else -SEAT_Y)
         for n in ("leftTop", "rightTop", "rightBottom", "leftBottom")}
FONT = "Fonts/DejaVuSans"


def sprite(name):
    return {"atlas": ATLAS, "name": name}


def smooth(size, draw):
    w, h = size
    img = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    draw(ImageDraw.Draw(img), w * SS, h * SS)
    return img.resize((w, h), Image.LANCZOS)


def star(d, cx, cy, r_out, r_in, points, fill, turn=0.0):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = turn + i * math.pi / points
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    d.polygon(pts, fill=fill)


def burst(size):
    def draw(d, w, h):
        star(d, w / 2, h / 2, w * 0.5, w * 0.22, 14, (255, 120, 30, 235))
        star(d, w / 2, h / 2, w * 0.38, w * 0.18, 14, (255, 200, 60, 245), turn=0.11)
        d.ellipse([w * 0.3, h * 0.3, w * 0.7, h * 0.7], fill=(255, 250, 210, 255))
    return smooth(size, draw)


def plate(size, main, border):
    def draw(d, w, h):
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=h * 0.45, fill=border)
        d.rounded_rectangle([w * 0.03, h * 0.08, w * 0.97, h * 0.92], radius=h * 0.4, fill=main)
        d.rounded_rectangle([w * 0.08, h * 0.14, w * 0.92, h * 0.42], radius=h * 0.2, fill=lighter(main, 0.35) + (150,))
    return smooth(size, draw)


def orb(size, main, spikes=0):
    def draw(d, w, h):
        if spikes:
            star(d, w / 2, h / 2, w * 0.5, w * 0.34, spikes, darker(main, 0.7) + (255,))
        d.ellipse([w * 0.16, h * 0.16, w * 0.84, h * 0.84], fill=main + (255,))
        d.ellipse([w * 0.3, h * 0.3, w * 0.7, h * 0.7], fill=lighter(main, 0.5) + (255,))
        d.ellipse([w * 0.3, h * 0.22, w * 0.48, h * 0.38], fill=(255, 255, 255, 220))
    return smooth(size, draw)


def glow(size, colour):
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    w, h = size
    d.ellipse([w * 0.2, h * 0.2, w * 0.8, h * 0.8], fill=colour + (255,))
    img = img.filter(ImageFilter.GaussianBlur(w * 0.08))
    d = ImageDraw.Draw(img)
    d.ellipse([w * 0.38, h * 0.38, w * 0.62, h * 0.62], fill=(255, 255, 255, 255))
    return img


def lightning(size):
    def draw(d, w, h):
        d.ellipse([0, 0, w - 1, h - 1], fill=(30, 200, 255, 200))
        d.ellipse([w * 0.1, h * 0.1, w * 0.9, h * 0.9], fill=(10, 60, 140, 255))
        bolt = [(0.55, 0.12), (0.3, 0.55), (0.48, 0.55), (0.4, 0.88), (0.72, 0.42), (0.54, 0.42), (0.66, 0.12)]
        d.polygon([(x * w, y * h) for x, y in bolt], fill=(255, 240, 80, 255))
    return smooth(size, draw)


def ring(size, colour):
    def draw(d, w, h):
        d.ellipse([0, 0, w - 1, h - 1], outline=colour + (255,), width=int(w * 0.09))
        d.ellipse([w * 0.14, h * 0.14, w * 0.86, h * 0.86], outline=lighter(colour, 0.5) + (200,), width=int(w * 0.04))
    return smooth(size, draw)


def diamond(size):
    def draw(d, w, h):
        top, mid, bottom = h * 0.12, h * 0.38, h * 0.92
        d.polygon([(w * 0.25, top), (w * 0.75, top), (w * 0.95, mid), (w * 0.5, bottom), (w * 0.05, mid)],
                  fill=(40, 200, 255, 255))
        d.polygon([(w * 0.25, top), (w * 0.5, mid), (w * 0.05, mid)], fill=(150, 240, 255, 255))
        d.polygon([(w * 0.75, top), (w * 0.95, mid), (w * 0.5, mid)], fill=(20, 150, 220, 255))
        d.polygon([(w * 0.05, mid), (w * 0.5, mid), (w * 0.5, bottom)], fill=(90, 220, 255, 255))
        d.line([(w * 0.25, top), (w * 0.75, top), (w * 0.95, mid), (w * 0.5, bottom), (w * 0.05, mid), (w * 0.25, top)],
               fill=(230, 255, 255, 255), width=max(2, w // 30))
    return smooth(size, draw)


def frost(size):
    w, h = size
    img = Image.new("RGBA", size, (120, 200, 255, 90))
    d = ImageDraw.Draw(img)
    # crystals along the edges, a clear middle
    for i in range(18):
        for edge in range(4):
            t = (i + 0.5) / 18
            x, y = [(t * w, 0), (t * w, h), (0, t * h), (w, t * h)][edge]
            r = 6 + (i * 7 + edge * 3) % 9
            for k in range(3):
                a = k * math.pi / 3 + i
                d.line([(x - math.cos(a) * r, y - math.sin(a) * r), (x + math.cos(a) * r, y + math.sin(a) * r)],
                       fill=(235, 250, 255, 230), width=2)
    d.rectangle([0, 0, w - 1, h - 1], outline=(220, 245, 255, 220), width=3)
    return img


def wave(size):
    w, h = size
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    for x in range(w):
        a = int(200 * (1 - abs(x - w * 0.55) / (w * 0.55)) ** 1.5)
        d.line([(x, 0), (x, h)], fill=(210, 240, 255, max(0, a)))
    for j in range(14):
        y = (j + 0.5) * h / 14
        d.ellipse([w * 0.42, y - 8, w * 0.78, y + 8], fill=(255, 255, 255, 230))
    return img.filter(ImageFilter.GaussianBlur(1.5))


def banner(size):
    def draw(d, w, h):
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=h * 0.3, fill=(90, 30, 20, 240))
        d.rounded_rectangle([w * 0.02, h * 0.08, w * 0.98, h * 0.92], radius=h * 0.26, outline=(250, 200, 80, 255),
                            width=int(h * 0.06))
        # a ship: hull, mast, sail with a skull-like spot
        cx, base = w * 0.5, h * 0.78
        d.polygon([(cx - w * 0.16, base - h * 0.16), (cx + w * 0.16, base - h * 0.16), (cx + w * 0.11, base),
                   (cx - w * 0.11, base)], fill=(40, 20, 10, 255))
        d.line([(cx, base - h * 0.16), (cx, h * 0.14)], fill=(40, 20, 10, 255), width=int(h * 0.04))
        d.polygon([(cx + w * 0.01, h * 0.16), (cx + w * 0.12, h * 0.4), (cx + w * 0.01, h * 0.56)],
                  fill=(240, 230, 210, 255))
        d.polygon([(cx - w * 0.01, h * 0.2), (cx - w * 0.1, h * 0.44), (cx - w * 0.01, h * 0.56)],
                  fill=(220, 210, 190, 255))
        d.ellipse([cx + w * 0.03, h * 0.32, cx + w * 0.06, h * 0.4], fill=(30, 30, 30, 255))
    return smooth(size, draw)


def seat_mask(size):
    def draw(d, w, h):
        for i in range(6):
            f = i / 6
            d.rounded_rectangle([w * f * 0.2, h * f * 0.2, w * (1 - f * 0.2), h * (1 - f * 0.2)], radius=h * 0.3,
                                outline=(255, 230, 80, int(60 + 30 * i)), width=max(3, w // 50))
    return smooth(size, draw)


def crown(size):
    def draw(d, w, h):
        d.rounded_rectangle([0, h * 0.2, w - 1, h * 0.95], radius=h * 0.3, fill=(120, 40, 150, 240),
                            outline=(255, 210, 60, 255), width=max(3, h // 14))
        cx = w * 0.2
        d.polygon([(cx - w * 0.12, h * 0.75), (cx - w * 0.14, h * 0.3), (cx - w * 0.06, h * 0.5), (cx, h * 0.22),
                   (cx + w * 0.06, h * 0.5), (cx + w * 0.14, h * 0.3), (cx + w * 0.12, h * 0.75)],
                  fill=(255, 215, 60, 255))
    return smooth(size, draw)


def arrow(size):
    def draw(d, w, h):
        d.polygon([(w * 0.3, 0), (w * 0.7, 0), (w * 0.7, h * 0.5), (w, h * 0.5), (w * 0.5, h), (0, h * 0.5),
                   (w * 0.3, h * 0.5)], fill=(255, 230, 80, 255), outline=(160, 100, 0, 255))
    return smooth(size, draw)


def item_box(size):
    def draw(d, w, h):
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=w * 0.2, fill=(200, 130, 40, 255), outline=(90, 50, 10, 255),
                            width=max(2, w // 16))
        d.line([(w * 0.5, 0), (w * 0.5, h)], fill=(250, 220, 90, 255), width=max(3, w // 10))
    return smooth(size, draw)


# ---- templates ----

def tpl(root):
    return {"format": "template/1", "root": root}


def sprite_renderer(name, layer="Effect", order=0, colour=None):
    c = {"type": "SpriteRenderer", "sprite": sprite(name), "sortingLayerName": layer, "sortingOrder": order}
    if colour:
        c["color"] = colour
    return c


def text_mesh(text, size=0.2, colour="#FFFFFFFF", layer="Effect", order=10):
    return {"type": "TextMesh", "text": text, "fontSize": 48, "characterSize": size, "anchor": "MiddleCenter",
            "alignment": "MiddleCenter", "color": colour, "font": FONT, "sortingLayerName": layer,
            "sortingOrder": order}


def rect(size, anchor=(0.5, 0.5), pivot=(0.5, 0.5), pos=None):
    r = {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
         "sizeDelta": list(size)}
    if pos:
        r["anchoredPosition"] = list(pos)
    return r


def ui_text(size, font_size, colour="#FFFFFFFF", name="Text"):
    return {"name": name, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "", "fontSize": font_size, "alignment": "MiddleCenter", "color": colour,
         "font": FONT}]}


def bomb_burst():
    number = {"name": "Number", "children": [{"name": "Gold", "transform": {"localPosition": [0, -0.2, 0]},
                                              "components": [text_mesh("0", 0.13, "#B01800FF", "Effect", 61)]}]}
    body = {"name": "BombBurst", "transform": {"localScale": [2.2, 2.2, 1]},
            "components": [sprite_renderer("burst", "Effect", 60)], "children": [number]}
    return tpl({"name": "BombBurst", "components": [{"type": "BombBurstEffect", "duritation": 2.0}],
                "children": [body]})


def bomb_score():
    num = {"name": "Num", "components": [sprite_renderer("bomb_plate", "Effect", 40)],
           "children": [{"name": "Count", "components": [text_mesh("0", 0.2, "#FFF2A0FF", "Effect", 41)]}]}
    return tpl({"name": "BombScore", "components": [{"type": "BombScoreEffect", "duritation": 2.0}],
                "children": [num]})


def type_bomb_body():
    # Its manager draws in UI units: the picture is scaled back up to world size.
    return tpl({"name": "TypeBombBody", "components": [{"type": "TypeBombBodyEffect", "duritation": 1.5}],
                "children": [{"name": "Body", "transform": {"localScale": [72, 72, 1]},
                              "components": [sprite_renderer("typebomb_body", "Effect", 30)]}]})


def type_bomb_line():
    light = {"name": "LightPoint", "transform": {"localScale": [72, 72, 1]},
             "components": [sprite_renderer("light_point", "Effect", 32)]}
    return tpl({"name": "TypeBomb", "components": [
        {"type": "LineRenderer", "width": 0.12, "startColor": "#FF60FFFF", "endColor": "#FFE0FFFF",
         "useWorldSpace": False, "sortingLayerName": "Effect", "sortingOrder": 31},
        {"type": "TypeBombEffect", "duritation": 1.5}], "children": [{"name": "Body", "children": [light]}]})


def energy_item():
    return tpl({"name": "Gun_6_Item", "components": [sprite_renderer("energy_item", "Effect", 45),
                                                      {"type": "EnergyEffectAppear"}]})


def energy_dis():
    # Drawn in UI pixels; the effect scales its root by 1/72.
    ring_node = {"name": "Ring", "transform": {"localScale": [72, 72, 1]},
                 "components": [sprite_renderer("energy_ring", "GameEffect", 5),
                                {"type": "Animation", "clip": "Anim/EnergyRing.clip"}]}
    return tpl({"name": "Gun_6_Dis", "components": [{"type": "EnergyEffectDisappear", "duritation": 1.0}],
                "children": [ring_node]})


def diamond_effect():
    gem = {"name": "Diamond", "components": [sprite_renderer("diamond", "Effect", 50)],
           "children": [{"name": "ZvText", "transform": {"localPosition": [0.45, -0.3, 0]},
                         "components": [text_mesh("", 0.16, "#E0FFFFFF", "Effect", 51)]}]}
    return tpl({"name": "DiamondEffect", "components": [
        {"type": "Animation", "clip": "Anim/DiamondShow.clip"}, {"type": "GameDiamondEffect"}], "children": [gem]})


def item_effect():
    icon = {"name": "Icon", "children": [
        {"name": "Icon", "components": [rect((64, 64)), {"type": "Image", "sprite": sprite("item_box")}]}]}
    return tpl({"name": "Item", "components": [{"type": "GetItemEffect"}],
                "children": [icon, ui_label("Text", (120, 30), 22, "#FFFFFFFF", pos=(0, -44))]})


def frozen():
    # An effect's root is put at scale one under its manager: the picture's size sits on a child.
    return tpl({"name": "FrozenEffect", "components": [{"type": "FrozenEffect"}], "children": [
        {"name": "Frost", "transform": {"localScale": [13.9, 13.9, 1]},
         "components": [sprite_renderer("frost", "Effect", 80)]}]})


def wave_effect():
    return tpl({"name": "Wave", "components": [rect((240, 720)), {"type": "Image", "sprite": sprite("wave")},
                                                {"type": "WaveEffect", "duritation": 1.5}]})


def pirate_boat():
    return tpl({"name": "PirateBoat", "children": [
        {"name": "Banner", "transform": {"localPosition": [0, 2.2, 0]},
         "components": [sprite_renderer("boat_banner", "GameEffect", 20)]}]})


def notice(name, picture, size, font_size, colour, energy=False):
    # The root is placed by world position, so only its children are rectangles (around its origin).
    kids = [{"name": "Plate", "components": [rect(size), {"type": "Image", "sprite": sprite(picture)}]},
            ui_label("Text", size, font_size, colour)]
    if energy:
        kids.append(ui_label("TextLight", size, font_size, "#FFFFFF90"))
    kind = "ShowNotifyItemEnergy" if energy else "ShowNotifyItem"
    return tpl({"name": name, "components": [{"type": "CanvasGroup"}, {"type": kind}], "children": kids})


def ui_label(name, size, font_size, colour, text="", pos=None):
    return {"name": name, "components": [
        rect(size, pos=pos), {"type": "Text", "text": text, "fontSize": font_size, "alignment": "MiddleCenter",
                              "color": colour, "font": FONT}]}


def here_notice():
    t = notice("Here", "here_plate", (200, 56), 26, "#203000FF")
    t["root"]["children"].append({"name": "Arrow", "components": [
        rect((40, 40), pos=(0, 50)), {"type": "Image", "sprite": sprite("arrow")}]})
    return t


# ---- the game scene ----

def set_component(node, comp):
    comps = node.setdefault("components", [])
    for i, c in enumerate(comps):
        if c.get("type") == comp["type"]:
            comps[i] = comp
            return
    comps.append(comp)


def ui_layer(layer, order):
    """A world-space canvas drawn through the game camera (the controller hands it the camera):
    children measure in UI units."""
    return [{"type": "RectTransform", "sizeDelta": [1280, 720]},
            {"type": "Canvas", "renderMode": "WorldSpace", "sortingLayerName": layer, "sortingOrder": order}]


def manager(name, extra=None, transform=None, children=None):
    n = {"name": name, "components": [{"type": name}] + (extra or [])}
    if transform:
        n["transform"] = transform
    if children:
        n["children"] = children
    return n


def text_panel():
    masks = []
    for seat, (x, y) in SEATS.items():
        pos = (round(x * 72, 1), round(y * 72 + (-40 if y > 0 else 40), 1))
        masks.append({"name": seat, "active": False,
                      "components": [rect((230, 170), pos=pos), {"type": "CanvasGroup"},
                                     {"type": "Image", "sprite": sprite("seat_mask")},
                                     seat_placement(seat)]})  # moves with its seat
    # Plain nodes: notices are placed by their transforms; the masks are rectangles around the origin.
    mgrs = [manager("ShowTicketInfoMgr", transform={"localPosition": [0, 120, 0]}),
            manager("ShowRoomNameMgr", transform={"localPosition": [0, 250, 0]}),
            manager("ShowVipEnterMgr"),
            manager("ShowHereMgr", children=masks),
            manager("ShowEnergyMgr")]
    return {"name": "ShowTextPanel", "transform": {"localScale": [UI, UI, 1]},
            "components": ui_layer("GameEffect", 10) + [{"type": "ShowTextMgr"}],
            "children": [{"name": "ShowNotifyMgr", "children": mgrs}]}


def wipe():
    image = {"name": "Image", "components": [rect((1280, 720), (0, 0.5), (0, 0.5)), {"type": "Image"}]}
    mask = {"name": "Mask", "components": [rect((1434, 720), (0, 0.5), (0, 0.5)), {"type": "RectMask2D"}],
            "children": [image]}
    return {"name": "SceneChangeBgEffect", "transform": {"localScale": [UI, UI, 1]},
            "components": ui_layer("Default", 1) + [{"type": "SceneChangeBgEffect", "duritation": 5.0}],
            "children": [mask]}


def update_scene():
    path = os.path.join(ASSETS, "Scenes", "Game.tpl.json")
    with open(path) as f:
        scene = json.load(f)
    game_root = find(scene["root"], "GameRoot")
    effects = find(find(game_root, "GameSceneMgr"), "EffectMgr")
    # Neighbouring coins of a grid half a unit apart: a big catch's 10 x 3 grid stays on the screen.
    set_component(find(effects, "GameCoinEffectMgr"), {"type": "GameCoinEffectMgr", "coinSpaceX": 0.5, "coinSpaceY": 0.5})
    # The coin columns draw on a screen overlay of their own, above the game panels (order 10, whose
    # side buttons the rows keep clear of) and the room's news strip (order 15, make_broadcast_bar.py),
    # and below the room's windows (order 20): a top seat's column reaches down through the strip, and
    # the catch's amount on its plate must never be dimmed or cut by it, while a window opened over the
    # room still covers the columns. The canvas matches the screen's height, as the world does, so its
    # units are the world's UI units (72 to a world unit) measured from the screen's centre.
    columns = find(effects, "CoinColumnMgr")
    columns.pop("transform", None)
    for comp in [{"type": "RectTransform", "sizeDelta": [1280, 720]}, {"type": "Canvas", "sortingOrder": 16},
                 {"type": "CanvasScaler", "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 1}]:
        set_component(columns, comp)
    for node in [manager("BombBurstMgr"),
                 manager("TypeBombEffectMgr", transform={"localScale": [UI, UI, 1]}),
                 manager("GameDiamondEffectMgr"),
                 manager("EnergyEffectMgr"),
                 manager("GetItemEffectMgr"),
                 manager("FrozenEffectMgr"),
                 manager("WaveEffectMgr", ui_layer("Effect", 100), {"localScale": [UI, UI, 1]}),
                 manager("PirateBoatEffectMgr")]:
        replace_child(effects, node)
    replace_child(find(game_root, "GameUI"), text_panel())
    back = find(find(game_root, "GameBackground"), "GameBackPanel")
    set_component(back, {"type": "SceneChangeBgEffectMgr"})
    replace_child(back, wipe())
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


def clips():
    write_json(os.path.join("Anim", "DiamondShow.clip.json"), {
        "length": 0.9, "loop": False,
        "tracks": [{"property": "scale", "keys": [[0, 0.2, 0.2, 1], [0.25, 1.4, 1.4, 1], [0.45, 1, 1, 1],
                                                  [0.65, 1.2, 1.2, 1], [0.9, 1, 1, 1]]}],
        "events": [{"time": 0.9, "method": "MoveTo", "argument": ""}]})
    write_json(os.path.join("Anim", "EnergyRing.clip.json"), {
        "length": 1.0, "loop": False,
        "tracks": [{"property": "scale", "keys": [[0, 60, 60, 1], [1.0, 130, 130, 1]]},
                   {"property": "color", "keys": [[0, 1, 1, 1, 1], [1.0, 1, 1, 1, 0]]}]})


def main():
    images = [("burst", burst((256, 256))), ("bomb_plate", plate((180, 70), rgb("#C0302A"), rgb("#FFD24A"))),
              ("typebomb_body", orb((128, 128), rgb("#B040E0"), spikes=10)),
              ("light_point", glow((64, 64), (255, 90, 255))), ("energy_item", lightning((96, 96))),
              ("energy_ring", ring((128, 128), rgb("#40C8FF"))), ("diamond", diamond((72, 72))),
              ("frost", frost((128, 72))), ("wave", wave((120, 360))), ("boat_banner", banner((512, 128))),
              ("room_plate", plate((320, 64), rgb("#1C3A6A"), rgb("#7FB8FF"))),
              ("here_plate", plate((200, 56), rgb("#FFE066"), rgb("#A06A00"))),
              ("vip_plate", crown((200, 64))), ("energy_plate", plate((260, 60), rgb("#0E4D7A"), rgb("#40E0FF"))),
              ("ticket_plate", plate((360, 96), rgb("#5A2A7A"), rgb("#FFB0FF"))),
              ("seat_mask", seat_mask((230, 170))), ("arrow", arrow((40, 40))), ("item_box", item_box((64, 64)))]
    pack(images, os.path.join(ASSETS, "Atlas", "GameScene", "GameEffects"), width=1024)
    g = "GameScene"
    write_json(os.path.join(g, "BombBurst", "BombBurst.tpl.json"), bomb_burst())
    write_json(os.path.join(g, "ScoreEffect", "BombScore.tpl.json"), bomb_score())
    write_json(os.path.join(g, "TypeBombEffect", "TypeBombBody.tpl.json"), type_bomb_body())
    write_json(os.path.join(g, "TypeBombEffect", "TypeBomb.tpl.json"), type_bomb_line())
    write_json(os.path.join(g, "EnergyEffect", "Gun_6_Item.tpl.json"), energy_item())
    write_json(os.path.join(g, "EnergyEffect", "Gun_6_Dis.tpl.json"), energy_dis())
    write_json(os.path.join(g, "DiamondEffect", "DiamondEffect.tpl.json"), diamond_effect())
    write_json(os.path.join(g, "Item", "Item.tpl.json"), item_effect())
    write_json(os.path.join(g, "FrozenEffect", "FrozenEffect.tpl.json"), frozen())
    write_json(os.path.join(g, "Wave", "Wave.tpl.json"), wave_effect())
    write_json(os.path.join(g, "PirateBoat", "PirateBoat.tpl.json"), pirate_boat())
    s = os.path.join(g, "ShowText")
    write_json(os.path.join(s, "RoomName", "RoomName.tpl.json"), notice("RoomName", "room_plate", (320, 64), 30, "#FFFFFFFF"))
    write_json(os.path.join(s, "TicketInfo", "TicketInfo.tpl.json"), notice("TicketInfo", "ticket_plate", (360, 96), 24, "#FFFFFFFF"))
    vip = notice("VipEnter", "vip_plate", (200, 64), 30, "#FFE070FF")
    vip["root"]["children"].append({"name": "Label", "components": [
        rect((80, 40), (0.5, 0.5), (0.5, 0.5), (-30, 4)),
        labels.localise({"type": "Text", "text": "VIP", "fontSize": 22, "alignment": "MiddleCenter", "color": "#FFFFFFFF",
                         "font": FONT})]})
    vip["root"]["children"][1]["components"][0] = rect((90, 50), (0.5, 0.5), (0.5, 0.5), (50, 4))
    write_json(os.path.join(s, "VipEnter", "VipEnter.tpl.json"), vip)
    write_json(os.path.join(s, "Here", "Here.tpl.json"), here_notice())
    write_json(os.path.join(s, "Energy", "Energy.tpl.json"), notice("Energy", "energy_plate", (260, 60), 24, "#C0F4FFFF", True))
    clips()
    update_scene()


if __name__ == "__main__":
    main()
