"""The Makefile gives cmake and ctest the jobs asked for: JOBS=N, else make's own -jN, else
every core. Runs the real make, which only prints what it would do (-n)."""

import os
import re
import subprocess
import unittest

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def jobs_given(*arguments):
    """The -j of every cmake --build and ctest line make would run, with a build directory
    that need not exist."""
    # Nothing of a make this test runs under (make test JOBS=6) may reach this one.
    env = {k: v for k, v in os.environ.items() if k not in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL", "JOBS")}
    result = subprocess.run(["make", "-n", "-C", SOURCE, "BUILD=/nonexistent-build", *arguments],
                            capture_output=True, text=True, check=True, env=env)
    return [int(n) for n in re.findall(r"(?:cmake --build|ctest) .*?-j (\d+)", result.stdout)]


class MakefileJobs(unittest.TestCase):
    def test_the_jobs_asked_for_reach_cmake_and_ctest(self):
        every_core = int(subprocess.run(["nproc"], capture_output=True, text=True, check=True).stdout)
        cases = [
            (["programs", "-j3"], [3]),
            (["test", "-j2"], [2, 2]),
            (["test", "JOBS=5"], [5, 5]),
            (["test", "-j3", "JOBS=4"], [4, 4]),  # JOBS wins
            (["programs"], [every_core]),
            (["programs", "-j"], [every_core]),  # make's unlimited -j: every core
        ]
        for arguments, expected in cases:
            with self.subTest(arguments=arguments):
                self.assertEqual(jobs_given(*arguments), expected)


if __name__ == "__main__":
    unittest.main()
