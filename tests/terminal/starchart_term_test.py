"""Drives the real starchart-term in a pseudo-terminal, as a user in a text terminal would.

usage: starchart_term_test.py PROGRAM DATA_DIRECTORY [unittest arguments]
Exits with 77 (skipped) when pyte or tmux is missing.
"""

import os
import re
import socket
import shutil
import signal
import subprocess
import sys
import termios
import time
import unittest

try:
    from pty_terminal import CSI, PATIENCE, ProgramDirectory, PtyTerminal, sgr_mouse
except ImportError as missing:  # pyte is not installed
    print("skipped: %s" % missing)
    sys.exit(77)

PROGRAM = None
DATA = None

UP, DOWN, RIGHT, LEFT = CSI + "A", CSI + "B", CSI + "C", CSI + "D"
ENTER, ESC, CTRL_C = "\r", "\x1b", "\x03"
MOUSE_MOTION, LEFT_BUTTON = 35, 0

# On an 80x25 terminal with cells twice as tall as wide the chart takes columns 7-73.
CHART_LEFT, CHART_COLUMNS, CHART_ROWS = 7, 67, 25


def chart_cell_of(x, y):
    """The 1-based cell that shows chart pixel x, y (within a cell either way)."""
    return CHART_LEFT + x * CHART_COLUMNS // 320, 1 + y * CHART_ROWS // 200


def child_of(parent):
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as stat:
                    if int(stat.read().rsplit(")", 1)[1].split()[1]) == parent:
                        return int(entry)
            except OSError:
                pass
    raise AssertionError("process %d has no child" % parent)


def is_green(char):
    return char.bg == "green" or (char.data not in (" ", "") and char.fg == "green")


class StarchartTerminalTest(unittest.TestCase):
    term = "xterm-256color"

    def setUp(self):
        self.directory = ProgramDirectory(DATA)
        self.terminal = None

    def tearDown(self):
        if self.terminal is not None:
            self.terminal.close()
        self.directory.remove()

    def start(self, columns=80, rows=25, **options):
        self.terminal = PtyTerminal(PROGRAM, self.directory.path, columns, rows,
                                    options.pop("term", self.term), **options)
        return self.terminal

    def start_at_menu(self, **options):
        terminal = self.start(**options)
        terminal.wait_for_text("MENU")
        terminal.settle()
        return terminal

    def eventually(self, check, timeout=PATIENCE):
        """Runs check until it passes: a loaded machine may take a while to draw."""
        end = time.monotonic() + timeout
        while True:
            try:
                return check()
            except AssertionError:
                if time.monotonic() > end:
                    raise
                self.terminal.pump(0.1)

    def assert_restored(self, terminal):
        """Raw mode undone, the alternate screen and mouse reporting left, the cursor back."""
        _, oflag, _, lflag = terminal.slave_modes()
        self.assertTrue(lflag & termios.ICANON, "line editing is still off")
        self.assertTrue(lflag & termios.ECHO, "echo is still off")
        self.assertTrue(lflag & termios.ISIG, "Ctrl+C is still no signal")
        self.assertTrue(oflag & termios.OPOST, "output processing is still off")
        output = bytes(terminal.output)
        self.assertGreater(output.rfind(b"\x1b[?1049l"), output.rfind(b"\x1b[?1049h"))
        self.assertGreater(output.rfind(b"\x1b[?1003l"), output.rfind(b"\x1b[?1003h"))
        self.assertFalse(terminal.screen.cursor.hidden)

    def quit_from_menu(self, terminal, *moves):
        """Moves the highlight onto "quit" and chooses it."""
        for move in moves:
            terminal.key(move)
        terminal.key(ENTER)
        self.assertEqual(terminal.wait_exit(), 0)
        self.assert_restored(terminal)

    def select_and_quit(self, terminal, star="", chart_shown=False):
        """Names the star under the crosshairs, plots again, and quits from the menu."""
        terminal.key("s", 0.3)
        terminal.wait_for_text("The selected star is " + star)
        terminal.key("p", 0.3)
        if chart_shown:
            self.eventually(lambda: self.assert_chart_shown(terminal))
        terminal.key("m", 0.3)
        terminal.wait_for_text("MENU")
        self.quit_from_menu(terminal, DOWN)

    def green_cells_inside_frame(self):
        """The cross: green cells that are not on the chart's frame."""
        return [(x, y) for x, y, char in self.terminal.cells()
                if CHART_LEFT < x < CHART_LEFT + CHART_COLUMNS - 1 and 1 < y < CHART_ROWS and is_green(char)]

    def assert_cross_near(self, x, y):
        cells = self.green_cells_inside_frame()
        self.assertTrue(cells, "no cross on the chart:\n" + self.terminal.text())
        column = sum(c for c, _ in cells) / len(cells)
        row = sum(r for _, r in cells) / len(cells)
        expected_column, expected_row = chart_cell_of(x, y)
        self.assertLessEqual(abs(column - expected_column), 1.5, (cells, expected_column))
        self.assertLessEqual(abs(row - expected_row), 1.5, (cells, expected_row))

    def plot_stars(self, terminal):
        # From "latitude": up twice is "plot stars".
        terminal.key(UP)
        terminal.key(UP)
        terminal.key(ENTER, 0.5)
        terminal.wait_until(lambda: is_green(terminal.cell(CHART_LEFT, 1)), what="the chart")
        terminal.settle()

    def assert_chart_shown(self, terminal):
        # The frame runs round the chart area in green; stars show in their own colours.
        for y in range(1, CHART_ROWS + 1):
            self.assertTrue(is_green(terminal.cell(CHART_LEFT, y)), y)
            self.assertTrue(is_green(terminal.cell(CHART_LEFT + CHART_COLUMNS - 1, y)), y)
        for x in range(CHART_LEFT, CHART_LEFT + CHART_COLUMNS):
            self.assertTrue(is_green(terminal.cell(x, 1)), x)
        star_colours = {char.fg for x, y, char in terminal.cells()
                        if char.data not in (" ", "") and char.fg not in ("green", "black", "default")}
        self.assertTrue(star_colours, "no star on the chart:\n" + terminal.text())
        self.assertEqual(terminal.cell(1, 10).data, " ")  # beside the chart: black


class MenuTest(StarchartTerminalTest):
    def test_start_screen_comes_before_the_menu(self):
        terminal = self.start_at_menu()
        for screen in terminal.frames():
            if screen.display[3].startswith("Reading in star data."):
                char = screen.buffer[3][0]
                self.assertEqual((char.fg, char.bg), ("brown", "black"))
                self.assertNotIn("MENU", screen.display[1])
                break
        else:
            self.fail("the start screen was never shown")
        self.quit_from_menu(terminal, UP)

    def test_menu_rows_and_colours(self):
        terminal = self.start_at_menu()
        self.assertEqual(terminal.row(2)[38:42], "MENU")
        self.assertEqual(terminal.colours(39, 2), ("brown", "black"))
        names = ["latitude", "longitude", "date", "time", "time zone", "azimuth", "altitude",
                 "zoom", "save setup", "reload setup", "plot stars", "quit"]
        for number, name in enumerate(names, start=1):
            self.assertTrue(terminal.row(number + 3).startswith(name), terminal.row(number + 3))
        self.assertTrue(terminal.row(4).startswith("latitude = "))
        # The highlight is black on brown, the rest brown on black.
        self.assertEqual(terminal.colours(1, 4), ("black", "brown"))
        self.assertEqual(terminal.colours(8, 4), ("black", "brown"))
        self.assertEqual(terminal.colours(10, 4), ("brown", "black"))
        self.assertEqual(terminal.colours(1, 5), ("brown", "black"))
        self.assertTrue(terminal.row(17).startswith("Note - After the stars are plotted"))
        # An xterm reports the mouse, so the mouse hints are shown.
        self.assertIn("Clicking the left mouse button", terminal.row(18))
        self.assertTrue(terminal.screen.cursor.hidden)

        terminal.key(DOWN)
        self.eventually(lambda: self.assertEqual(terminal.colours(1, 5), ("black", "brown")))
        self.assertEqual(terminal.colours(1, 4), ("brown", "black"))
        self.quit_from_menu(terminal, UP, UP)

    def test_editing_a_field(self):
        terminal = self.start_at_menu()
        terminal.key(ENTER)
        self.eventually(lambda: self.assertTrue(terminal.row(4).startswith("latitude (NN.N) = "), terminal.row(4)))
        self.assertEqual(terminal.colours(1, 4), ("black", "brown"))
        # The cursor shows where typing goes, behind the prompt.
        self.assertFalse(terminal.screen.cursor.hidden)
        self.assertEqual((terminal.screen.cursor.x, terminal.screen.cursor.y), (18, 3))
        terminal.key("12.5")
        self.eventually(lambda: self.assertTrue(terminal.row(4).startswith("latitude (NN.N) = 12.5"), terminal.row(4)))
        self.assertEqual((terminal.screen.cursor.x, terminal.screen.cursor.y), (22, 3))
        terminal.key("\x7f")  # Backspace, as terminals send it
        self.eventually(lambda: self.assertEqual(terminal.row(4).rstrip(), "latitude (NN.N) = 12."))
        terminal.key(ENTER)
        self.eventually(lambda: self.assertEqual(terminal.row(4).rstrip(), "latitude = 12.0"))
        self.assertTrue(terminal.screen.cursor.hidden)

        # A lone Esc erases the line typed so far.
        terminal.key(ENTER)
        terminal.key("99")
        self.eventually(lambda: self.assertEqual(terminal.row(4).rstrip(), "latitude (NN.N) = 99"))
        terminal.key(ESC, 0.3)
        self.eventually(lambda: self.assertEqual(terminal.row(4).rstrip(), "latitude (NN.N) ="))
        terminal.key("7" + ENTER)
        self.eventually(lambda: self.assertEqual(terminal.row(4).rstrip(), "latitude =  7.0"))
        self.quit_from_menu(terminal, UP)

    def test_ctrl_c_ends_with_255_and_restores(self):
        terminal = self.start_at_menu()
        terminal.send(CTRL_C)
        self.assertEqual(terminal.wait_exit(), 255)
        self.assert_restored(terminal)

    def test_small_terminal_asks_for_more_room_then_redraws(self):
        terminal = self.start(columns=70, rows=20)
        terminal.wait_for_text("80x25")
        self.assertIn("70x20", terminal.text())
        self.assertNotIn("MENU", terminal.text())
        terminal.resize(80, 25)
        terminal.wait_for_text("MENU")
        terminal.settle()
        self.assertTrue(terminal.row(4).startswith("latitude = "))
        self.quit_from_menu(terminal, UP)

    def test_terminal_that_answers_nothing(self):
        terminal = self.start_at_menu(answers_queries=False)
        self.assertTrue(terminal.row(4).startswith("latitude = "))
        self.quit_from_menu(terminal, UP)


class KeyboardChartTest(StarchartTerminalTest):
    # A VT220 has no mouse reporting: the keyboard drives the cross.
    term = "vt220"

    def test_plot_crosshair_name_and_back(self):
        terminal = self.start_at_menu()
        self.assertIn('Typing "C" will cause crosshairs to appear.', terminal.row(18))
        self.plot_stars(terminal)
        self.assert_chart_shown(terminal)
        self.assertEqual(self.green_cells_inside_frame(), [])

        terminal.key("c")
        self.eventually(lambda: self.assert_cross_near(160, 100))
        for _ in range(30):
            terminal.send(RIGHT)
        for _ in range(24):
            terminal.send(UP)
        terminal.settle()
        self.eventually(lambda: self.assert_cross_near(190, 76))

        terminal.key("s", 0.3)
        terminal.wait_for_text("The selected star is ")
        terminal.settle()
        self.assertTrue(terminal.row(1).startswith("The selected star is "), terminal.row(1))
        self.assertGreater(len(terminal.row(1).strip()), len("The selected star is"))
        self.assertEqual(terminal.colours(1, 1), ("brown", "black"))

        terminal.key("p", 0.3)
        self.eventually(lambda: self.assert_chart_shown(terminal))
        self.assertEqual(self.green_cells_inside_frame(), [])  # the chart as it was
        terminal.key("m", 0.3)
        terminal.wait_for_text("MENU")
        self.assertEqual(terminal.colours(1, 14), ("black", "brown"))  # "plot stars"
        self.quit_from_menu(terminal, DOWN)


class OverlayKeysTest(StarchartTerminalTest):
    term = "vt220"
    F5 = CSI + "15~"

    def chart_cells(self):
        return [(x, y, char.data, char.fg) for x, y, char in self.terminal.cells()
                if CHART_LEFT <= x < CHART_LEFT + CHART_COLUMNS]

    def test_f5_draws_the_figures_and_takes_them_away(self):
        terminal = self.start_at_menu()
        self.plot_stars(terminal)
        plain = self.chart_cells()
        blue = sum(1 for *_, colour in plain if colour == "blue")

        terminal.key(self.F5, 0.5)
        # The figures' dark blue lines, under the stars.
        self.eventually(lambda: self.assertGreater(
            sum(1 for *_, colour in self.chart_cells() if colour == "blue"), blue + 10))
        terminal.key(self.F5, 0.5)
        self.eventually(lambda: self.assertEqual(self.chart_cells(), plain))
        # "?" typed alone is no overlay key and changes nothing.
        terminal.key("?", 0.5)
        self.assertEqual(self.chart_cells(), plain)
        terminal.key("m", 0.3)
        terminal.wait_for_text("MENU")
        self.quit_from_menu(terminal, DOWN)


    SHIFT_F11 = CSI + "23;2~"

    def test_shift_f11_turns_night_vision_on_and_off_in_the_terminals_reds(self):
        # In each depth of colour, every colour the program writes once night vision is on
        # (the menu, the chart, the menu again) is a red that terminal has; Shift+F11 again
        # gives the day's colours back.
        allowed = {
            "truecolor": re.compile(rb"^(3|4)8;2;\d+;0;0$"),
            "256": re.compile(rb"^(3|4)8;5;(16|52|88|124|160|196)$"),
            "16": re.compile(rb"^(30|31|91|40|41|101)$"),
        }
        for depth, term, colorterm in [("truecolor", "xterm-256color", "truecolor"),
                                       ("256", "xterm-256color", ""), ("16", "xterm", "")]:
            with self.subTest(depth=depth):
                terminal = self.start_at_menu(term=term, environment={"COLORTERM": colorterm})
                start = len(terminal.output)
                terminal.key(self.SHIFT_F11, 0.5)
                # Plot stars: the frame is red now, not green.
                terminal.key(UP)
                terminal.key(UP)
                terminal.key(ENTER, 0.5)
                terminal.wait_until(lambda: terminal.cell(CHART_LEFT, 1).data != " ", what="the chart")
                terminal.settle()
                terminal.key("m", 0.3)
                terminal.wait_for_text("MENU")
                terminal.settle()
                night = bytes(terminal.output[start:])
                colours = re.findall(rb"\x1b\[([0-9;]*)m", night)
                self.assertTrue(colours, "no colour written")
                for sgr in colours:
                    parameters = sgr.split(b";")
                    # Each foreground and background as its own part: 38;2;R;0;0 or 48;5;N.
                    parts, k = [], 0
                    while k < len(parameters):
                        step = {b"38": 0, b"48": 0}.get(parameters[k])
                        if step is not None and k + 1 < len(parameters):
                            step = 5 if parameters[k + 1] == b"2" else 3
                        else:
                            step = 1
                        parts.append(b";".join(parameters[k:k + step]))
                        k += step
                    for part in parts:
                        if part in (b"", b"0"):
                            continue  # a reset
                        self.assertRegex(part, allowed[depth], sgr)
                start = len(terminal.output)
                terminal.key(self.SHIFT_F11, 0.5)
                terminal.settle()
                day = bytes(terminal.output[start:])
                self.assertTrue(re.search(rb"\x1b\[3[0-7];4[0-7]m|\x1b\[9[0-7];4[0-7]m", day), "day colours")
                self.quit_from_menu(terminal, DOWN)
                terminal.close()
                self.terminal = None


class MouseChartTest(StarchartTerminalTest):
    def click(self, column, row):
        self.terminal.key(sgr_mouse(LEFT_BUTTON, column, row))
        self.terminal.key(sgr_mouse(LEFT_BUTTON, column, row, release=True), 0.3)

    def test_crosshair_follows_the_mouse(self):
        terminal = self.start_at_menu()
        self.plot_stars(terminal)
        self.assert_chart_shown(terminal)

        self.click(40, 13)  # a click starts crosshair mode
        terminal.key(sgr_mouse(MOUSE_MOTION, 20, 6), 0.3)
        # Cell 20 of the chart's 67 from column 7, row 6 of 25: chart pixel 64, 44.
        self.eventually(lambda: self.assert_cross_near(64, 44))
        terminal.key(sgr_mouse(MOUSE_MOTION, 60, 20), 0.3)
        self.eventually(lambda: self.assert_cross_near(255, 156))

        self.click(60, 20)  # a click names the star nearest the cross
        terminal.wait_for_text("The selected star is ")
        self.click(60, 20)  # and another returns to the chart
        terminal.wait_until(lambda: is_green(terminal.cell(CHART_LEFT, 1)), what="the chart")
        terminal.settle()
        self.assertEqual(self.green_cells_inside_frame(), [])
        terminal.key("m", 0.3)
        terminal.wait_for_text("MENU")
        self.quit_from_menu(terminal, DOWN)


class FirstMinuteTest(StarchartTerminalTest):
    """The options that open on the chart at once, and the keyboard in a terminal with a mouse."""

    def wait_for_chart(self, terminal):
        terminal.wait_until(lambda: is_green(terminal.cell(CHART_LEFT, 1)), what="the chart")
        terminal.settle()

    def test_plot_opens_on_the_chart_and_m_gives_the_menu(self):
        terminal = self.start(arguments=["--plot"])
        self.wait_for_chart(terminal)
        self.assert_chart_shown(terminal)
        self.assertNotIn(b"MENU", bytes(terminal.output), "the menu was shown first")
        terminal.key("m", 0.3)
        terminal.wait_for_text("MENU")
        self.assertEqual(terminal.colours(1, 14), ("black", "brown"))  # "plot stars" highlighted
        self.quit_from_menu(terminal, DOWN)

    def test_no_mouse_lets_the_cursor_keys_move_the_crosshairs(self):
        # xterm reports a mouse: without the option the crosshairs listen to it alone.
        for arguments, moves in ((["--plot", "--no-mouse"], True), (["--plot"], False)):
            with self.subTest(arguments=arguments):
                terminal = self.start(arguments=arguments)
                self.wait_for_chart(terminal)
                terminal.key("c", 0.5)
                if moves:
                    self.eventually(lambda: self.assert_cross_near(160, 100))
                before = self.green_cells_inside_frame()
                for _ in range(40):
                    terminal.send(RIGHT)
                terminal.settle()
                if moves:
                    self.eventually(lambda: self.assert_cross_near(200, 100))
                    self.select_and_quit(terminal, chart_shown=True)
                else:
                    terminal.pump(0.5)
                    self.assertEqual(self.green_cells_inside_frame(), before)
                    terminal.close()
                self.terminal = None

    def test_tonight_says_what_it_chose_before_and_after_the_screen(self):
        terminal = self.start(arguments=["--tonight", "--place", "Paris", "--time", "2027-01-04 15:00"])
        self.wait_for_chart(terminal)
        terminal.key("m", 0.3)
        terminal.wait_for_text("MENU")
        self.quit_from_menu(terminal, DOWN)
        output = bytes(terminal.output)
        taken, given_back = output.find(b"\x1b[?1049h"), output.rfind(b"\x1b[?1049l")
        line = b"starchart-term: Tonight at Paris: "
        self.assertNotEqual(taken, -1)
        self.assertIn(line, output[:taken])
        self.assertIn(line, output[given_back:])
        said = output[:taken].split(line, 1)[1].split(b"\n", 1)[0]
        self.assertIn(b"looking south. M for the menu.", said)


KITTY_QUESTION = b"\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
DEVICE_QUESTION = b"\x1b[c"
CELL_SIZE_QUESTION = b"\x1b[16t"


class PixelChartTest(StarchartTerminalTest):
    """Terminals that say they show pixels get the chart as a picture over blank cells."""

    def plot_picture(self, terminal):
        terminal.key(UP)
        terminal.key(UP)
        start = len(terminal.output)
        terminal.key(ENTER, 0.5)
        terminal.wait_until(lambda: b"MENU" not in terminal.output[start:] and
                            len(terminal.output) > start + 1000, what="the picture")
        terminal.settle()
        return bytes(terminal.output[start:])

    def test_sixel_terminal(self):
        terminal = self.start_at_menu(answers_queries=False, answers=[
            (CELL_SIZE_QUESTION, b"\x1b[6;20;10t"), (DEVICE_QUESTION, b"\x1b[?62;4;22c")])
        picture = self.plot_picture(terminal)
        begin = picture.find(b"\x1bP")
        self.assertNotEqual(begin, -1, "no sixels")
        self.assertIn(b"q", picture[begin:begin + 20])
        self.assertIn(b"\x1b\\", picture[begin:])
        self.assertNotIn(b"\x1b_G", picture)
        # The picture stands at the chart area's top left, a row kept free below it.
        self.assertIn(b"\x1b[1;9H\x1bP", picture)
        terminal.key("m", 0.3)
        terminal.wait_for_text("MENU")
        self.quit_from_menu(terminal, DOWN)

    def test_kitty_terminal(self):
        terminal = self.start_at_menu(answers_queries=False, answers=[
            (KITTY_QUESTION, b"\x1b_Gi=31;OK\x1b\\"), (DEVICE_QUESTION, b"\x1b[?62;22c")])
        picture = self.plot_picture(terminal)
        self.assertIn(b"\x1b_Ga=d,d=A\x1b\\", picture)  # the last picture goes first
        self.assertIn(b"\x1b_Ga=T,f=", picture)
        self.assertNotIn(b"\x1bP", picture)
        terminal.key("m", 0.3)
        terminal.wait_for_text("MENU")
        self.quit_from_menu(terminal, DOWN)
        # Pictures are taken away with the rest as the terminal is given back.
        output = bytes(terminal.output)
        self.assertGreater(output.rfind(b"\x1b_Ga=d,d=A"), output.rfind(b"\x1b_Ga=T"))


class AnnouncementTest(StarchartTerminalTest):
    """What the program announces during a run shows on the terminal's last row for 10 s."""

    TONIGHT = ["--tonight", "--place", "Paris", "--time", "2027-01-04 15:00"]
    LINE = "Tonight at Paris: "

    def last_row(self, terminal):
        return [(char.data, char.fg, char.bg) for char in terminal.screen.buffer[terminal.rows - 1].values()]

    def wait_for_chart(self, terminal):
        terminal.wait_until(lambda: is_green(terminal.cell(CHART_LEFT, 1)), what="the chart")
        terminal.settle()

    def assert_announced(self, terminal, text):
        """The last row shows text from its second column, or after an ellipsis where the
        lines told before it gave way, black on light grey: the line's cells returned."""
        row = terminal.row(terminal.rows)
        self.assertRegex(row, "^ (\u2026.*)?" + re.escape(text))
        shown = len(row.rstrip()) + 1  # with its space after
        for column in range(1, shown + 1):
            self.assertEqual(terminal.colours(column, terminal.rows), ("black", "white"), (column, row))
        return row[:shown]

    def test_tonight_shows_on_the_last_row_then_the_chart_comes_back(self):
        terminal = self.start(arguments=self.TONIGHT)
        self.wait_for_chart(terminal)
        shown = self.assert_announced(terminal, self.LINE)
        # After the place's line, too long for the row together: the newest whole, the
        # older cut to an ellipsis before it, over all 80 columns.
        self.assertEqual(len(shown), 80, shown)
        self.assertTrue(shown.startswith(" \u2026"), shown)
        self.assertTrue(shown.endswith(" looking south. M for the menu. "), shown)
        # Over the chart's bottom row only: the frame's sides still run down to it.
        for y in range(1, CHART_ROWS):
            self.assertTrue(is_green(terminal.cell(CHART_LEFT + CHART_COLUMNS - 1, y)), y)
        # With no key pressed, the row goes back to the chart once the time is over.
        terminal.wait_until(lambda: self.LINE not in terminal.row(terminal.rows), what="the line to go")
        terminal.settle()
        restored = self.last_row(terminal)
        self.assertTrue(is_green(terminal.cell(CHART_LEFT, CHART_ROWS)), restored)
        self.assertNotIn(("black", "white"), [(fg, bg) for _, fg, bg in restored])
        # The same chart drawn again from the menu has that very row.
        terminal.key("m", 0.3)
        terminal.wait_for_text("MENU")
        terminal.key(ENTER, 0.5)
        self.wait_for_chart(terminal)
        self.assertEqual(self.last_row(terminal), restored)
        terminal.key("m", 0.3)
        terminal.wait_for_text("MENU")
        self.quit_from_menu(terminal, DOWN)

    def test_telescope_keys_without_a_server_say_so_on_the_last_row(self):
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            port = s.getsockname()[1]  # closed again: no server answers there
        terminal = self.start(arguments=["--plot", "--no-mouse", "--telescope", f"127.0.0.1:{port}"])
        self.wait_for_chart(terminal)
        self.assertNotIn("telescope", terminal.row(terminal.rows))
        terminal.key("c", 0.5)
        terminal.send(CSI + "2;5~")  # Ctrl+Insert
        said = f"The telescope is not connected: no INDI server answers at 127.0.0.1:{port}."
        terminal.wait_for_text(said)
        self.assertEqual(self.assert_announced(terminal, said), " " + said + " ")
        terminal.send(CSI + "3;5~")  # Ctrl+Delete: said again, after it
        # The two joined are too long: the newest stays whole, the first gives way.
        joined = " \u2026" + (said + "  \u00b7  " + said)[-77:] + " "
        terminal.wait_until(lambda: terminal.row(terminal.rows) == joined, what=repr(joined))
        self.assertEqual(self.assert_announced(terminal, said), joined)
        self.select_and_quit(terminal)

    def test_a_picture_keeps_the_row_free_for_the_line(self):
        for protocol, answers in (
                ("sixel", [(CELL_SIZE_QUESTION, b"\x1b[6;20;10t"), (DEVICE_QUESTION, b"\x1b[?62;4;22c")]),
                ("kitty", [(KITTY_QUESTION, b"\x1b_Gi=31;OK\x1b\\"), (DEVICE_QUESTION, b"\x1b[?62;22c")])):
            with self.subTest(protocol=protocol):
                terminal = self.start(arguments=self.TONIGHT, answers_queries=False, answers=answers)
                terminal.wait_until(lambda: b"\x1b[1;9H\x1b" in terminal.output, what="the picture")
                terminal.settle()
                # The picture where it stands without the line, the line on the row below it.
                self.assert_announced(terminal, self.LINE)
                output = bytes(terminal.output)
                self.assertIn(b"\x1b[25;1H\x1b[30;47m \xe2\x80\xa6" + self.LINE.encode(), output)
                # Its time over, the row is blank again, and the picture where it was.
                shown = len(output)
                restored = re.compile(rb"\x1b\[25;1H\x1b\[37;40m {80}(\x1b_Ga=d,d=A\x1b\\)?\x1b\[1;9H\x1b")
                terminal.wait_until(lambda: restored.search(terminal.output, shown), what="the line to go")
                terminal.key("m", 0.3)
                terminal.wait_for_text("MENU")
                self.quit_from_menu(terminal, DOWN)
                terminal.close()
                self.terminal = None


class SignalTest(StarchartTerminalTest):
    def test_terminate_and_hang_up_restore_the_terminal(self):
        for signal_number in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=signal_number):
                terminal = self.start_at_menu()
                terminal.process.send_signal(signal_number)
                self.assertEqual(terminal.wait_exit(), 255)
                self.assert_restored(terminal)
                terminal.close()
                self.terminal = None

    def test_crash_restores_the_terminal_and_still_crashes(self):
        terminal = self.start_at_menu()
        terminal.process.send_signal(signal.SIGSEGV)
        self.assertEqual(terminal.wait_exit(), -signal.SIGSEGV)
        self.assert_restored(terminal)


@unittest.skipUnless(shutil.which("tmux"), "tmux is not installed")
class TmuxTest(unittest.TestCase):
    """In tmux, which keeps the normal screen apart: what is left after the program ends."""

    END_OF_REPORT = "end-of-report"

    def setUp(self):
        # A server of its own per test: one still shutting down refuses new sessions.
        self.socket = "starchart-term-test-%d-%s" % (os.getpid(), self._testMethodName)
        self.directory = None

    def tearDown(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)
        if self.directory is not None:
            self.directory.remove()

    def run_in_tmux(self, files, arguments=""):
        self.directory = ProgramDirectory(DATA, files)
        # The report ends with a line of its own, so that the test reads it only when whole.
        script = ("printf 'before\\n'; TERM=xterm-256color %s %s; echo \"exit=$?\"; "
                  "stty -a | tr ' ' '\\n' | grep -x -e icanon -e -icanon -e echo -e -echo; "
                  "echo %s; sleep 60") % (PROGRAM, arguments, self.END_OF_REPORT)
        subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", "new-session", "-d",
                        "-x", "80", "-y", "25", "-c", self.directory.path, script], check=True)

    def pane(self):
        return subprocess.run(["tmux", "-L", self.socket, "capture-pane", "-p"],
                              capture_output=True, text=True, check=True).stdout

    def wait_until(self, condition, what, timeout=PATIENCE):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if condition():
                return
            time.sleep(0.1)
        self.fail("timed out waiting for %s; the pane shows:\n%s" % (what, self.pane()))

    def wait_for(self, text):
        self.wait_until(lambda: text in self.pane(), repr(text))
        return self.pane()

    def test_run_time_error_report_stays_on_the_normal_screen(self):
        self.run_in_tmux(files=("STARS.DAT",))  # no SETUP: a run-time error at start-up
        pane = self.wait_for(self.END_OF_REPORT)
        self.assertIn("before", pane)  # the normal screen is back
        self.assertIn("Reading in star data.Runtime error 002 at ", pane)
        self.assertIn("exit=2", pane)
        self.assertIn("icanon", pane.split())
        self.assertIn("echo", pane.split())

    def test_a_missing_file_is_named_once_the_screen_is_back(self):
        self.run_in_tmux(files=("SETUP",))  # no STARS.DAT
        pane = self.wait_for(self.END_OF_REPORT)
        self.assertIn("exit=2", pane)
        lines = pane.splitlines()
        report = [n for n, line in enumerate(lines) if "Runtime error 002 at " in line]
        named = [n for n, line in enumerate(lines) if line == "starchart-term: STARS.DAT: No such file or directory"]
        self.assertTrue(report and named, pane)
        self.assertLess(report[0], named[0], "the reason comes after the report, on the normal screen")

    def test_a_bad_option_ends_before_anything_is_drawn(self):
        self.run_in_tmux(files=("STARS.DAT", "SETUP"), arguments="--lat 91")
        pane = self.wait_for(self.END_OF_REPORT)
        self.assertIn("exit=2", pane)
        self.assertNotIn("Reading in star data.", pane)
        self.assertIn("starchart-term: --lat '91': give degrees from -90 to 90", pane)

    def test_a_star_below_the_horizon_is_refused_once_the_screen_is_back(self):
        self.run_in_tmux(files=("STARS.DAT", "SETUP"),
                         arguments="--place Paris --time '2027-01-15 21:00' --find Canopus")
        pane = self.wait_for(self.END_OF_REPORT)
        self.assertIn("exit=2", pane)
        self.assertIn("starchart-term: --find 'Canopus': ALPCAR is ", pane)
        self.assertIn("icanon", pane.split())
        self.assertIn("echo", pane.split())

    def test_stopped_from_outside_and_taken_up_again(self):
        # An interactive shell with job control, as the user has it.
        self.directory = ProgramDirectory(DATA)
        subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", "new-session", "-d",
                        "-x", "80", "-y", "25", "-c", self.directory.path,
                        "env PS1='$ ' TERM=xterm-256color bash --norc --noprofile -i"], check=True)
        shell = subprocess.run(["tmux", "-L", self.socket, "list-panes", "-F", "#{pane_pid}"],
                               capture_output=True, text=True, check=True).stdout.split()[0]
        self.type_line(PROGRAM)
        self.wait_for("MENU")
        program = child_of(int(shell))
        os.kill(program, signal.SIGTSTP)  # what a job-control shell or a user's kill does
        self.wait_for("Stopped")
        self.type_line("stty -a | tr ' ' '\\n' | grep -x -e icanon -e -icanon; fg")
        pane = self.wait_for("MENU")
        self.assertNotIn("Stopped", pane)
        for key in ("Up", "Enter"):
            subprocess.run(["tmux", "-L", self.socket, "send-keys", key], check=True)
            time.sleep(0.2)
        # Typed while the program still runs, the line would be the program's, or flushed as
        # it gives the terminal back: the shell gets it once the program is gone.
        self.wait_until(lambda: not os.path.exists("/proc/%d" % program), "the program to end")
        self.type_line("echo exit=$?")
        pane = self.wait_for("exit=0")
        # While stopped, the shell had its terminal: stty printed "icanon" on a line of its own
        # (the typed command line holds the word too, so a word alone would prove nothing).
        self.assertIn("icanon", [line.strip() for line in pane.splitlines()])

    def type_line(self, line):
        subprocess.run(["tmux", "-L", self.socket, "send-keys", "-l", line], check=True)
        subprocess.run(["tmux", "-L", self.socket, "send-keys", "Enter"], check=True)

    def test_quit_leaves_the_shell_as_it_was(self):
        self.run_in_tmux(files=("STARS.DAT", "SETUP"))
        self.wait_for("MENU")
        for key in ("Up", "Enter"):
            subprocess.run(["tmux", "-L", self.socket, "send-keys", key], check=True)
            time.sleep(0.2)
        pane = self.wait_for(self.END_OF_REPORT)
        self.assertIn("before", pane)
        self.assertNotIn("MENU", pane)
        self.assertIn("exit=0", pane)
        self.assertIn("icanon", pane.split())
        self.assertIn("echo", pane.split())


class TelescopeTest(StarchartTerminalTest):
    """--telescope against a real indiserver and its simulated mount, on a free loopback port."""

    def setUp(self):
        super().setUp()
        if shutil.which("indiserver") is None or shutil.which("indi_simulator_telescope") is None:
            self.skipTest("indi-bin is not installed (scripts/install-deps test)")
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            self.port = s.getsockname()[1]
        self.server = subprocess.Popen(["indiserver", "-p", str(self.port), "-u", f"/tmp/starchart-indi-{self.port}",
                                        "indi_simulator_telescope"],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(self.stop_server)
        deadline = time.monotonic() + PATIENCE
        while True:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                break
            except OSError:
                self.assertLess(time.monotonic(), deadline, "indiserver did not start")
                time.sleep(0.1)

    def stop_server(self):
        if self.server.poll() is None:
            self.server.kill()
        self.server.wait()

    def reticle_cells(self):
        """Cells in the reticle's light magenta."""
        return [(x, y) for x, y, char in self.terminal.cells()
                if any(colour in ("magenta", "brightmagenta", "ff55ff", "ff00ff") for colour in (char.fg, char.bg))]

    def test_ctrl_insert_sends_the_mount_to_the_star_and_the_reticle_follows(self):
        terminal = self.start(arguments=["--plot", "--no-mouse", "--telescope", f"127.0.0.1:{self.port}",
                                         "--find", "Vega", "--now", "--lat", "60", "--lon", "25", "--zoom", "0.5"])
        terminal.wait_until(lambda: is_green(terminal.cell(CHART_LEFT, 1)), what="the chart")
        terminal.settle()
        # The simulated mount starts at the pole, far outside this field.
        self.assertEqual(self.reticle_cells(), [])
        terminal.key("c", 0.5)
        terminal.send(CSI + "2;5~")  # Ctrl+Insert: the cross is on Vega, at the centre
        centre = chart_cell_of(160, 100)

        def on_vega():
            cells = self.reticle_cells()
            self.assertTrue(cells, "no reticle:\n" + terminal.text())
            column = sum(c for c, _ in cells) / len(cells)
            row = sum(r for _, r in cells) / len(cells)
            self.assertLessEqual(abs(column - centre[0]), 1.5, cells)
            self.assertLessEqual(abs(row - centre[1]), 1.5, cells)
        self.eventually(on_vega, timeout=60)
        # The server gone, the reticle goes and the program goes on, and says so.
        self.stop_server()
        self.eventually(lambda: self.assertEqual(self.reticle_cells(), []))
        terminal.wait_until(lambda: "starchart goes on without it." in terminal.row(terminal.rows),
                            what="the lost connection on the last row")
        self.select_and_quit(terminal, "Vega")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    PROGRAM = os.path.abspath(sys.argv[1])
    DATA = os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:])
