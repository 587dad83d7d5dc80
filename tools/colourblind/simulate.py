#!/usr/bin/env python3
"""Shows a screenshot as players with a colour-vision deficiency see it.

    python3 tools/colourblind/simulate.py SHOT.png [OUTDIR]

writes SHOT-deuteranopia.png, SHOT-protanopia.png and SHOT-tritanopia.png (into OUTDIR, or
beside the shot). The simulation is the standard one of Machado, Oliveira and Fernandes (2009)
at full severity: one 3 x 3 matrix per deficiency, applied to linear RGB. Only the standard
library is used: PNG files of 8-bit RGB or RGBA, not interlaced (what the game writes).
"""
import os
import struct
import sys
import zlib

MATRICES = {
    "protanopia": ((0.152286, 1.052583, -0.204868),
                   (0.114503, 0.786281, 0.099216),
                   (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968),
                     (0.280085, 0.672501, 0.047413),
                     (-0.011820, 0.042940, 0.968881)),
    "tritanopia": ((1.255528, -0.076749, -0.178779),
                   (-0.078411, 0.930809, 0.147602),
                   (0.004733, 0.691367, 0.303900)),
}


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise SystemExit(f"{path}: only 8-bit RGB or RGBA PNG files without interlacing are read")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


TO_LINEAR = [((c / 255) / 12.92 if c / 255 <= 0.04045 else ((c / 255 + 0.055) / 1.055) ** 2.4) for c in range(256)]
STEPS = 4096
TO_SRGB = [round(255 * (v * 12.92 if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055))
           for v in (i / (STEPS - 1) for i in range(STEPS))]


def encode(v):
    return TO_SRGB[0 if v <= 0 else STEPS - 1 if v >= 1 else int(v * (STEPS - 1) + 0.5)]


def simulate(rows, width, channels, matrix):
    (a, b, c), (d, e, f), (g, h, i) = matrix
    out = []
    for row in rows:
        line = bytearray(width * 3)
        for x in range(width):
            r, gr, bl = (TO_LINEAR[row[x * channels + k]] for k in range(3))
            line[x * 3] = encode(a * r + b * gr + c * bl)
            line[x * 3 + 1] = encode(d * r + e * gr + f * bl)
            line[x * 3 + 2] = encode(g * r + h * gr + i * bl)
        out.append(line)
    return out


def main(argv):
    if len(argv) not in (2, 3):
        raise SystemExit(__doc__.strip())
    shot = argv[1]
    outdir = argv[2] if len(argv) == 3 else os.path.dirname(shot) or "."
    os.makedirs(outdir, exist_ok=True)
    width, height, channels, rows = read_png(shot)
    stem = os.path.splitext(os.path.basename(shot))[0]
    for name, matrix in MATRICES.items():
        path = os.path.join(outdir, f"{stem}-{name}.png")
        write_png(path, width, height, simulate(rows, width, channels, matrix))
        print("wrote", path)


if __name__ == "__main__":
    main(sys.argv)
