"""starchart-render --telescope against indiserver and indi_simulator_telescope on a free port of
this machine's loopback, each test with a server of its own. Where the mount ends up is checked
against the target's apparent place of date as astropy computes it from the source catalogue."""

import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import warnings

from astropy.utils import iers

iers.conf.auto_download = False
iers.conf.auto_max_age = None
iers.conf.iers_degraded_accuracy = "ignore"

import astropy.units as u  # noqa: E402
from astropy.coordinates import TETE, AltAz, EarthLocation, SkyCoord  # noqa: E402
from astropy.time import Time  # noqa: E402
from PIL import Image  # noqa: E402

RENDER = os.environ.get("STARCHART_RENDER", "starchart-render")
DATA = os.environ.get("STARCHART_DATA", os.path.join(os.path.dirname(__file__), "..", "..", "data"))
DEVICE = "Telescope Simulator"
# Helsinki's latitude: Vega never sets there.
NORTH = ["--lat", "60", "--lon", "25"]
RETICLE = 13


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def catalogue_place(code):
    """The source catalogue's ICRS place of a bundled star, as data/star-places.tsv keeps it."""
    with open(os.path.join(DATA, "star-places.tsv")) as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if fields[0].startswith(code):
                ra, dec, pm_ra, pm_dec, parallax = map(float, fields[1:])
                return SkyCoord(ra=ra * u.deg, dec=dec * u.deg, pm_ra_cosdec=pm_ra * u.mas / u.yr,
                                pm_dec=pm_dec * u.mas / u.yr,
                                distance=(max(parallax, 1e-3) * u.mas).to(u.pc, u.parallax()),
                                radial_velocity=0 * u.km / u.s, obstime=Time("J2000"), frame="icrs")
    raise KeyError(code)


def apparent_place(code, when):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        moved = catalogue_place(code).apply_space_motion(new_obstime=when)
        return moved.transform_to(TETE(obstime=when))


def altitude(code, when, latitude, longitude):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        place = EarthLocation(lat=latitude * u.deg, lon=longitude * u.deg)
        moved = catalogue_place(code).apply_space_motion(new_obstime=when)
        return moved.transform_to(AltAz(obstime=when, location=place)).alt.deg


class MountTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if shutil.which("indiserver") is None or shutil.which("indi_simulator_telescope") is None:
            raise unittest.SkipTest("indi-bin is not installed (scripts/install-deps test)")

    def setUp(self):
        self.port = free_port()
        self.scratch = tempfile.mkdtemp()
        self.server = subprocess.Popen(["indiserver", "-p", str(self.port), "-u", f"/tmp/starchart-indi-{self.port}",
                                        "indi_simulator_telescope"],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(self.stop_server)
        self.addCleanup(shutil.rmtree, self.scratch)
        deadline = time.monotonic() + 20
        while True:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                break
            except OSError:
                if time.monotonic() > deadline or self.server.poll() is not None:
                    self.fail("indiserver did not start")
                time.sleep(0.1)

    def stop_server(self):
        if self.server.poll() is None:
            self.server.kill()
        self.server.wait()

    def render(self, *options, timeout=150):
        return subprocess.run([RENDER, "--dir", DATA, "--telescope", f"127.0.0.1:{self.port}", *options],
                              capture_output=True, text=True, timeout=timeout)

    def mount(self):
        """The mount's coordinates of date, as INDI's own command line client reads them."""
        out = subprocess.run(["indi_getprop", "-h", "127.0.0.1", "-p", str(self.port), "-t", "5",
                              f"{DEVICE}.EQUATORIAL_EOD_COORD.*"],
                             capture_output=True, text=True, timeout=30).stdout
        values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
        if f"{DEVICE}.EQUATORIAL_EOD_COORD.DEC" not in values:
            return None  # not connected yet
        return (float(values[f"{DEVICE}.EQUATORIAL_EOD_COORD.RA"]),
                float(values[f"{DEVICE}.EQUATORIAL_EOD_COORD.DEC"]))

    def wait_for_the_slew(self):
        """Until the mount has left the pole it starts at."""
        deadline = time.monotonic() + 30
        while (self.mount() or (0, 90))[1] > 88:
            self.assertLess(time.monotonic(), deadline, "the mount did not start to move")
            time.sleep(0.2)

    def separation_arcmin(self, ra_hours, dec_deg, expected):
        got = SkyCoord(ra=ra_hours * 15 * u.deg, dec=dec_deg * u.deg, frame=expected.frame)
        return got.separation(expected).arcmin

    def test_a_goto_leaves_the_mount_on_the_stars_apparent_place_and_the_reticle_on_the_star(self):
        picture = os.path.join(self.scratch, "chart.png")
        table = os.path.join(self.scratch, "table.tsv")
        run = self.render("--find", "Vega", "--goto", "--now", "--zoom", "0.5", *NORTH,
                          "--scale", "1", "--out", picture, "--table", table)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn(f"{DEVICE} points at Vega: RA 18h", run.stdout)
        ra, dec = self.mount()
        error = self.separation_arcmin(ra, dec, apparent_place("ALPLYR", Time.now()))
        print(f"Vega: the mount is {error:.3f}' from its apparent place", file=sys.stderr)
        self.assertLess(error, 1.0)
        # The reticle is drawn over the picture around the star's own pixel.
        with open(table) as f:
            rows = [line.split("\t") for line in f.read().splitlines()[1:-1]]
        x, y = next((int(r[2]), int(r[3])) for r in rows if r[4] == "ALPLYR")
        image = Image.open(picture)
        marked = [(px, py) for py in range(image.height) for px in range(image.width)
                  if image.getpixel((px, py)) == RETICLE]
        self.assertGreater(len(marked), 20)
        centre_x = sum(p[0] for p in marked) / len(marked)
        centre_y = sum(p[1] for p in marked) / len(marked)
        self.assertLess(abs(centre_x - x), 1.5)
        self.assertLess(abs(centre_y - y), 1.5)

    def test_a_goto_to_a_deep_sky_object_leaves_the_mount_on_its_apparent_place(self):
        run = self.render("--find", "M31", "--goto", "--now", *NORTH, "--out", os.path.join(self.scratch, "c.png"))
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn(f"{DEVICE} points at M31 (Andromeda Galaxy): RA 00h", run.stdout)
        ra, dec = self.mount()
        # The Andromeda Galaxy's J2000 place, as the catalogues give it.
        m31 = SkyCoord(ra="00h42m44.3s", dec="+41d16m09s", frame="icrs")
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            expected = m31.transform_to(TETE(obstime=Time.now()))
        error = self.separation_arcmin(ra, dec, expected)
        print(f"M31: the mount is {error:.3f}' from its apparent place", file=sys.stderr)
        self.assertLess(error, 1.0)

    def test_a_goto_to_a_planet_leaves_the_mount_on_its_place_for_the_observer(self):
        from astropy.coordinates import get_body
        now = Time.now()
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            for latitude, longitude in ((60, 25), (20, -155), (-30, 115), (0, -65)):
                here = EarthLocation(lat=latitude * u.deg, lon=longitude * u.deg)
                up = [(get_body(name.lower(), now, here).transform_to(AltAz(obstime=now, location=here)).alt.deg, name)
                      for name in ("Jupiter", "Saturn", "Mars", "Venus")]
                altitude_now, planet = max(up)
                if altitude_now > 10:
                    break
            else:
                self.skipTest("no planet is up at any of the places")
        run = self.render("--find", planet, "--goto", "--now", "--lat", str(latitude), "--lon", str(longitude),
                          "--out", os.path.join(self.scratch, "c.png"))
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn(f"{DEVICE} points at {planet}: RA ", run.stdout)
        ra, dec = self.mount()
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            expected = get_body(planet.lower(), Time.now(), here).transform_to(TETE(obstime=Time.now(), location=here))
        error = self.separation_arcmin(ra, dec, expected)
        print(f"{planet}: the mount is {error:.3f}' from its place for the observer", file=sys.stderr)
        self.assertLess(error, 1.0)

    def test_a_chart_without_goto_shows_where_the_mount_points(self):
        picture = os.path.join(self.scratch, "chart.png")
        run = self.render("--now", *NORTH, "--look", "0", "90", "--zoom", "0.1", "--scale", "1", "--out", picture)
        self.assertEqual(run.returncode, 0, run.stderr)
        # The simulator starts at the celestial pole, high over Helsinki.
        image = Image.open(picture)
        self.assertGreater(sum(1 for p in image.getdata() if p == RETICLE), 20)

    def test_a_target_below_the_horizon_now_sends_nothing(self):
        now = Time.now()
        later = now + 12 * u.hour
        candidates = [("ALPORI", "Betelgeuse"), ("ALPAQL", "Altair"), ("ALPVIR", "Spica"),
                      ("ALPLEO", "Regulus"), ("ALPCMI", "Procyon"), ("ALPSCO", "Antares")]
        for code, name in candidates:
            if altitude(code, now, 60, 25) < -5 and altitude(code, later, 60, 25) > 5:
                break
        else:
            self.skipTest("none of the stars is down now and up in twelve hours")
        self.render("--now", *NORTH, "--out", os.path.join(self.scratch, "first.png"))  # connects the mount
        before = self.mount()
        stamp = (later.datetime).strftime("%Y-%m-%dT%H:%MZ")
        run = self.render("--find", name, "--goto", "--time", stamp, *NORTH,
                          "--out", os.path.join(self.scratch, "chart.png"))
        self.assertEqual(run.returncode, 1)
        self.assertIn(f"{name} is below the horizon now; it rises at about", run.stderr)
        self.assertIn("nothing is sent to the telescope", run.stderr)
        time.sleep(1)
        after = self.mount()
        self.assertAlmostEqual(before[1], after[1], places=3)

    def test_an_interrupted_goto_stops_the_mount(self):
        process = subprocess.Popen([RENDER, "--dir", DATA, "--telescope", f"127.0.0.1:{self.port}", "--find", "Vega",
                                    "--goto", "--now", *NORTH, "--out", os.path.join(self.scratch, "c.png")],
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.wait_for_the_slew()
        process.send_signal(signal.SIGINT)
        out, err = process.communicate(timeout=30)
        self.assertEqual(process.returncode, 1, err)
        self.assertIn("interrupted: the mount was stopped", err)
        first = self.mount()
        time.sleep(1.5)
        second = self.mount()
        # Stopped short of Vega and not moving on (the simulator only tracks in right ascension).
        self.assertGreater(abs(first[1] - 38.78), 1.0)
        self.assertAlmostEqual(first[1], second[1], places=2)

    def test_a_server_killed_during_a_goto_is_reported_and_the_chart_still_written(self):
        picture = os.path.join(self.scratch, "chart.png")
        process = subprocess.Popen([RENDER, "--dir", DATA, "--telescope", f"127.0.0.1:{self.port}", "--find", "Vega",
                                    "--goto", "--now", *NORTH, "--out", picture],
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.wait_for_the_slew()
        self.stop_server()
        out, err = process.communicate(timeout=30)
        self.assertEqual(process.returncode, 1, err)
        self.assertIn("the connection to the INDI server was lost", err)
        self.assertTrue(os.path.getsize(picture) > 0)

    def test_no_server_is_one_line_and_a_chart_all_the_same(self):
        self.stop_server()
        picture = os.path.join(self.scratch, "chart.png")
        run = self.render("--now", *NORTH, "--out", picture)
        self.assertEqual(run.returncode, 0)
        said = [line for line in run.stderr.splitlines() if "--telescope" in line]
        self.assertEqual(said, [f"starchart-render: --telescope: no INDI server answers at 127.0.0.1:{self.port}; "
                                "the chart is drawn without it"])
        self.assertTrue(os.path.getsize(picture) > 0)
        run = self.render("--find", "Vega", "--goto", "--now", *NORTH, "--out", picture)
        self.assertEqual(run.returncode, 1)


if __name__ == "__main__":
    unittest.main()
