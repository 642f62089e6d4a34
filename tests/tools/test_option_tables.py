"""The tables --place and --find read: the tools that write them, and the bundled copies."""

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


def gazetteer_row(name, code, zone, population, lat=10.0, lng=20.0, alternates="", feature="PPL", admin1="",
                  ascii_name=None):
    """A row of GeoNames' cities500.txt: its 19 fields."""
    return "\t".join(["1", name, ascii_name or name, alternates, str(lat), str(lng), "P", feature, code, "", admin1,
                      "", "", "", str(population), "", "0", zone, "2024-01-01"])


class MakePlaces(unittest.TestCase):
    def make(self, rows):
        with tempfile.TemporaryDirectory() as scratch:
            source = os.path.join(scratch, "cities500.txt")
            with open(source, "w", encoding="utf-8") as out:
                out.write("".join(row + "\n" for row in rows))
            output = os.path.join(scratch, "places.tsv")
            result = subprocess.run([sys.executable, MAKE_PLACES, "--geonames", source, output],
                                    capture_output=True, text=True, timeout=120)
            self.assertEqual(result.returncode, 0, result.stderr)
            return read_table(output)

    def test_rows_are_chosen_cleaned_checked_and_ordered_by_population(self):
        rows = self.make([
            gazetteer_row("Smallville", "FR", "Europe/Paris", 15000),
            gazetteer_row("Big  City", "FR", "Europe/Paris", 50000, lat=48.85661, lng=-2.35222),
            gazetteer_row("Hamlet", "FR", "Europe/Paris", 14999),
            gazetteer_row("Lost", "FR", "Mars/Olympus_Mons", 80000),
            gazetteer_row("Quarter", "FR", "Europe/Paris", 90000, feature="PPLX"),
            gazetteer_row("Ruins", "FR", "Europe/Paris", 90000, feature="PPLQ"),
        ])
        names = [row[0] for row in rows]
        self.assertEqual(names[:2], ["Big City", "Smallville"])
        for left_out, why in [("Hamlet", "fewer than 15,000 people"), ("Lost", "a zone the tz database does not know"),
                              ("Quarter", "a section of a city"), ("Ruins", "a place abandoned")]:
            self.assertNotIn(left_out, names, why)
        self.assertEqual(rows[0][5:11], ["France", "FR", "48.8566", "-2.3522", "Europe/Paris", "50000"])
        for row in rows:
            self.assertEqual(len(row), 11, row)

    def test_alternate_names_of_large_places_in_latin_letters(self):
        rows = self.make([
            gazetteer_row("Vienna", "AT", "Europe/Vienna", 1700000, alternates="Wien,Vienne,VIE,wiena,Wien,Виена,Vin 2,"
                          "Vindobona Roman Town Site"),
            gazetteer_row("Biel/Bienne", "CH", "Europe/Zurich", 50000, alternates="Biel,Bienna"),
            gazetteer_row("Springfield", "US", "America/Chicago", 110000, admin1="IL", alternates="Sangamon"),
            gazetteer_row("London", "CA", "America/Toronto", 350000, admin1="08"),
        ])
        by_name = {row[0]: row for row in rows if row[9] != "Europe/London"}
        self.assertEqual(by_name["Vienna"][2], "Wien|Vienne", "no codes, lower-case transliterations, other "
                         "scripts, digits, long phrases or repeats")
        self.assertEqual(by_name["Biel/Bienne"][2], "Biel|Bienne", "a smaller place keeps only its own name's parts")
        self.assertEqual(by_name["Springfield"][3:5], ["Illinois", "IL"])
        self.assertEqual(by_name["London"][3:7], ["Ontario", "ON", "Canada", "CA"])
        self.assertEqual(by_name["Vienna"][3:5], ["", ""], "provinces only in the US, Canada and Australia")

    def test_the_tz_databases_principal_places_fill_the_gaps(self):
        rows = self.make([gazetteer_row("Paris", "FR", "Europe/Paris", 5000000),
                          gazetteer_row("Tokio", "JP", "Asia/Tokyo", 5000000, alternates="Tokyo")])
        self.assertEqual(len([row for row in rows if row[0] == "Paris"]), 1, "a place the gazetteer has")
        self.assertEqual([row for row in rows if row[0] == "Tokyo"], [], "a place it has under another name")
        yangon = [row for row in rows if row[0] == "Yangon"]
        self.assertEqual(len(yangon), 1)
        self.assertEqual(yangon[0][5:7], ["Myanmar", "MM"])
        self.assertEqual(yangon[0][9], "Asia/Yangon")
        self.assertAlmostEqual(float(yangon[0][7]), 16.7833, places=3)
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


DIGITS = "".join(chr(c) for c in range(0x21, 0x7F) if chr(c) not in "#=\\|")


def expand(compact_text):
    """The places of the compact form: name, folded names, province, country, code, latitude,
    longitude and zone; and the longest folded name the header gives."""
    countries, provinces, zones, regions, rows, longest = [], [], [], [], [], None
    for line in compact_text.splitlines():
        if line.startswith("#"):
            longest = int(line.rsplit(" ", 2)[-2])
            continue
        fields = line.split("\t")
        if fields[0] == "=c":
            countries.append(fields[1:])
        elif fields[0] == "=p":
            provinces.append(fields[1])
        elif fields[0] == "=z":
            zones.append(fields[1])
        elif fields[0] == "=r":
            regions.append((int(fields[1]), int(fields[2]) if fields[2] else None, int(fields[3])))
        else:
            number = 0
            for digit in line[:5]:
                number = number * len(DIGITS) + DIGITS.index(digit)
            number, with_keys = divmod(number, 2)
            region, north, east = number // (1801 * 3600), number // 3600 % 1801, number % 3600
            country, province, zone = regions[region]
            name, *keys = line[5:].split("|")
            assert bool(keys) == bool(with_keys), line
            rows.append([name, keys, "" if province is None else provinces[province], countries[country][0],
                         countries[country][1].split("|"), north / 10 - 90, east / 10 - 180, zones[zone]])
    return rows, longest


class CompactPlaces(unittest.TestCase):
    """The form the programs carry must keep every row of data/places.tsv, in its order."""

    def test_the_bundled_table_survives_compacting_whole(self):
        wide = read_table(os.path.join(ROOT, "data", "places.tsv"))
        with tempfile.TemporaryDirectory() as scratch:
            result, made = compact(os.path.join(ROOT, "data", "places.tsv"), scratch)
        self.assertEqual(result.returncode, 0, result.stderr)
        rows, longest = expand(made)
        self.assertEqual([row[0] for row in rows], [row[0] for row in wide])
        for row, place in zip(wide, rows):
            self.assertEqual(place[2:4] + [place[7]], [row[3], row[5], row[9]], row)
            self.assertIn(row[6].lower(), place[4], row)
            self.assertAlmostEqual(place[5], float(row[7]), delta=0.051)
            self.assertAlmostEqual((place[6] - float(row[8]) + 180) % 360 - 180, 0, delta=0.051)
        self.assertEqual(longest, max(len(key.encode()) for row in rows for key in row[1] + [row[0].lower()]))

    def test_names_are_folded_once_there(self):
        table = ("Zürich\tZurich\tZürichberg\t\t\tSwitzerland\tCH\t47.3800\t8.5400\tEurope/Zurich\t1108000\n"
                 "Paris\tParis\t\tTexas\tTX\tUnited States\tUS\t-0.5000\t-120.0000\tAmerica/Chicago\t0\n"
                 "Saint-Lô\tSaint-Lo\tSanct Laudus|Saint Lo\t\t\tFrance\tFR\t49.1\t179.96\tEurope/Paris\t0\n")
        with tempfile.TemporaryDirectory() as scratch:
            path = os.path.join(scratch, "places.tsv")
            with open(path, "w", encoding="utf-8") as out:
                out.write(table)
            result, made = compact(path, scratch)
        self.assertEqual(result.returncode, 0, result.stderr)
        rows, longest = expand(made)
        self.assertEqual(rows[0][:2], ["Zürich", ["zurich", "zurichberg"]])
        self.assertEqual(rows[1][:5], ["Paris", [], "Texas", "United States", ["united states", "us", "usa",
                                                                                 "united states of america", "america"]])
        self.assertEqual(rows[2][:2], ["Saint-Lô", ["saint lo", "sanct laudus"]])
        self.assertAlmostEqual(rows[1][5], -0.5)
        self.assertAlmostEqual(rows[1][6], -120)
        self.assertAlmostEqual(rows[2][6], -180, msg="179.96 E is 180 W")
        self.assertEqual(longest, len("sanct laudus"))
        self.assertIn("=p\tTexas\ttexas|tx\n", made)

    def test_tables_it_cannot_carry_are_refused(self):
        good = "Paris\tParis\t\t\t\tFrance\tFR\t48.8667\t2.3333\tEurope/Paris\t9904000\n"
        for label, table in [("a row short of a field", good + "Lyon\tLyon\t\t\tFrance\tFR\t45.7\t4.8\tEurope/Paris\t1\n"),
                             ("a name like a list's line", good + good.replace("Paris\tParis", "=c\t=c", 1)),
                             ("a name with the separator", good + good.replace("Paris\tParis", "Pa|ris\tParis", 1)),
                             ("a latitude beyond the pole", good.replace("48.8667", "91"))]:
            with self.subTest(label), tempfile.TemporaryDirectory() as scratch:
                path = os.path.join(scratch, "places.tsv")
                with open(path, "w", encoding="utf-8") as out:
                    out.write(table)
                result, made = compact(path, scratch)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn("make-places:", result.stderr)
                self.assertIsNone(made, "nothing half written")


class LetterFolds(unittest.TestCase):
    def test_the_programs_table_is_the_tools_fold(self):
        with tempfile.TemporaryDirectory() as scratch:
            output = os.path.join(scratch, "letter_folds.cpp")
            result = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make-letter-folds"), output],
                                    capture_output=True, text=True, timeout=60)
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(output, encoding="utf-8") as made, open(os.path.join(ROOT, "options", "letter_folds.cpp"),
                                                             encoding="utf-8") as bundled:
                self.assertEqual(made.read(), bundled.read())


class BundledTables(unittest.TestCase):
    def test_every_place_is_usable(self):
        rows = read_table(os.path.join(ROOT, "data", "places.tsv"))
        self.assertGreater(len(rows), 20000)
        for row in rows:
            self.assertEqual(len(row), 11, row)
            self.assertTrue(os.path.isfile(os.path.join(ZONEINFO, row[9])), row)
            self.assertLessEqual(abs(float(row[7])), 90, row)
            self.assertLessEqual(abs(float(row[8])), 180, row)
            self.assertTrue(int(row[10]) >= 15000 or row[10] == "0", row)
        names = {(row[0], row[5]) for row in rows}
        for capital in [("Paris", "France"), ("Canberra", "Australia"), ("Washington", "United States"),
                        ("Nairobi", "Kenya"), ("Lima", "Peru"), ("New Delhi", "India"), ("Reykjavík", "Iceland")]:
            self.assertIn(capital, names)

    @unittest.skipUnless(os.path.exists(STELLARIUM), "needs stellarium-data")
    def test_the_designations_are_made_again_from_stellarium_data(self):
        with tempfile.TemporaryDirectory() as scratch:
            output = os.path.join(scratch, "star-designations.tsv")
            result = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make-star-designations"), output],
                                    capture_output=True, text=True, timeout=120)
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(output, encoding="utf-8") as made, open(os.path.join(ROOT, "data", "star-designations.tsv"),
                                                             encoding="utf-8") as bundled:
                self.assertEqual(made.read(), bundled.read())
        rows = read_table(os.path.join(ROOT, "data", "star-designations.tsv"))
        self.assertIn(["ALPORI", "58 ORI"], rows)
        self.assertIn(["ALPUMI", "1  UMI"], rows, "a one-digit number padded as STARS.DAT pads it")
        for row in rows:
            self.assertGreater(len(row), 1, row)
            for code in row:
                self.assertEqual(len(code), 6, row)
            self.assertFalse(row[0][0].isdigit() and any(not code[0].isdigit() for code in row), row)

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
