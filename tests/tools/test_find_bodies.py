"""--find for the Sun, the Moon and the planets, through the real starchart-render: the direction
it turns the view to, checked against the body's place as astropy computes it."""

import datetime
import math
import os
import subprocess
import unittest

import astropy.units as u
from astropy.coordinates import AltAz, EarthLocation, get_body
from astropy.time import Time
from astropy.utils import iers

import tool_fixtures

# No downloads: the tables astropy ships serve to a fraction of a second of time.
iers.conf.auto_download = False
iers.conf.auto_max_age = None
iers.conf.iers_degraded_accuracy = "ignore"

RENDER = os.environ.get("STARCHART_RENDER")


@unittest.skipUnless(RENDER, "STARCHART_RENDER names no starchart-render")
class FindBodies(unittest.TestCase):
    def test_the_view_turns_to_the_body_where_astropy_has_it(self):
        # Paris, a January evening, and Sydney, a summer night: bodies east and west, high
        # and low. The chart's own clock, frame and tenth-of-a-degree fields allow half a
        # degree or so; a wrong hour angle or frame would be off by degrees.
        cases = [("Paris", "2027-01-15 21:00", "Moon"), ("Paris", "2027-01-15 21:00", "Jupiter"),
                 ("Paris", "2027-01-15 21:00", "Saturn"), ("Sydney", "2027-01-10 23:00", "Jupiter"),
                 ("Paris", "2027-06-21 14:00", "Sun")]
        for place, when, body in cases:
            with self.subTest(place=place, body=body):
                result = subprocess.run([RENDER, "--place", place, "--time", when, "--find", body, "--print-setup"],
                                        cwd=tool_fixtures.DATA, capture_output=True, text=True, timeout=60)
                self.assertEqual(result.returncode, 0, result.stderr)
                numbers = dict(line.split("\t") for line in result.stdout.splitlines() if "\t" in line)
                latitude, east = float(numbers["latitude"]), -float(numbers["longitude"])
                local = datetime.datetime(2000 + int(numbers["year"]), int(numbers["month"]), int(numbers["day"]),
                                          int(numbers["hour"]), int(numbers["minute"]))
                instant = Time(local + datetime.timedelta(hours=int(numbers["zoneHours"])), scale="utc")
                location = EarthLocation.from_geodetic(east * u.deg, latitude * u.deg, 0 * u.m)
                seen = get_body(body.lower(), instant, location).transform_to(AltAz(obstime=instant,
                                                                                   location=location))
                azimuth, altitude = float(numbers["azimuth"]), float(numbers["altitude"])
                self.assertLess(abs(altitude - seen.alt.deg), 0.6, (altitude, seen.alt.deg))
                difference = (azimuth - seen.az.deg + 180) % 360 - 180
                self.assertLess(abs(difference) * max(0.2, abs(math.cos(seen.alt.rad))), 0.6,
                                (azimuth, seen.az.deg))

    def test_a_body_below_the_horizon_is_refused_with_its_rising(self):
        result = subprocess.run([RENDER, "--place", "Paris", "--time", "2027-01-15 12:00", "--find", "Jupiter"],
                                cwd=tool_fixtures.DATA, capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 2)
        self.assertIn("Jupiter is ", result.stderr)
        self.assertIn("below the horizon at 12:00 CET on 2027-01-15", result.stderr)
        self.assertIn("it rises at about ", result.stderr)


if __name__ == "__main__":
    unittest.main()
