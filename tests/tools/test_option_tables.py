"""The tables --place and --find read: the tools that write them, and the bundled copies."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
MAKE_PLACES = os.path.join(ROOT, "tools", "make-places")
MAKE_STAR_NAMES = os.path.join(ROOT, "tools", "make-star-names")
ZONEINFO = "/usr/share/zoneinfo"
STELLARIUM = "/usr/share/stellarium/skycultures/western/star_names.fab"


def read_table(path):
    with open(path, encoding="utf-8") as table:
        return [line.rstrip("\n").split("\t") for line in table if not line.startswith("#")]


class MakePlaces(unittest.TestCase):
    def make(self, cities):
        with tempfile.TemporaryDirectory() as scratch:
            source = os.path.join(scratch, "cityMap.json")
            with open(source, "w", encoding="utf-8") as out:
                json.dump(cities, out)
            output = os.path.join(scratch, "places.tsv")
            result = subprocess.run([sys.executable, MAKE_PLACES, "--cities", source, output],
                                    capture_output=True, text=True, timeout=120)
            self.assertEqual(result.returncode, 0, result.stderr)
            return read_table(output)

    @staticmethod
    def city(name, country, iso2, zone, population, lat=10.0, lng=20.0, province=""):
        return {"city": name, "city_ascii": name, "lat": lat, "lng": lng, "pop": population, "country": country,
                "iso2": iso2, "iso3": "", "province": province, "timezone": zone}

    def test_rows_are_cleaned_checked_and_ordered_by_population(self):
        rows = self.make([
            self.city("Smallville", "Testland", "XA", "Europe/Paris", 10),
            self.city("Big\tCity", "Testland", "XA", "Europe/Paris", 5000, lat=48.85661, lng=-2.35222),
            self.city("Nowhere", "Testland", "XA", None, 900),
            self.city("Lost", "Testland", "XA", "Mars/Olympus_Mons", 800),
            self.city("Ghost", "Testland", "XA", "Europe/Paris", -99),
        ])
        names = [row[0] for row in rows]
        self.assertEqual(names[:2], ["Big City", "Smallville"])
        self.assertNotIn("Nowhere", names, "a row without a zone")
        self.assertNotIn("Lost", names, "a zone the tz database does not know")
        self.assertEqual(rows[0][4:9], ["XA", "48.8566", "-2.3522", "Europe/Paris", "5000"])
        ghost = rows[names.index("Ghost")]
        self.assertEqual(ghost[8], "0")
        for row in rows:
            self.assertEqual(len(row), 9, row)

    def test_the_tz_databases_principal_places_fill_the_gaps(self):
        rows = self.make([self.city("Paris", "France", "FR", "Europe/Paris", 5000)])
        paris = [row for row in rows if row[0] == "Paris"]
        self.assertEqual(len(paris), 1, "a place the cities have is not added again")
        tokyo = [row for row in rows if row[0] == "Tokyo"]
        self.assertEqual(len(tokyo), 1)
        self.assertEqual(tokyo[0][3:5], ["Japan", "JP"])
        self.assertEqual(tokyo[0][7], "Asia/Tokyo")
        self.assertAlmostEqual(float(tokyo[0][5]), 35.6544, places=3)
        self.assertAlmostEqual(float(tokyo[0][6]), 139.7447, places=3)
        self.assertIn("Buenos Aires", [row[0] for row in rows], "the last part of a three-part zone name")


class BundledTables(unittest.TestCase):
    def test_every_place_is_usable(self):
        rows = read_table(os.path.join(ROOT, "data", "places.tsv"))
        self.assertGreater(len(rows), 5000)
        for row in rows:
            self.assertEqual(len(row), 9, row)
            self.assertTrue(os.path.isfile(os.path.join(ZONEINFO, row[7])), row)
            self.assertLessEqual(abs(float(row[5])), 90, row)
            self.assertLessEqual(abs(float(row[6])), 180, row)
        names = {(row[0], row[3]) for row in rows}
        for capital in [("Paris", "France"), ("Canberra", "Australia"), ("Washington, D.C.", "United States of America"),
                        ("Nairobi", "Kenya"), ("Lima", "Peru"), ("New Delhi", "India"), ("Reykjavík", "Iceland")]:
            self.assertIn(capital, names)

    @unittest.skipUnless(os.path.exists(STELLARIUM), "needs stellarium-data")
    def test_the_star_names_are_made_again_from_stellarium_data(self):
        with tempfile.TemporaryDirectory() as scratch:
            output = os.path.join(scratch, "star-names.tsv")
            result = subprocess.run([sys.executable, MAKE_STAR_NAMES, output], capture_output=True, text=True,
                                    timeout=120)
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(output, encoding="utf-8") as made, open(os.path.join(ROOT, "data", "star-names.tsv"),
                                                             encoding="utf-8") as bundled:
                self.assertEqual(made.read(), bundled.read())
        rows = {row[0]: row[1] for row in read_table(os.path.join(ROOT, "data", "star-names.tsv"))}
        self.assertEqual(rows["Betelgeuse"], "ALPORI")
        self.assertEqual(rows["Toliman"], "ALPCEN")
        self.assertEqual(rows["Alcyone"], "ETATAU")
        for code in rows.values():
            self.assertEqual(len(code), 6, code)


if __name__ == "__main__":
    unittest.main()
