#!/usr/bin/env python3
"""The node builders that the scene and window scripts share: rect transforms, texts, images,
buttons, canvases, windows, sliders, lists and the writing of a window template. Every script
that writes templates imports this module; it imports none of them."""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "art"))
import labels  # noqa: E402
from labels import fit_one_line, label_size  # noqa: E402,F401  (the scripts take them from here)


FONT = "Fonts/DejaVuSans"


def rect(pos=(0, 0), size=(100, 40), anchor=(0.5, 0.5)):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def full():
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def text(name, pos, size, value="", font_size=28, color="#FFFFFFFF", align="MiddleCenter", active=True):
    node = {"name": name, "layer": "UI", "rect": rect(pos, size),
            "components": [labels.localise({"type": "Text", "font": FONT, "fontSize": font_size, "text": value, "color": color,
                                            "alignment": align, "raycastTarget": False})]}
    if not active:
        node["active"] = False
    return node


def image(name, pos, size, color, children=None, extra=None):
    node = {"name": name, "layer": "UI", "rect": rect(pos, size), "components": [{"type": "Image", "color": color}]}
    if extra:
        node["components"] += extra
    if children:
        node["children"] = children
    return node


def button(name, pos, size, color, label):
    label_node = fit_one_line(text("Text", (0, 0), label_size(size, 26), label, 26, "#202020FF"))
    return image(name, pos, size, color, [label_node], [{"type": "ZvButton"}])


def canvas(name, components, children, order=0):
    return {"name": name, "layer": "UI", "rect": rect((0, 0), (1280, 720)),
            "components": [{"type": "Canvas", "sortingOrder": order}, {"type": "CanvasScaler"}, {"type": "ScaleView", "sizeType": "emFullScreen"}] + components,
            "children": children}


# The hall's pictures live in one atlas drawn by tools/art/make_hall_art.py; frames, bars and
# buttons stretch as sliced images.
HALL_ATLAS = "Atlas/Hall/Hall"


SLICED = {"panel", "title_band", "inset", "btn_yellow", "btn_blue", "btn_green", "btn_red", "top_bar", "bottom_bar",
          "coin_plate", "slider_bg", "slider_fill"}


def sprite_image(name, pos, size, sprite, children=None, extra=None, color=None):
    """An image showing a sprite of the hall atlas; `color` tints it."""
    node = image(name, pos, size, color or "#FFFFFFFF", children, extra)
    node["components"][0]["sprite"] = {"atlas": HALL_ATLAS, "name": sprite}
    if sprite in SLICED:
        node["components"][0]["imageType"] = "Sliced"
    return node


def hall_button(name, pos, label, kind="MainButton", sprite="btn_blue", size=(150, 70)):
    label_node = fit_one_line(text("Text", (0, 0), label_size(size, 24), label, 24, "#FFFFFFFF"))
    return sprite_image(name, pos, size, sprite, [label_node], [{"type": kind}])


def window(cls, size, title, children):
    """A window template: the class on the root, a mask, the window part with its title and close button."""
    return {"format": "template/1", "root": {
        "name": cls, "layer": "UI", "rect": rect((0, 0), (1280, 720)), "components": [{"type": cls}], "children": [
            {"name": "mask", "layer": "UI", "rect": full(), "components": [{"type": "Image", "color": "#000000A0"}]},
            sprite_image("window", (0, 0), size, "panel", [
                sprite_image("TitleBand", (0, size[1] / 2 - 42), (min(size[0] - 180, 420), 56), "title_band"),
                text("WindowTitle", (0, size[1] / 2 - 42), (size[0] - 160, 50), title, 32, "#FFFFFFFF"),
                hall_button("btnClose", (size[0] / 2 - 40, size[1] / 2 - 40), "X", "ZvButton", "btn_yellow", (56, 56))] + children)]}}


def write_window(folder, cls, tpl):
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", folder, cls + ".tpl.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(tpl, f, ensure_ascii=False, indent=1)
        f.write("\n")


def account_head(name, size):
    node = image(name, (0, 0), size, "#FFFFFFFF")
    node["components"][0]["sprite"] = {"atlas": "Atlas/AccountInfo/AccountInfo", "name": "系统头像"}
    return node


def input_box(name, pos, size, ref):
    return image(name, pos, size, "#FFFFFFE0", [text("Text", (0, 0), (size[0] - 20, size[1]), "", 28, "#202020FF", "MiddleLeft")],
                 [{"type": "InputField", "textComponent": {"$ref": ref, "component": "Text"}}])


def slider(name, pos, size, path, value=0.8, extra=None):
    """A 0-to-1 slider with its fill and handle; `path` is the slider's path in the template."""
    node = sprite_image(name, pos, size, "slider_bg", [
        sprite_image("Fill", (0, 0), size, "slider_fill"),
        sprite_image("Handle", (0, 0), (size[1] + 16, size[1] + 16), "slider_knob")],
        [{"type": "Slider", "minValue": 0, "maxValue": 1, "value": value,
          "fillRect": {"$ref": path + "/Fill", "component": "RectTransform"},
          "handleRect": {"$ref": path + "/Handle", "component": "RectTransform"}}] + (extra or []))
    node["children"][0]["rect"] = {"anchorMin": [0, 0], "anchorMax": [value, 1], "sizeDelta": [0, 0]}
    node["children"][1]["rect"] = {"anchorMin": [value, 0], "anchorMax": [value, 1], "sizeDelta": [size[1] + 16, 16]}
    return node


def slider_row(name, y, label, fill_ref):
    path = fill_ref[:-len("/Fill")]
    return {"name": name, "layer": "UI", "rect": rect((0, y), (700, 60)), "children": [
        text("Label", (-260, 0), (160, 60), label, 28, "#FFFFFFFF", "MiddleLeft"),
        slider("Slider", (80, 0), (460, 24), path)]}


def node(name, pos, size, components=None, children=None, active=True):
    n = {"name": name, "layer": "UI", "rect": rect(pos, size)}
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    return n


def table_list(name, pos, size, row, ref, extra_content=None, viewport=False):
    """A vertical scroll list whose "Content" (or "Viewport/Content") carries a UITable; `ref` is the list's path."""
    content_ref = ref + ("/Viewport/Content" if viewport else "/Content")
    content = {"name": "Content", "layer": "UI",
               "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]},
               "components": [{"type": "GridLayoutGroup", "cellSize": [size[0], row], "constraint": "FixedColumnCount",
                               "constraintCount": 1},
                              {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}] + (extra_content or []) +
                             [{"type": "UITable", "scrollRect": {"$ref": ref, "component": "ScrollRect"}}]}
    kids = [content]
    if viewport:
        kids = [{"name": "Viewport", "layer": "UI", "rect": full(), "children": [content]}]
    return node(name, pos, size, [{"type": "Image", "color": "#0A2440C0"}, {"type": "RectMask2D"},
                                  {"type": "ScrollRect", "horizontal": False, "movementType": "Clamped", "inertia": False,
                                   "content": {"$ref": content_ref, "component": "RectTransform"}}], kids)


def item(name, cls, size, children, extra=None):
    return {"format": "template/1", "root": {"name": name, "layer": "UI", "rect": rect((0, 0), size),
                                             "components": (extra or []) + [{"type": cls}], "children": children}}
