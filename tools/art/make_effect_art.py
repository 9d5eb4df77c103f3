#!/usr/bin/env python3
"""Draws the catch effects' pictures and writes their templates:

- assets/Atlas/GameScene/CatchEffect.{png,atlas.json}: the gold coin "coin_gold", the small
  coin "coin_small", the spark "spark" and the column's coin stack "column_coins". The column's
  score plates "Image_Ratedisplay1" and "Image_Ratedisplay3" are those of the atlas
  "Atlas/GameScene/Game2", which the column manager switches between.
- assets/GameScene/CoinEffect/{GoldCoin5,Gold3}.tpl.json: one flying coin each.
- assets/GameScene/ScoreEffect/FishScore.tpl.json: a fish's score text (its effect class is
  added by name when first taken).
- assets/GameScene/DiedEffect/Die1.tpl.json: a burst of sparks.
- assets/GameScene/CoinColumn/CoinColumnEffect.tpl.json: "Coins" (the growing stack) with the
  plate "Coins/Score" and its label "Coins/Score/Label".

Sprites are 100 pixels per world unit. Needs python3-pil:

    /usr/bin/python3 tools/art/make_effect_art.py
"""
import math
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_fish_art import ASSETS, SS, darker, lighter, pack, rgb, sprite, write_json  # noqa: E402

ATLAS = "Atlas/GameScene/CatchEffect"
PLATES = "Atlas/GameScene/Game2"


def smooth(size, draw):
    w, h = size
    img = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    draw(ImageDraw.Draw(img), w * SS, h * SS)
    return img.resize((w, h), Image.LANCZOS)


def coin(size, main):
    def draw(d, w, h):
        edge = darker(main, 0.55)
        d.ellipse([0, 0, w - 1, h - 1], fill=edge)
        d.ellipse([w * 0.08, h * 0.08, w * 0.92, h * 0.92], fill=main)
        d.ellipse([w * 0.2, h * 0.2, w * 0.8, h * 0.8], outline=darker(main, 0.75), width=max(2, w // 24))
        # a "$"-like mark: two arcs and a bar, readable at small sizes
        d.arc([w * 0.34, h * 0.28, w * 0.66, h * 0.52], 90, 360, fill=edge, width=max(2, w // 14))
        d.arc([w * 0.34, h * 0.48, w * 0.66, h * 0.72], 270, 180, fill=edge, width=max(2, w // 14))
        d.line([(w * 0.5, h * 0.22), (w * 0.5, h * 0.78)], fill=edge, width=max(2, w // 18))
        d.ellipse([w * 0.22, h * 0.16, w * 0.42, h * 0.3], fill=lighter(main, 0.7))
    return smooth(size, draw)


def spark(size):
    def draw(d, w, h):
        cx, cy = w / 2, h / 2
        pts = []
        for i in range(16):
            r = (w / 2) * (1.0 if i % 2 == 0 else 0.32)
            a = i * math.tau / 16
            pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
        d.polygon(pts, fill=(255, 226, 120, 255))
        d.ellipse([cx - w * 0.16, cy - h * 0.16, cx + w * 0.16, cy + h * 0.16], fill=(255, 255, 235, 255))
    return smooth(size, draw)


def column_coins(size):
    gold = rgb("#F2C230")

    def draw(d, w, h):
        step = h / 8
        for i in range(8):
            y = h - (i + 1) * step
            d.rounded_rectangle([w * 0.05, y, w * 0.95, y + step * 1.05], radius=step * 0.45,
                                fill=gold, outline=darker(gold, 0.5), width=max(2, w // 30))
            d.line([(w * 0.18, y + step * 0.35), (w * 0.82, y + step * 0.35)], fill=lighter(gold, 0.6), width=max(2, w // 40))
    return smooth(size, draw)


def coin_template(name, picture, scale):
    return {"format": "template/1", "root": {"name": name, "transform": {"localScale": [scale, scale, 1]}, "components": [
        {"type": "SpriteRenderer", "sprite": sprite(picture, ATLAS), "sortingLayerName": "Effect"},
        {"type": "CoinEffect"}]}}


def score_template():
    return {"format": "template/1", "root": {"name": "FishScore", "components": [
        {"type": "TextMesh", "text": "", "fontSize": 48, "characterSize": 0.12, "anchor": "MiddleCenter",
         "alignment": "MiddleCenter", "color": "#FFE25AFF", "font": "Fonts/DejaVuSans"}]}}


def died_template():
    return {"format": "template/1", "root": {"name": "Die1", "components": [
        {"type": "ParticleSystem", "duration": 0.6, "loop": False, "playOnAwake": False, "startLifetime": 0.6,
         "startSpeed": 3.0, "startSize": 0.35, "startColor": "#FFF0A0FF", "gravity": 2.0, "burstCount": 24,
         "rateOverTime": 0, "maxParticles": 48, "sprite": sprite("spark", ATLAS), "sortingLayerName": "Effect"},
        {"type": "DiedEffect", "duritation": 1.5}]}}


def column_template():
    label = {"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "0", "fontSize": 22, "alignment": "MiddleCenter", "color": "#FFFFFFFF",
         "font": "Fonts/DejaVuSans"}]}
    score = {"name": "Score", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 0],
         "sizeDelta": [96, 30]},
        {"type": "Image", "sprite": sprite("Image_Ratedisplay1", PLATES)}], "children": [label]}
    coins = {"name": "Coins", "components": [
        {"type": "RectTransform", "pivot": [0.5, 0], "sizeDelta": [40, 0]},
        {"type": "Image", "sprite": sprite("column_coins", ATLAS)}], "children": [score]}
    # The root stands where the column is placed (a plain transform); "Coins" grows from its origin.
    return {"format": "template/1", "root": {"name": "CoinColumnEffect", "components": [
        {"type": "CoinColumnEffect"}], "children": [coins]}}


def main():
    images = [("coin_gold", coin((64, 64), rgb("#F5C02A"))), ("coin_small", coin((40, 40), rgb("#E8B020"))),
              ("spark", spark((32, 32))), ("column_coins", column_coins((40, 80)))]
    pack(images, os.path.join(ASSETS, "Atlas", "GameScene", "CatchEffect"), width=256)
    write_json(os.path.join("GameScene", "CoinEffect", "GoldCoin5.tpl.json"), coin_template("GoldCoin5", "coin_gold", 1))
    write_json(os.path.join("GameScene", "CoinEffect", "Gold3.tpl.json"), coin_template("Gold3", "coin_small", 1))
    write_json(os.path.join("GameScene", "ScoreEffect", "FishScore.tpl.json"), score_template())
    write_json(os.path.join("GameScene", "DiedEffect", "Die1.tpl.json"), died_template())
    write_json(os.path.join("GameScene", "CoinColumn", "CoinColumnEffect.tpl.json"), column_template())


if __name__ == "__main__":
    main()
