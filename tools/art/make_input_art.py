#!/usr/bin/env python3
"""Draws the game input's and the lock-on's pictures and adds their nodes to the game scene:

- assets/Atlas/GameScene/Input.{png,atlas.json}: the joystick's ring "JoyStickBack" and thumb
  "JoyStickThumb".
- assets/Atlas/GameScene/Gun.{png,atlas.json}: the lock marks "LockEffect_1" (the own lock,
  green) and "LockEffect_other" (another player's lock, blue): a ring with four ticks and a
  centre dot.
- assets/GameScene/LockEffect/LockEffect.tpl.json: the pooled mark (a sprite renderer above
  the fish).
- assets/Scenes/Game.tpl.json: the input panel "GameUI/InputPanel" with the touch area "Touch"
  and the joysticks "LeftJoyStick" and "RightJoyStick" (images "back" and "back/thumb"), the
  lock manager "GameRoot/LockFishMgr" and the camera "GameRoot/BgCamera" (it draws nothing; the
  lock-on's tap turns screen points into world points through it).

Running it again gives the same files. The joystick's radius is 830/720 world units times the
ring's x scale; the ring picture is drawn to that size at 100 pixels per world unit. Needs
python3-pil:

    /usr/bin/python3 tools/art/make_input_art.py
"""
import json
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_fish_art import ASSETS, SS, pack, sprite, write_json, find  # noqa: E402

INPUT_ATLAS = "Atlas/GameScene/Input"
GUN_ATLAS = "Atlas/GameScene/Gun"
RADIUS = 830 / 720  # world units
# The joysticks' place on the 16:9 design world (the right one mirrored): right of the room's left
# button column and left of the menu's list (120 of 1280 design units from the edge, 1.667 world
# units), a gap of 0.5 beyond them (the thumb, 0.9 wide, stays clear on the ring's edge too), and
# above the bottom seats' guns. The game moves them sideways by the screen's shape, keeping the
# same distances from the edges; the height stays.
JOYSTICK_X = round(17.778 / 2 - 120 / 72 - 0.5 - RADIUS, 3)
JOYSTICK_Y = -1.7
OWN_LOCK = (90, 235, 40)
OTHER_LOCK = (40, 150, 255)


def smooth(w, h, draw):
    img = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    draw(ImageDraw.Draw(img), w * SS, h * SS)
    return img.resize((w, h), Image.LANCZOS)


def joystick_back():
    size = int(round(RADIUS * 2 * 100))

    def draw(d, w, h):
        s = SS
        d.ellipse([0, 0, w - 1, h - 1], fill=(20, 40, 70, 110))
        d.ellipse([s * 3, s * 3, w - s * 3, h - s * 3], outline=(255, 255, 255, 255), width=s * 7)
        d.ellipse([w * 0.3, h * 0.3, w * 0.7, h * 0.7], outline=(200, 230, 255, 200), width=s * 3)
        # Arrow heads at the four sides show that the ring turns the gun.
        a = w * 0.06
        for (cx, cy, dx, dy) in ((w / 2, s * 16, 0, -1), (w / 2, h - s * 16, 0, 1),
                                 (s * 16, h / 2, -1, 0), (w - s * 16, h / 2, 1, 0)):
            tip = (cx + dx * a, cy + dy * a)
            left = (cx - dy * a - dx * a * 0.2, cy + dx * a - dy * a * 0.2)
            right = (cx + dy * a - dx * a * 0.2, cy - dx * a - dy * a * 0.2)
            d.polygon([tip, left, right], fill=(255, 255, 255, 255))
    return smooth(size, size, draw)


def joystick_thumb():
    def draw(d, w, h):
        s = SS
        d.ellipse([0, 0, w - 1, h - 1], fill=(255, 200, 60, 255), outline=(255, 255, 255, 255), width=s * 5)
        d.ellipse([w * 0.28, h * 0.22, w * 0.55, h * 0.45], fill=(255, 240, 190, 255))
    return smooth(90, 90, draw)


def lock_mark(colour):
    def draw(d, w, h):
        s = SS
        c = colour + (255,)
        d.ellipse([s * 8, s * 8, w - s * 8, h - s * 8], outline=(0, 0, 0, 160), width=s * 12)
        d.ellipse([s * 10, s * 10, w - s * 10, h - s * 10], outline=c, width=s * 8)
        mid = w / 2
        for (x0, y0, x1, y1) in ((mid, 0, mid, h * 0.3), (mid, h * 0.7, mid, h), (0, mid, w * 0.3, mid),
                                 (w * 0.7, mid, w, mid)):
            d.line([(x0, y0), (x1, y1)], fill=(0, 0, 0, 160), width=s * 10)
            d.line([(x0, y0), (x1, y1)], fill=c, width=s * 6)
        d.ellipse([mid - s * 9, mid - s * 9, mid + s * 9, mid + s * 9], fill=c, outline=(255, 255, 255, 255),
                  width=s * 2)
    return smooth(128, 128, draw)


def renderer(name, atlas, layer, order):
    return {"type": "SpriteRenderer", "sprite": sprite(name, atlas), "sortingLayerName": layer,
            "sortingOrder": order}


def joystick(name, x, y):
    return {"name": name, "transform": {"localPosition": [x, y, 0]}, "children": [
        {"name": "back", "components": [renderer("JoyStickBack", INPUT_ATLAS, "GameUI", 20)], "children": [
            {"name": "thumb", "components": [renderer("JoyStickThumb", INPUT_ATLAS, "GameUI", 21)]}]}]}


def input_panel():
    return {"name": "InputPanel", "components": [{"type": "UserInputPanel"}], "children": [
        {"name": "Touch"},
        joystick("LeftJoyStick", -JOYSTICK_X, JOYSTICK_Y),
        joystick("RightJoyStick", JOYSTICK_X, JOYSTICK_Y)]}


def replace_child(node, child, before=None):
    kids = node.setdefault("children", [])
    for i, c in enumerate(kids):
        if c.get("name") == child["name"]:
            kids[i] = child
            return
    if before is not None:
        for i, c in enumerate(kids):
            if c.get("name") == before:
                kids.insert(i, child)
                return
    kids.append(child)


def update_scene():
    path = os.path.join(ASSETS, "Scenes", "Game.tpl.json")
    with open(path) as f:
        scene = json.load(f)
    game_root = find(scene["root"], "GameRoot")
    replace_child(game_root, {"name": "BgCamera", "transform": {"localPosition": [0, 0, -10]}, "components": [
        {"type": "Camera", "orthographicSize": 5, "depth": -10, "cullingMask": 0, "clearDepthOnly": True}]},
        before="GameBackground")
    replace_child(find(game_root, "GameUI"), input_panel())
    replace_child(game_root, {"name": "LockFishMgr", "components": [{"type": "LockFishMgr"}]})
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


def main():
    pack([("JoyStickBack", joystick_back()), ("JoyStickThumb", joystick_thumb())],
         os.path.join(ASSETS, *INPUT_ATLAS.split("/")), width=512)
    pack([("LockEffect_1", lock_mark(OWN_LOCK)), ("LockEffect_other", lock_mark(OTHER_LOCK))],
         os.path.join(ASSETS, *GUN_ATLAS.split("/")), width=260)
    write_json(os.path.join("GameScene", "LockEffect", "LockEffect.tpl.json"), {
        "format": "template/1", "root": {"name": "LockEffect", "components": [
            renderer("LockEffect_1", GUN_ATLAS, "fishEffect", 40)]}})
    update_scene()


if __name__ == "__main__":
    main()
