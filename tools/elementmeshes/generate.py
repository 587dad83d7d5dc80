#!/usr/bin/env python3
"""Generates the meshes and the crate texture of the level elements.

    python3 tools/elementmeshes/generate.py [assets-folder]

Writes meshes/Gem.mesh (a faceted, flat-shaded gem), meshes/GrassTuft.mesh (a tuft of
blades standing on the object's origin, which the grass shader bends by height),
meshes/Ring.mesh (a torus around the up axis, the teleporter's rim) and
textures/Crate.png (planks with a frame). Front faces wind so that cross(b - a, c - a)
points out of the mesh, as the engine's primitives do.
"""

import json
import math
import random
import struct
import sys
import zlib
from pathlib import Path


def sub(a, b):
    return [a[i] - b[i] for i in range(3)]


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def normalize(v):
    n = math.sqrt(sum(x * x for x in v)) or 1.0
    return [x / n for x in v]


class MeshBuilder:
    def __init__(self):
        self.positions, self.normals, self.uvs, self.indices = [], [], [], []

    def face(self, points, outward, uvs=None):
        """A flat convex polygon, fanned from its first point, facing `outward`."""
        n = normalize(cross(sub(points[1], points[0]), sub(points[2], points[0])))
        if sum(n[i] * outward[i] for i in range(3)) < 0:
            points = [points[0]] + points[:0:-1]
            uvs = [uvs[0]] + uvs[:0:-1] if uvs else None
            n = [-x for x in n]
        base = len(self.positions) // 3
        for k, p in enumerate(points):
            self.positions += p
            self.normals += n
            self.uvs += uvs[k] if uvs else [0.5, 0.5]
        for k in range(1, len(points) - 1):
            self.indices += [base, base + k, base + k + 1]

    def doc(self):
        r = lambda xs: [round(x, 5) for x in xs]
        return {"positions": r(self.positions), "normals": r(self.normals), "uvs": r(self.uvs),
                "indices": self.indices}

    def write(self, path, twins=()):
        """Writes the mesh; `twins` lists simpler builders of the same shape as (builder, pixels),
        from fine to coarse: each twin is drawn where the mesh's projected radius is under its
        pixels."""
        doc = self.doc()
        level = doc
        for builder, pixels in twins:
            level["coarseBelowPixels"] = pixels
            level["coarse"] = builder.doc()
            level = level["coarse"]
        path.write_text(json.dumps(doc, separators=(",", ":")) + "\n")


def gem(path):
    """An eight-sided brilliant: table, crown, girdle and a pointed pavilion."""
    m = MeshBuilder()
    sides = 8
    table_y, girdle_top, girdle_bottom, apex_y = 0.2, 0.06, 0.02, -0.34
    table_r, girdle_r = 0.17, 0.3

    def ring(radius, y, offset=0.0):
        return [[radius * math.cos(2 * math.pi * (i + offset) / sides), y,
                 radius * math.sin(2 * math.pi * (i + offset) / sides)] for i in range(sides)]

    table = ring(table_r, table_y, 0.5)
    top = ring(girdle_r, girdle_top)
    bottom = ring(girdle_r, girdle_bottom)
    m.face(table, [0, 1, 0])
    for i in range(sides):
        j = (i + 1) % sides
        # Crown: a kite from the table edge down to two girdle corners, split in two facets.
        mid = [(top[i][k] + top[j][k]) / 2 for k in range(3)]
        out = normalize([mid[0], 0.6, mid[2]])
        m.face([table[i], top[i], top[j]], out)
        m.face([table[i], top[j], table[j]], normalize([table[j][0] + table[i][0], 1.4, table[j][2] + table[i][2]]))
        # Girdle band.
        m.face([top[i], bottom[i], bottom[j], top[j]], normalize([mid[0], 0, mid[2]]))
        # Pavilion.
        m.face([bottom[i], [0, apex_y, 0], bottom[j]], normalize([mid[0], -0.5, mid[2]]))
    m.write(path)


def grass_tuft(path):
    """Eleven blades on a disc of radius 0.3; each blade a thin bent strip, tip at 0.35–0.6."""
    rnd = random.Random(5)
    m = MeshBuilder()
    for _ in range(11):
        a = rnd.uniform(0, 2 * math.pi)
        r = 0.3 * math.sqrt(rnd.random())
        x, z = r * math.cos(a), r * math.sin(a)
        height = rnd.uniform(0.35, 0.6)
        width = rnd.uniform(0.035, 0.055)
        facing = rnd.uniform(0, math.pi)
        lean = rnd.uniform(0.05, 0.15)
        dx, dz = math.cos(facing) * width, math.sin(facing) * width
        lx, lz = -math.sin(facing) * lean, math.cos(facing) * lean
        side = [-math.sin(facing), 0, math.cos(facing)]
        b0, b1 = [x - dx, 0, z - dz], [x + dx, 0, z + dz]
        m0 = [x - dx * 0.6 + lx * 0.4, height * 0.55, z - dz * 0.6 + lz * 0.4]
        m1 = [x + dx * 0.6 + lx * 0.4, height * 0.55, z + dz * 0.6 + lz * 0.4]
        tip = [x + lx, height, z + lz]
        m.face([b0, b1, m1, m0], side, [[0, 0], [1, 0], [1, 0.55], [0, 0.55]])
        m.face([m0, m1, tip], side, [[0, 0.55], [1, 0.55], [0.5, 1]])
    m.write(path)


def torus(radius, thickness, segments, sides):
    b = MeshBuilder()
    for i in range(segments + 1):
        u = 2 * math.pi * i / segments
        cu, su = math.cos(u), math.sin(u)
        for j in range(sides + 1):
            v = 2 * math.pi * j / sides
            cv, sv = math.cos(v), math.sin(v)
            b.positions += [(radius + thickness * cv) * cu, thickness * sv, (radius + thickness * cv) * su]
            b.normals += [cv * cu, sv, cv * su]
            b.uvs += [i / segments, j / sides]
    for i in range(segments):
        for j in range(sides):
            a, c = i * (sides + 1) + j, (i + 1) * (sides + 1) + j
            b.indices += [a, a + 1, c, c, a + 1, c + 1]
    return b


def ring(path, radius=0.5, thickness=0.09):
    """A smooth torus lying in the xz plane around the object's up axis: the teleporter rim.
    A hundred of them fill the grid level: 32 segments keep the outline within a pixel of a
    circle at any size the game shows, and so do the twins at the sizes they are drawn at
    (projected radius in pixels), with fewer and wider triangles: a software rasteriser shades
    every thin triangle in whole blocks of pixels."""
    torus(radius, thickness, 32, 10).write(path, twins=[(torus(radius, thickness, 20, 8), 60),
                                                        (torus(radius, thickness, 12, 4), 28)])


def png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows += bytes(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    path.write_bytes(data)


def crate_texture(path):
    """Warm wooden planks inside a darker frame, with a soft grain."""
    size, frame, planks = 128, 14, 4
    rnd = random.Random(9)
    tones = [rnd.uniform(0.92, 1.06) for _ in range(planks)]

    def pixel(x, y):
        base = (214, 160, 98)
        edge = min(x, y, size - 1 - x, size - 1 - y)
        if edge < frame:
            shade = 0.78 if edge > 1 else 0.6
        else:
            inner = (y - frame) / (size - 2 * frame)
            plank = min(planks - 1, int(inner * planks))
            seam = abs((inner * planks) - round(inner * planks)) * (size - 2 * frame) / planks
            shade = tones[plank] * (0.72 if seam < 0.9 else 1.0)
            shade *= 1.0 + 0.05 * math.sin(x * 0.35 + plank * 2.1 + math.sin(x * 0.07) * 3)
        return [max(0, min(255, int(c * shade))) for c in base]

    png(path, size, size, pixel)


def main():
    assets = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "assets"
    (assets / "meshes").mkdir(parents=True, exist_ok=True)
    (assets / "textures").mkdir(parents=True, exist_ok=True)
    gem(assets / "meshes" / "Gem.mesh")
    grass_tuft(assets / "meshes" / "GrassTuft.mesh")
    ring(assets / "meshes" / "Ring.mesh")
    crate_texture(assets / "textures" / "Crate.png")


if __name__ == "__main__":
    main()
