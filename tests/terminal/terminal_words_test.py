"""The overlays' words as text in a real terminal: starchart-term in tmux, its pane captured
with its colours, as someone reads the chart at 80x25 and 160x50.

usage: terminal_words_test.py PROGRAM DATA_DIRECTORY PANE_TO_PNG [unittest arguments]
Exits with 77 (skipped) when tmux is missing.
"""

import importlib.machinery
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM = DATA = PANE_TO_PNG = None
PATIENCE = 30.0
UP, ENTER = "Up", "Enter"

BLACK, BLUE = (0, 0, 0), (0, 0, 170)  # the sky and the figures' lines
PLANETS = {"Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune"}
# The view: the bundled setup's evening, the widest field, looking south.
VIEW = ["--zoom", "0.1", "--look", "180", "40"]


def load_pane_reader():
    loader = importlib.machinery.SourceFileLoader("pane_to_png", PANE_TO_PNG)
    spec = importlib.util.spec_from_loader("pane_to_png", loader)
    module = importlib.util.module_from_spec(spec)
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
        """The pane's cells once the chart has been plotted and stays as it is."""
        socket = "starchart-words-%d-%s-%d" % (os.getpid(), self._testMethodName, len(self.sockets))
        self.sockets.append(socket)
        command = " ".join([PROGRAM] + VIEW + options) + "; sleep 60"
        subprocess.run(["tmux", "-L", socket, "-f", "/dev/null", "new-session", "-d", "-x", str(columns),
                        "-y", str(rows), "-c", self.directory, "-e", "TERM=xterm-256color", command], check=True)

        def capture():
            return subprocess.run(["tmux", "-L", socket, "capture-pane", "-p", "-e"], capture_output=True,
                                  text=True, check=True).stdout

        self.wait_until(lambda: "MENU" in capture(), capture, "the menu")
        for key in (UP, UP, ENTER):  # "plot stars"
            subprocess.run(["tmux", "-L", socket, "send-keys", key], check=True)
            time.sleep(0.2)
        shown = [None]

        def settled():
            now = capture()
            drawn = any(0x2580 <= ord(char) <= 0x259F or is_sextant(char) for char in now)
            same = now == shown[0] and "MENU" not in now and drawn
            shown[0] = now
            return same

        self.wait_until(settled, capture, "the chart", interval=0.5)
        cells = self.reader.read_cells(shown[0])
        blank = (" ", self.reader.DEFAULT_FG, self.reader.DEFAULT_BG)
        return [row + [blank] * (columns - len(row)) for row in cells + [[]] * (rows - len(cells))]

    def wait_until(self, condition, capture, what, interval=0.1):
        end = time.monotonic() + PATIENCE
        while time.monotonic() < end:
            if condition():
                return
            time.sleep(interval)
        self.fail("timed out waiting for %s; the pane shows:\n%s" % (what, capture()))

    def check_size(self, columns, rows, least_words):
        overlays = ["--lines", "--planets", "--compass"]
        named = self.chart(columns, rows, overlays + ["--labels"])
        unnamed = self.chart(columns, rows, overlays)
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

    def test_without_overlays_the_chart_keeps_its_symbols(self):
        plain = self.chart(80, 25, [])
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
