#!/usr/bin/env python3
"""Writes the start-up, login and hall scene templates (Scenes/*.tpl.json) of the client."""
import json
import os

FONT = "Fonts/DejaVuSans"


def rect(pos=(0, 0), size=(100, 40), anchor=(0.5, 0.5)):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def full():
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def text(name, pos, size, value="", font_size=28, color="#FFFFFFFF", align="MiddleCenter", active=True):
    node = {"name": name, "layer": "UI", "rect": rect(pos, size),
            "components": [{"type": "Text", "font": FONT, "fontSize": font_size, "text": value, "color": color,
                            "alignment": align, "raycastTarget": False}]}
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
    return image(name, pos, size, color, [text("Text", (0, 0), size, label, 26, "#202020FF")], [{"type": "ZvButton"}])


def input_field(name, pos, size, placeholder, password=False):
    field = {"type": "InputField", "textComponent": {"$ref": "LoginCanvas/MainPanel/LoginPanel/" + name + "/Text", "component": "Text"}}
    if password:
        field["contentType"] = "Password"
    node = image(name, pos, size, "#FFFFFFE0", [text("Text", (0, 0), (size[0] - 20, size[1]), "", 26, "#202020FF", "MiddleLeft")], [field])
    return node


def canvas(name, components, children, order=0):
    return {"name": name, "layer": "UI", "rect": rect((0, 0), (1280, 720)),
            "components": [{"type": "Canvas", "sortingOrder": order}, {"type": "ScaleView", "sizeType": "emFullScreen"}] + components,
            "children": children}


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


def main():
    write("Start", [
        {"name": "Main", "components": [{"type": "MainController"}], "children": [
            {"name": "GlobalUI", "layer": "UI", "rect": rect((0, 0), (1280, 720)),
             "components": [{"type": "Canvas", "sortingOrder": 500}, {"type": "ScaleView", "sizeType": "emFullScreen"}]}]},
        canvas("StartCanvas", [], [
            {"name": "StartPanel", "layer": "UI", "rect": full(), "components": [{"type": "StartPanel"}], "children":
             background("#0A2A4AFF", "") + [text("Status", (0, -200), (800, 50), "", 28),
                                             text("UpdateSize", (0, -250), (800, 40), "", 24),
                                             image("DownloadSlider", (0, -300), (800, 20), "#40A0FFFF")]}])])
    write("Logo", [canvas("LogoCanvas", [{"type": "LogoController", "showLogoTime": 2.0, "showWarnTime": 1.0}], [
        {"name": "Backgroud", "layer": "UI", "rect": full(), "components": [{"type": "LogoBackgroudPanel"}], "children": [
            image("backgroud", (0, 0), (1280, 720), "#06345CFF"),
            {"name": "Logo", "layer": "UI", "rect": full(), "children": [
                image("Logo", (0, 60), (520, 260), "#F0C040FF", [text("Name", (0, 0), (520, 260), "FISH HUNT", 72, "#203050FF")])]},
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
    write("AutoLogin", [canvas("AutoLoginCanvas", [{"type": "AutoLoginController"}], background("#10304AFF", "Logging in") + [
        {"name": "MainPanel", "layer": "UI", "rect": full(), "components": [{"type": "AutoLoginPanel"}], "children": [login_info(True)]}])])
    login_panel = {"name": "LoginPanel", "layer": "UI", "rect": full(), "children": [
        input_field("InputAccount", (0, 80), (520, 70), "Phone"),
        input_field("InputPasswd", (0, -10), (520, 70), "Password", True),
        button("btnLogin", (-140, -110), (240, 80), "#E8B020FF", "Log in"),
        button("btnGuest", (140, -110), (240, 80), "#60C060FF", "Guest"),
        button("btnGetpasswd", (0, -190), (260, 50), "#A0C8F0FF", "Forgot password")]}
    write("Login", [canvas("LoginCanvas", [{"type": "LoginController"}], background("#10304AFF", "Log in") + [
        {"name": "MainPanel", "layer": "UI", "rect": full(), "components": [{"type": "LoginPanel"}], "children": [
            login_panel, login_info(False), button("BtnService", (560, 300), (140, 60), "#A0C8F0FF", "Service")]}])])
    sdk_panel = {"name": "LoginPanel", "layer": "UI", "rect": full(), "children": [
        button("btnLogin", (-160, -40), (280, 90), "#E8B020FF", "Platform login"),
        button("btnGuest", (160, -40), (280, 90), "#60C060FF", "Guest")]}
    for name in ("Login_SdkAndGuest", "Login_Yuenan", "LoginWechat"):
        write(name, [canvas(name + "Canvas", [{"type": "LoginController_SdkAndGuest"}], background("#10304AFF", "Log in") + [
            {"name": "MainPanel", "layer": "UI", "rect": full(), "components": [{"type": "LoginPanel_SdkAndGuest"}],
             "children": [json.loads(json.dumps(sdk_panel)), login_info(False)]}])])
    write("Loading", [canvas("LoadingCanvas", [{"type": "LoadingController"}], [
        {"name": "LoadingPanel", "layer": "UI", "rect": full(), "children": [image("backgroud", (0, 0), (1280, 720), "#081828FF")]}])])
    write("Idle", [canvas("IdleCanvas", [{"type": "IdleController"}], [
        {"name": "IdlePanel", "layer": "UI", "rect": full(), "components": [{"type": "IdlePanel"}, {"type": "Image", "color": "#101820FF"}]}])])
    write("Hall", [canvas("HallCanvas", [{"type": "HallController"}], background("#0E4A6EFF", "Hall") + [
        {"name": "TopBar", "layer": "UI", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 90]},
         "components": [{"type": "Image", "color": "#00000090"}, {"type": "HallTopBar"}], "children": [
             image("Head", (-560, 0), (70, 70), "#F0C040FF"),
             text("Nick", (-330, 0), (360, 60), "", 30, "#FFFFFFFF", "MiddleLeft"),
             image("Coin", (300, 0), (320, 60), "#203040FF", [image("Icon", (-130, 0), (44, 44), "#FFD020FF"),
                                                               text("Text", (20, 0), (240, 56), "", 30, "#FFE070FF", "MiddleLeft")])]},
        {"name": "Windows", "layer": "UI", "rect": full(), "children": [
            {"name": "WindowMgr", "layer": "UI", "rect": full(), "components": [{"type": "WindowManager"}]}]}])])


if __name__ == "__main__":
    main()
