#!/usr/bin/env python3
"""Writes the game's small pattern textures (ball skins, floors) as PNG files.

Run from the repository root: python3 tools/textures/make_textures.py
The patterns are white on light grey so that a material's _Color tints them.
"""
import math
import os
import struct
import zlib

OUT = os.path.join("assets", "textures")
SIZE = 128


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def image(shade):
    """shade(u, v) gives 0..1 brightness at texel centres; rows from the top."""
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            s = max(0.0, min(1.0, shade((x + 0.5) / SIZE, (y + 0.5) / SIZE)))
            value = int(round(255 * s))
            row += [value, value, value]
        rows.append(row)
    return rows


def smooth_edge(distance, width=0.012):
    return max(0.0, min(1.0, 0.5 + distance / width))


def stripes(u, v):
    # Two bands around the ball.
    d = abs(((v * 4) % 1.0) - 0.5) - 0.18
    return 0.72 + 0.28 * smooth_edge(d, 0.04)


def dots(u, v):
    cu, cv = (u * 6) % 1.0 - 0.5, (v * 3) % 1.0 - 0.5
    d = math.hypot(cu, cv * 2) - 0.22
    return 1.0 - 0.3 * smooth_edge(-d, 0.05)


def swirl(u, v):
    a = math.sin((u * 2 + v * 3) * math.pi * 2) * 0.5 + 0.5
    return 0.75 + 0.25 * a


def floor_grid(u, v):
    # A calm tile with a soft seam so speed and slope read.
    edge = min(u, 1 - u, v, 1 - v)
    return 0.88 + 0.12 * smooth_edge(edge - 0.03, 0.03)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, shade in [("Stripes", stripes), ("Dots", dots), ("Swirl", swirl), ("FloorTile", floor_grid)]:
        png(os.path.join(OUT, name + ".png"), image(shade))
        print("wrote", os.path.join(OUT, name + ".png"))


if __name__ == "__main__":
    main()
