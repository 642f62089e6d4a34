#!/usr/bin/env python3
"""Checks every C++ file's includes against the tables of who may include whom in HACKING.md.

    tests/layers/layers.py [SOURCE_DIR]

Every library exports the repository root as its include path and every test links
everything, so neither the compiler nor the linker would notice an include that runs the
wrong way; this does. The first table says which folders each folder may include; the
second names the headers kept for their own folder and a few others, which no header that
other folders see may include. Exits 1 and names each wrong include, 0 when there is none.
"""

import fnmatch
import os
import re
import sys

TABLE_HEADING = "### Who includes whom"
OWN_HEADINGS = "### Headers kept for their own folder"
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
FOLDER = re.compile(r"`([^`]+)/`")
HEADER = re.compile(r"`([^`]+\.h)`")
# Folders that hold no source of the program: build trees, the package's own, fetched sources.
SKIPPED = ("build", "obj-", ".")


class TableError(Exception):
    pass


def table_rows(hacking_text, heading):
    """The rows of the first table under heading, each as its two cells."""
    lines = hacking_text.splitlines()
    try:
        start = next(i for i, line in enumerate(lines) if line.strip() == heading)
    except StopIteration:
        raise TableError(f'HACKING.md has no "{heading}" section') from None
    body = []
    for line in lines[start + 1 :]:
        if line.startswith("|"):
            body.append(line)
        elif body or line.startswith("#"):
            break
    if len(body) < 3:
        raise TableError(f'the "{heading}" section has no table')
    rows = []
    for line in body[2:]:  # the header and its rule
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) != 2:
            raise TableError(f"a row of the table has not two cells: {line}")
        rows.append(cells)
    return rows


def read_rows(hacking_text, heading, names):
    """The table under heading: {each name the pattern names finds in a row's first cell:
    the folder patterns of its second}."""
    rows = {}
    for first, second in table_rows(hacking_text, heading):
        for name in names.findall(first):
            if name in rows:
                raise TableError(f"{name} has two rows")
            rows[name] = FOLDER.findall(second)
    return rows


def read_table(hacking_text):
    """The table under TABLE_HEADING: {folder pattern: [folder patterns it may include]}."""
    return read_rows(hacking_text, TABLE_HEADING, FOLDER)


def read_own_headers(hacking_text):
    """The table under OWN_HEADINGS: {header path: [folder patterns besides its own that may
    include it]}."""
    return read_rows(hacking_text, OWN_HEADINGS, HEADER)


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


def seen_from(folder, table):
    """The folder patterns whose rows let them include the headers of folder."""
    return [row for row, allowed in table.items() if any(fnmatch.fnmatchcase(folder, a) for a in allowed)]


def own_header_fault(path, folder, target, table, own):
    """What is wrong with path, in folder, including the kept header target, or None."""
    home = row_of(target, table)[1]
    keepers = [home] + own[target]
    if not any(fnmatch.fnmatchcase(folder, k) for k in keepers):
        return f"{folder}/ may not include {target}, which is kept for {', '.join(k + '/' for k in keepers)}"
    if path.endswith(".h") and path not in own:
        # A header other folders see would hand the kept one on to them.
        for seer in seen_from(folder, table):
            if not any(fnmatch.fnmatchcase(seer, k) for k in keepers):
                return f"{path} is seen from {seer}/, so it may not include {target}"
    return None


def wrong_includes(root, table, own=None):
    """Each wrong include as 'file:line: what is wrong'."""
    own = own or {}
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
                elif target in own:
                    fault = own_header_fault(path, folder, target, table, own)
                    if fault:
                        faults.append(f"{path}:{number}: {fault}")
    return faults


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    try:
        with open(os.path.join(root, "HACKING.md"), encoding="utf-8") as hacking:
            text = hacking.read()
        table = read_table(text)
        own = read_own_headers(text)
    except TableError as error:
        print(f"layers: {error}", file=sys.stderr)
        return 1
    faults = wrong_includes(root, table, own)
    for header in own:
        if not os.path.exists(os.path.join(root, header)):
            faults.append(f"HACKING.md: {header} is kept for its folder but there is no such file")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
