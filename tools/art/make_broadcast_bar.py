#!/usr/bin/env python3
"""Adds the scrolling broadcast bar of the game scene to assets/Scenes/Game.tpl.json.

The bar sits on an overlay canvas of its own at the top of the screen, above the fish, the
seats and the game panels (order 10) and below the coin columns (order 16, whose amounts a top
seat's column may carry through the strip) and the room's windows (order 20); it is the hall's
bar with the game-scene position (2), so plain news and big catches show in the game as in the
hall. Running it again replaces the canvas, so it can follow the
other picture scripts in any number of runs.
"""
import json
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "assets", "Scenes"))

import make_hall_windows  # noqa: E402  (the hall's bar and its strips)

CANVAS = "BroadcastCanvas"
TOP_GAP = 156  # design units from the top of a 16:9 screen to the bar


def bar_canvas():
    bar = make_hall_windows.broadcast_bar(2, (600, 44))
    # Below the two top seats' guns, balances and names, which reach about 90 of 720 down, and
    # below the room's name plate that shows on entry, which reaches about 142. Those are drawn in
    # the world, which keeps its height on every screen, while this canvas grows taller on screens
    # narrower than 16:9 (960 at 4:3); so the bar hangs at a share of the height, not at a fixed
    # distance from the top, and stays clear of them on every shape (156 down on 16:9 and wider).
    top = round(1 - TOP_GAP / 720, 6)
    bar["rect"] = {"anchorMin": [0.5, top], "anchorMax": [0.5, top], "pivot": [0.5, 1], "anchoredPosition": [0, 0],
                   "sizeDelta": [600, 44]}
    return {"name": CANVAS, "layer": "UI",
            "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [1280, 720]},
            "components": [{"type": "Canvas", "sortingOrder": 15}, {"type": "CanvasScaler"}, {"type": "ScaleView", "sizeType": "emFullScreen"}],
            "children": [bar]}


def main():
    path = os.path.join(ROOT, "assets", "Scenes", "Game.tpl.json")
    with open(path) as f:
        scene = json.load(f)
    kids = scene["root"].setdefault("children", [])
    kids[:] = [c for c in kids if c.get("name") != CANVAS] + [bar_canvas()]
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
