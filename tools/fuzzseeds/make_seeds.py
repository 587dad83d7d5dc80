#!/usr/bin/env python3
"""Writes the fuzz targets' valid seeds from the game's own assets into tests/fuzz/corpus:
small fonts cut from DejaVu Sans (the glyphs the font target lays out and the letters every
font must draw) and the levels without comments or spaces. Only needed when those assets
change; it needs fontTools (apt-get install python3-fonttools).
  /usr/bin/python3 tools/fuzzseeds/make_seeds.py"""

import json
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
from jsonc import strip_comments  # noqa: E402

root = pathlib.Path(__file__).resolve().parents[2]
assets = root / "assets"
corpus = root / "tests" / "fuzz" / "corpus"

# The letters Font::FromBytes checks, and the text the font target lays out.
PROBE = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz?"
LAYOUT = PROBE + ": \u00e9\u00fc\u2192"

# The levels whose components, between them, cover every kind a level uses.
LEVELS = ["levels/Level 1.scene", "levels/Level 9.scene", "levels/Bonus/Level 11.scene",
          "levels/Bonus/Level 12.scene"]


def fonts():
    try:
        from fontTools import subset
    except ImportError:
        sys.exit("make_seeds.py needs fontTools: apt-get install python3-fonttools, then run it with /usr/bin/python3")
    cuts = [("DejaVuSans.ttf", "DejaVuSans-subset.ttf", LAYOUT, []),
            ("DejaVuSans-Bold.ttf", "DejaVuSans-Bold-nohint.ttf", LAYOUT, ["--no-hinting"]),
            ("DejaVuSans.ttf", "DejaVuSans-probe-only.ttf", PROBE,
             ["--no-hinting", "--name-IDs=", "--drop-tables+=GPOS,GSUB,kern"])]
    for source, name, text, flags in cuts:
        out = corpus / "font" / name
        subset.main([str(assets / "fonts" / source), "--text=" + text, "--output-file=" + str(out)] + flags)
        print(out.relative_to(root), out.stat().st_size, "bytes")


# Components no level or template of the game uses, added to the last level as one seed.
OTHER_KINDS = [["MeshFilter", "MeshCollider", "PostProcessVolume", "Pickup", "Spinner"],
               ["RectTransform", "VerticalLayoutGroup", "Selectable"]]


def write_level(doc, name):
    out = corpus / "level" / name
    out.write_text(json.dumps(doc, separators=(",", ":")))
    print(out.relative_to(root), out.stat().st_size, "bytes")


def levels():
    for level in LEVELS:
        doc = json.loads(strip_comments((assets / "scenes" / level).read_text()))
        write_level(doc, pathlib.Path(level).name.replace(" ", "_"))
    for i, kinds in enumerate(OTHER_KINDS):
        doc["objects"].append({"name": "Other%d" % i, "position": [0, 1, 0],
                               "components": [{"type": kind} for kind in kinds]})
    write_level(doc, "other_kinds.scene")


(corpus / "level").mkdir(exist_ok=True)
fonts()
levels()
