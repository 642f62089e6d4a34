"""Builds the lines of a STARS.DAT from the public catalogues."""

import numpy as np

from . import astro, naming
from .catalogue_format import format_line

DEFAULT_COUNT = 1573
DEGREES_PER_MINUTE = 0.25  # of right ascension, for a minute of time

# The bundled catalogue's epoch, equinox and right ascension shift. The chart applies no
# precession and its sidereal clock runs about three minutes of time behind the sky in the
# 2020s; places for the equinox of 2026 with every right ascension moved back by that lag
# draw the stars where the sky has them. tools/sky-accuracy --survey chose the shift as the
# best for charts of 2020 to 2035 (see data/README.md). Tools that give places to go with
# the catalogue's stars take them from catalogue_places with these.
BUNDLED_EPOCH = 2026.0
BUNDLED_EQUINOX = 2026.0
BUNDLED_SHIFT_MINUTES = 3.2

# A Bright Star Catalogue entry lends its designation to the nearest kstars star within this
# distance whose magnitude differs by less than the limit below.
_MATCH_RADIUS_DEG = 1.0 / 60.0
_MATCH_MAGNITUDE = 1.0


def brightest_first(stars):
    """Star indices by magnitude, ties by right ascension and declination, so the order is the
    same on every run."""
    return np.lexsort((stars.dec_deg, stars.ra_deg, stars.magnitude))


def select(stars, count=None, limiting_magnitude=None, always=()):
    """The brightest stars, as many as asked or up to the limiting magnitude, in brightest
    first order. The stars in always are among them in any case: they take the places of the
    faintest others (and, when they alone are more than the count, the brightest of them)."""
    order = brightest_first(stars)
    is_always = np.isin(order, np.asarray(list(always), dtype=int))
    if limiting_magnitude is not None:
        order, is_always = _keep(order, is_always,
                                 is_always | (stars.magnitude[order] <= limiting_magnitude))
    if count is not None:
        others_wanted = max(count - int(np.count_nonzero(is_always)), 0)
        keep = (is_always & (np.cumsum(is_always) <= count)
                | ~is_always & (np.cumsum(~is_always) <= others_wanted))
        order, is_always = _keep(order, is_always, keep)
    return order


def _keep(order, flags, keep):
    return order[keep], flags[keep]


def _separation_deg(ra1, dec1, ra2, dec2):
    ra1, dec1, ra2, dec2 = map(np.radians, (ra1, dec1, ra2, dec2))
    cosine = (np.sin(dec1) * np.sin(dec2) + np.cos(dec1) * np.cos(dec2) * np.cos(ra1 - ra2))
    return np.degrees(np.arccos(np.clip(cosine, -1.0, 1.0)))


def match_bright_stars(stars, bright):
    """For each kstars star, the index of the Bright Star Catalogue entry that is the same
    star, or -1. Each entry goes to its nearest kstars star of similar magnitude; when two
    entries want the same star, the nearer one has it."""
    by_dec = np.argsort(stars.dec_deg, kind="stable")
    sorted_dec = stars.dec_deg[by_dec]
    claims = {}
    for entry in range(len(bright)):
        ra, dec = bright.ra_deg[entry], bright.dec_deg[entry]
        first = np.searchsorted(sorted_dec, dec - _MATCH_RADIUS_DEG, side="left")
        last = np.searchsorted(sorted_dec, dec + _MATCH_RADIUS_DEG, side="right")
        candidates = by_dec[first:last]
        candidates = candidates[
            np.abs(stars.magnitude[candidates] - bright.magnitude[entry]) < _MATCH_MAGNITUDE]
        if len(candidates) == 0:
            continue
        distance = _separation_deg(ra, dec, stars.ra_deg[candidates], stars.dec_deg[candidates])
        nearest = int(np.argmin(distance))
        if distance[nearest] > _MATCH_RADIUS_DEG:
            continue
        star = int(candidates[nearest])
        if star not in claims or distance[nearest] < claims[star][1]:
            claims[star] = (entry, distance[nearest])
    matched = np.full(len(stars), -1)
    for star, (entry, _distance) in claims.items():
        matched[star] = entry
    return matched


class Designations:
    """Each kstars star's own designation, then its Bright Star Catalogue one."""

    def __init__(self, stars, bright):
        matched = match_bright_stars(stars, bright)
        self._lists = [
            [own] + ([bright.designations[entry]] if entry >= 0 else [])
            for own, entry in zip(stars.designations, matched)
        ]

    def of(self, star):
        return self._lists[star]


def named_stars(stars, designations):
    """The brightest star under each code the chart has a proper name for."""
    found = {}
    for star in brightest_first(stars):
        code = naming.designated_code(designations.of(star))
        if code in naming.PROPER_NAMES and code not in found:
            found[code] = int(star)
    return list(found.values())


def star_codes(stars, designations, chosen):
    """The codes of the chosen kstars stars: their own designation first, then the matched
    Bright Star Catalogue one, then the constellation whose boundaries hold the star."""
    boundaries = astro.boundary_constellations(stars.ra_deg[chosen], stars.dec_deg[chosen])
    return [naming.star_code(designations.of(star), boundary)
            for star, boundary in zip(chosen, boundaries)]


def catalogue_places(stars, epoch, equinox, shift_minutes):
    """Right ascensions and declinations in degrees as a catalogue writes them: at the epoch
    and mean equinox (Julian years), every right ascension less shift_minutes minutes of
    time."""
    ra, dec = astro.mean_place(stars, epoch, equinox)
    return (ra - shift_minutes * DEGREES_PER_MINUTE) % 360.0, dec


def chosen_stars(stars, bright, count=None, limiting_magnitude=None):
    """The kstars stars a catalogue holds, in its order, and their codes."""
    designations = Designations(stars, bright)
    chosen = select(stars, count, limiting_magnitude, always=named_stars(stars, designations))
    return chosen, star_codes(stars, designations, chosen)


def catalogue_lines(stars, bright, epoch, equinox, count=None, limiting_magnitude=None,
                    shift_minutes=0.0):
    """The STARS.DAT lines, brightest first, positions at the epoch and mean equinox given
    (Julian years), every right ascension less shift_minutes minutes of time. The stars the chart knows by proper name are always among them: Mira, a
    long-period variable catalogued at its faint mean magnitude, would otherwise miss out."""
    chosen, codes = chosen_stars(stars, bright, count, limiting_magnitude)
    ra, dec = catalogue_places(stars, epoch, equinox, shift_minutes)
    return [
        format_line(code, ra[star], dec[star], stars.magnitude[star], stars.colour[star])
        for code, star in zip(codes, chosen)
    ]
