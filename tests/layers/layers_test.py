"""The include checker on small trees of its own, each with one include that is or is not
allowed."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import faithful_marks  # noqa: E402
import layers  # noqa: E402

HACKING = """# Working on it

### Who includes whom

| Folder | May include |
|---|---|
| `base/` | — |
| `middle/` | `base/` |
| `host/*/` | `base/` |
| `tests/` | `middle/`, `host/*/`, `base/` |

### Headers kept for their own folder

| Header | Kept also for |
|---|---|
| `base/fast.h`, `base/faster.h` | `tests/` |
| `base/deep.h` | `middle/`, `tests/` |

## Next section

| Not | The table |
|---|---|
| `base/` | `middle/` |
"""


def faults_in(files, hacking=HACKING):
    """The checker's faults for a tree of {path: text}."""
    with tempfile.TemporaryDirectory() as root:
        with open(os.path.join(root, "HACKING.md"), "w", encoding="utf-8") as f:
            f.write(hacking)
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        return layers.wrong_includes(root, layers.read_table(hacking), layers.read_own_headers(hacking))


class IncludeCases(unittest.TestCase):
    def test_each_include_is_judged_by_its_folders_row(self):
        cases = [
            # (file, include, allowed)
            ("middle/a.cpp", "base/b.h", True),
            ("middle/a.cpp", "middle/c.h", True),
            ("base/b.h", "middle/c.h", False),  # upwards; the second table is no table of it
            ("host/one/x.cpp", "base/b.h", True),
            ("host/one/x.cpp", "host/one/y.h", True),
            ("host/one/x.cpp", "host/two/z.h", False),  # one backend never includes another
            ("host/one/x.cpp", "middle/c.h", False),
            ("tests/m/t.cpp", "host/two/z.h", True),
            ("tests/m/t.cpp", "tests/support/rig.h", True),  # all of tests/ is one folder
            ("middle/a.cpp", "tests/support/rig.h", False),
            ("middle/a.cpp", "elsewhere/e.h", False),  # a folder the table does not know
        ]
        for source, target, allowed in cases:
            with self.subTest(source=source, target=target):
                faults = faults_in({source: f'#include <vector>\n  #  include "{target}"\n'})
                if allowed:
                    self.assertEqual(faults, [])
                else:
                    self.assertEqual(len(faults), 1)
                    self.assertTrue(faults[0].startswith(f"{source}:2: "), faults[0])
                    self.assertIn(target, faults[0])

    def test_a_kept_header_is_for_its_folder_and_those_named_and_no_header_hands_it_on(self):
        cases = [
            # (file, include, the fault's words, or None)
            ("base/b.cpp", "base/fast.h", None),
            ("base/faster.h", "base/fast.h", None),  # one kept header may include another
            ("tests/m/t.h", "base/fast.h", None),
            ("middle/a.cpp", "base/fast.h", "middle/ may not include base/fast.h, which is kept for base/, tests/"),
            ("base/b.h", "base/fast.h", "base/b.h is seen from middle/, so it may not include base/fast.h"),
            ("middle/m.h", "base/deep.h", None),  # only tests/ sees middle/, and deep.h is theirs too
            ("host/one/x.cpp", "base/deep.h", "host/one/ may not include base/deep.h"),
        ]
        for source, target, fault in cases:
            with self.subTest(source=source, target=target):
                faults = faults_in({source: f'#include "{target}"\n'})
                if fault is None:
                    self.assertEqual(faults, [])
                else:
                    self.assertEqual(len(faults), 1)
                    self.assertTrue(faults[0].startswith(f"{source}:1: {fault}"), faults[0])

    def test_a_file_in_a_folder_without_a_row_is_named(self):
        self.assertEqual(faults_in({"stray/s.cpp": "int s;\n"}), ["stray/s.cpp: its folder is not in the table"])

    def test_build_trees_are_not_read(self):
        self.assertEqual(faults_in({"build-x/base/b.h": '#include "middle/c.h"\n', "base/b.h": ""}), [])

    def test_a_guide_without_the_table_is_an_error(self):
        for text in ["# Nothing here\n", "### Who includes whom\n\nNo table.\n"]:
            with self.subTest(text=text), self.assertRaises(layers.TableError):
                layers.read_table(text)

    def test_the_real_guide_has_a_row_for_every_program_folder(self):
        root = os.path.join(os.path.dirname(__file__), "..", "..")
        with open(os.path.join(root, "HACKING.md"), encoding="utf-8") as f:
            text = f.read()
        table = layers.read_table(text)
        self.assertIn("chart/projection.h", layers.read_own_headers(text))
        for folder in ["text", "machine", "files", "catalogue", "setup", "chart", "app", "host/*", "tests"]:
            self.assertIn(folder, table)
        self.assertEqual(table["text"], [])


class FaithfulMarks(unittest.TestCase):
    def test_entries_and_marks_must_name_each_other(self):
        faithful = "# Kept\n\n## Kept\n\n### The clock\n\ntext\n\n### The keys\n\n### Unmarked\n"
        files = {
            "a/clock.cpp": '// Behind (FAITHFUL.md, "The clock").\n',
            "a/keys.h": '// FAITHFUL.md, "The keys" and "The clocks".\n',
            "a/plain.h": '// "The clock" without the file named is no mark.\n',
        }
        with tempfile.TemporaryDirectory() as root:
            with open(os.path.join(root, "FAITHFUL.md"), "w", encoding="utf-8") as f:
                f.write(faithful)
            for path, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.write(text)
            self.assertEqual(
                faithful_marks.faults(root),
                [
                    'a/keys.h:1: FAITHFUL.md has no entry "The clocks"',
                    'FAITHFUL.md: "Unmarked" is marked nowhere in the code',
                ],
            )


if __name__ == "__main__":
    unittest.main()
