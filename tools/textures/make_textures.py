#!/usr/bin/env python3
"""Writes the game's small pattern textures (ball skins, floors) as PNG files.

Run from the repository root: python3 tools/textures/make_textures.py
The patterns are white on light grey so that a material's _Color tints them; the shop's lock
icons (the lock, shut and open, and the bonus seal) are white on transparency so that their
tint shows.
"""
import math
import os
import struct
import zlib

OUT = os.path.join("assets", "textures")
SIZE = 128


def png(path, pixels, channels=3):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    colour_type = 6 if channels == 4 else 2
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, colour_type, 0, 0, 0)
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


def checker(u, v):
    # Football-like patches: a soft checker of 8 x 4 squares.
    cell = (int(u * 8) + int(v * 4)) % 2
    fu, fv = (u * 8) % 1.0, (v * 4) % 1.0
    edge = min(fu, 1 - fu, fv, 1 - fv)
    return 1.0 - 0.32 * cell * smooth_edge(edge - 0.04, 0.05)


def zigzag(u, v):
    # Chevrons running around the ball.
    w = abs(((u * 10) % 1.0) - 0.5) * 0.35
    d = abs(((v * 5 + w) % 1.0) - 0.5) - 0.16
    return 0.7 + 0.3 * smooth_edge(d, 0.04)


def rings(u, v):
    # Thin rings of latitude, one bright equator.
    d = abs(((v * 9) % 1.0) - 0.5) - 0.42
    equator = smooth_edge(0.03 - abs(v - 0.5), 0.02)
    return min(1.0, 0.78 + 0.22 * smooth_edge(-d, 0.03) + 0.3 * equator)


def sparkle(u, v):
    # Scattered four-pointed glints on a dark base.
    best = 0.0
    for i in range(40):
        cu = (math.sin(i * 12.9898) * 43758.5453) % 1.0
        cv = (math.sin(i * 78.233) * 12345.678) % 1.0
        du = min(abs(u - cu), 1 - abs(u - cu)) * 2
        dv = abs(v - cv)
        r = 0.012 + 0.01 * (i % 3)
        glint = max(0.0, 1 - (abs(du) + abs(dv)) / (r * 2.2)) + max(0.0, 1 - math.hypot(du * 6, dv) / (r * 3)) * 0.4
        best = max(best, min(1.0, glint))
    return 0.55 + 0.45 * best


def lock_icon(opened=False):
    """A white padlock on transparency, tinted by the shop's overlay; opened, its shackle is
    lifted and swung free on the right (a skin the points can buy)."""
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            u, v = (x + 0.5) / SIZE, (y + 0.5) / SIZE
            # Body: a rounded rectangle over the lower part.
            bx = max(abs(u - 0.5) - 0.26, 0.0)
            by = max(abs(v - 0.68) - 0.16, 0.0)
            body = 0.06 - math.hypot(bx, by)
            # Shackle: a ring of radius 0.2 above the body.
            lift = 0.12 if opened else 0.0
            ring = 0.045 - abs(math.hypot(u - 0.5, (v - 0.42 + lift) * 1.0) - 0.19)
            shackle = ring if v < 0.52 - lift else -1.0
            if opened:
                # The left leg runs down into the body; the right one ends short of it.
                leg = 0.045 - abs(u - 0.31)
                if 0.3 - lift <= v < 0.56 and leg > shackle:
                    shackle = leg
                if u > 0.5 and v > 0.36 - lift:
                    shackle = -1.0
            # Keyhole cut out of the body.
            hole = min(0.04 - math.hypot(u - 0.5, v - 0.64), 0.02 - max(abs(u - 0.5) - 0.0, abs(v - 0.72) - 0.07))
            inside = max(min(body, -hole), shackle)
            alpha = smooth_edge(inside, 0.015)
            row += [255, 255, 255, int(round(255 * alpha))]
        rows.append(row)
    return rows


def seal_icon(points=10, inner=0.78):
    """A white rosette seal on transparency: the badge of a bonus level's card, whose points
    tell it from the round badge of an ordinary level."""
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            dx, dy = (x + 0.5) / SIZE - 0.5, (y + 0.5) / SIZE - 0.5
            r, a = math.hypot(dx, dy), math.atan2(dy, dx)
            # The edge runs between the inner and the outer radius, a point per step of the angle.
            wave = 0.5 + 0.5 * math.cos(a * points)
            edge = 0.49 * (inner + (1 - inner) * wave)
            row += [255, 255, 255, int(round(255 * smooth_edge(edge - r, 0.012)))]
        rows.append(row)
    return rows


def floor_grid(u, v):
    # A calm tile with a soft seam so speed and slope read.
    edge = min(u, 1 - u, v, 1 - v)
    return 0.88 + 0.12 * smooth_edge(edge - 0.03, 0.03)


def main():
    os.makedirs(OUT, exist_ok=True)
    patterns = [("Stripes", stripes), ("Dots", dots), ("Swirl", swirl), ("Checker", checker), ("Zigzag", zigzag),
                ("Rings", rings), ("Sparkle", sparkle), ("FloorTile", floor_grid)]
    for name, shade in patterns:
        png(os.path.join(OUT, name + ".png"), image(shade))
        print("wrote", os.path.join(OUT, name + ".png"))
    png(os.path.join(OUT, "Lock.png"), lock_icon(), channels=4)
    print("wrote", os.path.join(OUT, "Lock.png"))
    png(os.path.join(OUT, "LockOpen.png"), lock_icon(opened=True), channels=4)
    print("wrote", os.path.join(OUT, "LockOpen.png"))
    png(os.path.join(OUT, "Seal.png"), seal_icon(), channels=4)
    print("wrote", os.path.join(OUT, "Seal.png"))


if __name__ == "__main__":
    main()
