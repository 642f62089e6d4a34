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


def compact(table, scratch):
    """tools/make-places --compact on a table: its return code, its error and what it wrote."""
    output = os.path.join(scratch, "places.compact")
    result = subprocess.run([sys.executable, MAKE_PLACES, "--compact", table, output], capture_output=True,
                            text=True, timeout=120)
    if not os.path.exists(output):
        return result, None
    with open(output, encoding="utf-8") as made:
        return result, made.read()


def expand(compact_text):
    """The rows of the compact form as the wide table has them, the population left out."""
    provinces, countries, zones, rows = [], [], [], []
    for line in compact_text.splitlines():
        if line.startswith("#"):
            continue
        fields = line.split("\t")
        if fields[0] == "=p":
            provinces.append(fields[1])
        elif fields[0] == "=c":
            countries.append(fields[1:])
        elif fields[0] == "=z":
            zones.append(fields[1])
        else:
            code, country = countries[int(fields[3])]
            rows.append([fields[0], fields[1] or fields[0], provinces[int(fields[2])], country, code, float(fields[4]),
                         float(fields[5]), zones[int(fields[6])]])
    return rows


class CompactPlaces(unittest.TestCase):
    """The form the programs carry must keep every row of data/places.tsv, in its order."""

    def test_the_bundled_table_survives_compacting_whole(self):
        wide = read_table(os.path.join(ROOT, "data", "places.tsv"))
        with tempfile.TemporaryDirectory() as scratch:
            result, made = compact(os.path.join(ROOT, "data", "places.tsv"), scratch)
        self.assertEqual(result.returncode, 0, result.stderr)
        expected = [row[:5] + [float(row[5]), float(row[6]), row[7]] for row in wide]
        self.assertEqual(expand(made), expected)
        self.assertLess(len(made.encode()), os.path.getsize(os.path.join(ROOT, "data", "places.tsv")) * 0.6)

    def test_tables_it_cannot_carry_are_refused(self):
        good = "Paris\tParis\tIle-de-France\tFrance\tFR\t48.8667\t2.3333\tEurope/Paris\t9904000\n"
        for label, table in [("a row short of a field", good + "Lyon\tLyon\tRhone\tFrance\tFR\t45.7\t4.8\tEurope/Paris\n"),
                             ("a name like a list's line", good + good.replace("Paris\tParis", "=c\t=c", 1))]:
            with self.subTest(label), tempfile.TemporaryDirectory() as scratch:
                path = os.path.join(scratch, "places.tsv")
                with open(path, "w", encoding="utf-8") as out:
                    out.write(table)
                result, made = compact(path, scratch)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn("make-places:", result.stderr)
                self.assertIsNone(made, "nothing half written")

    def test_names_and_numbers_come_back_as_they_went_in(self):
        table = ("Zürich\tZurich\tZürich\tSwitzerland\tCH\t47.3800\t8.5400\tEurope/Zurich\t1108000\n"
                 "Paris\tParis\t\tFrance\tFR\t-0.5000\t-120.0000\tEurope/Paris\t0\n")
        with tempfile.TemporaryDirectory() as scratch:
            path = os.path.join(scratch, "places.tsv")
            with open(path, "w", encoding="utf-8") as out:
                out.write(table)
            result, made = compact(path, scratch)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(expand(made), [["Zürich", "Zurich", "Zürich", "Switzerland", "CH", 47.38, 8.54, "Europe/Zurich"],
                                        ["Paris", "Paris", "", "France", "FR", -0.5, -120.0, "Europe/Paris"]])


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
