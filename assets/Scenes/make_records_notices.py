#!/usr/bin/env python3
"""Writes the game-record and notice windows of the hall (UIPanel/ReportWindow, ReportDetailWindow, NoticeWindow)."""
from scene_nodes import FONT, fit_one_line, hall_button, image, node, rect, text, window, write_window


# The fish kinds of the detail window's grid, two rows, with their pictures in the fish atlas.
GRID = [[1, 2, 3, 10, 20], [21, 30, 135, 138]]
FISH_ATLAS = "Atlas/GameScene/Fish"


def top_stretch(pos_y, height, inset=0):
    return {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "anchoredPosition": [0, pos_y],
            "sizeDelta": [-2 * inset, height]}


def summary_cell(name, pos, label, color="#FFE070FF"):
    # The cells stand 150 apart: 140 wide leaves a gap between two long sums.
    return [text(name + "Label", (pos[0], pos[1] + 20), (140, 28), label, 18, "#A0D0FFFF"),
            fit_one_line(text(name, (pos[0], pos[1] - 10), (140, 34), "0", 24, color))]


# Name, centre, width and header of each column: side by side with a gap of 9 between them, left
# of the detail button (370 to 470 on the 960-wide row).
COLUMNS = [("SceneID", -395, 150, "Room"), ("bulletValue", -256, 110, "Cost"), ("fishValue", -137, 110, "Catch"),
           ("Profit", -18, 110, "Gain"), ("startTime", 121, 150, "Entered"), ("endTime", 280, 150, "Departed")]


def report_row(i):
    # Room names and coin counts of any length stay on the row's one line.
    kids = [fit_one_line(text(name, (x, 0), (w, 40), "", 15 if "Time" in name else 22,
                                                "#FFE070FF" if name == "Profit" else "#FFFFFFFF"))
            for name, x, w, _ in COLUMNS]
    kids.append(hall_button("btnDetail", (420, 0), "Detail", "ZvButton", "btn_blue", (100, 44)))
    return image("Report%d" % i, (0, 100 - 56 * i), (960, 50), "#1C4C7CFF" if i % 2 else "#245A8CFF", kids,
                 [{"type": "ReportItemCell"}])


def report_window():
    summary = node("Summary", (0, 170), (960, 90), [{"type": "Image", "color": "#0A2440C0"}],
                   summary_cell("pageBulletValue", (-380, 0), "Page cost") +
                   summary_cell("pageFishValue", (-230, 0), "Page catch") +
                   summary_cell("pageProfit", (-80, 0), "Page gain") +
                   summary_cell("totalBulletValue", (100, 0), "Total cost", "#FFFFFFFF") +
                   summary_cell("totalFishValue", (250, 0), "Total catch", "#FFFFFFFF") +
                   summary_cell("totalProfit", (400, 0), "Total gain", "#FFFFFFFF"))
    header = node("Header", (0, 105), (960, 32), [{"type": "Image", "color": "#0A244080"}],
                  [text(name + "Title", (x, 0), (w, 30), label, 18, "#A0D0FFFF") for name, x, w, label in COLUMNS])
    content = node("Content", (0, 0), (960, 600), None, [summary, header] + [report_row(i) for i in range(1, 6)])
    page = node("grpPage", (0, -250), (400, 60), None, [
        hall_button("btnLeft", (-130, 0), "<", "ZvButton", "btn_blue", (80, 56)),
        fit_one_line(text("txtPage", (0, 0), (160, 50), "1/1", 28)),
        hall_button("btnRight", (130, 0), ">", "ZvButton", "btn_blue", (80, 56))])
    write_window("UIPanel", "ReportWindow", window("ReportWindow", (1040, 620), "Game records", [content, page]))


def fish_cell(kind):
    pic = image("Icon", (0, 12), (96, 72), "#FFFFFFFF")
    pic["components"][0]["sprite"] = {"atlas": FISH_ATLAS, "name": "fish_%03d_0" % kind}
    count = fit_one_line(text("count", (0, -42), (110, 30), "x0", 24, "#FFE070FF"))
    return image("Fish%d" % kind, (0, 0), (120, 120), "#0A2440C0", [pic, count])


def detail_window():
    def group(name, x, label):
        return node(name, (x, 170), (220, 80), [{"type": "Image", "color": "#0A2440C0"}], [
            text("Label", (0, 20), (200, 30), label, 20, "#A0D0FFFF"),
            fit_one_line(text("count", (0, -14), (200, 36), "0", 28, "#FFE070FF"))])
    rows = []
    for r, kinds in enumerate(GRID):
        cells = [dict(fish_cell(k), rect=rect((-260 + 130 * c, 0), (120, 120))) for c, k in enumerate(kinds)]
        rows.append(node("Row%d" % (r + 1), (0, 70 - 130 * r), (660, 124), None, cells))
    grid = node("Scroll View", (0, -40), (680, 270), [{"type": "Image", "color": "#08203880"}], [
        node("Viewport", (0, 0), (680, 270), [{"type": "RectMask2D"}], [node("Content", (0, 0), (680, 270), None, rows)])])
    tax = node("grpTex", (0, -210), (600, 40), None, [fit_one_line(text("ReportTax", (0, 0), (600, 36), "", 22, "#C0D8F0FF"))], active=False)
    write_window("UIPanel", "ReportDetailWindow", window("ReportDetailWindow", (760, 560), "Game details", [
        group("grpCost", -240, "Cost"), group("grpGain", 0, "Catch"), group("grpGold", 240, "Gain"), grid, tax]))


def notice_cell():
    head = {"name": "Head", "layer": "UI", "rect": top_stretch(0, 70), "children": [
        dict(text("title", (0, -8), (0, 40), "", 28, "#FFE070FF", "MiddleLeft"),
             rect={"anchorMin": [0, 1], "anchorMax": [0.7, 1], "pivot": [0, 1], "anchoredPosition": [16, -8], "sizeDelta": [-16, 40]}),
        dict(text("time", (0, -8), (0, 40), "", 20, "#A0C0E0FF", "MiddleRight"),
             rect={"anchorMin": [0.7, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-16, -12], "sizeDelta": [-16, 34]}),
        {"name": "Line", "layer": "UI", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                                                 "anchoredPosition": [0, 4], "sizeDelta": [-24, 2]},
         "components": [{"type": "Image", "color": "#3C96E680", "raycastTarget": False}]}]}
    content = {"name": "content", "layer": "UI",
               "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "anchoredPosition": [0, -35],
                        "sizeDelta": [-40, -80]},
               "components": [{"type": "ZvHreText", "font": FONT, "fontSize": 22, "text": "", "color": "#FFFFFFFF",
                               "alignment": "UpperLeft", "hreColor": "#50C8FFFF", "raycastTarget": True}]}
    return {"name": "CellTemplate", "layer": "UI", "rect": top_stretch(0, 80), "active": False,
            "components": [{"type": "Image", "color": "#14406E00", "raycastTarget": False},
                           {"type": "NoticeItemCell", "reuseIdentifier": "NoticeItemCell", "defaultHeight": 80}],
            "children": [head, content]}


def notice_window():
    lst = node("NoticeList", (0, -30), (820, 300), [
        {"type": "Image", "color": "#0A2440C0"}, {"type": "RectMask2D"},
        {"type": "ScrollRect", "horizontal": False, "movementType": "Clamped", "inertia": False,
         "content": {"$ref": "window/NoticeList/Content", "component": "RectTransform"}},
        {"type": "RecyclingTableView", "scrollRect": {"$ref": "window/NoticeList", "component": "ScrollRect"}}],
        [{"name": "Content", "layer": "UI", "rect": top_stretch(0, 0)}])
    tpl = window("NoticeWindow", (880, 420), "Notices", [lst, notice_cell()])
    # Raised above the middle: the update scene shows it without a close button over its Enter
    # button, which must stay in sight and within reach.
    tpl["root"]["children"][1]["rect"]["anchoredPosition"] = [0, 120]
    tpl["root"]["components"] = [{"type": "NoticeWindow",
                                  "m_cellTemplate": {"$ref": "window/CellTemplate", "component": "NoticeItemCell"},
                                  "m_tableView": {"$ref": "window/NoticeList", "component": "RecyclingTableView"}}]
    write_window("UIPanel", "NoticeWindow", tpl)


def main():
    report_window()
    detail_window()
    notice_window()


if __name__ == "__main__":
    main()
