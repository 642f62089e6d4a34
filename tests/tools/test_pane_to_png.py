"""scripts/pane-to-png: a captured pane's cells become the picture a terminal shows."""

import os
import subprocess
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "pane-to-png")

try:
    from PIL import Image
except ImportError:  # python3-pil is wanted, not needed (scripts/install-deps pictures)
    Image = None

RED, GREY, BLACK = (170, 0, 0), (85, 85, 85), (0, 0, 0)


@unittest.skipIf(Image is None, "python3-pil is not installed")
class PaneToPngTest(unittest.TestCase):
    def convert(self, capture, *options):
        with tempfile.TemporaryDirectory() as directory:
            source, picture = os.path.join(directory, "pane.txt"), os.path.join(directory, "pane.png")
            with open(source, "wb") as out:
                out.write(capture.encode())
            subprocess.run([SCRIPT, source, picture, "--cell", "6x12", *options], check=True)
            with Image.open(picture) as image:
                return image.convert("RGB")

    def test_blocks_are_drawn_in_their_parts_and_colours(self):
        # Cell 0: a sextant of the top left and bottom right parts (pattern 1 + 32) in red on
        # grey; cell 1: "S" in bright yellow; cell 2: an upper-left quadrant, 256-colour red.
        image = self.convert("\x1b[31;100m\U0001FB1F\x1b[93;40mS\x1b[38;5;1;48;5;0m\u2598\x1b[0m\n")
        self.assertEqual(image.size, (18, 12))
        for (x, y), colour in {(1, 1): RED, (4, 1): GREY, (1, 10): GREY, (4, 10): RED, (1, 5): GREY,
                               (13, 2): RED, (16, 2): BLACK, (13, 9): BLACK}.items():
            self.assertEqual(image.getpixel((x, y)), colour, (x, y))
        letter = [image.getpixel((x, y)) for x in range(6, 12) for y in range(12)]
        # The letter's ink, smoothed at its edges, is yellow on black.
        self.assertIn(BLACK, letter)
        ink = max(letter, key=sum)
        self.assertTrue(ink[0] > 150 and ink[0] == ink[1] and ink[2] * 2 < ink[0], ink)

    def test_the_pane_is_as_wide_as_asked_and_a_bad_cell_size_is_refused(self):
        self.assertEqual(self.convert("ab\n\ncd\n", "--columns", "10").size, (60, 36))
        result = subprocess.run([SCRIPT, "-", "/dev/null", "--cell", "big"], input=b"x", capture_output=True)
        self.assertEqual(result.returncode, 2)
        self.assertIn(b"--cell", result.stderr)


if __name__ == "__main__":
    unittest.main()
