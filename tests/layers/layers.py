#!/usr/bin/env python3
"""Checks every C++ file's includes against the table of who may include whom in HACKING.md.

    tests/layers/layers.py [SOURCE_DIR]

Every library exports the repository root as its include path and every test links
everything, so neither the compiler nor the linker would notice an include that runs the
wrong way; this does. Exits 1 and names each wrong include, 0 when there is none.
"""

import fnmatch
import os
import re
import sys

TABLE_HEADING = "### Who includes whom"
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
FOLDER = re.compile(r"`([^`]+)/`")
# Folders that hold no source of the program: build trees, the package's own, fetched sources.
SKIPPED = ("build", "obj-", ".")


class TableError(Exception):
    pass


def read_table(hacking_text):
    """The table under TABLE_HEADING: {folder pattern: [folder patterns it may include]}."""
    lines = hacking_text.splitlines()
    try:
        start = next(i for i, line in enumerate(lines) if line.strip() == TABLE_HEADING)
    except StopIteration:
        raise TableError(f'HACKING.md has no "{TABLE_HEADING}" section') from None
    table = {}
    body = []
    for line in lines[start + 1 :]:
        if line.startswith("|"):
            body.append(line)
        elif body:
            break
    for line in body[2:]:  # the header and its rule
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) != 2:
            raise TableError(f"a row of the table has not two cells: {line}")
        allowed = FOLDER.findall(cells[1])
        for folder in FOLDER.findall(cells[0]):
            if folder in table:
                raise TableError(f"{folder}/ has two rows")
            table[folder] = allowed
    if not table:
        raise TableError(f'the "{TABLE_HEADING}" section has no table')
    return table


def row_of(path, table):
    """The table's folder pattern that the file at path (relative, with /) belongs to, and
    the folder itself: the outermost of its folders that a pattern matches (host/*/ makes
    each backend a folder of its own)."""
    parts = path.split("/")[:-1]
    best = None
    for depth in range(1, len(parts) + 1):
        folder = "/".join(parts[:depth])
        for pattern in table:
            if fnmatch.fnmatchcase(folder, pattern) and (best is None or len(pattern) > len(best[0])):
                best = (pattern, folder)
        if best:
            return best
    return None


def may_include(source_folder, source_pattern, target_path, table):
    target = row_of(target_path, table)
    if target is None:
        return False
    _, target_folder = target
    if target_folder == source_folder:
        return True
    return any(fnmatch.fnmatchcase(target_folder, allowed) for allowed in table[source_pattern])


def source_files(root):
    for directory, folders, files in os.walk(root):
        folders[:] = sorted(f for f in folders if not f.startswith(SKIPPED) and not (directory == root and f == "debian"))
        for name in sorted(files):
            if name.endswith((".cpp", ".h")):
                yield os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/")


def wrong_includes(root, table):
    """Each wrong include as 'file:line: what is wrong'."""
    faults = []
    for path in source_files(root):
        source = row_of(path, table)
        if source is None:
            faults.append(f"{path}: its folder is not in the table")
            continue
        pattern, folder = source
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as lines:
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match or "/" not in match.group(1):
                    continue
                target = match.group(1)
                if not may_include(folder, pattern, target, table):
                    target_row = row_of(target, table)
                    where = f"{target_row[1]}/" if target_row else "a folder not in the table"
                    faults.append(f"{path}:{number}: {folder}/ may not include {where} ({target})")
    return faults


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    try:
        with open(os.path.join(root, "HACKING.md"), encoding="utf-8") as hacking:
            table = read_table(hacking.read())
    except TableError as error:
        print(f"layers: {error}", file=sys.stderr)
        return 1
    faults = wrong_includes(root, table)
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
