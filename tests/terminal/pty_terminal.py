"""Runs a program in a pseudo-terminal and keeps a pyte screen of what it shows.

The program gets the pseudo-terminal as its controlling terminal, stdin, stdout and stderr;
the test types by writing to the master side and reads the screen through pyte, which can
answer the device-attributes question as a VT102 does (no sixel: symbols are shown).
"""

import fcntl
import os
import select
import shutil
import struct
import subprocess
import tempfile
import termios
import time

import pyte

CSI = "\x1b["
FRAME_BEGIN = b"\x1b[?2026h"
FRAME_END = b"\x1b[?2026l"
# How long a wait for the program may last: a machine busy with other builds and tests may
# take many seconds to draw what takes a fraction of one alone. Waits end as soon as what
# they wait for is there, so only a failing test waits this long.
PATIENCE = 30.0


class PtyTerminal:
    def __init__(self, program, directory, columns=80, rows=25, term="xterm-256color",
                 answers_queries=True, answers=(), environment=None, before_start=None,
                 spawned=False, arguments=()):
        """answers: (question, answer) byte pairs, for a terminal that knows more than
        pyte; each question is answered once, in the order the questions came.
        environment: variables to set for the program; before_start: run in the program's
        process just before it starts (limits, a directory to change into). spawned: the
        program is started by posix_spawn, as a shell starts it, with no copy of this
        process made first (for measuring what the program alone costs). arguments: the
        program's command-line options."""
        if spawned and before_start is not None:
            # posix_spawn runs nothing of this process's in the child.
            raise ValueError("a spawned program runs no before_start")
        self.columns, self.rows = columns, rows
        self.master, self.slave = os.openpty()
        self._set_size(columns, rows)
        self.screen = pyte.Screen(columns, rows)
        self.stream = pyte.ByteStream(self.screen)
        if answers_queries:
            self.screen.write_process_input = lambda text: os.write(self.master, text.encode())
        else:
            self.screen.write_process_input = lambda text: None
        self.output = bytearray()
        self.answers = list(answers)
        env = dict(os.environ, TERM=term, LANG="C.UTF-8", **(environment or {}))
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        slave = self.slave

        def become_session_leader():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)
            if before_start is not None:
                before_start()

        if spawned:
            self.process = SpawnedProcess(program, directory, os.ttyname(slave), env)
            return
        self.process = subprocess.Popen([program, *arguments], cwd=directory, stdin=slave, stdout=slave,
                                        stderr=slave, env=env, preexec_fn=become_session_leader,
                                        close_fds=True)

    def _set_size(self, columns, rows):
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))

    def resize(self, columns, rows):
        """Resizes the terminal; the kernel tells the program with SIGWINCH."""
        self.columns, self.rows = columns, rows
        self.screen.resize(rows, columns)
        self._set_size(columns, rows)

    def pump(self, seconds=0.05):
        """Takes in what the program wrote within the time given."""
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            ready, _, _ = select.select([self.master], [], [], max(0.0, left))
            if not ready:
                return
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            if not data:
                return
            self.output += data
            self._answer_questions()
            self.stream.feed(data)

    def _answer_questions(self):
        asked = sorted((self.output.find(question), answer) for question, answer in self.answers
                       if question in self.output)
        if asked:
            self.answers = [(q, a) for q, a in self.answers if q not in self.output]
            for _, answer in asked:
                os.write(self.master, answer)

    def wait_until(self, condition, timeout=PATIENCE, what="the screen"):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            self.pump(0.05)
            if condition():
                return
        raise AssertionError("timed out waiting for %s; the screen shows:\n%s" % (what, self.text()))

    def wait_for_text(self, text, timeout=PATIENCE):
        self.wait_until(lambda: text in self.text(), timeout, repr(text))

    def settle(self, seconds=0.3):
        """Waits until the program has written nothing for a while, and not in the middle
        of a frame: a busy machine may stop the program for longer than that within one."""
        end = time.monotonic() + 10.0
        while time.monotonic() < end:
            before = len(self.output)
            self.pump(seconds)
            if len(self.output) == before and self.output.rfind(FRAME_BEGIN) <= self.output.rfind(FRAME_END):
                return

    def frames(self):
        """Every frame the program has drawn so far, each as a fresh pyte screen: frames
        end with the end of synchronised output."""
        screen = pyte.Screen(self.columns, self.rows)
        stream = pyte.ByteStream(screen)
        for chunk in bytes(self.output).split(FRAME_END):
            stream.feed(chunk + FRAME_END)
            yield screen

    def send(self, data):
        if isinstance(data, str):
            data = data.encode()
        os.write(self.master, data)

    def key(self, data, settle=0.15):
        self.send(data)
        self.settle(settle)

    def text(self):
        return "\n".join(self.screen.display)

    def row(self, number):
        """Row 1-based, as on the PC screen."""
        return self.screen.display[number - 1]

    def cell(self, column, row):
        """The pyte character at a 1-based column and row."""
        return self.screen.buffer[row - 1][column - 1]

    def colours(self, column, row):
        char = self.cell(column, row)
        return char.fg, char.bg

    def cells(self):
        for y in range(self.rows):
            line = self.screen.buffer[y]
            for x in range(self.columns):
                yield x + 1, y + 1, line[x]

    def wait_exit(self, timeout=PATIENCE):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            self.pump(0.05)
            code = self.process.poll()
            if code is not None:
                self.pump(0.1)
                return code
        raise AssertionError("the program did not end; the screen shows:\n" + self.text())

    def slave_modes(self):
        """The terminal's settings as the program left them: (iflag, oflag, cflag, lflag)."""
        attributes = termios.tcgetattr(self.slave)
        return attributes[0], attributes[1], attributes[2], attributes[3]

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        os.close(self.master)
        os.close(self.slave)


class SpawnedProcess:
    """A program started by posix_spawn in a session of its own, whose controlling terminal
    is the terminal it opens first; it has the few calls of subprocess.Popen the terminal uses."""

    def __init__(self, program, directory, terminal, env):
        actions = [(os.POSIX_SPAWN_OPEN, 0, terminal, os.O_RDWR, 0),
                   (os.POSIX_SPAWN_DUP2, 0, 1), (os.POSIX_SPAWN_DUP2, 0, 2)]
        # posix_spawn has no directory of its own to start in; the program takes this one's.
        here = os.getcwd()
        os.chdir(directory)
        try:
            self.pid = os.posix_spawn(program, [program], env, file_actions=actions, setsid=True)
        finally:
            os.chdir(here)
        self.returncode = None

    def poll(self):
        if self.returncode is None:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid != 0:
                self.returncode = os.waitstatus_to_exitcode(status)
        return self.returncode

    def wait(self):
        if self.returncode is None:
            self.returncode = os.waitstatus_to_exitcode(os.waitpid(self.pid, 0)[1])
        return self.returncode

    def kill(self):
        if self.returncode is None:
            os.kill(self.pid, 9)


def sgr_mouse(code, column, row, release=False):
    return "%s<%d;%d;%d%s" % (CSI, code, column, row, "m" if release else "M")


class ProgramDirectory:
    """A working directory of its own, seeded with the catalogue and setup."""

    def __init__(self, data_directory, files=("STARS.DAT", "SETUP")):
        self.path = tempfile.mkdtemp(prefix="starchart-term-test-")
        for name in files:
            shutil.copy(os.path.join(data_directory, name), self.path)

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)
