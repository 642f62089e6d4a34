"""STARS.DAT lines as the generator writes them and as the chart reads them back."""

import math
import unittest

import numpy as np

import tool_fixtures  # noqa: F401  (puts tools/ on the path)
from starcat.catalogue_format import (FormatError, encode, format_line, read_catalogue,
                                      read_line)


class FixedColumns(unittest.TestCase):
    def test_fields_and_their_roundings(self):
        cases = [
            # ra (deg), dec (deg), magnitude, colour -> the 22 characters after the code
            ((101.2917, -16.7161, -1.44, 0.01), "06452-1643 -1.4  0.01"),
            # 59.96 minutes carry into the next hour, 23h 59.96m into 0h
            ((15 * (5 + 59.96 / 60), 0.0, 1.0, 0.0), "06000+0000  1.0  0.00"),
            ((15 * (23 + 59.96 / 60), 0.0, 1.0, 0.0), "00000+0000  1.0  0.00"),
            # 30 arc-minutes south keep their sign; a declination that rounds to 0 has none
            ((0.0, -0.5, 1.0, 0.0), "00000-0030  1.0  0.00"),
            ((0.0, -0.004, 1.0, 0.0), "00000+0000  1.0  0.00"),
            # 12 degrees 59.5 arc-minutes carry into 13 degrees
            ((0.0, 12 + 59.5 / 60, 1.0, 0.0), "00000+1300  1.0  0.00"),
            ((0.0, -(12 + 59.6 / 60), 1.0, 0.0), "00000-1300  1.0  0.00"),
            # halves go away from zero; a negative value that rounds to 0 is written as 0
            ((0.0, 0.0, 1.45, -0.125), "00000+0000  1.5 -0.13"),
            ((0.0, 0.0, -0.04, -0.004), "00000+0000  0.0  0.00"),
            ((0.0, 0.0, 9.94, 2.5), "00000+0000  9.9  2.50"),
            # from 9.95 on only the whole magnitude fits the three columns
            ((0.0, 0.0, 10.4, 0.0), "00000+0000  10.  0.00"),
            ((0.0, 90.0, 0.0, 0.0), "00000+9000  0.0  0.00"),
        ]
        for (ra, dec, magnitude, colour), expected in cases:
            with self.subTest(ra=ra, dec=dec, magnitude=magnitude, colour=colour):
                line = format_line("ALPCMA", ra, dec, magnitude, colour)
                self.assertEqual(line, "ALPCMA " + expected)
                self.assertEqual(len(line), 28)

    def test_values_the_columns_cannot_hold_are_refused(self):
        for arguments in [("ALPCM", 0, 0, 0, 0), ("ALPCMA", 0, 0, 100.0, 0),
                          ("ALPCMA", 0, 0, 0, 10.0), ("ALPCMA", 0, 91.0, 0, 0)]:
            with self.subTest(arguments=arguments):
                with self.assertRaises(FormatError):
                    format_line(*arguments)


class ReadBack(unittest.TestCase):
    def test_written_values_come_back_within_the_format_precision(self):
        generator = np.random.default_rng(7)
        for _ in range(2000):
            ra = generator.uniform(0.0, 360.0)
            dec = math.degrees(math.asin(generator.uniform(-1.0, 1.0)))
            magnitude = generator.uniform(-1.5, 9.9)
            colour = generator.uniform(-0.5, 2.5)
            record = read_line(format_line("MU CEN", ra, dec, magnitude, colour))
            self.assertEqual(record.code, "MU CEN")
            ra_error = abs(math.degrees(record.right_ascension) - ra)
            self.assertLessEqual(min(ra_error, 360.0 - ra_error) * 4.0, 0.05 + 1e-6)  # minutes
            self.assertLessEqual(abs(math.degrees(record.declination) - dec) * 60.0, 0.5 + 1e-6)
            self.assertLessEqual(abs(record.magnitude - magnitude), 0.05 + 1e-9)
            self.assertLessEqual(abs(record.colour_index - colour), 0.005 + 1e-9)

    def test_line_ends_and_the_end_of_data(self):
        line = "ALPCMA 06452-1643 -1.4  0.01"
        self.assertEqual(encode([line, line]), (line + "\r\n" + line + "\r\n").encode())
        cases = [
            (encode([line, line]), 2),
            (line.encode() + b"\r" + line.encode(), 2),    # CR alone ends a line; no final end
            (encode([line]) + b"\x1a" + encode([line]), 1),  # Ctrl-Z ends the data
            (b"", 0),
        ]
        for data, count in cases:
            with self.subTest(data=data):
                records = read_catalogue(data)
                self.assertEqual(len(records), count)
                for record in records:
                    self.assertAlmostEqual(record.magnitude, -1.4)

    def test_short_lines_and_sign_columns(self):
        short = read_line("ALPCMA 05145-0030 -1.4")
        self.assertAlmostEqual(short.right_ascension, (5 + 145 / 600) * 0.2617993878)
        self.assertAlmostEqual(short.declination, -0.5 * 0.0174532925)
        self.assertEqual(short.colour_index, 0.0)
        plus = read_line("ALPCMA 05145+0030 +1.4 +0.65")
        self.assertGreater(plus.declination, 0)
        self.assertAlmostEqual(plus.magnitude, 1.4)
        self.assertAlmostEqual(plus.colour_index, 0.65)


if __name__ == "__main__":
    unittest.main()
