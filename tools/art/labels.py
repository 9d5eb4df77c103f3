"""The language key of each word a template shows, found by its English text in the language
files: a template's label is a ZvText that takes its string in the player's language before
its first frame, and keeps the English text as it stands in the template. A label with a
letter and no key stops the script, so that no word stays in one language only."""
import json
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


def localise(component):
    """Makes a Text component whose text is a word a ZvText with its language key."""
    key = key_of(component.get("text"))
    if key:
        component["type"] = "ZvText"
        component["isMultiLanguage"] = True
        component["langKey"] = key
    return component
