#!/usr/bin/env python3
"""Measures every level of the build from its scene file: the narrowest floor along the demo
path, how much of the path runs beside an unguarded drop, and the par time.

    python3 tools/levelstats/level_stats.py              # print the table
    python3 tools/levelstats/level_stats.py --game build/ferrolune --write-readme
    python3 tools/levelstats/level_stats.py --check      # fail on a fault or a stale README

The floor is every static box collider (no rigid body in its object or above it) on the
Ground layer; walls and kerbs are the other static boxes. At points 0.2 apart along the demo
path the floor under the ball is found by a ray cast down; from there the tool walks sideways,
square to the path, until the floor drops away (an edge) or rises by more than 0.2 (a wall or
kerb that holds the ball). The width at a point is the widest such cross-section within 1 unit
along the path, so the path turning at a corner gem does not read as a narrow spot. The
unguarded edge is the length of path with a drop within 2 units of its line, counted once per
side. A leg of the path that leaves the floor (a platform ride, a teleport) is left out.

Faults: Levels 1 to 3 narrower than 3 units anywhere on the path, and a hint board on the line
from the follow camera to a bridge's entry (the ball coming on at up to 45 degrees).

The par time is the autopilot's winning time (a headless run of the game, --game) rounded up
to the next multiple of 5 s. Without --game the par times already in the README are kept.
"""

import argparse
import json
import math
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from jsonc import strip_comments  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
README = os.path.join(ROOT, "README.md")
TABLE_BEGIN = "<!-- level-stats begin -->"
TABLE_END = "<!-- level-stats end -->"

CELL = 2.0            # the size of the look-up grid's cells
STEP = 0.2            # spacing of the measured points along the path
SIDE_STEP = 0.1       # spacing of the sideways walk
SIDE_REACH = 8.0      # widths beyond twice this read as "wide"
WINDOW = 1.0          # a narrow spot must last this long along the path
DROP_NEAR = 2.0       # a drop this close to the path's line counts as unguarded
GUARD_RISE = 0.2      # a rise of this much holds the ball
STEP_TOLERANCE = 0.35  # a change of floor height smaller than this is still the same floor


# --- scene files -------------------------------------------------------------------------

def load_json(path):
    with open(path, encoding="utf-8") as f:
        return json.loads(strip_comments(f.read()))


# --- a little 3D math --------------------------------------------------------------------

def mat_mul(a, b):
    return [[sum(a[r][k] * b[k][c] for k in range(3)) for c in range(3)] for r in range(3)]


def mat_vec(m, v):
    return [sum(m[r][k] * v[k] for k in range(3)) for r in range(3)]


def transpose(m):
    return [[m[c][r] for c in range(3)] for r in range(3)]


def euler(deg):
    """Euler angles in degrees, applied z, then x, then y (as the engine does)."""
    x, y, z = (math.radians(d) for d in deg)
    rx = [[1, 0, 0], [0, math.cos(x), -math.sin(x)], [0, math.sin(x), math.cos(x)]]
    ry = [[math.cos(y), 0, math.sin(y)], [0, 1, 0], [-math.sin(y), 0, math.cos(y)]]
    rz = [[math.cos(z), -math.sin(z), 0], [math.sin(z), math.cos(z), 0], [0, 0, 1]]
    return mat_mul(ry, mat_mul(rx, rz))


class Pose:
    """A world transform: rotation and scale (one 3x3 matrix, no shear in our content) and a
    translation."""

    def __init__(self, m=None, t=None):
        self.m = m or [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
        self.t = t or [0, 0, 0]

    def child(self, position, rotation, scale):
        r = euler(rotation)
        local = [[r[i][j] * scale[j] for j in range(3)] for i in range(3)]
        t = mat_vec(self.m, position)
        return Pose(mat_mul(self.m, local), [self.t[i] + t[i] for i in range(3)])


class Box:
    """An oriented box collider in world space."""

    def __init__(self, name, layer, pose, center, size):
        self.name = name
        self.layer = layer
        # Split the pose's matrix into a pure rotation and the box's half extents.
        cols = [[pose.m[r][c] for r in range(3)] for c in range(3)]
        lengths = [math.sqrt(sum(v * v for v in col)) or 1e-9 for col in cols]
        self.axes = [[col[r] / lengths[c] for r in range(3)] for c, col in enumerate(cols)]
        self.half = [abs(size[i] * lengths[i]) / 2 for i in range(3)]
        self.center = [pose.t[r] + sum(pose.m[r][k] * center[k] for k in range(3)) for r in range(3)]
        # The box's footprint, to skip it quickly.
        reach = [sum(abs(self.axes[a][r]) * self.half[a] for a in range(3)) for r in range(3)]
        self.lo = [self.center[r] - reach[r] for r in range(3)]
        self.hi = [self.center[r] + reach[r] for r in range(3)]

    def ray_down(self, x, y, z):
        """The height where a ray straight down from (x, y, z) enters the box, or None."""
        if not (self.lo[0] <= x <= self.hi[0] and self.lo[2] <= z <= self.hi[2] and self.lo[1] <= y):
            return None
        rel = [x - self.center[0], y - self.center[1], z - self.center[2]]
        origin = [sum(self.axes[a][k] * rel[k] for k in range(3)) for a in range(3)]
        direction = [-self.axes[a][1] for a in range(3)]
        near, far = -math.inf, math.inf
        for a in range(3):
            if abs(direction[a]) < 1e-12:
                if abs(origin[a]) > self.half[a]:
                    return None
                continue
            t1 = (-self.half[a] - origin[a]) / direction[a]
            t2 = (self.half[a] - origin[a]) / direction[a]
            near, far = max(near, min(t1, t2)), min(far, max(t1, t2))
        if near > far or far < 0:
            return None
        return y - max(near, 0.0)

    def hits_segment(self, a, b):
        """Whether the segment from a to b passes through the box."""
        rel_a = [a[k] - self.center[k] for k in range(3)]
        rel_b = [b[k] - self.center[k] for k in range(3)]
        pa = [sum(self.axes[i][k] * rel_a[k] for k in range(3)) for i in range(3)]
        pb = [sum(self.axes[i][k] * rel_b[k] for k in range(3)) for i in range(3)]
        near, far = 0.0, 1.0
        for i in range(3):
            d = pb[i] - pa[i]
            if abs(d) < 1e-12:
                if abs(pa[i]) > self.half[i]:
                    return False
                continue
            t1, t2 = (-self.half[i] - pa[i]) / d, (self.half[i] - pa[i]) / d
            near, far = max(near, min(t1, t2)), min(far, max(t1, t2))
            if near > far:
                return False
        return True


def merge_components(base, override):
    """An instance's components set fields of its template's components of the same type."""
    merged = [dict(c) for c in base]
    for comp in override:
        for target in merged:
            if target.get("type") == comp.get("type"):
                target.update(comp)
                break
        else:
            merged.append(dict(comp))
    return merged


def expand(entry):
    """An object as the scene builds it: a prefab entry becomes its template with the
    instance's transform, components and child overrides."""
    if "prefab" not in entry:
        return entry
    template = load_json(os.path.join(ASSETS, entry["prefab"]))
    obj = dict(template)
    for key in ("name", "position", "rotation", "scale", "active", "tag", "layer"):
        if key in entry:
            obj[key] = entry[key]
    obj["components"] = merge_components(template.get("components", []), entry.get("components", []))
    children = [dict(c) for c in template.get("children", [])]
    for path, fields in entry.get("overrides", {}).items():
        for child in children:
            if child.get("name") == path.split("/")[0]:
                child.update({k: v for k, v in fields.items() if k != "components"})
                if "components" in fields:
                    child["components"] = merge_components(child.get("components", []), fields["components"])
    obj["children"] = children + entry.get("children", [])
    return obj


class Level:
    def __init__(self, path):
        self.path = path
        self.boxes = []
        self.waypoints = []
        for entry in load_json(path)["objects"]:
            self.walk(entry, Pose(), False)
        # The boxes by the cells of a coarse grid their footprints touch, for quick look-ups.
        self.cells = {}
        for box in self.boxes:
            for ix in range(math.floor(box.lo[0] / CELL), math.floor(box.hi[0] / CELL) + 1):
                for iz in range(math.floor(box.lo[2] / CELL), math.floor(box.hi[2] / CELL) + 1):
                    self.cells.setdefault((ix, iz), []).append(box)

    def walk(self, entry, parent, moving):
        obj = expand(entry)
        if obj.get("active", True) is False:
            return
        pose = parent.child(obj.get("position", [0, 0, 0]), obj.get("rotation", [0, 0, 0]),
                            obj.get("scale", [1, 1, 1]))
        comps = obj.get("components", [])
        moving = moving or any(c.get("type") == "Rigidbody" for c in comps)
        for c in comps:
            if c.get("type") == "BoxCollider" and not c.get("isTrigger", False) and not moving:
                # A door's panel slides out of the way; it is neither floor nor guard.
                if obj.get("name") != "Panel":
                    self.boxes.append(Box(obj.get("name", "?"), obj.get("layer", "Default"), pose,
                                          c.get("center", [0, 0, 0]), c.get("size", [1, 1, 1])))
            if c.get("type") == "DemoPath":
                self.waypoints = [list(map(float, w)) for w in c.get("Waypoints", [])]
        for child in obj.get("children", []):
            self.walk(child, pose, moving)

    def floor(self, x, y, z):
        """The highest static surface under (x, y, z): its height, or None."""
        return self.floor_box(x, y, z)[0]

    def floor_box(self, x, y, z):
        """The highest static surface under (x, y, z) and its box, or (None, None)."""
        best, under = None, None
        for box in self.cells.get((math.floor(x / CELL), math.floor(z / CELL)), ()):
            h = box.ray_down(x, y, z)
            if h is not None and (best is None or h > best):
                best, under = h, box
        return best, under


# --- measuring ---------------------------------------------------------------------------

def side_walk(level, x, z, height, dx, dz):
    """Walks sideways from (x, z) on the floor at `height`: the distance to where the floor
    ends, and whether a guard (True) or a drop (False) ends it."""
    def ends(d, current):
        h = level.floor(x + dx * d, current + 1.0, z + dz * d)
        if h is None or h < current - STEP_TOLERANCE:
            return False, h
        if h > current + GUARD_RISE:
            return True, h
        return None, h

    d = 0.0
    current = height
    while d < SIDE_REACH:
        d += SIDE_STEP
        guarded, h = ends(d, current)
        if guarded is not None:
            # Find the end to a hundredth between the last two steps.
            inside, outside = d - SIDE_STEP, d
            while outside - inside > 0.005:
                middle = (inside + outside) / 2
                if ends(middle, current)[0] is None:
                    inside = middle
                else:
                    outside = middle
            return (inside + outside) / 2, guarded
        current = h
    return SIDE_REACH, True


def samples(waypoints):
    """Points along the path, STEP apart, with their direction and distance from the start."""
    out, travelled = [], 0.0
    for a, b in zip(waypoints, waypoints[1:]):
        dx, dz = b[0] - a[0], b[2] - a[2]
        length = math.hypot(dx, dz)
        if length < 1e-6:
            continue
        count = max(1, int(length / STEP))
        for i in range(count):
            f = i / count
            out.append((a[0] + dx * f, a[1] + (b[1] - a[1]) * f, a[2] + dz * f, dx / length, dz / length,
                        travelled + length * f, length / count))
        travelled += length
    return out


def leg_of(waypoints, distance):
    """The index of the leg of the path that holds the point `distance` along it."""
    travelled = 0.0
    for i, (a, b) in enumerate(zip(waypoints, waypoints[1:])):
        travelled += math.hypot(b[0] - a[0], b[2] - a[2])
        if distance < travelled - 1e-9:
            return i
    return len(waypoints) - 2


def measure(level):
    # A leg of the path that leaves the floor anywhere is a platform ride or a teleport: the
    # ball does not roll it, so none of it counts.
    legs = {}
    for x, y, z, _, _, s, _ in samples(level.waypoints):
        height, box = level.floor_box(x, y + 3.0, z)
        rolled = height is not None and height >= y - 1.5 and box.layer == "Ground"
        leg = leg_of(level.waypoints, s)
        legs[leg] = legs.get(leg, True) and rolled
    points = []
    for x, y, z, ux, uz, s, ds in samples(level.waypoints):
        if not legs[leg_of(level.waypoints, s)]:
            continue
        height = level.floor(x, y + 3.0, z)
        left, left_guarded = side_walk(level, x, z, height, -uz, ux)
        right, right_guarded = side_walk(level, x, z, height, uz, -ux)
        unguarded = sum(ds for d, guarded in ((left, left_guarded), (right, right_guarded))
                        if not guarded and d <= DROP_NEAR)
        points.append((s, left + right, unguarded))
    narrowest = math.inf
    j = 0
    for s, _, _ in points:
        # The widest cross-section within WINDOW of this point.
        while points[j][0] < s - WINDOW:
            j += 1
        k, widest = j, 0.0
        while k < len(points) and points[k][0] <= s + WINDOW:
            widest = max(widest, points[k][1])
            k += 1
        narrowest = min(narrowest, widest)
    return narrowest, sum(p[2] for p in points)


CAMERA_BACK = (3.0, 5.0)   # the follow camera's distance behind the ball
CAMERA_UP = (2.0, 3.2)     # and its height above the ball
APPROACH = (1.5, 3.0, 4.5)  # where the ball is, this far before a bridge, as it looks on
RUN_UP = 1.5          # the floor a ball needs behind it to come that way
APPROACH_ANGLES = range(-45, 46, 15)  # the ways a ball may come, from the path's own line


def rollable(level, entry, dx, dz, distance):
    """Whether a ball can roll straight to the entry from `distance` before it, along -(dx, dz):
    floor all the way, at the entry's height, with nothing in between."""
    height = entry[1] - 0.5
    d = 0.0
    while d < distance:
        d = min(distance, d + 0.25)
        h = level.floor(entry[0] - dx * d, height + 1.0, entry[2] - dz * d)
        if h is None or abs(h - height) > STEP_TOLERANCE:
            return False
        height = h
    return True


def hidden_bridges(level):
    """Hint boards in the way of the view of a bridge's entry: (board centre, bridge) pairs.
    Wherever the path steps onto a box named like a bridge, the ball is put at points before
    the entry, coming straight or at up to 45 degrees from the path's line over floor it could
    roll on, with the camera behind it; a board on the line from the camera to the entry hides
    the entry."""
    boards = [b for b in level.boxes if b.name == "Board"]
    found = []
    previous = None
    for x, y, z, ux, uz, _, _ in samples(level.waypoints):
        h, box = level.floor_box(x, y + 3.0, z)
        if h is None or h < y - 1.5:
            previous = None
            continue
        if previous is not None and box is not previous and "Bridge" in box.name:
            entry = (x, h + 0.5, z)
            for angle in APPROACH_ANGLES:
                a = math.radians(angle)
                dx, dz = ux * math.cos(a) - uz * math.sin(a), ux * math.sin(a) + uz * math.cos(a)
                for ahead in APPROACH:
                    if not rollable(level, entry, dx, dz, ahead + RUN_UP):
                        break
                    for back in CAMERA_BACK:
                        for up in CAMERA_UP:
                            eye = (x - dx * (ahead + back), entry[1] + up, z - dz * (ahead + back))
                            for board in boards:
                                pair = (tuple(round(c, 1) for c in board.center), box.name)
                                if pair not in found and board.hits_segment(eye, entry):
                                    found.append(pair)
        previous = box
    return found


def autopilot_report(game, level_index, frames):
    with tempfile.TemporaryDirectory() as data:
        report = os.path.join(data, "report.json")
        subprocess.run([game, "--headless", "--no-render", "--data-dir", data, "--level", str(level_index),
                        "--autopilot", "--frames", str(frames), "--report", report],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(report, encoding="utf-8") as f:
            return json.load(f)


def par_time(game, level_index):
    result = autopilot_report(game, level_index, 20000)
    # A level whose route plays on into the next one (the ending) is timed by the first run
    # that stops after its own win.
    frames = 0
    while result.get("scene") != level_index and frames < 20000:
        frames += 120
        result = autopilot_report(game, level_index, frames)
        if result.get("scene") == level_index and result.get("result") != "won":
            result = {"scene": None}
    if result.get("result") != "won":
        sys.exit(f"level {level_index} is not won by the autopilot")
    return int(math.ceil(result["levelTime"] / 5.0) * 5)


def old_par_times():
    """The par times of the README's table, by level number."""
    try:
        with open(README, encoding="utf-8") as f:
            text = f.read()
    except OSError:
        return {}
    times = {}
    for m in re.finditer(r"^\| (\d+) \|.*\| (\d+) s \|$", text, re.M):
        times[int(m.group(1))] = int(m.group(2))
    return times


TEACHING_LEVELS = 3    # Levels 1 to this one keep to wide floor
TEACHING_WIDTH = 3.0


def table(game):
    """The README's table and the faults found: a teaching level narrower than
    TEACHING_WIDTH, a hint board that hides a bridge."""
    scenes = load_json(os.path.join(ASSETS, "build.json"))["scenes"][1:]
    known = old_par_times()
    rows = ["| level | narrowest width | unguarded edge | par time |", "|---|---|---|---|"]
    faults = []
    for index, scene in enumerate(scenes, start=1):
        level = Level(os.path.join(ASSETS, scene))
        narrowest, unguarded = measure(level)
        width = "wide" if narrowest >= 2 * SIDE_REACH else f"{narrowest:.1f}"
        par = par_time(game, index) if game else known.get(index)
        par_text = f"{par} s" if par is not None else "?"
        rows.append(f"| {index} | {width} | {unguarded:.1f} | {par_text} |")
        if index <= TEACHING_LEVELS and narrowest < TEACHING_WIDTH - 0.05:
            faults.append(f"level {index} narrows to {narrowest:.2f}, under {TEACHING_WIDTH}")
        for center, bridge in hidden_bridges(level):
            where = ", ".join(f"{v:.1f}" for v in center)
            faults.append(f"level {index}: the hint board at ({where}) hides the way onto {bridge}")
    return "\n".join(rows), faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--game", help="the ferrolune executable, to measure par times")
    parser.add_argument("--write-readme", action="store_true", help="replace the table in README.md")
    parser.add_argument("--check", action="store_true",
                        help="fail on a fault or when the README's table differs from the scenes")
    args = parser.parse_args()
    text, faults = table(args.game)
    for fault in faults:
        print(fault, file=sys.stderr)
    with open(README, encoding="utf-8") as f:
        readme = f.read()
    begin, end = readme.find(TABLE_BEGIN), readme.find(TABLE_END)
    if (args.write_readme or args.check) and (begin < 0 or end < begin):
        sys.exit(f"README.md has no {TABLE_BEGIN} ... {TABLE_END} block")
    if args.check:
        if readme[begin + len(TABLE_BEGIN):end].strip() != text:
            faults.append("the README's level table is out of date: run tools/levelstats/level_stats.py --write-readme")
            print(faults[-1], file=sys.stderr)
        sys.exit(1 if faults else 0)
    if args.write_readme:
        with open(README, "w", encoding="utf-8") as f:
            f.write(readme[:begin + len(TABLE_BEGIN)] + "\n" + text + "\n" + readme[end:])
    print(text)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
