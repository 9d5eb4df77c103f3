#!/usr/bin/env python3
"""Draws the game scene's panel pictures and adds the panels to the game scene template:

- assets/Atlas/GameScene/Panels.{png,atlas.json}: the round buttons (exit, auto-fire on and
  off, recharge, lock-on, help, records, settings, the list toggle), the lock-on flash ring,
  the list's backing strip, the time-left plate and the countdown plate.
- assets/GameScene/Panels/BtnListPanel.controller.json: the list's animator, whose bool
  "show" unfolds the list and folds it away (scale x to 0 towards the right edge); it starts
  folded.
- assets/GameScene/CountDown/CountDownItem.tpl.json: the idle countdown's plate with its text.
- assets/Scenes/Game.tpl.json: adds, under GameRoot, "GameUI/GamePanels" (a canvas with the
  main panel, the list, its toggle and the countdown) and "Windows/WindowMgr" (the scene's
  window manager, on a canvas above the panels). Running it again replaces what it added.

Every button carries an icon and a short label. Needs python3-pil:

    /usr/bin/python3 tools/art/make_panel_art.py
"""
import json
import math
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import labels  # noqa: E402
from make_fish_art import ASSETS, SS, darker, lighter, pack, rgb, write_json, find, replace_child  # noqa: E402

ATLAS = "Atlas/GameScene/Panels"
FONT = "Fonts/DejaVuSans"
WHITE = (255, 255, 255)
BUTTON = 84  # pixels, the round buttons


def sprite(name):
    return {"atlas": ATLAS, "name": name}


def smooth(size, draw):
    w, h = size
    img = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    draw(ImageDraw.Draw(img), w * SS, h * SS)
    return img.resize((w, h), Image.LANCZOS)


# The icon's share of its drawn size and the height it shrinks towards: the icons fill the
# button's upper part down to its middle, which leaves the label the circle's widest part below.
ICON_SCALE, ICON_TOP = 0.75, 0.1


def round_button(main, icon):
    """A round glossy button with a white icon in its upper part (the label sits below it)."""
    w, h = BUTTON * SS, BUTTON * SS
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse([0, 0, w - 1, h - 1], fill=darker(main, 0.45))
    d.ellipse([w * 0.05, h * 0.05, w * 0.95, h * 0.95], fill=main, outline=WHITE, width=max(3, w // 28))
    d.ellipse([w * 0.2, h * 0.1, w * 0.8, h * 0.42], fill=lighter(main, 0.35))
    layer = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    icon(ImageDraw.Draw(layer), w, h)
    sw, sh = round(w * ICON_SCALE), round(h * ICON_SCALE)
    img.alpha_composite(layer.resize((sw, sh), Image.LANCZOS), ((w - sw) // 2, round(h * ICON_TOP * (1 - ICON_SCALE))))
    return img.resize((BUTTON, BUTTON), Image.LANCZOS)


def line_w(w):
    return max(3, w // 16)


# Icons are drawn in the box x 0.25..0.75, y 0.16..0.6 of the button (and then shrunk, above).
def icon_exit(d, w, h):
    lw = line_w(w)
    d.rectangle([w * 0.3, h * 0.18, w * 0.52, h * 0.6], outline=WHITE, width=lw)  # the door
    d.line([(w * 0.45, h * 0.39), (w * 0.74, h * 0.39)], fill=WHITE, width=lw)  # the arrow out
    d.polygon([(w * 0.74, h * 0.3), (w * 0.84, h * 0.39), (w * 0.74, h * 0.48)], fill=WHITE)


def icon_play(d, w, h):
    d.polygon([(w * 0.38, h * 0.17), (w * 0.68, h * 0.38), (w * 0.38, h * 0.59)], fill=WHITE)


def icon_stop(d, w, h):
    d.rectangle([w * 0.36, h * 0.2, w * 0.46, h * 0.58], fill=WHITE)
    d.rectangle([w * 0.54, h * 0.2, w * 0.64, h * 0.58], fill=WHITE)


def icon_coins(d, w, h):
    gold = rgb("#FFD23A")
    for i, (x, y) in enumerate([(0.42, 0.44), (0.58, 0.44), (0.5, 0.28)]):
        r = w * 0.13
        d.ellipse([w * x - r, h * y - r, w * x + r, h * y + r], fill=gold, outline=darker(gold, 0.5), width=max(2, w // 40))
    d.line([(w * 0.5, h * 0.12), (w * 0.5, h * 0.2)], fill=WHITE, width=line_w(w))
    d.line([(w * 0.46, h * 0.16), (w * 0.54, h * 0.16)], fill=WHITE, width=line_w(w))


def icon_target(d, w, h):
    lw = line_w(w)
    cx, cy, r = w * 0.5, h * 0.38, w * 0.19
    d.ellipse([cx - r, cy - r, cx + r, cy + r], outline=WHITE, width=lw)
    d.ellipse([cx - r * 0.3, cy - r * 0.3, cx + r * 0.3, cy + r * 0.3], fill=WHITE)
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        d.line([(cx + dx * r * 0.7, cy + dy * r * 0.7), (cx + dx * r * 1.35, cy + dy * r * 1.35)], fill=WHITE, width=lw)


def icon_help(d, w, h):
    lw = line_w(w)
    d.arc([w * 0.37, h * 0.14, w * 0.63, h * 0.4], 180, 90, fill=WHITE, width=lw)
    d.line([(w * 0.5, h * 0.4), (w * 0.5, h * 0.49)], fill=WHITE, width=lw)
    r = w * 0.035
    d.ellipse([w * 0.5 - r, h * 0.56 - r, w * 0.5 + r, h * 0.56 + r], fill=WHITE)


def icon_list(d, w, h):
    lw = line_w(w)
    d.rectangle([w * 0.32, h * 0.15, w * 0.68, h * 0.6], outline=WHITE, width=lw)  # a sheet
    for y in (0.27, 0.37, 0.47):
        d.line([(w * 0.4, h * y), (w * 0.6, h * y)], fill=WHITE, width=max(2, lw - 1))


def icon_gear(d, w, h):
    cx, cy, r = w * 0.5, h * 0.38, w * 0.2
    pts = []
    for i in range(16):
        a = i * math.tau / 16
        rr = r if i % 2 == 0 else r * 0.72
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    d.polygon(pts, fill=WHITE)
    d.ellipse([cx - r * 0.35, cy - r * 0.35, cx + r * 0.35, cy + r * 0.35], fill=rgb("#5A6472"))


def icon_menu(d, w, h):
    lw = line_w(w) + 1
    for y in (0.24, 0.38, 0.52):
        d.line([(w * 0.32, h * y), (w * 0.68, h * y)], fill=WHITE, width=lw)


def flash_ring():
    def draw(d, w, h):
        d.ellipse([0, 0, w - 1, h - 1], outline=(255, 240, 120, 230), width=max(4, w // 14))
    return smooth((BUTTON + 16, BUTTON + 16), draw)


def plate(size, fill, outline):
    def draw(d, w, h):
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=h * 0.45, fill=fill, outline=outline, width=max(3, min(w, h) // 18))
    return smooth(size, draw)


def clock_icon():
    def draw(d, w, h):
        d.ellipse([w * 0.05, h * 0.05, w * 0.95, h * 0.95], fill=(255, 255, 255), outline=(40, 40, 60), width=max(2, w // 12))
        d.line([(w * 0.5, h * 0.5), (w * 0.5, h * 0.22)], fill=(40, 40, 60), width=max(2, w // 10))
        d.line([(w * 0.5, h * 0.5), (w * 0.72, h * 0.6)], fill=(40, 40, 60), width=max(2, w // 10))
    return smooth((36, 36), draw)


BUTTONS = [
    ("btn_exit", "#D9443A", icon_exit),
    ("btn_auto_on", "#2E9E4F", icon_play),
    ("btn_auto_off", "#D98A1C", icon_stop),
    ("btn_recharge", "#C9A20E", icon_coins),
    ("btn_lock", "#3B6FD8", icon_target),
    ("btn_help", "#3A8FB8", icon_help),
    ("btn_report", "#7A58C8", icon_list),
    ("btn_settings", "#5A6472", icon_gear),
    ("btn_menu", "#2C7F8C", icon_menu),
]


# ---- template nodes ----

def rect(pos=(0, 0), size=(100, 40), anchor=(0.5, 0.5), pivot=None):
    r = {"anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def full():
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def text(name, pos, size, value, font_size, color="#FFFFFFFF", align="MiddleCenter"):
    return {"name": name, "layer": "UI", "rect": rect(pos, size),
            "components": [labels.localise({"type": "Text", "font": FONT, "fontSize": font_size, "text": value,
                                            "color": color, "alignment": align, "raycastTarget": False})]}


# The label's box under the icon: as wide as the circle leaves it with a margin at the height of
# the glyphs' foot; a longer word shrinks to fit on its one line.
LABEL_POS, LABEL_SIZE = (0, -10), (62, 20)


def button(name, pos, picture, label, children=None, anchor=(0.5, 0.5), active=True):
    """A round picture button with its label under the icon."""
    node = {"name": name, "layer": "UI", "rect": rect(pos, (BUTTON, BUTTON), anchor),
            "components": [{"type": "Image", "sprite": sprite(picture)}, {"type": "ZvButton"}],
            "children": [labels.fit_one_line(text("Label", LABEL_POS, LABEL_SIZE, label, 16), 9)] + (children or [])}
    if not active:
        node["active"] = False
    return node


def main_panel():
    left = (0, 0.5)
    # The lock skill is a toggle: on while the own lock-on runs, with the ring lit.
    lock_toggle = dict(button("Button", (0, 0), "btn_lock", "Lock"),
                       components=[{"type": "Image", "sprite": sprite("btn_lock")}, {"type": "Toggle"}])
    lock_toggle["children"].append(
        {"name": "flash", "layer": "UI", "active": False, "rect": rect((0, 0), (BUTTON + 16, BUTTON + 16)),
         "components": [{"type": "Image", "sprite": sprite("flash_ring"), "raycastTarget": False}]})
    lock = {"name": "BtnLock", "layer": "UI", "rect": rect((60, -130), (BUTTON, BUTTON), left),
            "components": [{"type": "SkillButton"}], "children": [lock_toggle]}
    column = {"name": "LeftListPanel", "layer": "UI", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
                                                              "anchoredPosition": [0, 0], "sizeDelta": [120, 0]},
              "children": [
                  {"name": "AutoFire", "layer": "UI", "rect": rect((60, 90), (BUTTON, BUTTON), left), "children": [
                      button("BtnOpen", (0, 0), "btn_auto_on", "Auto"),
                      button("BtnClose", (0, 0), "btn_auto_off", "Stop", active=False)]},
                  button("BtnRecharge", (60, -20), "btn_recharge", "Shop", anchor=left),
                  lock]}
    # Narrow enough to stand between the two top seats' balances (seven digits) on every shape.
    exp_time = {"name": "ExpTime", "layer": "UI", "active": False, "rect": rect((0, -40), (150, 52), (0.5, 1)),
                "components": [{"type": "Image", "sprite": sprite("time_plate"), "raycastTarget": False}],
                "children": [
                    {"name": "Icon", "layer": "UI", "rect": rect((-50, 0), (36, 36)),
                     "components": [{"type": "Image", "sprite": sprite("clock"), "raycastTarget": False}]},
                    text("Text", (14, 0), (100, 44), "", 30, "#FFE070FF")]}
    return {"name": "GameMainPanel", "layer": "UI", "rect": full(), "components": [{"type": "GameMainPanel"}],
            "children": [button("BtnExit", (60, 200), "btn_exit", "Exit", anchor=left), column, exp_time]}


def button_list():
    right = (1, 0.5)
    items = [("BtnExit", "btn_exit", "Exit"), ("Help", "btn_help", "Help"), ("BtnReport", "btn_report", "Records"),
             ("BtnSettings", "btn_settings", "Settings")]
    children = [{"name": "Strip", "layer": "UI", "rect": full(),
                 "components": [{"type": "Image", "sprite": sprite("list_strip"), "raycastTarget": False}]}]
    for i, (name, picture, label) in enumerate(items):
        children.append(button(name, (0, 150 - i * 100), picture, label))
    # The pivot on the right edge: the fold shrinks the list towards the screen's edge.
    lst = {"name": "BtnListPanel", "layer": "UI", "rect": rect((-20, -60), (100, 410), right, (1, 0.5)),
           "components": [{"type": "Animator", "controller": "GameScene/Panels/BtnListPanel.controller"},
                          {"type": "BtnListPanel", "showButtonPath": "BtnListShow",
                           "settingsButtonPath": "BtnListPanel/BtnSettings"}],
           "children": children}
    toggle = button("BtnListShow", (-70, 250), "btn_menu", "Menu", anchor=right)
    return [toggle, lst]


def list_controller():
    """The list starts folded (it would lie over the right-hand joystick at every room entry);
    the menu toggle unfolds it. Only an unfolded list plays the fold, so the entry shows no fold."""
    def clip(fr, to):
        return {"length": 0.2, "loop": False, "tracks": [{"property": "scale", "keys": [[0] + fr, [0.2] + to]}]}
    return {"parameters": [{"name": "show", "type": "bool", "default": 0}],
            "clips": {"shown": clip([0, 1, 1], [1, 1, 1]), "hidden": clip([1, 1, 1], [0, 1, 1]),
                      "folded": clip([0, 1, 1], [0, 1, 1])},
            "states": [{"name": "Shown", "clip": "shown"}, {"name": "Hidden", "clip": "hidden"},
                       {"name": "Folded", "clip": "folded"}],
            "defaultState": "Folded",
            "transitions": [{"from": "Shown", "to": "Hidden", "conditions": [{"parameter": "show", "mode": "ifNot"}]},
                            {"from": "Any", "to": "Shown", "conditions": [{"parameter": "show", "mode": "if"}]}]}


def countdown_item():
    """The warning before the server removes an idle player: drawn above the message box (a notice
    left open must not hide it) and below the busy overlay; its sentence stays on one line and
    shrinks to fit the plate in every language."""
    label = labels.fit_one_line(text("Text", (0, 0), (820, 64), "", 30, "#FFFFFFFF"), 16)
    return {"format": "template/1", "root": {
        "name": "CountDownItem", "layer": "UI", "rect": rect((0, 0), (860, 76)),
        "components": [{"type": "Canvas", "overrideSorting": True, "sortingLayerName": "UI", "sortingOrder": 950},
                       {"type": "Image", "sprite": sprite("countdown_plate"), "raycastTarget": False}],
        "children": [label]}}


def panels_canvas():
    return {"name": "GamePanels", "layer": "UI", "rect": rect((0, 0), (1280, 720)),
            "components": [{"type": "Canvas", "sortingOrder": 10}, {"type": "CanvasScaler"}, {"type": "ScaleView", "sizeType": "emFullScreen"}],
            "children": [main_panel()] + button_list() + [
                {"name": "CountDown", "layer": "UI", "rect": rect((0, 150), (860, 76)),
                 "components": [{"type": "CountDownMgr"}]}]}


def windows_canvas():
    return {"name": "Windows", "layer": "UI", "rect": rect((0, 0), (1280, 720)),
            "components": [{"type": "Canvas", "sortingOrder": 20}, {"type": "CanvasScaler"}, {"type": "ScaleView", "sizeType": "emFullScreen"}],
            "children": [{"name": "WindowMgr", "layer": "UI", "rect": full(), "components": [{"type": "WindowManager"}]}]}


def update_scene():
    path = os.path.join(ASSETS, "Scenes", "Game.tpl.json")
    with open(path) as f:
        scene = json.load(f)
    game_root = find(scene["root"], "GameRoot")
    replace_child(find(game_root, "GameUI"), panels_canvas())
    replace_child(game_root, windows_canvas())
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


def main():
    images = [(name, round_button(rgb(colour), icon)) for name, colour, icon in BUTTONS]
    images += [("flash_ring", flash_ring()),
               ("list_strip", plate((100, 410), (10, 30, 60, 150), (120, 190, 240, 200))),
               ("time_plate", plate((150, 52), (20, 20, 40, 200), (255, 210, 90, 255))),
               ("countdown_plate", plate((860, 76), (30, 10, 20, 190), (255, 111, 111, 255))),
               ("clock", clock_icon())]
    pack(images, os.path.join(ASSETS, "Atlas", "GameScene", "Panels"), width=1024)
    write_json(os.path.join("GameScene", "Panels", "BtnListPanel.controller.json"), list_controller())
    write_json(os.path.join("GameScene", "CountDown", "CountDownItem.tpl.json"), countdown_item())
    update_scene()


if __name__ == "__main__":
    main()
