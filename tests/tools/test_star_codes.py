"""Star codes from the catalogues' designations and from the constellation boundaries."""

import unittest

import tool_fixtures  # noqa: F401  (puts tools/ on the path)
from starcat import astro, naming
from starcat.naming import parse_bsc_designation, parse_kstars_designation, star_code


class Codes(unittest.TestCase):
    def test_designations_give_the_codes(self):
        cases = [
            # kstars designation, Bright Star Catalogue name, code
            (" alp CMa", "  9Alp CMa", "ALPCMA"),
            (" alp1Cen", "   Alp1Cen", "ALPCEN"),   # the component digit is dropped
            (" mu 2Sco", "   Mu 2Sco", "MU SCO"),   # two-letter names keep their blank
            (" xi  UMa", "", "XI UMA"),
            (" the CrB", "", "THECRB"),
            (" 51  And", "", "51 AND"),
            (" 109 Vir", "", "109VIR"),
            ("", " 27    Tau", "27 TAU"),
            ("", "  5    UMi", "5  UMI"),
            ("", " 16Alp Boo", "ALPBOO"),      # the letter goes before the number
            (" 51  And", "   Bet And", "BETAND"),  # a letter from either catalogue wins
            (" q   Car", "", "   VEL"),          # Latin letters are not used
            (" .a  Sco", "", "   VEL"),
            ("        ", "          ", "   VEL"),
            (" alp Xyz", "", "   VEL"),          # not a constellation
        ]
        for kstars, bsc, code in cases:
            with self.subTest(kstars=kstars, bsc=bsc):
                designations = [parse_kstars_designation(kstars), parse_bsc_designation(bsc)]
                self.assertEqual(star_code(designations, "VEL"), code)

    def test_every_greek_letter_of_both_catalogues_is_known(self):
        for code in naming.GREEK_CODES:
            with self.subTest(code=code):
                kstars = " " + code.strip().lower().ljust(3) + " Ori"
                bsc = "   " + code.strip().capitalize().ljust(3) + " Ori"
                self.assertEqual(star_code([parse_kstars_designation(kstars)], "ORI"),
                                 code + "ORI")
                self.assertEqual(star_code([parse_bsc_designation(bsc)], "ORI"), code + "ORI")


class Boundaries(unittest.TestCase):
    def test_positions_fall_in_their_constellations(self):
        cases = [((83.0, -1.0), "ORI"), ((101.3, -16.7), "CMA"), ((37.9, 89.3), "UMI"),
                 ((95.99, -52.7), "CAR"), ((122.4, -47.3), "VEL"), ((0.0, -89.0), "OCT"),
                 ((235.0, 0.0), "SER")]
        positions, expected = zip(*cases)
        found = astro.boundary_constellations([p[0] for p in positions],
                                              [p[1] for p in positions])
        self.assertEqual(list(found), list(expected))

    def test_the_boundaries_name_only_the_charts_modern_constellations(self):
        import numpy as np
        generator = np.random.default_rng(3)
        ra = generator.uniform(0, 360, 20000)
        dec = np.degrees(np.arcsin(generator.uniform(-1, 1, 20000)))
        found = set(astro.boundary_constellations(ra, dec))
        self.assertEqual(found, set(naming.MODERN_CONSTELLATIONS))
        self.assertEqual(len(found), 88)
        self.assertNotIn("ARG", found)


if __name__ == "__main__":
    unittest.main()
