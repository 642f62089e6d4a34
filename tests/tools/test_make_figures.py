"""tools/make-figures: the constellation figures and names table of the chart's overlays."""

import shutil
import tempfile
import unittest
from pathlib import Path

import tool_fixtures
from starcat.catalogue_format import read_catalogue_file

TABLE = tool_fixtures.DATA / "constellation_figures.txt"


def read_table(path):
    names, lines = {}, []
    for line in Path(path).read_text(encoding="ascii").splitlines():
        fields = line.split()
        if not fields or fields[0].startswith("#"):
            continue
        if fields[0] == "name":
            names[fields[1]] = " ".join(fields[2:])
        else:
            assert fields[0] == "line" and len(fields) == 10, line
            lines.append((fields[1], tuple(fields[2:6]), tuple(fields[6:10])))
    return names, lines


class BundledFigures(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.names, cls.lines = read_table(TABLE)

    def test_every_constellation_is_named_and_has_a_figure(self):
        self.assertEqual(len(self.names), 88)
        self.assertEqual(self.names["Ori"], "Orion")
        self.assertEqual(self.names["CVn"], "Canes Venatici")
        self.assertEqual({figure for figure, _a, _b in self.lines}, set(self.names))

    def test_orions_head_and_belt_are_joined(self):
        pairs = {frozenset((a[0], b[0])) for figure, a, b in self.lines if figure == "Ori"}
        self.assertIn(frozenset(("ALPORI", "LAMORI")), pairs)   # Betelgeuse, Meissa
        self.assertIn(frozenset(("LAMORI", "GAMORI")), pairs)   # Meissa, Bellatrix
        self.assertIn(frozenset(("DELORI", "EPSORI")), pairs)   # Mintaka, Alnilam
        self.assertIn(frozenset(("EPSORI", "ZETORI")), pairs)   # Alnilam, Alnitak

    def test_the_bright_ends_are_stars_of_the_bundled_catalogue(self):
        # By code and magnitude: the chart joins an end to such a star, whatever the
        # catalogue's equinox.
        catalogue = {}
        for record in read_catalogue_file(tool_fixtures.DATA / "STARS.DAT"):
            catalogue.setdefault(record.code, []).append(record.magnitude)
        ends = {(end[0].replace("_", " "), float(end[1]))
                for _figure, a, b in self.lines for end in (a, b) if float(end[1]) <= 4.5}
        self.assertGreater(len(ends), 300)
        # The catalogue keeps one decimal.
        unmatched = [(code, magnitude) for code, magnitude in ends
                     if not any(abs(m - magnitude) <= 0.051 for m in catalogue.get(code, []))]
        self.assertEqual(sorted(unmatched), [])

    def test_the_tool_makes_the_same_bytes_again(self):
        directory = Path(tempfile.mkdtemp(prefix="starchart-figures-"))
        self.addCleanup(shutil.rmtree, directory, True)
        tool_fixtures.run_tool("make-figures", directory / "figures.txt")
        self.assertEqual((directory / "figures.txt").read_bytes(), TABLE.read_bytes())


class BadInput(unittest.TestCase):
    def test_a_broken_figure_line_is_reported_and_nothing_is_written(self):
        directory = Path(tempfile.mkdtemp(prefix="starchart-figures-"))
        self.addCleanup(shutil.rmtree, directory, True)
        culture = directory / "western"
        culture.mkdir()
        (culture / "constellationship.fab").write_text("Ori 2  27989 26727\n", encoding="utf-8")
        (culture / "constellation_names.eng.fab").write_text('Ori\t"Orion"\n', encoding="utf-8")
        output = directory / "figures.txt"
        output.write_text("kept\n")
        result = tool_fixtures.run_tool("make-figures", "--sky-culture", culture, output,
                                        check=False)
        self.assertEqual(result.returncode, 1)
        self.assertIn("constellationship.fab:1: 2 lines need 4 stars", result.stderr)
        self.assertEqual(output.read_text(), "kept\n")

        shutil.rmtree(culture)
        result = tool_fixtures.run_tool("make-figures", "--sky-culture", culture, output,
                                        check=False)
        self.assertEqual(result.returncode, 1)
        self.assertIn("cannot read", result.stderr)
        self.assertEqual(output.read_text(), "kept\n")


if __name__ == "__main__":
    unittest.main()
