"""Readers of the two public star catalogues the generator is built from.

kstars-data's stars.dat (Hipparcos and Tycho, GPL): fixed columns, J2000 positions at epoch
J2000, proper motions in milliarcseconds a year, parallax, V magnitude, B-V, and after a comma
a Bayer or Flamsteed designation for many bright stars.

xplanet's BSC (the Bright Star Catalogue, 5th revised edition): declination in degrees, right
ascension in hours (J2000), V magnitude and a quoted name holding the Flamsteed number, the
Bayer letter and the constellation.
"""

import re
from dataclasses import dataclass

import numpy as np

from . import naming

KSTARS_STARS = "/usr/share/kstars/stars.dat"
BRIGHT_STAR_CATALOGUE = "/usr/share/xplanet/stars/BSC"


class SourceError(Exception):
    """An input catalogue that is missing or cannot be read."""


@dataclass
class KStarsCatalogue:
    ra_deg: np.ndarray        # J2000, epoch J2000
    dec_deg: np.ndarray
    pm_ra_cosdec: np.ndarray  # mas/yr
    pm_dec: np.ndarray        # mas/yr
    parallax: np.ndarray      # mas
    magnitude: np.ndarray
    colour: np.ndarray        # B-V
    designations: list        # naming.Designation per star

    def __len__(self):
        return len(self.magnitude)


@dataclass
class BrightStarCatalogue:
    ra_deg: np.ndarray
    dec_deg: np.ndarray
    magnitude: np.ndarray
    designations: list

    def __len__(self):
        return len(self.magnitude)


def _sexagesimal(text, sign_first):
    """Reads "hhmmss.ss" or "sddmmss.s" into hours or degrees."""
    sign = 1.0
    if sign_first:
        sign = -1.0 if text[0] == "-" else 1.0
        text = text[1:]
    return sign * (int(text[0:2]) + int(text[2:4]) / 60.0 + float(text[4:]) / 3600.0)


def _open_lines(path):
    try:
        with open(path, encoding="latin-1") as source:
            return source.read().splitlines()
    except OSError as error:
        raise SourceError(f"cannot read {path}: {error.strerror}") from error


def read_kstars(path=KSTARS_STARS):
    columns = {name: [] for name in ("ra", "dec", "pmra", "pmdec", "plx", "mag", "bv")}
    designations = []
    for number, line in enumerate(_open_lines(path), start=1):
        if not line.strip() or line.startswith("#"):
            continue
        try:
            columns["ra"].append(_sexagesimal(line[0:9], False) * 15.0)
            columns["dec"].append(_sexagesimal(line[10:19], True))
            columns["pmra"].append(float(line[20:29]))
            columns["pmdec"].append(float(line[29:38]))
            columns["plx"].append(float(line[38:45]))
            columns["mag"].append(float(line[46:51]))
            columns["bv"].append(float(line[51:56]))
        except (ValueError, IndexError) as error:
            raise SourceError(f"{path}:{number}: not a star line ({error})") from error
        names = line[60:].split(",")
        designations.append(
            naming.parse_kstars_designation(names[1]) if len(names) > 1 else naming.Designation()
        )
    return KStarsCatalogue(
        ra_deg=np.array(columns["ra"]), dec_deg=np.array(columns["dec"]),
        pm_ra_cosdec=np.array(columns["pmra"]), pm_dec=np.array(columns["pmdec"]),
        parallax=np.array(columns["plx"]), magnitude=np.array(columns["mag"]),
        colour=np.array(columns["bv"]), designations=designations,
    )


_BSC_LINE = re.compile(r'^\s*(\S+)\s+(\S+)\s+(\S+)\s+"(.*)"')


def read_bright_star_catalogue(path=BRIGHT_STAR_CATALOGUE):
    ra, dec, mag, designations = [], [], [], []
    for number, line in enumerate(_open_lines(path), start=1):
        if not line.strip() or line.startswith("#"):
            continue
        match = _BSC_LINE.match(line)
        if not match:
            raise SourceError(f"{path}:{number}: not a star line")
        try:
            dec.append(float(match.group(1)))
            ra.append(float(match.group(2)) * 15.0)
            mag.append(float(match.group(3)))
        except ValueError as error:
            raise SourceError(f"{path}:{number}: not a star line ({error})") from error
        designations.append(naming.parse_bsc_designation(match.group(4)))
    return BrightStarCatalogue(
        ra_deg=np.array(ra), dec_deg=np.array(dec), magnitude=np.array(mag),
        designations=designations,
    )
