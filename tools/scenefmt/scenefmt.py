#!/usr/bin/env python3
"""Lays out scene and prefab files (JSON with // and /* */ comments) one way, so that a diff
shows what changed and not how it was typed:

    python3 tools/scenefmt/scenefmt.py FILE...           # rewrite the files in place
    python3 tools/scenefmt/scenefmt.py --check FILE...   # list the files it would change
    python3 tools/scenefmt/scenefmt.py --all             # rewrite every shipped file
    python3 tools/scenefmt/scenefmt.py --check           # list the shipped files it would change

Every value is kept as written (numbers, strings and their escapes are copied token by token),
and so is every comment and every blank line between the objects of a list. The layout:
a value that fits on its line stays on it; an object's fields flow along its line and wrap
under its first field; a component list of more than one component puts each component on a
line of its own, and so do the lists of objects, children and other objects; a long array of
numbers or points wraps, filling its lines. Formatting a formatted file changes nothing.

The menu's files are written by tools/menu/make_menu.py and are left to it.
"""

import argparse
import glob
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
WIDTH = 120
# Lists whose entries each take a line of their own, however short.
OWN_LINES = {"objects", "children"}
COMPONENTS = "components"


class FormatError(Exception):
    pass


# --- reading -----------------------------------------------------------------------------

def tokens(text):
    """(kind, text, blank_line_before) for each token: punct, string, atom, comment."""
    i, n, out, newlines = 0, len(text), [], 0
    while i < n:
        c = text[i]
        if c in " \t\r":
            i += 1
        elif c == "\n":
            newlines += 1
            i += 1
        elif c in "{}[]:,":
            out.append(("punct", c, newlines > 1))
            newlines = 0
            i += 1
        elif c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            if j >= n:
                raise FormatError("a string runs to the end of the file")
            out.append(("string", text[i:j + 1], newlines > 1))
            newlines = 0
            i = j + 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(("comment", text[i:j].rstrip(), newlines > 1))
            newlines = 0
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            if j < 0:
                raise FormatError("a comment runs to the end of the file")
            out.append(("comment", text[i:j + 2], newlines > 1))
            newlines = 0
            i = j + 2
        else:
            j = i
            while j < n and text[j] not in " \t\r\n{}[]:,\"/":
                j += 1
            if j == i:
                raise FormatError(f"unexpected {text[i]!r}")
            out.append(("atom", text[i:j], newlines > 1))
            newlines = 0
            i = j
    return out


class Node:
    """An object (entries of Entry with keys), an array (entries without) or an atom."""

    def __init__(self, kind, text=None):
        self.kind = kind  # "object", "array", "atom"
        self.text = text
        self.entries = []
        self.tail = []  # comments before the closing bracket


class Entry:
    def __init__(self, key, value, comments, blank):
        self.key, self.value, self.comments, self.blank = key, value, comments, blank


class Parser:
    def __init__(self, text):
        self.toks = tokens(text)
        self.pos = 0

    def peek(self):
        return self.toks[self.pos] if self.pos < len(self.toks) else ("end", "", False)

    def take(self):
        tok = self.peek()
        self.pos += 1
        return tok

    def comments(self):
        found, blank = [], self.peek()[2]
        while self.peek()[0] == "comment":
            found.append(self.take()[1])
        return found, blank

    def document(self):
        lead, _ = self.comments()
        value = self.value()
        trail, _ = self.comments()
        if self.peek()[0] != "end":
            raise FormatError("text after the document")
        return lead, value, trail

    def value(self):
        kind, text, _ = self.take()
        if kind in ("string", "atom"):
            return Node("atom", text)
        if kind != "punct" or text not in ("{", "["):
            raise FormatError(f"expected a value, found {text!r}" if kind != "end" else "the file ends inside a value")
        node = Node("object" if text == "{" else "array")
        close = "}" if text == "{" else "]"
        while True:
            found, blank = self.comments()
            if self.peek()[1] == close:
                self.take()
                node.tail = found
                return node
            key = None
            if node.kind == "object":
                kind, key, _ = self.take()
                if kind != "string":
                    raise FormatError(f"expected a key, found {key!r}")
                if self.take()[1] != ":":
                    raise FormatError(f"expected ':' after {key}")
                more, _ = self.comments()
                found += more
            node.entries.append(Entry(key, self.value(), found, blank))
            more, _ = self.comments()
            if more:  # a comment after a value belongs to the next entry
                self.pending_comments(more)
            sep = self.take()[1]
            if sep == close:
                node.tail = self._leftover()
                return node
            if sep != ",":
                raise FormatError(f"expected ',' or {close!r}, found {sep!r}")
            node.entries[-1].next_comments = self._leftover()

    # Comments found between a value and its comma move to the entry after it.
    def pending_comments(self, found):
        self._held = getattr(self, "_held", []) + found

    def _leftover(self):
        held, self._held = getattr(self, "_held", []), []
        return held


def attach_held(node):
    """Moves comments found after an entry's value onto the next entry (or the list's end)."""
    if node.kind == "atom":
        return
    for i, entry in enumerate(node.entries):
        held = getattr(entry, "next_comments", [])
        if held:
            if i + 1 < len(node.entries):
                node.entries[i + 1].comments = held + node.entries[i + 1].comments
            else:
                node.tail = held + node.tail
        attach_held(entry.value)


# --- writing -----------------------------------------------------------------------------

def name(entry):
    return entry.key[1:-1] if entry.key is not None else None


def has_comments(node):
    if node.kind == "atom":
        return False
    return bool(node.tail) or any(e.comments or has_comments(e.value) for e in node.entries)


def flat(node):
    if node.kind == "atom":
        return node.text
    inner = ", ".join((e.key + ": " if e.key is not None else "") + flat(e.value) for e in node.entries)
    return ("{" if node.kind == "object" else "[") + inner + ("}" if node.kind == "object" else "]")


def must_break(node, key):
    """Whether node takes more than one line wherever it stands."""
    if node.kind == "atom":
        return False
    if has_comments(node):
        return True
    if node.kind == "array" and node.entries and (key in OWN_LINES or (key == COMPONENTS and len(node.entries) > 1)):
        return True
    return any(must_break(e.value, name(e)) for e in node.entries)


def comment_lines(comments, col):
    return "".join(" " * col + c + "\n" for c in comments)


def last_line_col(text):
    return len(text) - text.rfind("\n") - 1


def fmt(node, col, key=None, keycol=None):
    """The text of node starting at column col; keycol is where its field's key starts (none
    for an entry of a list). A keyed value that breaks puts its entries on new lines two
    columns in from its key."""
    if node.kind == "atom":
        return node.text
    text = flat(node)
    if not must_break(node, key) and col + len(text) <= WIDTH:
        return text
    if node.kind == "object":
        if keycol is None:
            return fmt_fields(node, col + 1, False)
        return fmt_fields(node, keycol + 2, True)
    if all(simple(e.value) for e in node.entries) and not has_comments(node) and key not in OWN_LINES:
        return fmt_filled(node, col)
    return fmt_lines(node, col + 1 if keycol is None else keycol + 2)


def fmt_fields(node, inner, open_line):
    """An object's fields flow along its lines at column inner; a field that breaks, or holds
    a list of components or objects, starts a line of its own."""
    out, line_col, start = "{", inner, True
    for i, e in enumerate(node.entries):
        end = "" if i == len(node.entries) - 1 else ","
        head = e.key + ": "
        piece = head + flat(e.value) + end
        fits = not e.comments and not must_break(e.value, name(e)) and line_col + len(piece) <= WIDTH
        alone = name(e) in OWN_LINES or name(e) == COMPONENTS
        if fits and not alone and not (start and open_line):
            out += ("" if start else " ") + piece
            line_col += (0 if start else 1) + len(piece)
        else:
            if not (start and not open_line and not e.comments):
                out += "\n" + ("\n" if e.blank and not start else "") + comment_lines(e.comments, inner) + " " * inner
            out += head + fmt(e.value, inner + len(head), name(e), inner) + end
            line_col = last_line_col(out)
        start = False
    if node.tail:
        out += "\n" + comment_lines(node.tail, inner).rstrip("\n")
    return out + "}"


def simple(node):
    """A number, a string, or an array of them: such entries fill their lines."""
    return node.kind == "atom" or (node.kind == "array" and all(e.value.kind == "atom" for e in node.entries))


def fmt_filled(node, col):
    """A long array of numbers or points: as many entries on each line as fit."""
    inner, out, line_col = col + 1, "[", col + 1
    for i, e in enumerate(node.entries):
        piece = flat(e.value) + ("" if i == len(node.entries) - 1 else ",")
        if i and line_col + 1 + len(piece) > WIDTH:
            out += "\n" + " " * inner + piece
            line_col = inner + len(piece)
        else:
            out += (" " if i else "") + piece
            line_col += (1 if i else 0) + len(piece)
    return out + "]"


def fmt_lines(node, inner, close_alone=False, outer=0):
    """One entry per line at column inner."""
    out = "["
    for i, e in enumerate(node.entries):
        end = "" if i == len(node.entries) - 1 else ","
        out += "\n" + ("\n" if e.blank and i else "") + comment_lines(e.comments, inner) + " " * inner
        out += fmt(e.value, inner) + end
    if node.tail:
        out += "\n" + comment_lines(node.tail, inner).rstrip("\n")
    return out + ("\n" + " " * outer + "]" if close_alone else "]")


def fmt_document(node):
    """The file's own object opens on a line of its own, its fields at two; a scene's list of
    objects holds one per line at four and closes on a line of its own."""
    if node.kind != "object":
        return fmt(node, 0)
    if any(name(e) == "objects" for e in node.entries):
        out = "{"
        for i, e in enumerate(node.entries):
            end = "" if i == len(node.entries) - 1 else ","
            out += "\n" + ("\n" if e.blank and i else "") + comment_lines(e.comments, 2) + "  " + e.key + ": "
            if name(e) == "objects" and e.value.kind == "array":
                out += fmt_lines(e.value, 4, True, 2) + end
            else:
                out += fmt(e.value, 4 + len(e.key), name(e), 2) + end
        if node.tail:
            out += "\n" + comment_lines(node.tail, 2).rstrip("\n")
        return out + "\n}"
    body = fmt_fields(node, 2, True)
    return body[:-1] + "\n}"


def format_text(text):
    lead, value, trail = Parser(text).document()
    attach_held(value)
    return "".join(c + "\n" for c in lead) + fmt_document(value) + "\n" + "".join(c + "\n" for c in trail)


# --- the command -------------------------------------------------------------------------

def shipped():
    files = glob.glob(os.path.join(ROOT, "assets", "scenes", "levels", "**", "*.scene"), recursive=True)
    files += glob.glob(os.path.join(ROOT, "assets", "scenes", "examples", "*.scene"))
    files += glob.glob(os.path.join(ROOT, "assets", "prefabs", "*.prefab"))
    return sorted(files)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="change nothing; fail when a file is not formatted")
    ap.add_argument("--all", action="store_true", help="the shipped levels, examples and templates")
    ap.add_argument("files", nargs="*", help="scene or prefab files")
    args = ap.parse_args()
    if args.all and args.files:
        ap.error("--all takes no files")
    files = args.files or (shipped() if args.all or args.check else [])
    if not files:
        ap.error("no files given (or --all)")
    stale = []
    for path in files:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        try:
            out = format_text(text)
        except FormatError as e:
            print(f"{path}: {e}", file=sys.stderr)
            return 2
        if out != text:
            stale.append(path)
            if not args.check:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(out)
    if args.check and stale:
        for path in stale:
            print(f"{os.path.relpath(path, ROOT)}: not formatted (python3 tools/scenefmt/scenefmt.py FILE)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
