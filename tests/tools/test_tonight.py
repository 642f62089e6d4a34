"""--tonight, the daylight line, --here, --time HH:MM and a rising's time, through the real
starchart-render, each checked against the Sun (or the star) as astropy computes it."""

import datetime
import os
import re
import subprocess
import unittest
import zoneinfo

import astropy.units as u
from astropy.coordinates import AltAz, EarthLocation, SkyCoord, get_sun
from astropy.time import Time
from astropy.utils import iers

import tool_fixtures

# No downloads: the tables astropy ships serve to a fraction of a second of time.
iers.conf.auto_download = False
iers.conf.auto_max_age = None
iers.conf.iers_degraded_accuracy = "ignore"

RENDER = os.environ.get("STARCHART_RENDER")

# The places as the bundled table gives them (degrees north and east) and their zones.
PLACES = {
    "Paris": (48.8534, 2.3488, "Europe/Paris"),
    "Madrid": (40.4165, -3.7026, "Europe/Madrid"),
    "London": (51.5085, -0.1257, "Europe/London"),
    "Sydney": (-33.8678, 151.2073, "Australia/Sydney"),
    "Tromso": (69.6496, 18.9570, "Europe/Oslo"),
}


def sun_altitude(when, latitude, longitude):
    """Degrees, the centre of the disc, without refraction."""
    place = EarthLocation.from_geodetic(longitude * u.deg, latitude * u.deg, 0 * u.m)
    time = Time(when)
    return get_sun(time).transform_to(AltAz(obstime=time, location=place)).alt.deg


@unittest.skipUnless(RENDER, "STARCHART_RENDER names no starchart-render")
class Tonight(unittest.TestCase):
    def render(self, *options, environment=None):
        result = subprocess.run([RENDER, *options, "--print-setup"], cwd=tool_fixtures.DATA,
                                capture_output=True, text=True, timeout=60,
                                env=dict(os.environ, **(environment or {})))
        numbers = dict(line.split("\t") for line in result.stdout.splitlines() if "\t" in line)
        return result, numbers

    @staticmethod
    def instant(numbers):
        """The chart's instant, from the setup's numbers: the local clock less its zone."""
        local = datetime.datetime(2000 + int(numbers["year"]), int(numbers["month"]), int(numbers["day"]),
                                  int(numbers["hour"]), int(numbers["minute"]))
        return (local + datetime.timedelta(hours=int(numbers["zoneHours"]))).replace(tzinfo=datetime.timezone.utc)

    def test_the_night_at_places_north_and_south_in_winter_and_summer(self):
        minute = datetime.timedelta(minutes=1)
        cases = [
            # place, the instant given, what the Sun does that night
            ("Paris", "2027-01-04 15:00", "nightfall"),        # north, winter
            ("Paris", "2027-01-04 08:00", "nightfall"),        # the morning: last night's
            ("Madrid", "2027-06-21 15:00", "nightfall"),       # north, summer, after midnight
            ("Sydney", "2027-01-04 15:00", "nightfall"),       # south, summer
            ("Sydney", "2027-07-04 15:00", "nightfall"),       # south, winter
            ("Paris", "2027-01-04 23:00", "dark"),             # already night
            ("London", "2027-06-21 15:00", "lowest"),          # twilight all night
            ("Tromso", "2027-06-21 15:00", "lowest"),          # the midnight Sun
        ]
        for place, given, kind in cases:
            with self.subTest(place=place, given=given):
                latitude, longitude, zone = PLACES[place]
                result, numbers = self.render("--tonight", "--place", place, "--time", given)
                self.assertEqual(result.returncode, 0, result.stderr)
                line = re.search(r"Tonight at [^:]+: (\d\d):(\d\d) \S+", result.stderr)
                self.assertIsNotNone(line, result.stderr)
                chosen = self.instant(numbers)
                local = chosen.astimezone(zoneinfo.ZoneInfo(zone))
                self.assertEqual((local.hour, local.minute), (int(line[1]), int(line[2])),
                                 "the line gives the place's own clock")
                given_local = datetime.datetime.fromisoformat(given).replace(tzinfo=zoneinfo.ZoneInfo(zone))
                noon = given_local.replace(hour=12, minute=0)
                if given_local < noon:
                    noon -= datetime.timedelta(days=1)
                self.assertTrue(noon <= local <= noon + datetime.timedelta(days=1), local)
                altitude = sun_altitude(chosen, latitude, longitude)
                if kind == "nightfall":
                    self.assertAlmostEqual(altitude, -18, delta=0.25)
                    self.assertGreater(sun_altitude(chosen - 10 * minute, latitude, longitude), altitude,
                                       "the Sun is going down")
                    self.assertIn("the Sun 18\u00b0 down", result.stderr)
                elif kind == "dark":
                    self.assertEqual(local.replace(tzinfo=None), datetime.datetime.fromisoformat(given))
                    self.assertLess(altitude, -18)
                    self.assertIn("already dark", result.stderr)
                else:
                    self.assertGreater(altitude, -18)
                    for step in (-20, 20):
                        self.assertGreaterEqual(sun_altitude(chosen + step * minute, latitude, longitude),
                                                altitude - 0.01, "not the Sun's lowest")
                    self.assertIn("the Sun at its lowest", result.stderr)
                if place == "Tromso":
                    self.assertGreater(altitude, 0, "the Sun does not set")
                # The view: wide, up 40 degrees, toward the pole's opposite.
                self.assertEqual(float(numbers["azimuth"]), 180 if latitude > 0 else 0)
                self.assertEqual(float(numbers["altitude"]), 40)
                self.assertEqual(float(numbers["zoom"]), 0.1)
                self.assertIn("looking south." if latitude > 0 else "looking north.", result.stderr)
                self.assertNotIn("M for the menu", result.stderr, "the renderer has no menu")

    def test_options_beside_it_win(self):
        result, numbers = self.render("--tonight", "--place", "Paris", "--time", "2027-01-04 15:00",
                                      "--look", "90", "30", "--zoom", "2")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual((float(numbers["azimuth"]), float(numbers["altitude"]), float(numbers["zoom"])),
                         (90, 30, 2))
        self.assertNotIn("looking", result.stderr)

    def test_the_daylight_line(self):
        latitude, longitude, _ = PLACES["Paris"]
        for given, up in (("2027-06-21 14:00", True), ("2027-06-21 23:30", False), ("2027-01-04 08:00", False)):
            with self.subTest(given=given):
                result, numbers = self.render("--place", "Paris", "--time", given)
                self.assertEqual(result.returncode, 0, result.stderr)
                altitude = sun_altitude(self.instant(numbers), latitude, longitude)
                said = re.search(r"The Sun is up, (\d+)\u00b0 high", result.stderr)
                self.assertEqual(said is not None, up, result.stderr)
                self.assertEqual(altitude > 0, up, altitude)
                if up:
                    self.assertLessEqual(abs(int(said[1]) - altitude), 1, (said[0], altitude))
                    self.assertIn("--tonight shows this evening", result.stderr)
                    self.assertEqual(len([line for line in result.stderr.splitlines() if "The Sun" in line]), 1)

    def test_the_daylight_line_at_setup_s_place_or_time(self):
        # The bundled SETUP stands at 40.0 N, 75.2 W; a time alone is on this machine's clock,
        # a place alone reads SETUP's 9 PM there; 75 S has the midnight Sun in January.
        for options, up in ((["--time", "2027-06-21 14:00"], True), (["--time", "2027-06-21 23:00"], False),
                            (["--place", "Sydney"], False), (["--lat", "75S"], True)):
            with self.subTest(options=options):
                result, numbers = self.render(*options, environment={"TZ": "America/New_York"})
                self.assertEqual(result.returncode, 0, result.stderr)
                latitude = float(numbers["latitude"])
                longitude = -float(numbers["longitude"])
                altitude = sun_altitude(self.instant(numbers), latitude, longitude)
                said = re.search(r"The Sun is up, (\d+)\u00b0 high", result.stderr)
                self.assertEqual(said is not None, up, result.stderr)
                self.assertEqual(altitude > 0, up, altitude)
                if up:
                    self.assertLessEqual(abs(int(said[1]) - altitude), 1, (said[0], altitude))
        # No option of place or time, no line.
        result, _ = self.render("--zoom", "2")
        self.assertEqual(result.stderr, "")

    def test_here_is_the_zone_s_city_and_utc_has_none(self):
        result, numbers = self.render("--here", environment={"TZ": "America/New_York"})
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("using America/New_York, 40.71 N 74.01 W; --place to choose", result.stderr)
        self.assertEqual(float(numbers["latitude"]), 40.7)
        self.assertAlmostEqual(float(numbers["longitude"]), 74.0, delta=0.05)  # counted westward
        for options in (["--here"], ["--tonight"], ["--now"]):
            with self.subTest(options=options):
                result, _ = self.render(*options, environment={"TZ": "Etc/UTC"})
                self.assertEqual(result.returncode, 2)
                self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                self.assertIn(options[0] + ": this machine's time zone, Etc/UTC, has no place", result.stderr)
                self.assertIn("--place", result.stderr)

    def test_a_time_alone_is_today_at_the_place(self):
        for place, zone in (("Sydney", "Australia/Sydney"), ("Paris", "Europe/Paris")):
            with self.subTest(place=place):
                result, numbers = self.render("--place", place, "--time", "22:15")
                today = datetime.datetime.now(zoneinfo.ZoneInfo(zone)).date()
                self.assertEqual(result.returncode, 0, result.stderr)
                local = self.instant(numbers).astimezone(zoneinfo.ZoneInfo(zone))
                self.assertEqual((local.hour, local.minute), (22, 15))
                # The date of the run's own moment: a test across midnight there may see the next.
                self.assertIn(local.date(), (today, today - datetime.timedelta(days=1)))
        for wrong in ("24:00", "7:30", "22:60", "22:15:"):
            with self.subTest(wrong=wrong):
                result, _ = self.render("--place", "Paris", "--time", wrong)
                self.assertEqual(result.returncode, 2)
                self.assertTrue(result.stderr.startswith("starchart-render: --time '%s': " % wrong), result.stderr)

    def test_a_rising_is_told_in_the_place_s_clock(self):
        # Sirius is down at Paris on a January morning; its rising that evening, as astropy
        # finds it, must be the time the refusal gives on the clocks of Paris.
        latitude, longitude, zone = PLACES["Paris"]
        result, _ = self.render("--place", "Paris", "--time", "2027-01-15 09:00", "--find", "Sirius")
        self.assertEqual(result.returncode, 2)
        said = re.search(r"at 09:00 CET on 2027-01-15 \(Europe/Paris time\); it rises at about (\d\d):(\d\d) CET",
                         result.stderr)
        self.assertIsNotNone(said, result.stderr)
        place = EarthLocation.from_geodetic(longitude * u.deg, latitude * u.deg, 0 * u.m)
        sirius = SkyCoord(ra=101.2872 * u.deg, dec=-16.7161 * u.deg)
        start = datetime.datetime(2027, 1, 15, 9, 0, tzinfo=zoneinfo.ZoneInfo(zone))
        times = Time([start + datetime.timedelta(minutes=m) for m in range(0, 24 * 60, 2)])
        altitudes = sirius.transform_to(AltAz(obstime=times, location=place)).alt.deg
        rise = next(t for t, a in zip(times, altitudes) if a >= 0).to_datetime(timezone=zoneinfo.ZoneInfo(zone))
        told = rise.replace(hour=int(said[1]), minute=int(said[2]))
        # The program's own clock model and catalogue give it "about": within ten minutes.
        self.assertLessEqual(abs((told - rise).total_seconds()), 600, (told, rise))


if __name__ == "__main__":
    unittest.main()
