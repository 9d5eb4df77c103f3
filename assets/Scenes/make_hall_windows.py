#!/usr/bin/env python3
"""Writes the mail, bank and broadcast templates of the hall (UIPanel/*, UIItem/*) with the shared node builders."""
import json
import os

from scene_nodes import (FONT, account_head, fit_one_line, full, hall_button, image, item, label_size, node, rect,
                         sprite_image, table_list, text, window, write_window)


def input_field(name, pos, size, ref, placeholder=None):
    """A number field; `placeholder` is the grey hint it shows while empty."""
    kids = [text("Text", (0, 0), (size[0] - 20, size[1]), "", 26, "#202020FF", "MiddleLeft")]
    field = {"type": "InputField", "contentType": "IntegerNumber", "textComponent": {"$ref": ref + "/Text", "component": "Text"}}
    if placeholder:
        kids.insert(0, text("Placeholder", (0, 0), (size[0] - 20, size[1]), placeholder, 20, "#808890FF", "MiddleLeft"))
        field["placeholder"] = {"$ref": ref + "/Placeholder", "component": "ZvText"}
    return image(name, pos, size, "#FFFFFFE0", kids, [field])


COMMON_ATLAS = "Atlas/Common/Common2"


def tab(name, pos, size, label, extra, left):
    """A tab of the record panel: its picture, the bright selected picture the toggle shows while
    on, and its label over both."""
    picture = "Button_Title" if left else "Button_Title3"
    on = {"name": "Selected", "layer": "UI", "rect": full(),
          "components": [{"type": "Image", "imageType": "Sliced", "raycastTarget": False,
                          "sprite": {"atlas": COMMON_ATLAS, "name": picture + "_on"}}]}
    node_ = {"name": name, "layer": "UI", "rect": rect(pos, size),
             "components": [{"type": "Image", "imageType": "Sliced", "sprite": {"atlas": COMMON_ATLAS, "name": picture}}] + extra,
             "children": [on, fit_one_line(text("Label", (0, 0), label_size(size, 22), label, 22))]}
    return node_


def mail():
    slots = [image("NormalReward%d" % i, (-165 + 110 * i, 8), (80, 80), "#FFFFFFFF",
                   [image("CountPlate", (0, -52), (100, 28), "#000000B0"),
                    fit_one_line(text("ZvText", (0, -52), (100, 28), "", 22, "#FFE070FF"))]) for i in range(4)]
    info = node("MailInfoPanel", (160, -30), (500, 440), [{"type": "MailInfoPanel"}], [
        node("Window", (0, 0), (500, 440), [{"type": "Image", "color": "#0A2440C0"}], [
            text("MailInfoLabel", (0, 90), (460, 230), "", 24, "#FFFFFFFF", "UpperLeft"),
            node("NormalReward", (0, -80), (460, 110), None, slots),
            hall_button("BtnSure", (0, -180), "Claim", "ZvButton", "btn_yellow", (220, 64))])])
    write_window("UIPanel", "MailWindow", window("MailWindow", (900, 580), "Mail", [
        text("NonMailNotify", (0, -30), (600, 60), "No mail", 30, "#C0D8F0FF", active=False),
        table_list("MailList", (-280, -30), (300, 440), 96, "window/MailList",
                   [{"type": "ToggleGroup", "allowSwitchOff": False}]),
        info]))
    # The selected row is lit in gold: the toggle shows its graphic while on.
    selected = {"name": "Selected", "layer": "UI", "rect": full(),
                "components": [{"type": "Image", "color": "#FFD05060", "raycastTarget": False}]}
    write_window("UIItem", "MailItem", item("MailItem", "MailItemPanel", (300, 96), [
        selected,
        fit_one_line(text("MailTitle", (0, 24), (280, 34), "", 24, "#FFFFFFFF", "MiddleLeft")),
        fit_one_line(text("senderLabel", (0, -6), (280, 26), "", 18, "#A0D0FFFF", "MiddleLeft")),
        text("TimeLabel", (0, -32), (280, 24), "", 16, "#C0C0C0FF", "MiddleRight")],
        [{"type": "Image", "color": "#1C4C7CFF"},
         {"type": "Toggle", "graphic": {"$ref": "Selected", "component": "Image"}}]))


def bank():
    base = "window/BankGivePanel/GiveInfo"
    give = node("BankGivePanel", (-210, -40), (460, 460), [{"type": "BankGivePanel"}], [
        node("GiveInfo", (0, 0), (460, 460), [{"type": "Image", "color": "#0A2440C0"}], [
            text("TipsLabel", (-112, 200), (200, 40), "My coins", 24, "#A0D0FFFF", "MiddleRight"),
            text("Tips", (102, 200), (200, 40), "", 26, "#FFE070FF", "MiddleLeft"),
            node("Number", (0, 70), (420, 60), None, [
                input_field("InputGold", (-25, 0), (370, 56), base + "/Number/InputGold", "Enter the amount")]),
            node("Service", (0, 20), (420, 40), None, [
                text("Label", (-112, 0), (200, 36), "Fee", 24, "#A0D0FFFF", "MiddleRight"),
                text("PerPriceText", (102, 0), (200, 36), "0", 24, "#FFE070FF", "MiddleLeft")]),
            text("GiveExplain0", (0, -30), (420, 30), "", 20), text("GiveExplain1", (0, -60), (420, 30), "", 20),
            text("GiveExplain2", (0, -90), (420, 30), "", 20), text("GiveExplain3", (0, -120), (420, 30), "", 20),
            hall_button("BtnReset", (-100, -190), "Reset", "ZvButton", "btn_blue", (160, 60)),
            hall_button("BtnGive", (100, -190), "Give", "ZvButton", "btn_yellow", (160, 60)),
            # Last, so that the drop-down of earlier receivers lies over the amount field and the
            # texts below it: drawn above them and hit before them.
            node("GiveID", (0, 140), (420, 60), None, [
                input_field("InputID", (-110, 0), (200, 56), base + "/GiveID/InputID", "Receiver ID"),
                node("BtnNick", (75, 0), (170, 56), None, [text("ZvText", (0, 0), (170, 56), "", 20)]),
                image("BtnGiveIDHistory", (185, 0), (50, 50), "#3C96E6FF", [
                    text("On", (0, 0), (50, 50), "▲", 26), text("Off", (0, 0), (50, 50), "▼", 26)], [{"type": "ZvButton"}]),
                node("GiveIDHistoryList", (-60, -150), (240, 240), None, [
                    table_list("GiveIDHistoryList", (0, 0), (240, 240), 48, base + "/GiveID/GiveIDHistoryList", viewport=True)
                    ["children"][0]], active=False)])])])
    # The scroll rect of the history list sits on the list node itself.
    give_id = next(c for c in give["children"][0]["children"] if c["name"] == "GiveID")
    lst = next(c for c in give_id["children"] if c["name"] == "GiveIDHistoryList")
    lst["components"] = [{"type": "Image", "color": "#0A2440F0"}, {"type": "RectMask2D"},
                         {"type": "ScrollRect", "horizontal": False, "movementType": "Clamped", "inertia": False,
                          "content": {"$ref": base + "/GiveID/GiveIDHistoryList/Viewport/Content", "component": "RectTransform"}}]
    content = lst["children"][0]["children"][0]["children"][0] if lst["children"][0]["name"] != "Viewport" else lst["children"][0]["children"][0]
    for c in content["components"]:
        if c["type"] == "UITable":
            c["scrollRect"] = {"$ref": base + "/GiveID/GiveIDHistoryList", "component": "ScrollRect"}
    rec = "window/BankRecordPanel"
    record = node("BankRecordPanel", (240, -40), (420, 460), [{"type": "BankRecordPanel"}], [
        node("ToggGroup", (0, 200), (400, 50), [{"type": "ToggleGroup", "allowSwitchOff": False}], [
            tab("ToggReceived", (-100, 0), (196, 50), "Received",
                [{"type": "Toggle", "isOn": True, "group": {"$ref": rec + "/ToggGroup", "component": "ToggleGroup"},
                  "graphic": {"$ref": rec + "/ToggGroup/ToggReceived/Selected", "component": "Image"}}], True),
            tab("ToggSend", (100, 0), (196, 50), "Given",
                [{"type": "Toggle", "group": {"$ref": rec + "/ToggGroup", "component": "ToggleGroup"},
                  "graphic": {"$ref": rec + "/ToggGroup/ToggSend/Selected", "component": "Image"}}], False)]),
        dict(table_list("ReceivedView", (0, -30), (400, 390), 80, rec + "/ReceivedView"),
             children=table_list("ReceivedView", (0, -30), (400, 390), 80, rec + "/ReceivedView")["children"] +
             [text("Text", (0, 0), (400, 40), "No gifts received", 24, "#C0D8F0FF")]),
        dict(table_list("SendView", (0, -30), (400, 390), 80, rec + "/SendView"), active=False,
             children=table_list("SendView", (0, -30), (400, 390), 80, rec + "/SendView")["children"] +
             [text("Text", (0, 0), (400, 40), "No gifts given", 24, "#C0D8F0FF")])])
    write_window("UIPanel", "BankWindow", window("BankWindow", (960, 600), "Bank", [give, record]))
    write_window("UIItem", "GiveIDHistoryItem", item("GiveIDHistoryItem", "GiveIDItemCell", (240, 48), [
        image("BtnBack", (0, 0), (236, 44), "#1C4C7CFF", [text("Text", (0, 0), (220, 44), "", 22)], [{"type": "ZvButton"}])]))
    write_window("UIItem", "BankGiveRecordCell", item("BankGiveRecordCell", "GiveRecordItemCell", (400, 80), [
        fit_one_line(text("Nick", (-100, 18), (180, 30), "", 22, "#FFFFFFFF", "MiddleLeft")),
        fit_one_line(text("ID", (-100, -18), (180, 26), "", 18, "#A0D0FFFF", "MiddleLeft")),
        fit_one_line(text("Count", (60, 18), (120, 30), "", 22, "#FFE070FF", "MiddleRight")),
        text("Time", (60, -18), (200, 26), "", 16, "#C0C0C0FF", "MiddleRight"),
        text("Receive", (165, 0), (60, 30), "In", 20, "#90FF90FF"),
        text("Give", (165, 0), (60, 30), "Out", 20, "#FF9090FF")], [{"type": "Image", "color": "#1C4C7CFF"}]))


def rank():
    lst = table_list("TableList", (0, 0), (720, 360), 80, "window/Rank/TableList", viewport=True)
    lst["components"][2]["content"] = {"$ref": "window/Rank/TableList/Viewport/Content", "component": "RectTransform"}
    write_window("UIPanel", "RankWindow", window("RankWindow", (820, 580), "Wealth rank", [
        node("Rank", (0, 0), (720, 360), None, [lst]),
        # The own place after its label, which shows and hides with it (a bare number would say
        # nothing).
        dict(text("RankTitle", (60, -230), (120, 44), "", 28, "#FFE070FF", "MiddleLeft"),
             children=[text("Label", (-170, 0), (200, 44), "My rank", 26, "#C0D8F0FF", "MiddleRight")]),
        text("NoRank", (0, -230), (400, 44), "Not ranked", 26, "#C0D8F0FF")]))
    write_window("UIItem", "RankItem", item("RankItem", "RankItemCell", (720, 80), [
        text("RankText", (-310, 0), (80, 60), "", 30, "#FFFFFFFF"),
        sprite_image("Rank", (-310, 0), (54, 64), "coin"),
        node("Head", (-220, 0), (64, 64), [{"type": "Image", "color": "#FFD050FF"}], [
            node("Mask", (0, 0), (60, 60), [{"type": "RectMask2D"}], [account_head("Head", (60, 60))])]),
        text("Name", (-40, 0), (260, 50), "", 26, "#FFFFFFFF", "MiddleLeft"),
        text("ActiveTitle", (230, 0), (220, 50), "", 26, "#FFE070FF", "MiddleRight"),
        node("Vip", (120, 0), (60, 40), None, [text("ZvText", (0, 0), (60, 40), "", 20)], active=False)],
        [{"type": "Image", "color": "#1C4C7CFF"}]))


# The big-catch plate: nickname, room, fish and coins side by side, each in a box of its own, the
# whole no wider than the narrowest strip (the room's 600) so that it shows whole at once. The
# widths follow the widest values each box must hold (a server-given "Player" name of a 32-bit uin,
# the longest room and fish names of both languages, a 32-bit coin amount), so that in the worst
# case every text shrinks to about the same size.
PLATE = (580, 44)
PLATE_TEXTS = [("Play_name", 4, 158, 24, "#FFE070FF"), ("scene_id", 166, 168, 22, "#FFFFFFFF"),
               ("fish_id", 338, 128, 22, "#90E0FFFF"), ("gold_valu", 470, 106, 24, "#FFD020FF")]
PLATE_MIN_FONT = 12
# The big-catch look's strip and its animation: it fades in when the flag "ON" goes true and out
# when it goes false, so the normal look below it shows as it did before any big catch.
FISH_STRIP = "#60200090"
FISH_CONTROLLER = "Anim/BroadcastFish.controller"
FISH_FADE = 0.25


def plate_text(name, left, width, size, color):
    node = text(name, (left + width / 2 - PLATE[0] / 2, 0), (width, 40), "", size, color)
    node["components"][0].update({"horizontalOverflow": "Overflow", "resizeTextForBestFit": True,
                                  "resizeTextMinSize": PLATE_MIN_FONT, "resizeTextMaxSize": size})
    return node


def fish_controller():
    r, g, b, a = (int(FISH_STRIP[i:i + 2], 16) / 255 for i in (1, 3, 5, 7))
    shown, hidden = [r, g, b, a], [r, g, b, 0]

    def fade(start, end):
        return {"length": FISH_FADE, "tracks": [{"property": "color", "keys": [[0] + start, [FISH_FADE] + end]}]}
    return {"parameters": [{"name": "ON", "type": "bool"}],
            "clips": {"off": {"length": 0, "tracks": [{"property": "color", "keys": [[0] + hidden]}]},
                      "in": fade(hidden, shown), "out": fade(shown, hidden)},
            "states": [{"name": "Off", "clip": "off"}, {"name": "On", "clip": "in"}, {"name": "Out", "clip": "out"}],
            "defaultState": "Off",
            "transitions": [{"from": "Off", "to": "On", "conditions": [{"parameter": "ON", "mode": "if"}]},
                            {"from": "Out", "to": "On", "conditions": [{"parameter": "ON", "mode": "if"}]},
                            {"from": "On", "to": "Out", "conditions": [{"parameter": "ON", "mode": "ifNot"}]},
                            {"from": "Out", "to": "Off", "exitTime": 1}]}


def broadcasts():
    write_window("UIItem", "BroadcastItemNormal", item("BroadcastItemNormal", "BroadcastItemNormal", (10, 40), [
        {"name": "Text", "layer": "UI", "rect": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "sizeDelta": [900, 40]},
         "components": [{"type": "Text", "font": FONT, "fontSize": 24, "text": "", "color": "#FFFFFFFF", "alignment": "MiddleLeft",
                         "raycastTarget": False}]}]))
    body = [plate_text(*t) for t in PLATE_TEXTS]
    write_window("UIItem", "BroadcastItemFish", item("BroadcastItemFish", "BroadcastItemFish", (10, PLATE[1]), [
        {"name": "Body", "layer": "UI", "rect": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "sizeDelta": list(PLATE)},
         "components": [{"type": "Image", "color": "#A0400080"}], "children": body}]))
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", FISH_CONTROLLER + ".json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(fish_controller(), f, indent=1)
        f.write("\n")


def broadcast_bar(pos, size=(700, 48)):
    """The bar a scene or window holds; `pos` is 1 hall, 2 game, 4 shop."""
    def strip(name, color, extra=()):
        return node(name, (0, 0), size, [{"type": "Image", "color": color}] + list(extra), [
            node("Mask", (0, 0), size, [{"type": "RectMask2D"}])], active=False)
    bar = node("NewBroadcast", (0, 0), size, [{"type": "NewBroadcastMgr", "pos": pos}],
               [strip("Normal", "#00000090"),
                strip("Fish", FISH_STRIP, [{"type": "Animator", "controller": FISH_CONTROLLER}])])
    # In the hall: just below the top bar (100 high), above the rooms. It hangs from the screen's
    # top as the bar does, so a screen taller than 16:9 opens no gap between the two.
    bar["rect"] = {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "anchoredPosition": [0, -101],
                   "sizeDelta": list(size)}
    return bar


def main():
    mail()
    bank()
    rank()
    broadcasts()


if __name__ == "__main__":
    main()
