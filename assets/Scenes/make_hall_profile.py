#!/usr/bin/env python3
"""Writes the settings window (volume, language list and joystick panels), the language row, the
built-in head choice and the paged agreement (UIPanel/*, UIItem/*) with the shared node builders."""
from scene_nodes import (FONT, HALL_ATLAS, hall_button, item, node, rect, slider, slider_row, sprite_image, table_list,
                         text, window, write_window)


def sliced(sprite):
    return {"type": "Image", "color": "#FFFFFFFF", "imageType": "Sliced", "sprite": {"atlas": HALL_ATLAS, "name": sprite}}


def language_section(y):
    base = "window/VolumePanel/Language"
    lst = table_list("grpLanList", (100, -130), (300, 200), 56, base + "/grpLanList", viewport=True)
    # Opaque: the open list lies over the joystick panel's buttons.
    lst["components"][0] = sliced("list_back")
    lst["active"] = False
    return node("Language", (0, y), (700, 60), None, [
        text("Label", (-260, 0), (160, 60), "Language", 28, "#FFFFFFFF", "MiddleLeft"),
        node("btnLanguage", (30, 0), (240, 56), [sliced("inset")], [text("Text", (0, 0), (230, 56), "", 26)]),
        sprite_image("btnTap", (200, 0), (80, 56), "btn_blue", [
            text("On", (0, 0), (80, 56), "▲", 24), text("Off", (0, 0), (80, 56), "▼", 24)], [{"type": "ZvButton"}]),
        lst])


def joystick_panel(y):
    path = "window/JoyStickPanel"
    return node("JoyStickPanel", (0, y), (760, 150), [{"type": "JoyStickSettingPanel"}], [
        sprite_image("CheckBox", (-300, 30), (48, 48), "check_box", [sprite_image("Tick", (0, 0), (48, 48), "check_tick")],
                     [{"type": "ZvButton"}]),
        text("Label", (-140, 30), (220, 50), "Joystick", 28, "#FFFFFFFF", "MiddleLeft"),
        text("LeftText", (20, 30), (80, 40), "Left", 22, "#A0D0FFFF"),
        slider("Slider", (160, 30), (180, 24), path + "/Slider", value=0),
        text("RightText", (300, 30), (80, 40), "Right", 22, "#A0D0FFFF"),
        hall_button("BtnCancel", (-120, -45), "Cancel", "ZvButton", "btn_blue", (200, 64)),
        hall_button("BtnConfirm", (120, -45), "Confirm", "ZvButton", "btn_yellow", (200, 64))])


def volume_row(name, y, label):
    """A volume slider that shows on its handle, the part a player takes hold of, whether it takes
    input (it does not while the sound is muted)."""
    path = "window/VolumePanel/%s/Slider" % name
    row = slider_row(name, y, label, path + "/Fill")
    row["children"][1]["components"][1]["targetGraphic"] = {"$ref": path + "/Handle", "component": "Image"}
    return row


def settings():
    volume = node("VolumePanel", (0, 90), (760, 300), [{"type": "VolumeSettingPanel"}], [
        volume_row("BgmVolume", 110, "Music"),
        volume_row("EffectsVolume", 40, "Effects"),
        node("MuteToggle", (0, -30), (300, 56), [sliced("inset"), {"type": "Toggle"}], [
            text("MuteOn", (0, 0), (300, 56), "Sound: off", 28, "#FF9090FF"),
            text("MuteOff", (0, 0), (300, 56), "Sound: on", 28, "#90FF90FF")]),
        language_section(-100)])
    # The joystick panel comes first, so that the open language list draws over it.
    write_window("UIPanel", "SettingWindow", window("SettingWindow", (900, 620), "Settings",
                                                    [joystick_panel(-190), volume]))
    write_window("UIItem", "LanguageItem", item("LanguageItem", "LanguageItemCell", (300, 56), [
        sprite_image("BtnBack", (0, 0), (292, 50), "btn_blue", None, [{"type": "ZvButton"}]),
        text("Text", (0, 0), (280, 50), "", 24)]))


def head_select():
    toggles = []
    for i in range(6):
        x, y = -260 + (i % 3) * 260, 70 - (i // 3) * 170
        head = {"name": "head%d" % (i + 1), "layer": "UI", "rect": rect((x, y), (150, 150)), "components": [
            {"type": "Image", "color": "#FFFFFFFF", "sprite": {"atlas": "Atlas/AccountInfo/AccountInfo", "name": "头像%d" % (i + 1)}},
            {"type": "Toggle", "group": {"$ref": "window/headGroud", "component": "ToggleGroup"},
             "graphic": {"$ref": "window/headGroud/head%d/Checkmark" % (i + 1), "component": "Image"}}],
            "children": [sprite_image("Checkmark", (50, -50), (48, 48), "check_tick")]}
        toggles.append(head)
    write_window("UIPanel", "SystemHeadSelectPanel", window("SystemHeadSelectWindow", (860, 560), "Choose a picture", [
        node("headGroud", (0, 0), (800, 360), [{"type": "ToggleGroup", "allowSwitchOff": False}], toggles),
        hall_button("btnConfirm", (0, -220), "Confirm", "ZvButton", "btn_yellow", (240, 66))]))


def agreement():
    content_path = "window/Scroll View/Viewport/Content"
    body = {"name": "ZvText", "layer": "UI",
            "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [10, 0],
                     "sizeDelta": [720, 320]},
            "components": [{"type": "ZvText", "font": FONT, "fontSize": 26, "text": "", "color": "#FFFFFFFF",
                            "alignment": "UpperLeft", "horizontalOverflow": "Wrap", "verticalOverflow": "Overflow",
                            "raycastTarget": False}]}
    content = {"name": "Content", "layer": "UI",
               "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 340]},
               "children": [body]}
    scroll = node("Scroll View", (0, -10), (760, 340), [sliced("inset"), {"type": "RectMask2D"},
                                                         {"type": "ScrollRect", "horizontal": False, "movementType": "Clamped",
                                                          "inertia": False,
                                                          "content": {"$ref": content_path, "component": "RectTransform"}}],
                  [{"name": "Viewport", "layer": "UI",
                    "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20]}, "children": [content]}])
    page = node("Page", (0, -230), (500, 70), None, [
        hall_button("BtnPrev", (-170, 0), "<", "ZvButton", "btn_blue", (110, 60)),
        text("TxtPage", (0, 0), (200, 60), "", 28, "#FFE070FF"),
        hall_button("BtnNext", (170, 0), ">", "ZvButton", "btn_blue", (110, 60))])
    write_window("UIPanel", "AgreementWindow", window("AgreementWindow", (860, 600), "", [
        node("Title", (0, 258), (600, 50), None, [text("Name", (0, 0), (600, 50), "", 32)]), scroll, page]))


def main():
    settings()
    head_select()
    agreement()


if __name__ == "__main__":
    main()
