"""The chart's clock, projection and setup rules as the accuracy tool computes them, and
the same against the program itself."""

import datetime
import math
import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

import numpy as np

import tool_fixtures  # noqa: F401  (puts tools/ on the path)
from starcat import accuracy, chart_model
from starcat.catalogue_format import read_catalogue
from starcat.setup_file import ObserverValues, encode_setup, normalise, read_setup_texts


class Clock(unittest.TestCase):
    def test_day_numbers_run_through_the_four_year_cycle(self):
        cases = [((1, 1, 89), 0), ((3, 1, 88), 1155), ((2, 29, 88), 1154), ((12, 31, 88), 1460),
                 ((1, 1, 90), 365),
                 # year 0 is a leap year of the cycle like 4 and 96
                 ((1, 1, 0), 1095), ((3, 1, 0), 1155), ((3, 1, 4), 1155)]
        for (month, day, year), number in cases:
            with self.subTest(date=(month, day, year)):
                values = ObserverValues(month=month, day=day, year=year)
                self.assertEqual(chart_model.day_number(values), number)

    def test_sidereal_offset(self):
        start = ObserverValues(month=1, day=1, year=89)
        self.assertAlmostEqual(chart_model.view_geometry(start).sidereal_offset, 4.532838682,
                               places=12)
        later = ObserverValues(month=1, day=1, year=93)
        self.assertAlmostEqual(chart_model.view_geometry(later).sidereal_offset, 4.532838682,
                               places=12)
        # an hour later on the clock and a zone one hour further west each take pi/12 off;
        # the year angle counts the clock hour only
        evening = ObserverValues(month=1, day=1, year=89, hour=1, zone_hours=1)
        expected = (4.532838682 - 0.2617993878 - 2 * math.pi / 24 - (1 / 24 / 365.25) * 6.283185307)
        self.assertAlmostEqual(chart_model.view_geometry(evening).sidereal_offset,
                               expected, places=9)


class Projection(unittest.TestCase):
    def geometry(self, azimuth, altitude, zoom=1.0):
        values = ObserverValues(latitude=40.0, month=1, day=1, year=89, azimuth=azimuth,
                                altitude=altitude, zoom=zoom)
        return chart_model.view_geometry(values)

    def test_a_star_at_the_view_centre_is_in_the_middle_and_east_is_left_facing_south(self):
        geometry = self.geometry(180.0, 30.0)
        centre = chart_model.horizontal_to_direction(math.radians(180.0), math.radians(30.0))
        x, y, in_field = chart_model.project_direction(geometry, *map(np.array, centre))
        self.assertAlmostEqual(float(x), 159.5)
        self.assertAlmostEqual(float(y), 99.5)
        self.assertTrue(in_field)
        east_of_south = chart_model.horizontal_to_direction(math.radians(175.0), math.radians(30.0))
        higher = chart_model.horizontal_to_direction(math.radians(180.0), math.radians(34.0))
        x, _, _ = chart_model.project_direction(geometry, *map(np.array, east_of_south))
        _, y, _ = chart_model.project_direction(geometry, *map(np.array, higher))
        self.assertLess(float(x), 159.5)
        self.assertLess(float(y), 99.5)

    def test_the_field_edges_are_left_out(self):
        geometry = self.geometry(0.0, 0.0)
        # u = X / D: a direction at tan(angle) = 1/6 to the left lies on the edge
        for tangent, inside in [(0.1666, True), (0.16666666666, False), (0.17, False)]:
            with self.subTest(tangent=tangent):
                angle = math.atan(tangent)
                a, n, z = (np.array([-math.sin(angle)]), np.array([math.cos(angle)]),
                           np.array([0.0]))
                _, _, in_field = chart_model.project_direction(geometry, a, n, z)
                self.assertEqual(bool(in_field[0]), inside)


class Setups(unittest.TestCase):
    def test_texts_are_read_and_normalised_as_the_chart_does(self):
        data = b"45.25\r\n45.25\r\n2/30/88\r\n1:30 PM\r\nEDT\r\n360\r\n95\r\n.5"
        texts = read_setup_texts(data)
        self.assertEqual(texts, ["45.2", "45.25", "2/30/88", "1:30 PM", "EDT", "360", "95", ".5"])
        values, canonical = normalise(texts)
        self.assertEqual(canonical, ["45.2", " 45.3", "2/29/88", "01:30 PM", "EDT", " 0.0",
                                     "90.0", " 0.5"])
        self.assertEqual((values.hour, values.minute, values.zone_hours), (13, 30, 4))
        self.assertEqual(values.longitude, 45.25)
        empty, canonical = normalise(read_setup_texts(b""))
        self.assertEqual(canonical, [" 0.0", "  0.0", "1/1/0", "12:00 AM", "GMT", " 0.0",
                                     " 0.0", " 0.1"])

    def test_two_digit_years_and_the_zone_make_the_greenwich_time(self):
        cases = [((1, 15, 27, 21, 0, 5), datetime.datetime(2027, 1, 16, 2, 0)),
                 ((12, 31, 88, 23, 30, 8), datetime.datetime(1989, 1, 1, 7, 30)),
                 ((6, 1, 49, 0, 0, 0), datetime.datetime(2049, 6, 1)),
                 ((6, 1, 50, 0, 0, -1), datetime.datetime(1950, 5, 31, 23, 0))]
        for (month, day, year, hour, minute, zone), instant in cases:
            with self.subTest(year=year):
                values = ObserverValues(month=month, day=day, year=year, hour=hour,
                                        minute=minute, zone_hours=zone)
                self.assertEqual(accuracy.utc_instant(values), instant)
        with self.assertRaises(accuracy.AccuracyError):
            accuracy.utc_instant(ObserverValues(year=-5))


# Setups as typed, canonical or not: both hemispheres, the poles and the equator, dates
# across leap days and the two centuries, every kind of zone, the hours either side of
# midnight and noon, and views from the horizon to the zenith at the narrowest and widest
# zooms. The first is the bundled one; one holds more stars than the plotted table.
PROGRAM_CASES = [
    ["40.0", " 75.2", "1/15/27", "09:00 PM", "EST", "160.0", "45.0", " 0.5"],
    ["-33.9", "-18.4", "2/29/88", "12:00 AM", "GMT", "180", "60", "0.1"],
    ["65.0", "150.0", "12/31/99", "11:59 PM", "PDT", "177.0", "49.2", "10"],  # the Pleiades
    ["0", "359.9", "3/1/0", "06:30 AM", "ADT", "90", "89.9", "3"],
    ["90", "0", "7/4/49", "12:30 PM", "CST", "0", "30", "1"],
    ["-90", "200", "2/30/88", "13:00", "PD", "270", "10", ".5"],
    ["51.5", "0.1", "6/21/50", "03:15 AM", "MDT", "45.5", "20", "2.5"],
    ["19.8", "155.5", "10/10/35", "07:45 PM", "AST", "200", "75", "0.3"],
    ["-45", "70", "1/1/20", "12:00 PM", "EDT", "120", "5", "0.15"],
]


@unittest.skipUnless("STARCHART_RENDER" in os.environ, "run through CTest, which builds the program")
class AgainstTheProgram(unittest.TestCase):
    """The model draws the stars of the bundled catalogue where the program draws them: the
    same stars in the same order at the same pixels, for a table of setups whose numbers
    the model reads as the program does."""

    @classmethod
    def setUpClass(cls):
        cls.directory = Path(tempfile.mkdtemp(prefix="starchart-model-"))
        cls.addClassCleanup(shutil.rmtree, cls.directory, True)
        shutil.copyfile(tool_fixtures.DATA / "STARS.DAT", cls.directory / "STARS.DAT")
        cls.records = read_catalogue((cls.directory / "STARS.DAT").read_bytes())
        cls.ra = np.array([record.right_ascension for record in cls.records])
        cls.dec = np.array([record.declination for record in cls.records])

    def program(self, texts):
        """The program's normalised texts, its numbers and its plotted-star table."""
        (self.directory / "SETUP").write_bytes(encode_setup(texts))
        table = self.directory / "table.tsv"
        result = subprocess.run([os.environ["STARCHART_RENDER"], "--dir", self.directory,
                                 "--print-setup", "--table", table],
                                capture_output=True, text=True, check=True, timeout=300)
        lines = result.stdout.splitlines()
        numbers = dict(line.split("\t") for line in lines[8:])
        rows = [line.split("\t") for line in table.read_text().splitlines()]
        self.assertEqual(rows[0], ["entry", "starIndex", "x", "y", "code", "magnitude"])
        plotted = [(int(row[1]) - 1, int(row[2]), int(row[3])) for row in rows[1:-1]]
        self.assertEqual(rows[-1][0], "plottedCount")
        return lines[:8], numbers, plotted, int(rows[-1][1])

    def test_the_same_numbers_stars_and_pixels(self):
        for texts in PROGRAM_CASES:
            with self.subTest(setup=texts):
                shown, numbers, plotted, count = self.program(texts)
                values, canonical = normalise(read_setup_texts(encode_setup(texts)))
                self.assertEqual(canonical, shown)
                for name, field in [("latitude", "latitude"), ("longitude", "longitude"),
                                    ("month", "month"), ("day", "day"), ("year", "year"),
                                    ("hour", "hour"), ("minute", "minute"),
                                    ("zoneHours", "zone_hours"), ("azimuth", "azimuth"),
                                    ("altitude", "altitude"), ("zoom", "zoom")]:
                    self.assertEqual(float(numbers[name]), getattr(values, field), name)
                chart = chart_model.project(chart_model.view_geometry(values), self.ra,
                                            self.dec)
                drawn = np.flatnonzero(chart.in_field)
                self.assertEqual(count, len(drawn))
                expected = [(int(i), math.trunc(chart.x[i]), math.trunc(chart.y[i]))
                            for i in drawn[:400]]
                self.assertEqual(plotted, expected)

    def test_the_cases_draw_stars_and_leave_some_out(self):
        # Cases that drew nothing, or everything, would show no fault of the field; one
        # beyond the table's 400 entries checks the count past them.
        counts = [self.program(texts)[3] for texts in PROGRAM_CASES]
        self.assertTrue(all(0 < count < len(self.records) for count in counts), counts)
        self.assertTrue(any(count > 400 for count in counts), counts)


if __name__ == "__main__":
    unittest.main()
