#!/usr/bin/env python3
"""The include graph of game/: its rooms (the folders, and "top" for the files beside them) as
nodes, one edge per room pair with the number of include lines behind it. Says whether the graph
has a cycle and, when it has none, the rooms in an order where each includes only those before it.

  tools/rooms/room_graph.py            the working tree
  tools/rooms/room_graph.py --at REV   the tree of a git revision (for example main, or 81467c9)
  --dot                                the graph in Graphviz's dot language instead

Exit status 1 when the graph has a cycle.
"""
import argparse
import re
import subprocess
import sys
from collections import defaultdict
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*"game/([^"]+)"', re.M)
ROOT = Path(__file__).resolve().parents[2]


def room_of(path):
    parts = path.split("/")
    return parts[0] if len(parts) > 1 else "top"


def sources(rev):
    """(path below game/, text) of every .h and .cpp of game/."""
    if rev is None:
        for f in sorted((ROOT / "game").rglob("*")):
            if f.suffix in (".h", ".cpp"):
                yield f.relative_to(ROOT / "game").as_posix(), f.read_text(encoding="utf-8")
        return
    names = subprocess.run(["git", "-C", str(ROOT), "ls-tree", "-r", "--name-only", rev, "game/"],
                           check=True, capture_output=True, text=True).stdout.split()
    for name in names:
        if name.endswith((".h", ".cpp")):
            text = subprocess.run(["git", "-C", str(ROOT), "show", f"{rev}:{name}"],
                                  check=True, capture_output=True, text=True).stdout
            yield name[len("game/"):], text


def graph(rev):
    rooms, edges = set(), defaultdict(int)
    for path, text in sources(rev):
        src = room_of(path)
        rooms.add(src)
        for target in INCLUDE.findall(text):
            dst = room_of(target)
            rooms.add(dst)
            if dst != src:
                edges[(src, dst)] += 1
    return rooms, edges


def order(rooms, edges):
    """Rooms so that each includes only rooms before it; None when there is a cycle."""
    uses = {r: {d for (s, d) in edges if s == r} for r in rooms}
    done, result = set(), []
    while len(done) < len(rooms):
        ready = sorted(r for r in rooms if r not in done and uses[r] <= done)
        if not ready:
            return None
        done.update(ready)
        result.append(ready)
    return result


def cycle(rooms, edges):
    """One cycle of rooms, found by walking from a room until one repeats."""
    uses = {r: sorted(d for (s, d) in edges if s == r) for r in rooms}
    # Only rooms on a cycle or leading into one are left once the rooms that use none are peeled off.
    left = set(rooms)
    while True:
        peel = {r for r in left if not (set(uses[r]) & left)}
        if not peel:
            break
        left -= peel
    start = min(left)
    path, seen = [start], {start: 0}
    while True:
        nxt = next(d for d in uses[path[-1]] if d in left)
        if nxt in seen:
            return path[seen[nxt]:] + [nxt]
        seen[nxt] = len(path)
        path.append(nxt)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--at", metavar="REV", help="read game/ at this git revision")
    ap.add_argument("--dot", action="store_true", help="print the graph in dot")
    args = ap.parse_args()
    rooms, edges = graph(args.at)
    if args.dot:
        print("digraph rooms {")
        for (s, d), n in sorted(edges.items()):
            print(f'  "{s}" -> "{d}" [label="{n}"];')
        print("}")
    else:
        for (s, d), n in sorted(edges.items()):
            print(f"{s} -> {d}  ({n} include{'s' if n > 1 else ''})")
    layers = order(rooms, edges)
    if layers is None:
        print("cycle: " + " -> ".join(cycle(rooms, edges)), file=sys.stderr)
        return 1
    print("no cycle; from the bottom up: " + " → ".join(", ".join(layer) for layer in layers),
          file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
