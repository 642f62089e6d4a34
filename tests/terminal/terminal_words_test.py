"""The overlays' words as text in a real terminal: starchart-term in tmux, its pane captured
with its colours, as someone reads the chart at 80x25 and 160x50.

usage: terminal_words_test.py PROGRAM DATA_DIRECTORY PANE_TO_PNG [unittest arguments]
Exits with 77 (skipped) when tmux is missing.
"""

import importlib.machinery
import os
import shutil
import subprocess
import sys
import tempfile
import time
import types
import unittest

PROGRAM = DATA = PANE_TO_PNG = None
PATIENCE = 30.0
UP, ENTER = "Up", "Enter"

BLACK, BLUE = (0, 0, 0), (0, 0, 170)  # the sky and the figures' lines
GREEN = (0, 170, 0)  # the cross and the frame
PLANETS = {"Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune"}
# The view: the bundled setup's evening, the widest field, looking south.
VIEW = ["--zoom", "0.1", "--look", "180", "40"]


def load_pane_reader():
    loader = importlib.machinery.SourceFileLoader("pane_to_png", PANE_TO_PNG)
    module = types.ModuleType(loader.name)
    loader.exec_module(module)
    return module


def known_words():
    """Every word a label may be: the constellations' names and abbreviations, the stars'
    proper names and the bodies', each cut at its spaces."""
    words = set(PLANETS)
    with open(os.path.join(DATA, "constellation_figures.txt"), encoding="utf-8") as figures:
        for line in figures:
            fields = line.split()
            if fields and fields[0] == "name":
                words.update(fields[1:])
    with open(os.path.join(DATA, "star-names.tsv"), encoding="utf-8") as names:
        for line in names:
            if not line.startswith("#") and line.strip():
                words.update(line.split("\t")[0].split())
    return words


def is_letter(char):
    return " " < char < "\x7f"


def is_sextant(char):
    return 0x1FB00 <= ord(char) <= 0x1FB3B


class TerminalWordsTest(unittest.TestCase):
    def setUp(self):
        self.reader = load_pane_reader()
        self.directory = tempfile.mkdtemp(prefix="starchart-words-test-")
        for name in ("STARS.DAT", "SETUP"):
            shutil.copy(os.path.join(DATA, name), self.directory)
        self.sockets = []

    def tearDown(self):
        for socket in self.sockets:
            subprocess.run(["tmux", "-L", socket, "kill-server"], capture_output=True)
        shutil.rmtree(self.directory, ignore_errors=True)

    def chart(self, columns, rows, options):
        """The pane's cells once the chart has been plotted and stays as it is, and the
        tmux socket of the session."""
        socket = "starchart-words-%d-%s-%d" % (os.getpid(), self._testMethodName, len(self.sockets))
        self.sockets.append(socket)
        command = " ".join([PROGRAM] + VIEW + options) + "; sleep 60"
        subprocess.run(["tmux", "-L", socket, "-f", "/dev/null", "new-session", "-d", "-x", str(columns),
                        "-y", str(rows), "-c", self.directory, "-e", "TERM=xterm-256color", command], check=True)
        self.wait_until(lambda: "MENU" in self.capture(socket), socket, "the menu")
        self.keys(socket, UP, UP, ENTER)  # "plot stars"
        return self.settled(socket, columns, rows), socket

    def capture(self, socket):
        return subprocess.run(["tmux", "-L", socket, "capture-pane", "-p", "-e"], capture_output=True, text=True,
                              check=True).stdout

    def keys(self, socket, *keys):
        for key in keys:
            subprocess.run(["tmux", "-L", socket, "send-keys", key], check=True)
            time.sleep(0.1)

    def settled(self, socket, columns, rows, drawn=None):
        """The pane's cells once it shows the chart and has stayed the same for a while."""
        shown = [None]
        drawn = drawn or (lambda now: "MENU" not in now and any(0x2580 <= ord(char) <= 0x259F or is_sextant(char)
                                                                for char in now))

        def unchanged():
            now = self.capture(socket)
            same = now == shown[0] and drawn(now)
            shown[0] = now
            return same

        self.wait_until(unchanged, socket, "the chart", interval=0.5)
        cells = self.reader.read_cells(shown[0])
        blank = (" ", self.reader.DEFAULT_FG, self.reader.DEFAULT_BG)
        return [row + [blank] * (columns - len(row)) for row in cells + [[]] * (rows - len(cells))]

    def wait_until(self, condition, socket, what, interval=0.1):
        end = time.monotonic() + PATIENCE
        while time.monotonic() < end:
            if condition():
                return
            time.sleep(interval)
        self.fail("timed out waiting for %s; the pane shows:\n%s" % (what, self.capture(socket)))

    def check_size(self, columns, rows, least_words):
        overlays = ["--lines", "--planets", "--compass"]
        named, _ = self.chart(columns, rows, overlays + ["--labels"])
        unnamed, _ = self.chart(columns, rows, overlays)
        words = known_words()
        runs = []
        for y, (with_names, without) in enumerate(zip(named, unnamed)):
            line = ""
            for x, (cell, before) in enumerate(zip(with_names, without)):
                if cell == before:
                    line += " "
                    continue
                # Only a letter of a name differs, and only over the sky or a figure's line:
                # every star, body, mark and the frame are as they were without names.
                self.assertTrue(is_letter(cell[0]), "%dx%d: cell %d,%d changed to %r over %r"
                                % (columns, rows, x, y, cell, before))
                self.assertTrue({before[1], before[2]} <= {BLACK, BLUE} or before[0] == " " and
                                before[2] in (BLACK, BLUE),
                                "%dx%d: the name's letter %r at %d,%d hides %r" % (columns, rows, cell[0], x, y,
                                                                                 before))
                line += cell[0]
            runs += line.split()
        unknown = [run for run in runs if run not in words]
        self.assertFalse(unknown, "%dx%d: no such names: %s" % (columns, rows, unknown))
        self.assertGreaterEqual(len(runs), least_words, "%dx%d: %s" % (columns, rows, runs))
        # The compass's letters, on the grey ground, in yellow.
        ground = [cell for row in named for cell in row if is_letter(cell[0]) and cell[2] == (85, 85, 85)]
        self.assertIn("S", [cell[0] for cell in ground])
        self.assertTrue(all(cell[1] == (255, 255, 85) for cell in ground), ground)
        # With overlays the chart takes the densest symbols: sextants.
        self.assertTrue(any(is_sextant(cell[0]) for row in named for cell in row))

    def test_80_by_25(self):
        self.check_size(80, 25, 15)

    def test_160_by_50(self):
        self.check_size(160, 50, 25)

    def test_the_cross_shows_over_the_names_and_they_come_back_after_it(self):
        columns, rows = 160, 50
        chart, socket = self.chart(columns, rows, ["--labels", "--no-mouse"])
        # The chart's area, from its green frame on the middle row.
        frame = [x for x, cell in enumerate(chart[rows // 2]) if GREEN in cell[1:]]
        left, width = frame[0], frame[-1] - frame[0] + 1
        letters = [(x, y) for y, row in enumerate(chart) for x, cell in enumerate(row) if is_letter(cell[0])]
        # The letter nearest the chart's middle, and the chart pixel at its cell's middle.
        x, y = min(letters, key=lambda at: abs(at[0] - left - width / 2) + 2 * abs(at[1] - rows / 2))
        pixel_x, pixel_y = int((x - left + 0.5) * 320 / width), int((y + 0.5) * 200 / rows)
        # The cross starts at 160, 100; each arrow key moves it a pixel.
        self.keys(socket, "c")
        for key, count in (("Left", 160 - pixel_x), ("Right", pixel_x - 160), ("Up", 100 - pixel_y),
                           ("Down", pixel_y - 100)):
            if count > 0:
                subprocess.run(["tmux", "-L", socket, "send-keys", "-N", str(count), key], check=True)
        with_cross = self.settled(socket, columns, rows)
        changed = [(cx, cy, cell) for cy, (row, before) in enumerate(zip(with_cross, chart))
                   for cx, (cell, was) in enumerate(zip(row, before)) if cell != was]
        # Only the cross's green cells changed; under it the name's letter gives way.
        self.assertFalse([c for c in changed if GREEN not in c[2][1:] or is_letter(c[2][0])], changed)
        self.assertIn((x, y), [(cx, cy) for cx, cy, _ in changed], "the cross is not over %r" % (chart[y][x],))
        self.keys(socket, "s")
        self.wait_until(lambda: "The selected" in self.capture(socket), socket, "the name")
        self.keys(socket, "Down")
        self.assertEqual(self.settled(socket, columns, rows), chart, "the chart and its names are back as they were")

    def test_without_overlays_the_chart_keeps_its_symbols(self):
        plain, _ = self.chart(80, 25, [])
        self.assertFalse(any(is_sextant(cell[0]) or is_letter(cell[0]) for row in plain for cell in row))
        self.assertTrue(any(0x2596 <= ord(cell[0]) <= 0x259F or cell[0] == "\u2588" for row in plain
                            for cell in row))


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    if not shutil.which("tmux"):
        print("skipped: tmux is not installed")
        sys.exit(77)
    PROGRAM, DATA, PANE_TO_PNG = (os.path.abspath(argument) for argument in sys.argv[1:4])
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:])
