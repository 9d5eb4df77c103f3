"""The language key of each word a template shows, found by its English text in the language
files: a template's label is a ZvText that takes its string in the player's language before
its first frame, and keeps the English text as it stands in the template. A label with a
letter and no key stops the script, so that no word stays in one language only."""
import json
import math
import os
import re

LANGUAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Json", "Language")
# Marks rather than words: the close cross, a count's "x" and the build's debug badge.
MARKS = {"X", "x0", "DEBUG"}


def _load(name):
    with open(os.path.join(LANGUAGE, name + ".json"), encoding="utf-8") as f:
        return json.load(f)


_KEYS = {}
for _key, _value in _load("lang_en_us"):
    _KEYS.setdefault(_value, _key)  # the first key of a text serves every label of it
_CHINESE = {key for key, value in _load("lang_zh_cn") if value}


def key_of(value):
    """The key of a label's text; None for a text without letters or a mark."""
    if not value or value in MARKS or not re.search(r"[A-Za-z]", value):
        return None
    key = _KEYS.get(value)
    assert key is not None, "no language key for the label %r" % value
    assert key in _CHINESE, "no Chinese text for the label %r (key %d)" % (value, key)
    return key


def fit_one_line(label, smallest=10):
    """A text node whose string stays on one line and shrinks to fit its box: names, nicknames and
    coin counts of any length the tables and the server give, and button labels in any language."""
    size = label["components"][0]["fontSize"]
    label["components"][0].update({"horizontalOverflow": "Overflow", "resizeTextForBestFit": True,
                                   "resizeTextMinSize": min(smallest, size), "resizeTextMaxSize": size})
    return label


def label_size(size, font_size):
    """The box of a button's label, centred on the button: as high as the button (a line's height
    holds more than its glyphs) and as wide less a margin at each end: a tenth of the button's
    shorter side (four to eight pixels), and at least three fifths of the type's size so that a
    word keeps clear of a small button's rounded ends, and two pixels more. The label shrinks to
    fit it in every language."""
    margin = max(min(max(min(size) // 10, 4), 8), math.ceil(0.6 * font_size)) + 2
    return [size[0] - 2 * margin, size[1]]


def localise(component):
    """Makes a Text component whose text is a word a ZvText with its language key."""
    key = key_of(component.get("text"))
    if key:
        component["type"] = "ZvText"
        component["isMultiLanguage"] = True
        component["langKey"] = key
    return component
