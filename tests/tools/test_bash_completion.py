"""The bash completion file, in a real bash with the bash-completion package, completing the
real programs' options from their own --help."""

import os
import shutil
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
COMPLETION = os.path.join(HERE, "..", "..", "docs", "starchart.bash-completion")
BASH_COMPLETION = "/usr/share/bash-completion/bash_completion"
RENDER = os.environ.get("STARCHART_RENDER")


@unittest.skipUnless(os.path.exists(BASH_COMPLETION) and RENDER, "needs bash-completion and starchart-render")
class BashCompletion(unittest.TestCase):
    def complete(self, *words):
        """COMPREPLY for the command line words, the last one being completed."""
        with tempfile.TemporaryDirectory() as bin_dir:
            os.symlink(os.path.abspath(RENDER), os.path.join(bin_dir, "starchart-render"))
            os.makedirs(os.path.join(bin_dir, "skies"))
            quoted = " ".join("'" + word + "'" for word in words)
            script = (
                f"source {BASH_COMPLETION}; source {COMPLETION}; "
                f"cd {bin_dir}; PATH={bin_dir}:$PATH; "
                f"COMP_WORDS=({quoted}); COMP_CWORD={len(words) - 1}; "
                f"COMP_LINE=\"${{COMP_WORDS[*]}}\"; COMP_POINT=${{#COMP_LINE}}; "
                "_starchart starchart-render; printf '%s\\n' \"${COMPREPLY[@]}\""
            )
            result = subprocess.run(["bash", "-c", script], capture_output=True, text=True, timeout=60)
            self.assertEqual(result.returncode, 0, result.stderr)
            return [line for line in result.stdout.splitlines() if line]

    def test_options_come_from_the_programs_help(self):
        self.assertEqual(self.complete("starchart-render", "--pl"), ["--place", "--planets", "--plot"])
        every = self.complete("starchart-render", "--")
        for option in ("--now", "--time", "--lat", "--lon", "--look", "--zoom", "--find", "--setup", "--stars",
                       "--check", "--print-setup", "--out", "--tonight", "--here", "--no-mouse"):
            self.assertIn(option, every)

    def test_values_are_left_to_the_user_or_to_the_file_system(self):
        self.assertEqual(self.complete("starchart-render", "--lat", ""), [])
        self.assertEqual(self.complete("starchart-render", "--dir", "sk"), ["skies"])
        stamp = self.complete("starchart-render", "--time", "")
        self.assertEqual(len(stamp), 1)
        self.assertRegex(stamp[0], r"^'\d{4}-\d\d-\d\d \d\d:\d\d'$")

    def test_every_program_is_completed(self):
        result = subprocess.run(["bash", "-c", f"source {BASH_COMPLETION}; source {COMPLETION}; complete -p"],
                                capture_output=True, text=True, timeout=60)
        for program in ("starchart", "starchart-term", "starchart-render"):
            self.assertIn(f"-F _starchart {program}", result.stdout.replace("  ", " "))


if __name__ == "__main__":
    unittest.main()
