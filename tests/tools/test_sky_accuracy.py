"""tools/sky-accuracy: the chart's positions against astropy's true sky."""

import math
import re
import unittest
from unittest import mock

import numpy as np

import tool_fixtures
from astropy.time import Time
from starcat import accuracy, astro, build, chart_model, sources
from starcat.catalogue_format import read_catalogue_file, split_lines
from starcat.setup_file import encode_setup, normalise

ORION_2026 = ["40.0", " 75.2", "1/15/26", "09:00 PM", "EST", "160.0", "45.0", " 0.3"]


class SkyAccuracy(tool_fixtures.SmallInputs):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.setup = cls.directory / "SETUP"
        cls.setup.write_bytes(encode_setup(ORION_2026))

    def measure(self, catalogue, *options):
        return self.measure_frame(catalogue, *options)[:5]

    def measure_frame(self, catalogue, *options):
        """Stars, found, fitted equinox, median, 95th percentile, stars found by their codes
        and the fitted shift."""
        result = tool_fixtures.run_tool("sky-accuracy", "--kstars", self.kstars, "--bsc",
                                        self.bsc, catalogue, *options)
        found = re.search(r"(\d+) stars, (\d+) found .* \((\d+) by their codes\).* equinox "
                          r"J([\d.]+) with right ascensions (-?[\d.]+) minutes", result.stdout)
        error = re.search(r"median ([\d.]+)' \(([\d.]+) px\), 95th percentile ([\d.]+)'",
                          result.stdout)
        self.assertIsNotNone(found, result.stdout)
        self.assertIsNotNone(error, result.stdout)
        return (int(found[1]), int(found[2]), float(found[4]), float(error[1]),
                float(error[3]), int(found[3]), float(found[5]))

    def test_the_truth_agrees_with_a_chart_whose_clock_is_exact(self):
        # With positions for the date and the true sidereal time in place of the chart's
        # clock, only the file's rounding and aberration remain.
        path = self.make_catalogue("exact.dat", "--count", "100", "--epoch", "2026.0",
                                   "--equinox", "2026.0", "--shift", "0")
        records = read_catalogue_file(path)
        stars = sources.read_kstars(self.kstars)
        match = accuracy.match_catalogue(records, stars)
        self.assertTrue(np.all(match.source >= 0))
        coordinates = astro.source_coordinates(stars)[match.source]
        values, _ = normalise(ORION_2026)
        instant = Time(accuracy.utc_instant(values), scale="utc")
        true_lst = astro.quietly(instant.sidereal_time)(
            "apparent", longitude=-values.longitude).rad
        program_geometry = chart_model.view_geometry

        def exact_clock(observer):
            geometry = program_geometry(observer)
            geometry.sidereal_offset = (-true_lst) % (2 * math.pi)
            return geometry

        with mock.patch.object(chart_model, "view_geometry", exact_clock):
            errors = accuracy.setup_errors(records, coordinates, values)
        self.assertGreater(len(errors.arcminutes), 10)
        self.assertLess(float(np.max(errors.arcminutes)), 1.5)
        # and with the chart's own clock the stars are off by its lag
        errors = accuracy.setup_errors(records, coordinates, values)
        self.assertGreater(float(np.median(errors.arcminutes)), 20.0)

    def test_an_older_equinox_makes_up_for_the_clock_and_the_equinox_is_recognised(self):
        errors = {}
        for equinox in (2026.0, 1972.0):
            path = self.make_catalogue(f"equinox{equinox}.dat", "--count", "100",
                                       "--equinox", equinox, "--shift", "0")
            with self.subTest(equinox=equinox):
                stars, found, fitted, median, high = self.measure(path, self.setup)
                self.assertEqual((stars, found), (100, 100))
                self.assertAlmostEqual(fitted, equinox, delta=1.0)
                errors[equinox] = (median, high)
        self.assertLess(errors[1972.0][0], errors[2026.0][0] / 2)
        self.assertLess(errors[1972.0][1], errors[2026.0][1])

    def test_a_shifted_catalogue_is_found_by_its_codes_or_else_by_its_frame(self):
        # Moving every right ascension back takes the chart's clock lag off the stars, but
        # leaves them at no equinox: the codes still say which star each line is.
        path = self.make_catalogue("shifted.dat", "--count", "100", "--equinox", "2026.0",
                                   "--epoch", "2026.0", "--shift", "3.2")
        unshifted = self.make_catalogue("unshifted.dat", "--count", "100", "--equinox",
                                        "2026.0", "--epoch", "2026.0", "--shift", "0")
        # The same lines under codes the generator never writes: found by position alone,
        # once the frame is fitted.
        foreign = self.directory / "foreign.dat"
        foreign.write_bytes(b"".join(b"QQQ" + line[3:].encode("latin-1") + b"\r\n"
                                     for line in split_lines(path.read_bytes())))
        cases = [(path, 100, 3.2), (unshifted, 100, 0.0), (foreign, 0, 3.2)]
        figures = {}
        for catalogue, by_code, shift in cases:
            with self.subTest(catalogue=catalogue.name):
                stars, found, fitted, median, high, codes, fitted_shift = self.measure_frame(
                    catalogue, self.setup)
                self.assertEqual((stars, found, codes), (100, 100, by_code))
                self.assertAlmostEqual(fitted, 2026.0, delta=1.0)
                self.assertAlmostEqual(fitted_shift, shift, delta=0.05)
                figures[catalogue.name] = (median, high)
        self.assertEqual(figures["foreign.dat"], figures["shifted.dat"])
        self.assertLess(figures["shifted.dat"][0], figures["unshifted.dat"][0] / 4)

    def test_two_stars_of_one_code_and_magnitude_are_told_apart_by_the_files_frame(self):
        # A twin of Sirius under its designation, 2.4 minutes of time east of it. Moved back
        # 3.2 minutes, the twin's line lies nearer Sirius's J2000 place than its own: only
        # the fitted frame tells the two lines apart.
        lines = self.kstars.read_text(encoding="latin-1").splitlines()
        sirius = next(line for line in lines if ", alp CMa" in line)
        seconds = int(sirius[0:2]) * 3600 + int(sirius[2:4]) * 60 + float(sirius[4:9]) + 144.0
        twin = (f"{int(seconds // 3600):02d}{int(seconds % 3600 // 60):02d}"
                f"{seconds % 60:05.2f}" + sirius[9:])
        kstars = self.directory / "twins.dat"
        kstars.write_text("\n".join(lines + [twin]) + "\n", encoding="latin-1")
        path = self.directory / "twins-catalogue.dat"
        tool_fixtures.run_tool("make-catalogue", "--kstars", kstars, "--bsc", self.bsc,
                               "--count", "102", "--shift", "3.2", path)
        records = read_catalogue_file(path)
        stars = sources.read_kstars(kstars)
        designations = build.Designations(stars, sources.read_bright_star_catalogue(self.bsc))
        match = accuracy.match_catalogue(records, stars, designations)
        self.assertEqual(match.identified, len(records))
        pairs = sorted((records[i].right_ascension, int(match.source[i]))
                       for i, record in enumerate(records) if record.code == "ALPCMA")
        self.assertEqual([star for _ra, star in pairs], [lines.index(sirius) - 1, len(stars) - 1])

    def test_every_survey_setup_is_a_place_inside_its_zone(self):
        # The meridian of each zone's region, in hours west of Greenwich.
        meridians = {"GMT": 0, "AST": 4, "EST": 5, "CST": 6, "MST": 7, "PST": 8,
                     "EDT": 5, "CDT": 6, "MDT": 7, "PDT": 8}
        daylight = {"EDT": 4, "CDT": 5, "MDT": 6, "PDT": 7}
        seen = set()
        for values, texts in accuracy.survey_setups(300, seed=3):
            zone = texts[4]
            seen.add(zone)
            with self.subTest(zone=zone, longitude=texts[1]):
                west_of_meridian = (values.longitude - 15.0 * meridians[zone] + 180.0) % 360.0
                self.assertLessEqual(abs(west_of_meridian - 180.0), 7.55)
                self.assertEqual(values.zone_hours, daylight.get(zone, meridians[zone]))
        self.assertEqual(seen, set(meridians))

    def test_survey_and_bad_setups(self):
        path = self.make_catalogue("survey.dat", "--count", "100")
        result = tool_fixtures.run_tool("sky-accuracy", "--kstars", self.kstars, "--survey",
                                        "8", path)
        self.assertRegex(result.stdout, r"8 setups, 2020-2035, zoom 0\.5: median [\d.]+'")
        wide_line = result.stdout.splitlines()[-1]
        # a line for each zoom asked for, in that order, over the same setups
        result = tool_fixtures.run_tool("sky-accuracy", "--kstars", self.kstars, "--survey",
                                        "8", "--zoom", "1", "--zoom", "0.5", path)
        lines = result.stdout.splitlines()
        self.assertRegex(lines[-2], r"^8 setups, 2020-2035, zoom 1: median [\d.]+'")
        self.assertEqual(lines[-1], wide_line)
        # every zoom surveys the same setups, only closer
        wide, close = accuracy.survey_setups(8), accuracy.survey_setups(8, zoom=3.0)
        self.assertEqual([texts[:7] for _, texts in wide], [texts[:7] for _, texts in close])
        self.assertEqual({texts[7] for _, texts in close}, {" 3.0"})
        refusals = [(["--survey", "8", "--zoom", "0.05", path],
                     "--zoom must lie between 0.1 and 10"),
                    (["--survey", "8", "--zoom", "1", "--zoom", "10.5", path],
                     "--zoom must lie between 0.1 and 10"),
                    (["--zoom", "1", path, self.setup], "--zoom needs --survey")]
        for arguments, message in refusals:
            with self.subTest(arguments=arguments):
                refused = tool_fixtures.run_tool("sky-accuracy", *arguments, check=False)
                self.assertEqual(refused.returncode, 2)
                self.assertIn(message, refused.stderr)
        # the spread is the same on every run, so the figures are too
        self.assertEqual([texts for _, texts in accuracy.survey_setups(8)],
                         [texts for _, texts in accuracy.survey_setups(8)])
        future = self.directory / "SETUP-negative-year"
        future.write_bytes(encode_setup(ORION_2026[:2] + ["1/15/-5"] + ORION_2026[3:]))
        result = tool_fixtures.run_tool("sky-accuracy", "--kstars", self.kstars, path, future,
                                        check=False)
        self.assertEqual(result.returncode, 1)
        self.assertIn("year -5 names no calendar year", result.stderr)
        missing = tool_fixtures.run_tool("sky-accuracy", "--kstars", self.kstars, path,
                                         self.directory / "none", check=False)
        self.assertEqual(missing.returncode, 1)
        self.assertIn("sky-accuracy:", missing.stderr)


if __name__ == "__main__":
    unittest.main()
