"""What the data tools' tests share: the repository's paths and small inputs cut from the
public catalogues."""

import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
TOOLS = ROOT / "tools"
DATA = ROOT / "data"
sys.path.insert(0, str(TOOLS))

from starcat import sources  # noqa: E402

PYTHON = "/usr/bin/python3"


def run_tool(name, *arguments, check=True):
    """Runs tools/<name> and returns the finished process (text output)."""
    result = subprocess.run([PYTHON, str(TOOLS / name), *map(str, arguments)],
                            capture_output=True, text=True, timeout=600)
    if check and result.returncode != 0:
        raise AssertionError(f"{name} failed ({result.returncode}):\n{result.stderr}")
    return result


def _star_lines(path):
    with open(path, encoding="latin-1") as source:
        return [line for line in source.read().splitlines()
                if line.strip() and not line.startswith("#")]


class SmallInputs(unittest.TestCase):
    """A temporary directory with the brightest 100 kstars stars plus Mira, the brightest
    150 Bright Star Catalogue entries, and room for outputs."""

    @classmethod
    def setUpClass(cls):
        cls.directory = Path(tempfile.mkdtemp(prefix="starchart-tools-"))
        kstars = _star_lines(sources.KSTARS_STARS)
        chosen = kstars[:100] + [line for line in kstars if ", omi Cet" in line]
        cls.kstars = cls.directory / "stars.dat"
        cls.kstars.write_text("# a few stars\n" + "\n".join(chosen) + "\n", encoding="latin-1")
        cls.bsc = cls.directory / "BSC"
        cls.bsc.write_text("\n".join(_star_lines(sources.BRIGHT_STAR_CATALOGUE)[:150]) + "\n",
                           encoding="latin-1")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.directory, ignore_errors=True)

    def make_catalogue(self, name, *options):
        output = self.directory / name
        run_tool("make-catalogue", "--kstars", self.kstars, "--bsc", self.bsc, *options, output)
        return output
