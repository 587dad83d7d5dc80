#!/usr/bin/python3
"""Copies the game's assets into the browser build's folder, made smaller for the download:
sounds as Ogg Vorbis (and the scene and prefab texts that name them follow), music at a lower
bitrate, and fonts cut down to the characters the game's texts can show.

Usage: stage_assets.py ASSETS OUT [SOURCES...]
SOURCES are further folders whose text (the game's code) adds characters the fonts keep.
Needs oggenc and oggdec (vorbis-tools) and fontTools (python3-fonttools).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

SOUND_QUALITY = "3"   # oggenc -q: ~110 kbit/s stereo; the effects stay clean
MUSIC_QUALITY = "0"   # ~64 kbit/s stereo for the long loops
TEXT_SUFFIXES = {".scene", ".prefab", ".json", ".mat", ".md", ".txt", ".html", ".cpp", ".h", ""}
# Printable ASCII, Latin-1 and Latin Extended-A, the usual typographic marks, and whatever the
# texts themselves use.
BASE_RANGES = [(0x20, 0x7E), (0xA0, 0x17F), (0x2010, 0x2027), (0x2030, 0x203A), (0x20AC, 0x20AC),
               (0x2122, 0x2122), (0x2190, 0x2193), (0xFFFD, 0xFFFD)]
WAV_NAME = re.compile(r'(sounds/[^"\\]+?)\.wav"')


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def text_characters(folders):
    chars = set()
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in files:
                if os.path.splitext(name)[1].lower() not in TEXT_SUFFIXES:
                    continue
                try:
                    with open(os.path.join(root, name), encoding="utf-8") as f:
                        chars.update(f.read())
                except (UnicodeDecodeError, OSError):
                    continue
    for low, high in BASE_RANGES:
        chars.update(chr(c) for c in range(low, high + 1))
    return sorted(c for c in chars if ord(c) >= 0x20)


def subset_font(source, target, chars):
    import logging
    from fontTools import subset
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    subset.save_font(font, target, options)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    assets, out = sys.argv[1], sys.argv[2]
    sources = [assets] + sys.argv[3:]
    chars = text_characters(sources)
    staging = out + ".tmp"
    shutil.rmtree(staging, ignore_errors=True)
    for root, _, files in os.walk(assets):
        rel = os.path.relpath(root, assets)
        os.makedirs(os.path.join(staging, rel), exist_ok=True)
        for name in files:
            src = os.path.join(root, name)
            dst = os.path.join(staging, rel, name)
            top = rel.split(os.sep)[0]
            ext = os.path.splitext(name)[1].lower()
            if name.endswith(".xcf"):
                continue
            if top == "sounds" and ext == ".wav":
                run("oggenc", "-Q", "-q", SOUND_QUALITY, "-o", dst[:-4] + ".ogg", src)
            elif top == "music" and ext == ".ogg":
                with tempfile.TemporaryDirectory() as tmp:
                    wav = os.path.join(tmp, "music.wav")
                    run("oggdec", "-Q", "-o", wav, src)
                    run("oggenc", "-Q", "-q", MUSIC_QUALITY, "-o", dst, wav)
            elif ext == ".ttf":
                subset_font(src, dst, chars)
            elif ext in (".scene", ".prefab", ".json"):
                with open(src, encoding="utf-8") as f:
                    text = f.read()
                with open(dst, "w", encoding="utf-8") as f:
                    f.write(WAV_NAME.sub(r'\1.ogg"', text))
            else:
                shutil.copy2(src, dst)
    shutil.rmtree(out, ignore_errors=True)
    os.rename(staging, out)


if __name__ == "__main__":
    main()
