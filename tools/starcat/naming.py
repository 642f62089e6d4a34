"""Star codes: the three-character prefix and the constellation abbreviation of STARS.DAT."""

import re

# The chart's constellation abbreviations in its table order. "ARG" (Argo) has no modern
# boundaries and no modern star; every other entry is one of the 88 IAU constellations.
CONSTELLATIONS = (
    "AND ANT APS AQL AQR ARA ARG ARI AUR BOO CAE CAM CAP CAR CAS CEN CEP CET CHA CIR CMA CMI "
    "CNC COL COM CRA CRB CRT CRU CRV CVN CYG DEL DOR DRA EQU ERI FOR GEM GRU HER HOR HYA HYI "
    "IND LAC LEO LEP LIB LMI LUP LYN LYR MEN MIC MON MUS NOR OCT OPH ORI PAV PEG PER PHE PIC "
    "PSA PSC PUP PYX RET SCL SCO SCT SER SEX SGE SGR TAU TEL TRA TRI TUC UMA UMI VEL VIR VOL "
    "VUL"
).split()
MODERN_CONSTELLATIONS = frozenset(CONSTELLATIONS) - {"ARG"}

# The chart's Greek letter codes, two-letter names with a trailing blank.
GREEK_CODES = (
    "ALP", "BET", "GAM", "DEL", "EPS", "ZET", "ETA", "THE", "IOT", "KAP", "LAM", "MU ",
    "NU ", "XI ", "OMI", "PI ", "RHO", "SIG", "TAU", "UPS", "PHI", "CHI", "PSI", "OME",
)

# The stars the chart knows by proper name, under their codes. Canopus is listed by the chart
# under Argo ("ALPARG"), which no modern catalogue uses; in the modern sky it is Alpha Carinae.
PROPER_NAMES = {
    "ALPCMA": "Sirius", "ALPBOO": "Arcturus", "ALPLYR": "Vega", "ALPAUR": "Capella",
    "BETORI": "Rigel", "ALPCMI": "Procyon", "ALPERI": "Achernar", "ALPAQL": "Altair",
    "ALPORI": "Betelgeuse", "ALPTAU": "Aldebaran", "ALPVIR": "Spica", "ALPSCO": "Antares",
    "BETGEM": "Pollux", "ALPPSA": "Fomalhaut", "ALPCYG": "Deneb", "ALPLEO": "Regulus",
    "ALPGEM": "Castor", "BETPER": "Algol", "ALPUMI": "Polaris", "OMICET": "Mira",
}
NAMES_WITHOUT_MODERN_STAR = {"ALPARG": "Canopus"}

BLANK_PREFIX = "   "


class Designation:
    """What a catalogue says a star is called: a Greek letter code, a Flamsteed number and
    the constellation they belong to (each None when absent)."""

    __slots__ = ("greek", "flamsteed", "constellation")

    def __init__(self, greek=None, flamsteed=None, constellation=None):
        self.greek = greek
        self.flamsteed = flamsteed
        self.constellation = constellation

    def __repr__(self):
        return f"Designation({self.greek!r}, {self.flamsteed!r}, {self.constellation!r})"


def greek_code(letters):
    """The chart's code of a Greek letter abbreviation such as "alp", "Mu" or "xi ", or None."""
    code = letters.strip().upper().ljust(3)
    return code if code in GREEK_CODES else None


def constellation_code(abbreviation):
    """A modern constellation abbreviation in the chart's capitals, or None."""
    code = abbreviation.strip().upper()
    return code if code in MODERN_CONSTELLATIONS else None


_KSTARS_NAME = re.compile(r"^\s*([A-Za-z.]{1,3}|\d{1,3})\s*(\d?)\s*([A-Za-z]{3})\s*$")


def parse_kstars_designation(text):
    """Reads a designation of the form " alp CMa", " alp1Cen", " mu 2Sco" or " 51  And"."""
    match = _KSTARS_NAME.match(text)
    if not match:
        return Designation()
    name, _component, constellation = match.groups()
    constellation = constellation_code(constellation)
    if constellation is None:
        return Designation()
    if name.isdigit():
        return Designation(flamsteed=int(name), constellation=constellation)
    return Designation(greek=greek_code(name), constellation=constellation)


def parse_bsc_designation(text):
    """Reads a Bright Star Catalogue name: columns 1-3 Flamsteed number, 4-6 Bayer letter,
    7 the component digit, 8-10 constellation, as in "  9Alp CMa" or " 27    Tau"."""
    text = text.ljust(10)
    constellation = constellation_code(text[7:10])
    if constellation is None:
        return Designation()
    number = text[0:3].strip()
    return Designation(
        greek=greek_code(text[3:6]) if text[3:6].strip() else None,
        flamsteed=int(number) if number.isdigit() else None,
        constellation=constellation,
    )


def star_code(designations, boundary_constellation):
    """The six-character code: the first Greek letter among the designations, else the first
    Flamsteed number left-aligned, else blanks; then the constellation the chosen designation
    names, or the one whose boundaries hold the star."""
    return designated_code(designations) or BLANK_PREFIX + boundary_constellation


def designated_code(designations):
    """The code the designations give, or None when they name no letter or number."""
    for designation in designations:
        if designation.greek and designation.constellation:
            return designation.greek + designation.constellation
    for designation in designations:
        if designation.flamsteed is not None and designation.constellation:
            number = str(designation.flamsteed)
            if len(number) <= 3:
                return number.ljust(3) + designation.constellation
    return None
