#!/usr/bin/env python3
"""Writes the start-up, login and hall scene templates (Scenes/*.tpl.json) of the client."""
import json
import os

import make_hall_profile
import make_hall_windows
import make_records_notices
from scene_nodes import (FONT, HALL_ATLAS, button, canvas, full, hall_button, image, input_box, rect,
                         sprite_image, text, window, write_window)


def input_field(name, pos, size, label, placeholder, password=False):
    """A login form field with its label on the left and its hint inside while it is empty; the
    label is a sibling (returned first), the hint a child the field shows and hides."""
    path = "MainPanel/LoginPanel/" + name
    hint = text("Placeholder", (0, 0), (size[0] - 20, size[1]), placeholder, 24, "#8A939CFF", "MiddleLeft")
    field = {"type": "InputField", "textComponent": {"$ref": path + "/Text", "component": "Text"},
             "placeholder": {"$ref": path + "/Placeholder", "component": hint["components"][0]["type"]}}
    if password:
        field["contentType"] = "Password"
    node = image(name, pos, size, "#FFFFFFE0",
                 [hint, text("Text", (0, 0), (size[0] - 20, size[1]), "", 26, "#202020FF", "MiddleLeft")], [field])
    caption = text(name + "Label", (pos[0] - size[0] / 2 - 130, pos[1]), (240, size[1]), label, 28, "#FFFFFFFF", "MiddleRight")
    return [caption, node]


def background(color, title):
    return [{"name": "Background", "layer": "UI", "rect": full(), "components": [{"type": "Image", "color": color}]},
            text("Title", (0, 280), (1000, 80), title, 44, "#FFE070FF")]


def scene(name, roots):
    return {"format": "template/1", "root": {"name": name, "children": roots}}


def write(name, roots):
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), name + ".tpl.json"), "w", encoding="utf-8") as f:
        json.dump(scene("Scenes/" + name, roots), f, ensure_ascii=False, indent=1)
        f.write("\n")


def login_info(with_button):
    kids = [text("LoginText", (0, -250), (1000, 50), "", 28)]
    if with_button:
        kids.append(button("btnLogin", (0, -170), (280, 80), "#E8B020FF", "Platform login"))
    return {"name": "LoginInfo", "layer": "UI", "rect": full(), "children": kids}




ROOM_TITLES = ["Beginner", "Skilled", "Expert", "Master"]


def room_item(i):
    x = -465 + i * 310
    return {"name": "RoomItem%d" % (i + 1), "layer": "UI", "rect": rect((x, 30), (260, 360)),
            "components": [{"type": "RoomListItem"}], "children": [
                sprite_image("back", (0, 0), (260, 360), "room%d" % (i + 1), [
                    text("Title", (0, -57), (240, 50), ROOM_TITLES[i], 32, "#FFFFFFFF"),
                    {"name": "GoldLimit", "layer": "UI", "rect": rect((0, -124), (220, 60)), "children": [
                        sprite_image("Icon", (-85, 0), (40, 40), "coin"),
                        {"name": "Text", "layer": "UI", "rect": rect((15, 0), (170, 56)), "active": False,
                         "components": [{"type": "ZvText", "font": FONT, "fontSize": 28, "text": "", "color": "#FFE070FF",
                                         "alignment": "MiddleCenter", "raycastTarget": False}]}]}],
                             [{"type": "ZvButton"}])]}


def hall_scene():
    top = {"name": "TopPanel", "layer": "UI", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 100]},
           "components": [{"type": "Image", "color": "#FFFFFFFF", "imageType": "Sliced",
                           "sprite": {"atlas": HALL_ATLAS, "name": "top_bar"}},
                          {"type": "HallTopPanel", "IsLevelText": True}], "children": [
               {"name": "UserInfo", "layer": "UI", "rect": rect((-420, 0), (420, 100)), "children": [
                   sprite_image("PortraitBG", (-160, 0), (88, 88), "head_frame", [
                       image("Head", (0, 0), (76, 76), "#00000000", [image("CustomHead", (0, 0), (76, 76), "#FFFFFFFF")])],
                         [{"type": "ZvButton"}]),
                   text("UserName", (60, 14), (320, 44), "", 30, "#FFFFFFFF", "MiddleLeft"),
                   {"name": "UserLevel", "layer": "UI", "rect": rect((60, -24), (320, 20)),
                    "components": [{"type": "Image", "color": "#10203080"}, {"type": "Slider", "minValue": 0, "maxValue": 1}],
                    "children": [text("UserLevel", (0, 0), (320, 20), "", 18)]}]},
               {"name": "TopList", "layer": "UI", "rect": rect((360, 0), (420, 100)), "children": [
                   sprite_image("GoldCoin", (0, 0), (360, 62), "coin_plate", [
                       sprite_image("icon", (-150, 0), (52, 52), "coin"),
                       text("Coin", (10, 0), (240, 56), "", 30, "#FFE070FF", "MiddleLeft"),
                       hall_button("btnAdd", (150, 0), "+", "ZvButton", "btn_green", (54, 54))])]}]}
    bar = {"name": "ButtonBar", "layer": "UI", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 100]},
           "components": [{"type": "Image", "color": "#FFFFFFFF", "imageType": "Sliced",
                           "sprite": {"atlas": HALL_ATLAS, "name": "bottom_bar"}},
                          {"type": "HallButtonList"}], "children": [
               hall_button("btnRank", (-560, 0), "Rank", "ZvButton"),
               hall_button("btnShop", (-400, 0), "Shop"),
               hall_button("btnMail", (-240, 0), "Mail"),
               hall_button("btnBank", (-80, 0), "Bank"),
               hall_button("btnReport", (80, 0), "Records"),
               hall_button("btnNotice", (240, 0), "Notices"),
               hall_button("btnHelp", (400, 0), "Help"),
               hall_button("btnSetting", (560, 0), "Settings")]}
    rooms = {"name": "RoomList", "layer": "UI", "rect": full(), "components": [{"type": "HallRoomListPanel"}],
             "children": [room_item(i) for i in range(4)]}
    # The quick-start button sits in the bar's subtree so that the bar finds it.
    bar["children"].append(hall_button("btnStart", (0, 105), "Quick start", "ZvButton", "btn_yellow", (260, 64)))
    return [canvas("HallCanvas", [{"type": "HallController"}], [
        # The sea fills the screen whatever its shape (a wide screen stretches it).
        dict(sprite_image("Background", (0, 0), (1280, 720), "hall_bg"), rect=full()),
        {"name": "MainPanel", "layer": "UI", "rect": full(), "children": [rooms, top, bar, make_hall_windows.broadcast_bar(1)]},
        {"name": "Windows", "layer": "UI", "rect": full(), "children": [
            {"name": "WindowMgr", "layer": "UI", "rect": full(), "components": [{"type": "WindowManager"}]}]}])]


def info_row(name, y, label):
    return {"name": name, "layer": "UI", "rect": rect((0, y), (480, 64)), "children": [
        text("Label", (-160, 0), (140, 60), label, 26, "#A0D0FFFF", "MiddleLeft"),
        text("content", (70, 0), (340, 60), "", 28, "#FFFFFFFF", "MiddleLeft")]}


def windows():
    write_window("UIPanel", "HelpWindow", window("HelpWindow", (900, 560), "Help", [
        text("Content", (0, -30), (820, 420),
             "Pick a room and aim at the fish. Each shot costs coins;\n"
             "a caught fish pays its worth times the cannon's cost.\n\n"
             "Quick start finds a room that suits your coins.\n"
             "Rooms show the coins needed to enter.", 26, "#FFFFFFFF", "UpperLeft")]))

    write_window("UIPanel", "AccountWindow", window("AccountWindow", (820, 500), "Account", [
        {"name": "UserInfo", "layer": "UI", "rect": rect((0, -20), (760, 380)), "children": [
            sprite_image("Head", (-250, 40), (184, 184), "head_frame", [
                image("CustomHead", (0, 0), (168, 168), "#00000000", [image("CustomHead", (0, 0), (160, 160), "#FFFFFFFF")])]),
            {"name": "grpInfo", "layer": "UI", "rect": rect((120, 40), (480, 240)), "children": [
                info_row("ID", 80, "ID"), info_row("Gold", 0, "Coins"),
                dict(info_row("Name", -80, "Nick"), components=[{"type": "Image", "color": "#FFFFFFFF", "imageType": "Sliced",
                                                              "sprite": {"atlas": HALL_ATLAS, "name": "inset"}},
                                                             {"type": "ZvButton"}])]}]},
        hall_button("btnLoginOut", (0, -180), "Switch account", "ZvButton", "btn_yellow", (280, 70))]))
    write_window("UIPanel", "NameModifyWindow", window("NameModifyWindow", (760, 420), "Change nickname", [
        input_box("InputNickName", (0, 40), (520, 70), "window/InputNickName/Text"),
        {"name": "Note", "layer": "UI", "rect": rect((0, -50), (600, 50)), "children": [
            text("NoteText", (0, 0), (600, 50), "2 to 8 letters, digits or CJK characters; the first change is free.", 20),
            {"name": "Coin", "layer": "UI", "rect": rect((0, 0), (600, 50)), "active": False,
             "children": [text("Text", (0, 0), (600, 50), "A change of nickname costs coins.", 22, "#FFE070FF")]}]},
        hall_button("btnConfirm", (0, -140), "Confirm", "ZvButton", "btn_yellow", (240, 70))]))
    make_hall_profile.main()


def main():
    write("Start", [
        # The screen's measures in design units for every scene, from the first frame and after
        # every resize.
        {"name": "Main", "components": [{"type": "MainController"}, {"type": "CameraScale"}], "children": [
            {"name": "GlobalUI", "layer": "UI", "rect": rect((0, 0), (1280, 720)),
             "components": [{"type": "Canvas", "sortingOrder": 500}, {"type": "CanvasScaler"}, {"type": "ScaleView", "sizeType": "emFullScreen"}]},
            # The pointer input of every scene's canvases, kept with the main controller.
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]}]},
        canvas("StartCanvas", [], [
            {"name": "StartPanel", "layer": "UI", "rect": full(), "components": [{"type": "StartPanel"}], "children":
             background("#0A2A4AFF", "") + [text("Status", (0, -200), (800, 50), "", 28),
                                             text("UpdateSize", (0, -250), (800, 40), "", 24),
                                             image("DownloadSlider", (0, -300), (800, 20), "#40A0FFFF")]}])])
    write("Logo", [canvas("LogoCanvas", [{"type": "LogoController", "showLogoTime": 2.0, "showWarnTime": 1.0}], [
        {"name": "Backgroud", "layer": "UI", "rect": full(), "components": [{"type": "LogoBackgroudPanel"}], "children": [
            # Stretched over the whole canvas, so no screen shape shows a band beside it.
            dict(image("backgroud", (0, 0), (1280, 720), "#06345CFF"), rect=full()),
            {"name": "Logo", "layer": "UI", "rect": full(), "children": [
                image("Logo", (0, 60), (520, 260), "#F0C040FF", [text("Name", (0, 0), (520, 260), "Fish Hunt", 72, "#203050FF")])]},
            text("Debug", (560, 330), (140, 40), "DEBUG", 22, "#FF8080FF")]},
        {"name": "LogoPanel", "layer": "UI", "rect": full(), "components": [{"type": "LogoPanel"}], "children": [
            {"name": "Warnning", "layer": "UI", "rect": rect((0, -230), (1100, 140)), "components": [{"type": "Image", "color": "#00000090"}],
             "children": [text("Version", (0, 0), (1080, 130), "", 24)]}]}])])
    write("Update", [canvas("UpdateCanvas", [{"type": "UpdateController"}], background("#0B3D2EFF", "Fish Hunt") + [
        {"name": "MainPanel", "layer": "UI", "rect": full(), "components": [{"type": "UpdatePanel"}], "children": [
            text("Status", (0, -120), (1000, 50), "", 28),
            text("Version", (520, -330), (300, 40), "", 20, "#C0C0C0FF"),
            button("EnterGame", (0, -220), (320, 100), "#E8B020FF", "Enter game"),
            {"name": "license", "layer": "UI", "rect": rect((0, -310), (900, 40)), "children": [
                {"name": "btnShow", "layer": "UI", "rect": rect((0, 0), (900, 40)), "components": [{"type": "Toggle"}], "children": [
                    button("Text2", (-200, 0), (300, 36), "#A0C8F0FF", "Service agreement"),
                    button("Text4", (200, 0), (300, 36), "#A0C8F0FF", "Privacy policy")]}]}]},
        {"name": "Windows", "layer": "UI", "rect": full(), "children": [
            {"name": "WindowMgr", "layer": "UI", "rect": full(), "components": [{"type": "WindowManager"}]}]}])])
    write("AutoLogin", [canvas("AutoLoginCanvas", [{"type": "AutoLoginController"}], background("#10304AFF", "Logging in...") + [
        {"name": "MainPanel", "layer": "UI", "rect": full(), "components": [{"type": "AutoLoginPanel"}], "children": [login_info(True)]}])])
    login_panel = {"name": "LoginPanel", "layer": "UI", "rect": full(), "children": [
        *input_field("InputAccount", (0, 80), (520, 70), "Phone number", "Please enter your phone number."),
        *input_field("InputPasswd", (0, -10), (520, 70), "Password", "At least 2 characters", True),
        button("btnLogin", (-140, -110), (240, 80), "#E8B020FF", "Log in"),
        button("btnGuest", (140, -110), (240, 80), "#60C060FF", "Guest"),
        button("btnGetpasswd", (0, -190), (260, 50), "#A0C8F0FF", "Forgot password")]}
    write("Login", [canvas("LoginCanvas", [{"type": "LoginController"}], background("#10304AFF", "Log in") + [
        {"name": "MainPanel", "layer": "UI", "rect": full(), "components": [{"type": "LoginPanel"}], "children": [
            login_panel, login_info(False), button("BtnService", (560, 300), (140, 60), "#A0C8F0FF", "Service")]}])])
    # The guest button shows only for one login type: the row centres what it shows, 40 below
    # the middle.
    sdk_panel = {"name": "LoginPanel", "layer": "UI", "rect": full(),
                 "components": [{"type": "HorizontalLayoutGroup", "childAlignment": "MiddleCenter", "spacing": 40,
                                 "padding": [0, 0, 80, 0], "childControlWidth": False, "childControlHeight": False,
                                 "childForceExpandWidth": False, "childForceExpandHeight": False}],
                 "children": [
                     button("btnLogin", (0, 0), (280, 90), "#E8B020FF", "Platform login"),
                     button("btnGuest", (0, 0), (280, 90), "#60C060FF", "Guest")]}
    for name in ("Login_SdkAndGuest", "Login_Yuenan", "LoginWechat"):
        write(name, [canvas(name + "Canvas", [{"type": "LoginController_SdkAndGuest"}], background("#10304AFF", "Log in") + [
            {"name": "MainPanel", "layer": "UI", "rect": full(), "components": [{"type": "LoginPanel_SdkAndGuest"}],
             "children": [json.loads(json.dumps(sdk_panel)), login_info(False)]}])])
    write("Loading", [canvas("LoadingCanvas", [{"type": "LoadingController"}], [
        {"name": "LoadingPanel", "layer": "UI", "rect": full(), "children": [image("backgroud", (0, 0), (1280, 720), "#081828FF")]}])])
    write("Idle", [canvas("IdleCanvas", [{"type": "IdleController"}], [
        {"name": "IdlePanel", "layer": "UI", "rect": full(), "components": [{"type": "IdlePanel"}, {"type": "Image", "color": "#101820FF"}]}])])
    write("Hall", hall_scene())
    windows()
    make_hall_windows.main()
    make_records_notices.main()


if __name__ == "__main__":
    main()
