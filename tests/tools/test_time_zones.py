"""The data tools read a zone field as the chart does: checked against the chart's own zone
table, which the dump_time_zones program prints."""

import os
import subprocess
import unittest

import tool_fixtures  # noqa: F401  (puts tools/ on the path)
from starcat import setup_file


def chart_zones():
    """(label, hours behind Greenwich, daylight) for every zone the chart names."""
    output = subprocess.run([os.environ["STARCHART_TIME_ZONES"]], capture_output=True, text=True,
                            check=True, timeout=300).stdout
    zones = []
    for line in output.splitlines():
        label, hours, daylight = line.split("\t")
        zones.append((label, int(hours), daylight == "1"))
    return zones


def read_zone(text, zone_hours=0):
    texts = ["0", "0", "1/1/89", "12:00 AM", text, "0", "0", "1"]
    values, canonical = setup_file.normalise(texts, zone_hours)
    return values.zone_hours, canonical[4]


@unittest.skipUnless("STARCHART_TIME_ZONES" in os.environ, "run through CTest, which builds the dump")
class ZoneFieldAgreesWithTheChart(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.zones = chart_zones()
        cls.standard = {label[0]: hours for label, hours, daylight in cls.zones if not daylight}
        cls.labels = {(hours, daylight): label for label, hours, daylight in cls.zones}

    def test_the_table_has_its_zones(self):
        self.assertIn(("EST", 5, False), self.zones)
        self.assertIn(("PDT", 7, True), self.zones)

    def test_the_tools_copy_is_the_charts_table_in_its_order(self):
        self.assertEqual(list(setup_file.TIME_ZONES), self.zones)

    def test_every_label_reads_back_as_itself(self):
        for label, hours, _ in self.zones:
            with self.subTest(label=label):
                self.assertEqual(read_zone(label, zone_hours=2), (hours, label))

    def test_every_letter_alone_and_with_a_daylight_d(self):
        for code in range(ord("A"), ord("Z") + 1):
            letter = chr(code)
            for daylight in (False, True):
                typed = letter + ("D" if daylight else "S")
                with self.subTest(typed=typed):
                    hours = self.standard.get(letter, 2) - (1 if daylight else 0)
                    label = self.labels.get((hours, daylight), "GMT")
                    self.assertEqual(read_zone(typed, zone_hours=2), (hours, label))


if __name__ == "__main__":
    unittest.main()
