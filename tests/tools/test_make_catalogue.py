"""tools/make-catalogue on a small cut of the public catalogues."""

import math
import unittest

import erfa
import numpy as np

import tool_fixtures
from starcat import naming, sources
from starcat.catalogue_format import read_catalogue_file, split_lines


def _erfa_mean_place(stars, index, epoch, equinox):
    """A star's place by erfa alone: space motion from J2000 to the epoch, then the IAU 2006
    bias-precession matrix of the equinox. The generator goes through astropy's FK5 frame."""
    jd_2000 = 2451545.0
    jd_epoch = jd_2000 + (epoch - 2000.0) * 365.25
    parallax = max(stars.parallax[index], 1e-3) / 1000.0  # arcseconds
    ra, dec = math.radians(stars.ra_deg[index]), math.radians(stars.dec_deg[index])
    pm_ra = math.radians(stars.pm_ra_cosdec[index] / 3.6e6) / math.cos(dec)  # dRA/dt
    pm_dec = math.radians(stars.pm_dec[index] / 3.6e6)
    ra, dec, *_ = erfa.pmsafe(ra, dec, pm_ra, pm_dec, parallax, 0.0,
                              jd_2000, 0.0, jd_epoch, 0.0)
    matrix = erfa.pmat06(2451545.0, (equinox - 2000.0) * 365.25)
    x, y, z = matrix @ erfa.s2c(ra, dec)
    return math.degrees(math.atan2(y, x)) % 360.0, math.degrees(math.asin(z))


class Generator(tool_fixtures.SmallInputs):
    def test_brightest_first_with_dos_line_ends_and_the_same_bytes_every_time(self):
        first = self.make_catalogue("first.dat", "--count", "40").read_bytes()
        second = self.make_catalogue("second.dat", "--count", "40").read_bytes()
        self.assertEqual(first, second)
        self.assertTrue(first.endswith(b"\r\n"))
        self.assertEqual(first.count(b"\r\n"), 40)
        self.assertNotIn(b"\n", first.replace(b"\r\n", b""))
        lines = split_lines(first)
        self.assertTrue(all(len(line) == 28 for line in lines))
        records = read_catalogue_file(self.directory / "first.dat")
        magnitudes = [record.magnitude for record in records]
        self.assertEqual(magnitudes, sorted(magnitudes))
        self.assertEqual([r.code for r in records[:3]], ["ALPCMA", "ALPCAR", "ALPBOO"])

    def test_named_stars_are_kept_and_the_limit_is_a_magnitude_or_a_count(self):
        by_count = read_catalogue_file(self.make_catalogue("count.dat", "--count", "30"))
        self.assertEqual(len(by_count), 30)
        # The 20 stars the chart knows by name come first, the brightest others fill up the
        # rest. Mira's catalogued magnitude is 6.5, which puts it last.
        codes = [record.code for record in by_count]
        self.assertTrue(set(naming.PROPER_NAMES) <= set(codes))
        self.assertEqual(codes[-1], "OMICET")
        self.assertAlmostEqual(by_count[-1].magnitude, 6.5)
        few = read_catalogue_file(self.make_catalogue("few.dat", "--count", "3"))
        self.assertEqual([record.code for record in few], ["ALPCMA", "ALPBOO", "ALPLYR"])
        by_magnitude = read_catalogue_file(self.make_catalogue("mag.dat", "--magnitude", "1.0"))
        stars = sources.read_kstars(self.kstars)
        fainter = [record.code for record in by_magnitude if record.magnitude > 1.0]
        self.assertTrue(set(fainter) <= set(naming.PROPER_NAMES))
        self.assertEqual(len(by_magnitude) - len(fainter),
                         int(np.count_nonzero(stars.magnitude <= 1.0)))

    def test_bright_stars_stand_where_erfa_puts_them(self):
        epoch, equinox = 2030.0, 1975.0
        stars = sources.read_kstars(self.kstars)
        # The shift takes minutes of time off every right ascension and leaves the
        # declinations be.
        for shift in (0.0, 3.2, -1.5):
            records = read_catalogue_file(self.make_catalogue(
                f"places{shift}.dat", "--count", "30", "--epoch", epoch, "--equinox", equinox,
                "--shift", shift))
            # The first kstars lines are the brightest stars, so record i is kstars star i for
            # the stars chosen here (the order of the file and of the input agree at the top).
            for index in range(8):
                record = records[index]
                with self.subTest(code=record.code, shift=shift):
                    self.assertAlmostEqual(record.magnitude, stars.magnitude[index], delta=0.05)
                    ra, dec = _erfa_mean_place(stars, index, epoch, equinox)
                    ra_minutes = math.degrees(record.right_ascension) * 4.0
                    less = (ra * 4.0 - ra_minutes + 720.0) % 1440.0 - 720.0
                    self.assertLess(abs(less - shift), 0.05 + 0.002)
                    dec_minutes = math.degrees(record.declination) * 60.0
                    self.assertLess(abs(dec_minutes - dec * 60.0), 0.5 + 0.02)

    def test_bad_inputs_are_reported_and_nothing_is_written(self):
        broken = self.directory / "broken.dat"
        broken.write_text("not a star line at all, not at all\n")
        output = self.directory / "never.dat"
        result = tool_fixtures.run_tool("make-catalogue", "--kstars", broken, "--bsc", self.bsc,
                                        output, check=False)
        self.assertEqual(result.returncode, 1)
        self.assertIn("not a star line", result.stderr)
        self.assertFalse(output.exists())
        missing = tool_fixtures.run_tool("make-catalogue", "--kstars", self.directory / "none",
                                         output, check=False)
        self.assertEqual(missing.returncode, 1)
        self.assertIn("cannot read", missing.stderr)
        self.assertFalse(output.exists())


if __name__ == "__main__":
    unittest.main()
