"""The deep-sky table and where the chart puts its objects, against astropy."""

import datetime
import math
import os
import subprocess
import tempfile
import unittest
from pathlib import Path

import tool_fixtures  # noqa: F401  (puts tools/ on the path)
from tool_fixtures import DATA, run_tool
from starcat import astro, chart_model  # astro: astropy without downloads
from starcat.setup_file import ObserverValues

OPENNGC = Path("/usr/share/kstars/OpenNGC.kscat")
ARCMINUTE = math.pi / 180 / 60


def read_table(path):
    rows = []
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        if line.startswith("#"):
            continue
        fields = line.split("\t")
        rows.append({"designation": fields[0], "other": fields[1], "kind": fields[2],
                     "ra": float(fields[3]), "dec": float(fields[4]),
                     "magnitude": float(fields[5]) if fields[5] else None,
                     "major": float(fields[6]) if fields[6] else None,
                     "names": fields[9].split(";") if fields[9] else []})
    return rows


class Table(unittest.TestCase):
    def setUp(self):
        self.rows = read_table(DATA / "deep-sky.tsv")
        self.by_designation = {row["designation"]: row for row in self.rows}

    def test_every_messier_object_once_and_only_what_the_rule_keeps_besides(self):
        messier = [row["designation"] for row in self.rows if row["designation"].startswith("M")]
        self.assertEqual(sorted(messier, key=lambda d: int(d[1:])), [f"M{n}" for n in range(1, 111)])
        self.assertEqual(len(self.by_designation), len(self.rows))
        for row in self.rows:
            if row["designation"].startswith("M"):
                continue
            with self.subTest(row["designation"]):
                bright = row["magnitude"] is not None and row["magnitude"] < 10
                large = row["major"] is not None and row["major"] > 10
                self.assertTrue(bright or large)
                self.assertIn(row["kind"], "GOCNP")

    def test_well_known_objects_have_their_kind_number_and_name(self):
        cases = [("M31", "NGC 224", "G", "Andromeda Galaxy"), ("M45", "", "O", "Pleiades"),
                 ("M42", "NGC 1976", "N", "Orion Nebula"), ("M57", "NGC 6720", "P", "Ring Nebula"),
                 ("M13", "NGC 6205", "C", None), ("NGC 7000", "", "N", "North America Nebula"),
                 ("IC 434", "", "N", None), ("M102", "NGC 5866", "G", None)]
        for designation, other, kind, name in cases:
            with self.subTest(designation):
                row = self.by_designation[designation]
                self.assertEqual(row["other"], other)
                self.assertEqual(row["kind"], kind)
                if name:
                    self.assertIn(name, row["names"])

    @unittest.skipUnless(OPENNGC.exists(), "kstars-data is not installed")
    def test_the_tool_writes_the_bundled_table_again(self):
        with tempfile.TemporaryDirectory() as directory:
            written = Path(directory) / "deep-sky.tsv"
            run_tool("make-deep-sky", written)
            self.assertEqual(written.read_bytes(), (DATA / "deep-sky.tsv").read_bytes())


# Setups (latitude, longitude west, local date and time, zone hours behind Greenwich) and the
# object at the centre of a view of each, at a zoom: a few instants and places of both
# hemispheres and both centuries.
SETUPS = [
    ((40.0, 75.2, 10, 15, 27, 22, 0, 5), "M31", 5),
    ((40.0, 75.2, 10, 15, 27, 22, 0, 5), "M31", 0.5),
    ((-33.9, 341.6, 1, 20, 89, 23, 0, -2), "M42", 5),
    ((51.5, 0.1, 6, 30, 45, 23, 30, -1), "M13", 5),
    ((64.1, 21.9, 11, 3, 41, 20, 0, 0), "NGC 7000", 2),
]


@unittest.skipUnless("STARCHART_DEEP_SKY_PLACES" in os.environ, "run through CTest, which builds the dump")
class Places(unittest.TestCase):
    @astro.quietly
    def test_objects_stand_within_an_arcminute_of_where_astropy_sees_them(self):
        from astropy import units as u
        from astropy.coordinates import AltAz, EarthLocation, SkyCoord
        from astropy.time import Time

        rows = {row["designation"]: row for row in read_table(DATA / "deep-sky.tsv")}
        for (latitude, west, month, day, year, hour, minute, zone), target, zoom in SETUPS:
            full_year = 2000 + year if year < 50 else 1900 + year
            utc = (datetime.datetime(full_year, month, day, hour, minute) +
                   datetime.timedelta(hours=zone))
            location = EarthLocation(lon=-west * u.deg, lat=latitude * u.deg)
            frame = AltAz(obstime=Time(utc, scale="utc"), location=location)

            def seen(designations):
                coordinates = SkyCoord(ra=[rows[d]["ra"] for d in designations] * u.deg,
                                       dec=[rows[d]["dec"] for d in designations] * u.deg, frame="icrs")
                horizontal = coordinates.transform_to(frame)
                return horizontal.az.rad, horizontal.alt.rad

            az, alt = seen([target])
            values = ObserverValues(latitude=latitude, longitude=west, month=month, day=day, year=year,
                                    hour=hour, minute=minute, zone_hours=zone,
                                    azimuth=round(math.degrees(az[0]), 1),
                                    altitude=round(math.degrees(alt[0]), 1), zoom=zoom)
            arguments = [latitude, west, month, day, year, hour, minute, zone, values.azimuth,
                         values.altitude, zoom]
            output = subprocess.run([os.environ["STARCHART_DEEP_SKY_PLACES"], *map(str, arguments)],
                                    capture_output=True, text=True, check=True, timeout=60).stdout
            drawn = {line.split("\t")[0]: tuple(map(float, line.split("\t")[1:]))
                     for line in output.splitlines()}
            with self.subTest(target=target, zoom=zoom):
                self.assertIn(target, drawn)
                names = sorted(drawn)
                az, alt = seen(names)
                geometry = chart_model.view_geometry(values)
                x, y, _ = chart_model.project_direction(
                    geometry, *chart_model.horizontal_to_direction(az, alt))
                for k, name in enumerate(names):
                    dx, dy = drawn[name][0] - x[k], drawn[name][1] - y[k]
                    # Projection units are the tangent of the angle from the centre over
                    # the zoom; in the small field of a zoom above 0.5 near enough radians.
                    error = math.hypot(dx / chart_model.SCALE_X, dy / chart_model.SCALE_Y) / zoom
                    self.assertLess(error, ARCMINUTE, f"{name}: {error / ARCMINUTE:.2f}'")


if __name__ == "__main__":
    unittest.main()
