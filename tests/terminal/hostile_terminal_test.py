"""starchart-term attacked as a hostile user, file or terminal would: signals of every kind,
keys that arrive slowly, absurd answers from the terminal, files that never end, memory and
file size limits, and current directories that are too deep or gone.

usage: hostile_terminal_test.py PROGRAM DATA_DIRECTORY [unittest arguments]
Exits with 77 (skipped) when pyte is missing.
"""

import os
import resource
import shutil
import signal
import sys
import tempfile
import threading
import time
import unittest

try:
    import starchart_term_test as base
    from pty_terminal import CSI
except ImportError as missing:  # pyte is not installed
    print("skipped: %s" % missing)
    sys.exit(77)

from starchart_term_test import CELL_SIZE_QUESTION, CTRL_C, DEVICE_QUESTION, DOWN, ENTER, ESC, UP

LATITUDE_ROW = 4


def built_with_address_sanitizer():
    """AddressSanitizer reserves far more address space than any memory limit leaves."""
    with open(base.PROGRAM, "rb") as program:
        binary = program.read()
    return b"libasan.so" in binary or b"__asan_init" in binary


class HostileTest(base.StarchartTerminalTest):
    def start_with(self, **options):
        """Starts the program; the start screen may be all it ever shows."""
        terminal = self.start(**options)
        terminal.wait_for_text("Reading in star data.")
        return terminal

    def assert_ended_by(self, terminal, signal_number):
        self.assertEqual(terminal.wait_exit(), -signal_number)
        self.assert_restored(terminal)

    @staticmethod
    def memory_limit(limit):
        """Limits the program's memory; under AddressSanitizer, which cannot run so, it is
        left to the sanitizer to refuse an absurd allocation."""
        def apply():
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
        return None if built_with_address_sanitizer() else apply

    def fresh_terminal(self):
        if self.terminal is not None:
            self.terminal.close()
            self.terminal = None


class EndingSignalTest(HostileTest):
    # Every signal whose default action ends the program, apart from those that close it.
    ENDING = ["SIGUSR1", "SIGUSR2", "SIGALRM", "SIGVTALRM", "SIGPROF", "SIGXCPU", "SIGPWR",
              "SIGSTKFLT", "SIGIO", "SIGSYS", "SIGTRAP", "SIGPIPE", "SIGQUIT"]

    def test_each_restores_the_terminal_and_still_ends_the_program(self):
        numbers = [getattr(signal, name) for name in self.ENDING if hasattr(signal, name)]
        numbers += [signal.SIGRTMIN, signal.SIGRTMIN + 7, signal.SIGRTMAX]
        for number in numbers:
            with self.subTest(signal=number):
                terminal = self.start_at_menu()
                os.kill(terminal.process.pid, number)
                if number == signal.SIGQUIT:  # a request to close, as SIGTERM is
                    self.assertEqual(terminal.wait_exit(), 255)
                    self.assert_restored(terminal)
                else:
                    self.assert_ended_by(terminal, number)
                self.fresh_terminal()

    def test_control_bytes_in_an_option_reach_the_terminal_escaped(self):
        """A value that would set the terminal's title, or forge a line of its own, is shown
        with those bytes as \\xNN, on one line."""
        for value, shown in [("x\x1b]0;pwned\x07", b"'x\\x1B]0;pwned\\x07'"),
                             ("Nowhere\nstarchart-term: wrote chart.png",
                              b"'Nowhere\\x0Astarchart-term: wrote chart.png'"),
                             ("x\u009b2J", b"'x\\xC2\\x9B2J'")]:
            with self.subTest(value=value):
                self.fresh_terminal()
                terminal = self.start(arguments=["--place", value])
                self.assertEqual(terminal.wait_exit(), 2)
                self.assertIn(shown, terminal.output)
                self.assertNotIn(b"\x1b", terminal.output)
                self.assertNotIn(b"\xc2\x9b", terminal.output)
                self.assertEqual(terminal.output.rstrip(b"\r\n").count(b"\n"), 0, terminal.output)

    def test_a_save_beyond_the_file_size_limit_reports_a_disk_write_error(self):
        setup = os.path.join(self.directory.path, "SETUP")
        with open(setup, "rb") as old:
            before = old.read()

        def no_file_growth():
            resource.setrlimit(resource.RLIMIT_FSIZE, (0, resource.RLIM_INFINITY))

        terminal = self.start(before_start=no_file_growth)
        terminal.wait_for_text("MENU")
        terminal.settle()
        terminal.key(ENTER)
        terminal.key("12.5" + ENTER)
        for _ in range(8):
            terminal.key(DOWN)  # to "save setup"
        terminal.key(ENTER)
        self.assertEqual(terminal.wait_exit(), 101)
        self.assertIn(b"Runtime error 101 at 0003:00C8.", bytes(terminal.output))
        self.assert_restored(terminal)
        with open(setup, "rb") as after:
            self.assertEqual(after.read(), before)
        self.assertEqual(sorted(os.listdir(self.directory.path)), ["SETUP", "STARS.DAT"])


class SlowKeysTest(HostileTest):
    def highlighted_row(self, terminal):
        return [row for row in range(LATITUDE_ROW, LATITUDE_ROW + 12)
                if terminal.colours(1, row) == ("black", "brown")]

    def test_a_cursor_key_split_over_a_slow_link_is_one_key(self):
        terminal = self.start_at_menu()
        for pause in (0.15, 0.4):
            with self.subTest(pause=pause):
                row = self.highlighted_row(terminal)
                terminal.send(ESC + "[")
                time.sleep(pause)
                terminal.send("B")  # Down
                terminal.settle()
                self.eventually(lambda: self.assertEqual(self.highlighted_row(terminal), [row[0] + 1]))
        self.quit_from_menu(terminal, UP, UP, UP)

    def test_the_wait_for_a_lone_esc_follows_escdelay(self):
        terminal = self.start_at_menu(environment={"ESCDELAY": "1500"})
        terminal.key(ENTER)
        terminal.key("99")
        self.eventually(lambda: self.assertEqual(terminal.row(LATITUDE_ROW).rstrip(), "latitude (NN.N) = 99"))
        sent = time.monotonic()
        terminal.send(ESC)
        terminal.pump(0.6)
        if time.monotonic() - sent < 1.2:  # a loaded machine may have taken longer
            self.assertEqual(terminal.row(LATITUDE_ROW).rstrip(), "latitude (NN.N) = 99", "Esc taken too soon")
        self.eventually(lambda: self.assertEqual(terminal.row(LATITUDE_ROW).rstrip(), "latitude (NN.N) ="))
        terminal.key("7" + ENTER)
        self.eventually(lambda: self.assertEqual(terminal.row(LATITUDE_ROW).rstrip(), "latitude =  7.0"))
        self.quit_from_menu(terminal, UP)

    def test_a_huge_number_in_a_key_is_no_key_and_no_crash(self):
        terminal = self.start_at_menu()
        terminal.key("\x1bO99999999999A" + CSI + "1;99999999999999999999B" + CSI + "99999999999999~")
        terminal.key(DOWN)
        self.eventually(lambda: self.assertEqual(terminal.colours(1, LATITUDE_ROW + 1), ("black", "brown")))
        self.quit_from_menu(terminal, UP, UP)


class HostileTerminalTest(HostileTest):
    def test_an_absurd_cell_size_is_ignored(self):
        terminal = self.start_at_menu(answers_queries=False, before_start=self.memory_limit(1 << 30), answers=[
            (CELL_SIZE_QUESTION, b"\x1b[6;99999;99999t"), (DEVICE_QUESTION, b"\x1b[?62;4;22c")])
        terminal.key(UP)
        terminal.key(UP)
        start = len(terminal.output)
        terminal.key(ENTER, 0.5)
        terminal.wait_until(lambda: b"\x1bP" in terminal.output[start:], what="the picture")
        terminal.settle()
        self.assertIsNone(terminal.process.poll(), "the program ended")
        picture = bytes(terminal.output[start:])
        raster = picture.find(b'"', picture.find(b"\x1bP"))
        width, height = (int(n) for n in picture[raster + 1:picture.find(b"#", raster)].split(b";")[2:4])
        self.assertLessEqual(width, 1000)  # the size of ordinary cells: 10x20 pixels
        self.assertLessEqual(height, 600)
        terminal.key("m", 0.3)
        terminal.wait_for_text("MENU")
        self.quit_from_menu(terminal, DOWN)

    def test_an_absurd_terminal_size_is_bounded(self):
        terminal = self.start_at_menu(before_start=self.memory_limit(1 << 30))
        terminal._set_size(60000, 60000)  # pyte's screen stays 80x25; the program is told
        terminal.pump(1.0)
        self.assertIsNone(terminal.process.poll(), "the program ended")
        terminal.resize(80, 25)
        terminal.settle()
        terminal.key(DOWN)
        self.eventually(lambda: self.assertEqual(terminal.colours(1, LATITUDE_ROW + 1), ("black", "brown")))
        self.quit_from_menu(terminal, UP, UP)


class EndlessCatalogueTest(HostileTest):
    def catalogue_is(self, make, name="STARS.DAT"):
        catalogue = os.path.join(self.directory.path, name)
        if os.path.lexists(catalogue):
            os.remove(catalogue)
        make(catalogue)

    def idle_fifo(self, name):
        self.catalogue_is(os.mkfifo, name)
        # A writer that holds the FIFO open and never writes.
        writer = os.open(os.path.join(self.directory.path, name), os.O_RDWR)
        self.addCleanup(os.close, writer)

    def test_a_fifo_that_never_ends_stops_on_the_closing_signals(self):
        for name in ("STARS.DAT", "SETUP"):
            for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
                with self.subTest(file=name, signal=number):
                    self.directory.remove()
                    self.directory = base.ProgramDirectory(base.DATA)
                    self.idle_fifo(name)
                    terminal = self.start_with()
                    terminal.pump(0.3)
                    os.kill(terminal.process.pid, number)
                    self.assertEqual(terminal.wait_exit(), 255)
                    self.assert_restored(terminal)
                    self.fresh_terminal()

    def test_a_fifo_that_sends_nothing_stops_on_ctrl_c(self):
        for name in ("STARS.DAT", "SETUP"):
            with self.subTest(file=name):
                self.directory.remove()
                self.directory = base.ProgramDirectory(base.DATA)
                self.idle_fifo(name)
                terminal = self.start_with()
                terminal.pump(0.3)
                terminal.send(CTRL_C)
                self.assertEqual(terminal.wait_exit(), 255)
                self.assert_restored(terminal)
                self.assertTrue(any(screen.display[3].startswith("Reading in star data.^C")
                                    for screen in terminal.frames()))
                self.fresh_terminal()

    def test_an_endless_device_stops_on_ctrl_c_and_on_sigterm(self):
        for stop in ("ctrl-c", "sigterm"):
            with self.subTest(stop=stop):
                self.catalogue_is(lambda path: os.symlink("/dev/zero", path))
                terminal = self.start_with(before_start=self.memory_limit(1 << 30))
                terminal.pump(0.3)
                if stop == "ctrl-c":
                    terminal.send(CTRL_C)
                else:
                    os.kill(terminal.process.pid, signal.SIGTERM)
                self.assertEqual(terminal.wait_exit(), 255)
                self.assert_restored(terminal)
                if stop == "ctrl-c":  # at the cursor, as the console acts on a break
                    self.assertTrue(any(screen.display[3].startswith("Reading in star data.^C")
                                        for screen in terminal.frames()))
                self.fresh_terminal()

    def test_running_out_of_memory_is_a_heap_overflow(self):
        if built_with_address_sanitizer():
            self.skipTest("memory cannot run out under AddressSanitizer's reservations")
        self.catalogue_is(os.mkfifo)
        stop = threading.Event()
        fed = [0]

        def feed_empty_lines():
            # Every carriage return is a star: the table grows until memory runs out.
            fifo = os.open(os.path.join(self.directory.path, "STARS.DAT"), os.O_WRONLY)
            lines = b"\r" * 65536
            try:
                while not stop.is_set():
                    fed[0] += os.write(fifo, lines)
            except OSError:
                pass
            finally:
                os.close(fifo)

        feeder = threading.Thread(target=feed_empty_lines, daemon=True)
        feeder.start()
        self.addCleanup(stop.set)
        terminal = self.start_with(before_start=self.memory_limit(768 << 20))
        # How long memory takes to run out depends on how busy the machine is: the wait
        # goes on while the program still takes in lines or still works on them.
        def progress():
            try:
                with open("/proc/%d/stat" % terminal.process.pid) as stat:
                    cpu = sum(int(n) for n in stat.read().rsplit(")", 1)[1].split()[11:13])
            except OSError:
                cpu = None
            return fed[0], cpu

        while True:
            before = progress()
            try:
                code = terminal.wait_exit(30.0)
                break
            except AssertionError:
                if progress() == before:
                    raise
        self.assertEqual(code, 203)
        self.assertIn(b"Reading in star data.Runtime error 203 at 0001:0000.", bytes(terminal.output))
        self.assert_restored(terminal)


class BreakTest(HostileTest):
    """Ctrl+C is Ctrl-Break, acted on at the program's next key read or screen write, as
    DOS does: in the chart view with a mouse the program only polls the mouse and asks
    whether a key is waiting, so the break waits for the next key."""

    def test_in_the_chart_view_with_a_mouse_the_break_waits_for_a_key(self):
        terminal = self.start_at_menu()
        self.plot_stars(terminal)
        terminal.send(CTRL_C)
        terminal.pump(1.0)
        self.assertIsNone(terminal.process.poll(), "ended before a key came")
        terminal.send("m")
        self.assertEqual(terminal.wait_exit(), 255)
        self.assert_restored(terminal)

    def test_in_the_chart_view_without_a_mouse_the_break_ends_at_once(self):
        terminal = self.start_at_menu(term="vt220")
        self.plot_stars(terminal)
        terminal.send(CTRL_C)
        self.assertEqual(terminal.wait_exit(), 255)
        self.assert_restored(terminal)


class CurrentDirectoryTest(HostileTest):
    def test_a_directory_deeper_than_the_longest_path_works(self):
        names = ["d" * 200] * 25  # more than 4096 bytes of path below the scratch directory
        top = os.open(self.directory.path, os.O_DIRECTORY)
        here = top
        for name in names:
            os.mkdir(name, dir_fd=here)
            below = os.open(name, os.O_DIRECTORY, dir_fd=here)
            if here != top:
                os.close(here)
            here = below
        for file_name in ("STARS.DAT", "SETUP"):
            with open(os.path.join(self.directory.path, file_name), "rb") as source:
                copy = os.open(file_name, os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=here)
                os.write(copy, source.read())
                os.close(copy)
        os.close(here)
        os.close(top)
        self.assertGreater(len(self.directory.path) + 201 * len(names), 4096)

        def go_down():
            os.chdir(self.directory.path)
            for name in names:
                os.chdir(name)

        terminal = self.start(before_start=go_down)
        terminal.wait_for_text("MENU")
        terminal.settle()
        self.assertTrue(terminal.row(LATITUDE_ROW).startswith("latitude = "))
        self.quit_from_menu(terminal, UP)

    def test_a_removed_directory_is_a_file_error(self):
        gone = os.path.join(self.directory.path, "gone")
        os.mkdir(gone)

        def go_into_removed():
            os.chdir(gone)
            os.rmdir(gone)

        terminal = self.start(before_start=go_into_removed)
        self.assertEqual(terminal.wait_exit(), 2)
        self.assertIn(b"Reading in star data.Runtime error 002 at 0002:001A.", bytes(terminal.output))
        self.assert_restored(terminal)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    base.PROGRAM = os.path.abspath(sys.argv[1])
    base.DATA = os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:])
