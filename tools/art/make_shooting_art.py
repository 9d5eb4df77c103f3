#!/usr/bin/env python3
"""Draws the seats', guns', bullets' and nets' built-in pictures and writes their templates:

- assets/Atlas/GameScene/Shooting.{png,atlas.json}: every gun of assets/Json/tDictGun.json in the
  own look ("{Gun_Res}_self", gold rim) and the others' look ("{Gun_Res}", steel rim), the skins,
  the energy gun "Gun_6", the gun base, one bullet and one net per gun and seat (seat colours:
  leftTop red, rightTop green, rightBottom blue, leftBottom orange), the skins' and the energy
  gun's bullet and net, the lock ring, and the seat buttons (join, +, -).
- assets/GameScene/Guns/{res}/{res}.tpl.json, assets/GameScene/Bullet/{res}.tpl.json and
  assets/GameScene/Net/{res}.tpl.json.
- assets/Scenes/Game.tpl.json: adds the seat panel (four seats with their gun, texts, buttons and
  anchor points), the bullet and net managers and the seat buttons' touch input to the game scene.

Guns point up (+y) from a pivot near their base; the top seats' gun holders are turned by 180
degrees, so their guns hang down. 100 pixels per world unit. Needs python3-pil:

    /usr/bin/python3 tools/art/make_shooting_art.py
"""
import json
import math
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_fish_art import find, replace_child, pack as fish_pack  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
SS = 3
ATLAS = "Atlas/GameScene/Shooting"

SEATS = ["leftTop", "rightTop", "rightBottom", "leftBottom"]  # seat numbers 1 to 4
SEAT_X, SEAT_Y = 4.4, 4.45  # a seat's place on the 16:9 design world, mirrored for the others
# The gun level's box, left of the gun: from its left edge to just clear of the "-" button
# (0.95 left of the gun, 0.7 wide, so its edge is at 1.3). The level is the price of every shot,
# so it must read whole: the table's widest ("100") fits at its full size, a wider one is drawn
# smaller to fit (the text's maxWidth).
GUN_LEVEL_BOX = (-2.13, -1.36)
# How far a seat's parts reach to its left and right on the design world: the gun level's box on
# the left; on the right the name and balance, centred 2.45 right of the gun, with room for a
# name or a balance 2.4 units wide (a name such as "Player100001", a seven-digit balance). On a
# narrower screen the seat keeps this much inside the screen's edge.
SEAT_REACH = [-GUN_LEVEL_BOX[0], 3.65]
SEAT_COLOURS = [(235, 70, 60), (70, 200, 90), (60, 140, 240), (250, 160, 40)]
LEVEL_COLOURS = [(120, 180, 220), (110, 200, 150), (220, 120, 200), (240, 90, 80)]
SKIN_COLOURS = {"GunSkin1": (90, 90, 110), "GunSkin2": (240, 110, 30), "GunSkin3": (250, 215, 60)}
ENERGY = (170, 90, 255)


def darker(c, f=0.6):
    return tuple(int(v * f) for v in c[:3])


def lighter(c, f=0.5):
    return tuple(int(v + (255 - v) * f) for v in c[:3])


def canvas(w, h):
    img = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    return img, ImageDraw.Draw(img)


def done(img, w, h):
    return img.resize((w, h), Image.LANCZOS)


def draw_gun(main, rim, barrels=1, energy=False, skin=None):
    w, h = 90, 130
    img, d = canvas(w, h)
    W, H = w * SS, h * SS
    cx = W / 2
    # The turret at the pivot (a quarter up from the bottom).
    py = H * 0.75
    bw = W * (0.16 if barrels == 1 else 0.11)
    offsets = [0] if barrels == 1 else [(i - (barrels - 1) / 2) * bw * 1.5 for i in range(barrels)]
    for off in offsets:
        x0, x1 = cx + off - bw / 2, cx + off + bw / 2
        d.rectangle([x0, H * 0.06, x1, py], fill=main, outline=darker(main, 0.4), width=SS * 2)
        d.rectangle([x0 - SS * 3, H * 0.04, x1 + SS * 3, H * 0.12], fill=rim, outline=darker(rim, 0.4), width=SS * 2)
        d.line([(cx + off, H * 0.14), (cx + off, py - H * 0.05)], fill=lighter(main, 0.55), width=SS * 3)
    r = W * 0.36
    d.ellipse([cx - r, py - r, cx + r, py + r], fill=darker(main, 0.85), outline=rim, width=SS * 5)
    d.ellipse([cx - r * 0.5, py - r * 0.5, cx + r * 0.5, py + r * 0.5], fill=lighter(main, 0.3), outline=darker(main, 0.5),
              width=SS * 2)
    if energy:
        for i in range(8):
            a = i * math.tau / 8
            d.line([(cx + math.cos(a) * r * 0.55, py + math.sin(a) * r * 0.55),
                    (cx + math.cos(a) * r * 0.95, py + math.sin(a) * r * 0.95)], fill=(255, 255, 255), width=SS * 2)
    if skin == "GunSkin1":  # metal storm: rivets
        for i in range(6):
            a = i * math.tau / 6
            x, y = cx + math.cos(a) * r * 0.78, py + math.sin(a) * r * 0.78
            d.ellipse([x - SS * 4, y - SS * 4, x + SS * 4, y + SS * 4], fill=(220, 220, 230))
    elif skin == "GunSkin2":  # fire whirls: flames on the barrel
        for k in range(3):
            y = H * (0.2 + k * 0.14)
            d.polygon([(cx - bw * 0.9, y + H * 0.06), (cx, y - H * 0.04), (cx + bw * 0.9, y + H * 0.06)], fill=(255, 220, 60))
    elif skin == "GunSkin3":  # month card: a star
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            rr = r * (0.45 if i % 2 == 0 else 0.2)
            pts.append((cx + math.cos(a) * rr, py + math.sin(a) * rr))
        d.polygon(pts, fill=(255, 255, 255))
    return done(img, w, h)


def draw_base():
    w, h = 150, 70
    img, d = canvas(w, h)
    W, H = w * SS, h * SS
    d.rounded_rectangle([SS * 2, H * 0.25, W - SS * 2, H - SS * 2], radius=H * 0.3, fill=(40, 60, 90, 230),
                        outline=(200, 210, 230), width=SS * 3)
    return done(img, w, h)


def draw_bullet(main, big=False):
    w, h = (34, 60) if big else (26, 48)
    img, d = canvas(w, h)
    W, H = w * SS, h * SS
    d.ellipse([W * 0.15, H * 0.02, W * 0.85, H * 0.62], fill=lighter(main, 0.35), outline=darker(main, 0.5), width=SS * 2)
    d.polygon([(W * 0.2, H * 0.45), (W * 0.5, H * 0.98), (W * 0.8, H * 0.45)], fill=(main[0], main[1], main[2], 150))
    d.ellipse([W * 0.35, H * 0.12, W * 0.55, H * 0.3], fill=(255, 255, 255, 220))
    return done(img, w, h)


def draw_net(main, big=False):
    w = h = 150 if big else 110
    img, d = canvas(w, h)
    W, H = w * SS, h * SS
    cx, cy, r = W / 2, H / 2, W * 0.46
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=(main[0], main[1], main[2], 60), outline=lighter(main, 0.3), width=SS * 4)
    for i in range(8):
        a = i * math.pi / 8
        d.line([(cx - math.cos(a) * r, cy - math.sin(a) * r), (cx + math.cos(a) * r, cy + math.sin(a) * r)],
               fill=lighter(main, 0.5) + (200,), width=SS * 2)
    for k in (0.35, 0.7):
        rr = r * k
        d.ellipse([cx - rr, cy - rr, cx + rr, cy + rr], outline=lighter(main, 0.5) + (200,), width=SS * 2)
    return done(img, w, h)


def draw_ring(colour):
    w = h = 110
    img, d = canvas(w, h)
    W = w * SS
    d.ellipse([SS * 4, SS * 4, W - SS * 4, W - SS * 4], outline=(255, 255, 255), width=SS * 6)
    return done(img, w, h)


def draw_button(label, colour, w=70, h=48):
    img, d = canvas(w, h)
    W, H = w * SS, h * SS
    d.rounded_rectangle([SS * 2, SS * 2, W - SS * 2, H - SS * 2], radius=H * 0.3, fill=colour, outline=(255, 255, 255),
                        width=SS * 3)
    cx, cy, s = W / 2, H / 2, H * 0.22
    if label in "+-":
        d.line([(cx - s, cy), (cx + s, cy)], fill=(255, 255, 255), width=SS * 6)
        if label == "+":
            d.line([(cx, cy - s), (cx, cy + s)], fill=(255, 255, 255), width=SS * 6)
    else:  # join: an arrow into a seat
        d.polygon([(cx - s * 2.2, cy - s), (cx, cy - s), (cx, cy - s * 2), (cx + s * 2, cy), (cx, cy + s * 2),
                   (cx, cy + s), (cx - s * 2.2, cy + s)], fill=(255, 255, 255))
    return done(img, w, h)


def pack(images, path, width=1024):
    """The sheet of (name, picture, pivot) entries."""
    fish_pack([(name, img, {"pivot": pivot}) for name, img, pivot in images], path, width)


def sprite(name):
    return {"atlas": ATLAS, "name": name}


def write_json(rel, data):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def renderer(name, layer="GameUI", order=0):
    return {"type": "SpriteRenderer", "sprite": sprite(name), "sortingLayerName": layer, "sortingOrder": order}


def gun_template(res, picture, energy=False):
    ring = {"name": "LockEff", "components": [renderer("LockRing", "GameUI", 1)],
            "transform": {"localPosition": [0, 0.33, 0]}}
    children = [ring]
    if energy:
        children.append({"name": "gun", "children": [{"name": "Number", "transform": {"localPosition": [0, 0.33, 0]},
                         "components": [{"type": "TextMesh", "text": "", "fontSize": 20, "characterSize": 0.15,
                                         "anchor": "MiddleCenter", "color": "#FFFFFF", "font": "Fonts/DejaVuSans",
                                         "sortingLayerName": "GameUI", "sortingOrder": 3}]}]})
    return {"format": "template/1", "root": {"name": res, "components": [renderer(picture, "GameUI", 2), {"type": "Gun"}],
                                             "children": children}}


def bullet_template(res, picture):
    return {"format": "template/1", "root": {"name": res, "layer": "Bullets", "components": [
        renderer(picture, "fish_front", 5), {"type": "Bullet", "radius": 0.15}],
        "children": [{"name": "shoot", "transform": {"localPosition": [0, -0.2, 0]}}]}}


def net_template(res, picture):
    # The net's clip opens it and hands it back to its pool at its end (DestroyNet).
    return {"format": "template/1", "root": {"name": res, "components": [
        renderer(picture, "fishEffect", 0), {"type": "Animation", "clip": "Anim/Net.clip"},
        {"type": "Net", "lifetime": 0}]}}


def net_clip():
    write_json(os.path.join("Anim", "Net.clip.json"), {
        "length": 0.6, "loop": False,
        "tracks": [{"property": "scale", "keys": [[0, 0.4, 0.4, 1], [0.2, 1, 1, 1], [0.6, 1, 1, 1]]}],
        "events": [{"time": 0.6, "method": "DestroyNet", "argument": ""}]})


def text(name, pos, size=0.16, colour="#FFFFFF", anchor="MiddleCenter", max_width=None):
    mesh = {"type": "TextMesh", "text": "", "fontSize": 20, "characterSize": size, "anchor": anchor,
            "color": colour, "font": "Fonts/DejaVuSans", "sortingLayerName": "GameUI", "sortingOrder": 6}
    if max_width:
        mesh["maxWidth"] = max_width
    return {"name": name, "transform": {"localPosition": pos}, "components": [mesh]}


def seat_placement(seat):
    return {"type": "SeatPlacement", "seatX": -SEAT_X if seat.startswith("left") else SEAT_X, "reach": SEAT_REACH}


def seat_nodes():
    """The seat panel's children: one node per group, one child per seat under it."""
    groups = {k: [] for k in ("SeatPoint", "Gunbase", "IconInfo", "TextInfo", "Gun")}
    for i, n in enumerate(SEATS):
        top = n.endswith("Top")
        x = -SEAT_X if n.startswith("left") else SEAT_X
        y = SEAT_Y if top else -SEAT_Y
        inward = -1 if top else 1  # towards the middle of the screen
        side = 2.0  # the texts stand to the right of the gun
        groups["SeatPoint"].append({"name": n, "transform": {"localPosition": [x, y, 0]}, "children": [
            {"name": "ScoreCatchPoint", "transform": {"localPosition": [side, 0.1 * inward, 0]}},
            {"name": "CoinCatchPoint", "transform": {"localPosition": [0, 0, 0]}},
            {"name": "DiamondCatchPoint", "transform": {"localPosition": [side, 0, 0]}},
            {"name": "BombCoinPoint", "transform": {"localPosition": [0, 1.5 * inward, 0]}},
            {"name": "GunPoint", "transform": {"localPosition": [0, 0, 0]}},
            {"name": "ColumnPoint", "transform": {"localPosition": [-1.4, 0.2 * inward, 0]}},
            {"name": "HerePoint", "transform": {"localPosition": [0, 1.6 * inward, 0]}},
            {"name": "NotifyPoint", "transform": {"localPosition": [0, 2.2 * inward, 0]}}]})
        groups["Gunbase"].append({"name": n, "transform": {"localPosition": [x, y - 0.1 * inward, 0],
                                                          "localEuler": [0, 0, 180 if top else 0]},
                                  "components": [renderer("GunBase", "GameUI", 0)]})
        groups["IconInfo"].append({"name": n, "transform": {"localPosition": [x, y, 0]}, "children": [
            {"name": "showJoin", "children": [{"name": "BtnJoin", "transform": {"localPosition": [0, 0.3 * inward, 0]},
                                              "components": [renderer("BtnJoin", "GameUI", 8),
                                                             {"type": "SeatButton", "size": [1.2, 0.8]}]}]},
            {"name": "showUser", "children": [
                {"name": "GunInfo", "children": [
                    {"name": "gunAdd", "transform": {"localPosition": [0.95, 0.05 * inward, 0]},
                     "components": [renderer("BtnAdd", "GameUI", 8), {"type": "SeatButton", "size": [0.7, 0.48]}]},
                    {"name": "gunSub", "transform": {"localPosition": [-0.95, 0.05 * inward, 0]},
                     "components": [renderer("BtnSub", "GameUI", 8), {"type": "SeatButton", "size": [0.7, 0.48]}]},
                    {"name": "gunSelf", "transform": {"localPosition": [0, -0.35 * inward, 0]},
                     "components": [renderer("MarkSelf", "GameUI", 7)]},
                    {"name": "gunOther", "transform": {"localPosition": [0, -0.35 * inward, 0]},
                     "components": [renderer("MarkOther", "GameUI", 7)]}]},
                {"name": "UserInfo", "children": [{"name": "Lottery"}, {"name": "Diamonds"}]}]}]})
        groups["TextInfo"].append({"name": n, "transform": {"localPosition": [x, y, 0]}, "children": [
            text("GunLevel", [round(sum(GUN_LEVEL_BOX) / 2, 3), -0.1 * inward, 0], 0.2, "#FFE680",
                 max_width=round(GUN_LEVEL_BOX[1] - GUN_LEVEL_BOX[0], 3)),
            # Clear of the gun's + button, which reaches 1.3 to the right.
            {"name": "User", "children": [
                text("UserName", [side + 0.45, 0.2 * inward, 0], 0.15, "#FFFFFF"),
                text("ScoreCount", [side + 0.45, -0.15 * inward, 0], 0.2, "#FFD700"),
                text("LotteryCount", [side + 0.45, -0.45 * inward, 0], 0.12, "#A0FFA0"),
                text("Diamonds", [side + 0.45, -0.45 * inward, 0], 0.12, "#A0E0FF")]}]})
        groups["Gun"].append({"name": n, "transform": {"localPosition": [x, y, 0],
                                                      "localEuler": [0, 0, 180 if top else 0]},
                              "children": [{"name": "Guns", "children": [{"name": "GunRoot", "children": [
                                  {"name": "Gun_Normal"}, {"name": "Gun_Energy"},
                                  {"name": "ShootPoint", "transform": {"localPosition": [0, 1.05, 0]}}]}]}]})
    # Every part moves with its seat on screens of another width (on a 4:3 screen the
    # right-hand seats' texts would otherwise run off its edge).
    for parts in groups.values():
        for n, part in zip(SEATS, parts):
            part.setdefault("components", []).append(seat_placement(n))
    return [{"name": k, "children": v} for k, v in groups.items()]


def set_component(node, ctype, fields=None):
    comps = node.setdefault("components", [])
    for c in comps:
        if c.get("type") == ctype:
            return
    comps.append(dict({"type": ctype}, **(fields or {})))


def update_scene():
    path = os.path.join(ASSETS, "Scenes", "Game.tpl.json")
    with open(path) as f:
        scene = json.load(f)
    game_root = find(scene["root"], "GameRoot")
    ui = find(game_root, "GameUI")
    set_component(ui, "SeatButtonInput")
    replace_child(ui, {"name": "UserSeatPanel", "components": [{"type": "UserSeatPanel"}], "children": seat_nodes()})
    mgr = find(game_root, "GameSceneMgr")
    set_component(find(mgr, "BulletMgr"), "GameBulletMgr")
    set_component(find(mgr, "NetMgr"), "GameNetMgr")
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


def main():
    with open(os.path.join(ASSETS, "Json", "tDictGun.json")) as f:
        rows = json.load(f)
    images = []
    gun_pivot = [0.5, 0.25]
    seen = set()
    for row in rows:
        gid, res, bullet, net = row["Gun_ID"], row["Gun_Res"], row["Bullet_Res"], row["Net_Res"]
        if gid in seen:
            continue
        seen.add(gid)
        if gid == 69:
            images.append(("Gun_6", draw_gun(ENERGY, (255, 255, 255), barrels=3, energy=True), gun_pivot))
            write_json(os.path.join("GameScene", "Guns", "Gun_6", "Gun_6.tpl.json"), gun_template("Gun_6", "Gun_6", True))
            images.append((bullet, draw_bullet(ENERGY, big=True), [0.5, 0.5]))
            images.append((net, draw_net(ENERGY, big=True), [0.5, 0.5]))
            write_json(os.path.join("GameScene", "Bullet", bullet + ".tpl.json"), bullet_template(bullet, bullet))
            write_json(os.path.join("GameScene", "Net", net + ".tpl.json"), net_template(net, net))
        elif res in SKIN_COLOURS:
            colour = SKIN_COLOURS[res]
            images.append((res, draw_gun(colour, lighter(colour, 0.6), barrels=2, skin=res), gun_pivot))
            write_json(os.path.join("GameScene", "Guns", res, res + ".tpl.json"), gun_template(res, res))
            images.append((bullet, draw_bullet(colour), [0.5, 0.5]))
            images.append((net, draw_net(colour), [0.5, 0.5]))
            write_json(os.path.join("GameScene", "Bullet", bullet + ".tpl.json"), bullet_template(bullet, bullet))
            write_json(os.path.join("GameScene", "Net", net + ".tpl.json"), net_template(net, net))
        else:
            level = min(len(LEVEL_COLOURS), max(1, gid)) - 1
            colour = LEVEL_COLOURS[level]
            barrels = 1 + min(level, 2)
            images.append((res + "_self", draw_gun(colour, (255, 210, 60), barrels), gun_pivot))
            images.append((res, draw_gun(darker(colour, 0.8), (190, 200, 215), barrels), gun_pivot))
            write_json(os.path.join("GameScene", "Guns", res, res + "_self.tpl.json"), gun_template(res + "_self", res + "_self"))
            write_json(os.path.join("GameScene", "Guns", res, res + ".tpl.json"), gun_template(res, res))
            # Each seat fires its own colour; the net name is the bullet name with "Bullet" turned into "Net".
            for s, seat_colour in enumerate(SEAT_COLOURS):
                b = "%s_%d" % (bullet, s)
                n = b.replace("Bullet", "Net")
                images.append((b, draw_bullet(seat_colour, big=level >= 2), [0.5, 0.5]))
                images.append((n, draw_net(seat_colour, big=level >= 2), [0.5, 0.5]))
                write_json(os.path.join("GameScene", "Bullet", b + ".tpl.json"), bullet_template(b, b))
                write_json(os.path.join("GameScene", "Net", n + ".tpl.json"), net_template(n, n))
    images.append(("GunBase", draw_base(), [0.5, 0.5]))
    images.append(("LockRing", draw_ring((255, 255, 255)), [0.5, 0.5]))
    images.append(("BtnJoin", draw_button("join", (40, 150, 80), 110, 70), [0.5, 0.5]))
    images.append(("BtnAdd", draw_button("+", (60, 110, 200)), [0.5, 0.5]))
    images.append(("BtnSub", draw_button("-", (60, 110, 200)), [0.5, 0.5]))
    images.append(("MarkSelf", draw_button("+", (230, 170, 30), 24, 16), [0.5, 0.5]))
    images.append(("MarkOther", draw_button("-", (120, 120, 140), 24, 16), [0.5, 0.5]))
    pack(images, os.path.join(ASSETS, "Atlas", "GameScene", "Shooting"))
    net_clip()
    update_scene()


if __name__ == "__main__":
    main()
