"""The catalogue and setup in data/ that starchart starts with."""

import math
import re
import tempfile
import unittest

import numpy as np

import tool_fixtures
from starcat import chart_model, naming
from starcat.catalogue_format import read_catalogue, split_lines
from starcat.setup_file import normalise, read_setup_texts

# Where the named stars stand (J2000 right ascension in hours, declination in degrees) and
# how bright they are, to know that each code is on the right star.
NAMED_STARS = {
    "ALPCMA": (6.752, -16.72, -1.4), "ALPBOO": (14.261, 19.18, -0.1),
    "ALPLYR": (18.616, 38.78, 0.0), "ALPAUR": (5.278, 46.00, 0.1),
    "BETORI": (5.242, -8.20, 0.2), "ALPCMI": (7.655, 5.22, 0.4),
    "ALPERI": (1.629, -57.24, 0.5), "ALPAQL": (19.846, 8.87, 0.8),
    "ALPORI": (5.920, 7.41, 0.5), "ALPTAU": (4.599, 16.51, 0.9),
    "ALPVIR": (13.420, -11.16, 1.0), "ALPSCO": (16.490, -26.43, 1.1),
    "BETGEM": (7.755, 28.03, 1.2), "ALPPSA": (22.961, -29.62, 1.2),
    "ALPCYG": (20.690, 45.28, 1.3), "ALPLEO": (10.140, 11.97, 1.4),
    "ALPGEM": (7.577, 31.89, 1.6), "BETPER": (3.136, 40.96, 2.1),
    "ALPUMI": (2.530, 89.26, 2.0), "OMICET": (2.322, -2.98, 6.5),
}
ORION = ("ALPORI", "BETORI", "GAMORI", "DELORI", "EPSORI", "ZETORI", "KAPORI")


def _angle_deg(ra1_h, dec1, ra2_h, dec2):
    ra1, dec1, ra2, dec2 = (math.radians(ra1_h * 15), math.radians(dec1),
                            math.radians(ra2_h * 15), math.radians(dec2))
    cosine = (math.sin(dec1) * math.sin(dec2)
              + math.cos(dec1) * math.cos(dec2) * math.cos(ra1 - ra2))
    return math.degrees(math.acos(min(1.0, cosine)))


class BundledCatalogue(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.data = (tool_fixtures.DATA / "STARS.DAT").read_bytes()
        cls.records = read_catalogue(cls.data)

    def test_lines(self):
        self.assertEqual(len(self.records), 1573)
        self.assertEqual(self.data.count(b"\r\n"), 1573)
        self.assertTrue(self.data.endswith(b"\r\n"))
        self.assertNotIn(b"\x1a", self.data)
        self.assertTrue(all(len(line) == 28 for line in split_lines(self.data)))
        magnitudes = [record.magnitude for record in self.records]
        self.assertEqual(magnitudes, sorted(magnitudes))

    def test_every_code_is_a_letter_number_or_blanks_and_a_modern_constellation(self):
        number = re.compile(r"^[1-9]\d{0,2} *$")
        for record in self.records:
            prefix, constellation = record.code[:3], record.code[3:]
            with self.subTest(code=record.code):
                self.assertIn(constellation, naming.CONSTELLATIONS)
                self.assertIn(constellation, naming.MODERN_CONSTELLATIONS)
                self.assertTrue(prefix in naming.GREEK_CODES or number.match(prefix)
                                or prefix == "   ")

    def test_the_named_stars_stand_under_their_codes(self):
        self.assertEqual(set(NAMED_STARS), set(naming.PROPER_NAMES))
        for code, (ra_h, dec, magnitude) in NAMED_STARS.items():
            with self.subTest(code=code, name=naming.PROPER_NAMES[code]):
                found = [record for record in self.records if record.code == code]
                self.assertEqual(len(found), 1)
                record = found[0]
                self.assertAlmostEqual(record.magnitude, magnitude, delta=0.15)
                # the file's equinox is 2026 and its right ascensions are 3.2 minutes less
                self.assertLess(_angle_deg(math.degrees(record.right_ascension) / 15,
                                           math.degrees(record.declination), ra_h, dec), 1.0)
        self.assertFalse(any(record.code.endswith("ARG") for record in self.records))

    def test_the_generator_makes_the_same_bytes_again(self):
        with tempfile.TemporaryDirectory(prefix="starchart-bundled-") as directory:
            path = tool_fixtures.Path(directory) / "STARS.DAT"
            tool_fixtures.run_tool("make-catalogue", path)
            self.assertEqual(path.read_bytes(), self.data)


class BundledSky(unittest.TestCase):
    def test_the_survey_finds_every_star_and_meets_its_goal(self):
        # The catalogue is made to put the chart's stars where the sky has them in the charts
        # of 2020 to 2035: the survey's figures at every zoom, with every star recognised.
        catalogue = tool_fixtures.DATA / "STARS.DAT"
        goals = [("0.5", 6.0, 11.0), ("3", 5.0, None)]
        result = tool_fixtures.run_tool("sky-accuracy", "--survey", "600",
                                        *[option for zoom, _median, _high in goals
                                          for option in ("--zoom", zoom)], catalogue)
        self.assertIn("1573 stars, 1573 found in the source catalogue (1573 by their codes)",
                      result.stdout)
        for zoom, median_goal, high_goal in goals:
            with self.subTest(zoom=zoom):
                figures = re.search(rf"600 setups, 2020-2035, zoom {zoom}: median ([\d.]+)' "
                                    r".*95th percentile ([\d.]+)'", result.stdout)
                self.assertIsNotNone(figures, result.stdout)
                self.assertLessEqual(float(figures[1]), median_goal)
                if high_goal is not None:
                    self.assertLessEqual(float(figures[2]), high_goal)


class BundledSetup(unittest.TestCase):
    def test_canonical_texts_with_dos_line_ends(self):
        data = (tool_fixtures.DATA / "SETUP").read_bytes()
        texts = read_setup_texts(data)
        self.assertEqual(data, b"".join(text.encode() + b"\r\n" for text in texts))
        _, canonical = normalise(texts)
        self.assertEqual(canonical, texts)

    def test_orion_fills_the_first_chart(self):
        values, _ = normalise(read_setup_texts((tool_fixtures.DATA / "SETUP").read_bytes()))
        records = read_catalogue((tool_fixtures.DATA / "STARS.DAT").read_bytes())
        chosen = [record for record in records if record.code in ORION]
        self.assertEqual(len(chosen), len(ORION))
        geometry = chart_model.view_geometry(values)
        chart = chart_model.project(geometry, np.array([r.right_ascension for r in chosen]),
                                    np.array([r.declination for r in chosen]))
        self.assertTrue(np.all(chart.in_field), [r.code for r in chosen])
        self.assertTrue(np.all(chart.zenith > math.sin(math.radians(20))))
        # the belt lies near the middle of the screen
        belt = [i for i, record in enumerate(chosen) if record.code[:3] in ("DEL", "EPS", "ZET")]
        self.assertTrue(np.all(np.abs(chart.x[belt] - 159.5) < 60))
        self.assertTrue(np.all(np.abs(chart.y[belt] - 99.5) < 40))


if __name__ == "__main__":
    unittest.main()
