#!/usr/bin/env python3
"""The scene formatter keeps every token (values as written, comments in order), and a
formatted file formats to itself: on a table of awkward cases and on every shipped file."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scenefmt  # noqa: E402


def significant(text):
    """The values and punctuation in order, and the comments in order (a comment between a
    value and its comma moves past the comma)."""
    toks = scenefmt.tokens(text)
    return [t for k, t, _ in toks if k != "comment"], [t for k, t, _ in toks if k == "comment"]


CASES = {
    "numbers as written": '{"objects": [{"name": "A", "position": [1.0, -0.0, 5.000], "scale": [1e-3, 2E+2, 0.30000000000000004]}]}',
    "strings with escapes and comment marks": '{"objects": [{"name": "say \\"hi\\" // not a comment", "tag": "a/*b*/c"}]}',
    "comments everywhere": '// head\n{\n  // lead\n  "objects": [ // after the bracket\n    {"name": "A"} /* after a value */,\n'
                           '    // before B\n    {"name": "B"}\n    // at the end\n  ]\n}\n// tail\n',
    "blank lines between objects": '{"objects": [{"name": "A"},\n\n  {"name": "B"},\n  {"name": "C"}]}',
    "a long list of points": '{"objects": [{"name": "Demo Path", "components": [{"type": "DemoPath", "Waypoints": ['
                             + ", ".join(f"[{i}, 0.5, {i * 1.5}]" for i in range(40)) + "]}]}]}",
    "a template": '// A template.\n{"name": "T", "layer": "Trigger", "components": [{"type": "BoxCollider", "isTrigger": true},'
                  ' {"type": "Trigger"}], "children": [{"name": "C", "components": [{"type": "MeshRenderer", "mesh": "primitive:Cube"}]}]}',
    "empty lists": '{"objects": [{"name": "A", "children": [], "components": []}]}',
}


class FormatterTest(unittest.TestCase):
    def check(self, what, text):
        once = scenefmt.format_text(text)
        self.assertEqual(significant(once), significant(text), f"{what}: a token changed")
        self.assertEqual(scenefmt.format_text(once), once, f"{what}: formatting twice changes it")
        for line in once.splitlines():
            self.assertEqual(line, line.rstrip(), f"{what}: trailing blanks")
        return once

    def test_awkward_cases_keep_every_token_and_are_stable(self):
        for what, text in CASES.items():
            with self.subTest(what):
                self.check(what, text)

    def test_each_component_of_a_list_takes_a_line_and_long_arrays_break(self):
        out = self.check("template", CASES["a template"])
        self.assertIn('\n    {"type": "BoxCollider", "isTrigger": true},\n    {"type": "Trigger"}]', out)
        points = self.check("points", CASES["a long list of points"])
        self.assertTrue(all(len(line) <= scenefmt.WIDTH for line in points.splitlines()))
        self.assertGreater(points.count("\n"), 4)

    def test_blank_lines_between_objects_stay(self):
        self.assertIn('{"name": "A"},\n\n    {"name": "B"},\n    {"name": "C"}',
                      self.check("blank", CASES["blank lines between objects"]))

    def test_broken_input_is_one_error(self):
        for text in ('{"objects": [', '{"objects" [1]}', '{"a": "no end}', '{"a": 1} 2'):
            with self.subTest(text):
                with self.assertRaises(scenefmt.FormatError):
                    scenefmt.format_text(text)

    def test_every_shipped_file_keeps_every_token_and_is_stable(self):
        for path in scenefmt.shipped():
            with self.subTest(os.path.relpath(path, scenefmt.ROOT)):
                with open(path, encoding="utf-8") as f:
                    self.check(path, f.read())


if __name__ == "__main__":
    unittest.main()
