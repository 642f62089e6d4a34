"""The programs installed into a prefix of their own (cmake --install), started through a real
pseudo-terminal in an empty directory with an empty home, beside the same program run where it
was built, which keeps to the current directory.

usage: installed_program_test.py CMAKE BUILD_DIRECTORY BUILT_STARCHART_TERM [unittest arguments]
       installed_program_test.py --prefix PREFIX [unittest arguments]
The second form tests the programs installed in PREFIX already (/usr for the Debian package).
Exits with 77 (skipped) when pyte is missing.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

try:
    from pty_terminal import CSI, PtyTerminal
except ImportError as missing:  # pyte is not installed
    print("skipped: %s" % missing)
    sys.exit(77)

CMAKE = BUILD = BUILT_PROGRAM = PREFIX = None
UP, DOWN, ENTER = CSI + "A", CSI + "B", "\r"


class InstalledProgramTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = PREFIX
        if PREFIX is None:
            cls.prefix = tempfile.mkdtemp(prefix="starchart-prefix-")
            subprocess.run([CMAKE, "--install", BUILD, "--prefix", cls.prefix], check=True,
                           stdout=subprocess.DEVNULL)
        cls.program = os.path.join(cls.prefix, "bin", "starchart-term")
        cls.packaged = os.path.join(cls.prefix, "share", "starchart")

    @classmethod
    def tearDownClass(cls):
        if PREFIX is None:
            shutil.rmtree(cls.prefix, ignore_errors=True)

    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="starchart-installed-test-")
        self.home = os.path.join(self.scratch, "home")
        self.here = os.path.join(self.scratch, "here")
        os.mkdir(self.home)
        os.mkdir(self.here)
        self.saved_environment = dict(os.environ)
        os.environ["HOME"] = self.home
        os.environ.pop("XDG_DATA_HOME", None)
        self.terminal = None

    def tearDown(self):
        if self.terminal is not None:
            self.terminal.close()
        os.environ.clear()
        os.environ.update(self.saved_environment)
        shutil.rmtree(self.scratch, ignore_errors=True)

    def start(self, program):
        self.terminal = PtyTerminal(program, self.here)
        return self.terminal

    def quit(self, terminal, *moves):
        """From latitude, or after the moves given, up onto "quit" and chooses it."""
        terminal.wait_for_text("MENU")
        terminal.settle()
        for move in moves or (UP,):
            terminal.key(move)
        terminal.key(ENTER)
        self.assertEqual(terminal.wait_exit(), 0)

    def read(self, *path):
        with open(os.path.join(*path), "rb") as file:
            return file.read()

    def test_first_start_seeds_the_data_directory_and_says_so_once(self):
        data = os.path.join(self.home, ".local", "share", "starchart")
        terminal = self.start(self.program)
        terminal.wait_for_text("MENU")
        self.assertTrue(terminal.row(4).startswith("latitude = 40.0"), terminal.row(4))
        self.quit(terminal)
        self.assertIn(("no STARS.DAT or SETUP here, so the program works in %s, where it copied "
                       "STARS.DAT and SETUP from %s" % (data, self.packaged)).encode(), terminal.output)
        for name in ("STARS.DAT", "SETUP"):
            self.assertEqual(self.read(data, name), self.read(self.packaged, name))
        self.assertEqual(os.listdir(self.here), [])

        # "save setup" on the second start writes the data directory's SETUP, silently.
        terminal.close()
        terminal = self.start(self.program)
        terminal.wait_for_text("MENU")
        terminal.settle()
        terminal.key(ENTER)
        terminal.key("51.5" + ENTER)
        terminal.wait_for_text("latitude = 51.5")
        for _ in range(4):
            terminal.key(UP)  # round to "save setup"
        terminal.key(ENTER)
        self.quit(terminal, DOWN, DOWN, DOWN)
        self.assertNotIn(b"copied", terminal.output)
        self.assertEqual(self.read(data, "SETUP")[:6], b"51.5\r\n")
        self.assertEqual(os.listdir(self.here), [])

    def test_xdg_data_home_is_taken_when_set(self):
        os.environ["XDG_DATA_HOME"] = os.path.join(self.scratch, "xdg")
        self.quit(self.start(self.program))
        self.assertTrue(os.path.isfile(os.path.join(self.scratch, "xdg", "starchart", "SETUP")))
        self.assertFalse(os.path.exists(os.path.join(self.home, ".local")))

    def test_the_superuser_with_another_users_home_is_not_led_by_that_users_link(self):
        """As sudo -E leaves it: HOME is user nobody's, whose data directory is a link into a
        directory only the superuser may write."""
        if os.geteuid() != 0:
            self.skipTest("only the superuser can give files to another user")
        root_only = os.path.join(self.scratch, "root-only")
        os.mkdir(root_only, 0o700)
        share = os.path.join(self.home, ".local", "share")
        os.makedirs(share)
        os.symlink(root_only, os.path.join(share, "starchart"))
        os.lchown(os.path.join(share, "starchart"), 65534, 65534)
        terminal = self.start(self.program)
        self.assertEqual(terminal.wait_exit(), 2)
        self.assertIn(("does not use %s for STARS.DAT and SETUP: %s is a symbolic link that user 65534 owns"
                       % (os.path.join(share, "starchart"), os.path.join(share, "starchart"))).encode(),
                      terminal.output)
        self.assertIn("Runtime error 002 at ", terminal.text())
        self.assertEqual(os.listdir(root_only), [])
        self.assertEqual(os.listdir(self.here), [])

    def test_one_program_file_here_keeps_the_current_directory_errors_included(self):
        shutil.copy(os.path.join(self.packaged, "SETUP"), self.here)
        terminal = self.start(self.program)
        self.assertEqual(terminal.wait_exit(), 2)
        self.assertIn("Runtime error 002 at ", terminal.text())
        self.assertEqual(os.listdir(self.home), [])

    def test_the_program_where_it_was_built_keeps_to_the_current_directory(self):
        if BUILT_PROGRAM is None:
            self.skipTest("no program where it was built")
        terminal = self.start(BUILT_PROGRAM)
        self.assertEqual(terminal.wait_exit(), 2)
        self.assertIn("Runtime error 002 at ", terminal.text())
        self.assertEqual(os.listdir(self.home), [])
        self.assertEqual(os.listdir(self.here), [])

    def test_help_names_the_files_and_the_packaged_directory(self):
        installed = subprocess.run([self.program, "--help"], capture_output=True, text=True, check=True)
        self.assertIn("$XDG_DATA_HOME/starchart", installed.stdout)
        self.assertIn(self.packaged, installed.stdout)
        if BUILT_PROGRAM is not None:
            built = subprocess.run([BUILT_PROGRAM, "--help"], capture_output=True, text=True, check=True)
            self.assertIn("not installed", built.stdout)
        self.assertEqual(os.listdir(self.home), [])


if __name__ == "__main__":
    if len(sys.argv) >= 3 and sys.argv[1] == "--prefix":
        PREFIX, rest = os.path.abspath(sys.argv[2]), sys.argv[3:]
    elif len(sys.argv) >= 4:
        CMAKE, BUILD, BUILT_PROGRAM = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
        rest = sys.argv[4:]
    else:
        sys.exit(__doc__)
    unittest.main(argv=[sys.argv[0]] + rest)
