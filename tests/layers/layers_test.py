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
        return layers.wrong_includes(root, layers.read_table(hacking))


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
            table = layers.read_table(f.read())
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
