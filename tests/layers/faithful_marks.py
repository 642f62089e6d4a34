#!/usr/bin/env python3
"""Checks that every entry of FAITHFUL.md is marked in the code, and every mark names one.

    tests/layers/faithful_marks.py [SOURCE_DIR]

An entry is a "### " heading of FAITHFUL.md; a mark is a comment in a C++ file that says
FAITHFUL.md and then the entry's heading in double quotes (several on one line may follow).
Exits 1 and says what is amiss, 0 when nothing is.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
from layers import source_files  # noqa: E402

QUOTED = re.compile(r'"([^"]+)"')


def entries(faithful_text):
    return [line[4:].strip() for line in faithful_text.splitlines() if line.startswith("### ")]


def marks(root):
    """(path:line, entry named) for each mark."""
    found = []
    for path in source_files(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as lines:
            for number, line in enumerate(lines, 1):
                at = line.find("FAITHFUL.md")
                if at < 0:
                    continue
                for name in QUOTED.findall(line[at:]):
                    found.append((f"{path}:{number}", name))
    return found


def faults(root):
    with open(os.path.join(root, "FAITHFUL.md"), encoding="utf-8") as faithful:
        known = entries(faithful.read())
    found = marks(root)
    named = {name for _, name in found}
    problems = [f'{where}: FAITHFUL.md has no entry "{name}"' for where, name in found if name not in known]
    problems += [f'FAITHFUL.md: "{entry}" is marked nowhere in the code' for entry in known if entry not in named]
    return problems


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    problems = faults(root)
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
