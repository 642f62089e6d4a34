"""How far from the true sky the chart draws its stars."""

import datetime
import math
from collections import defaultdict
from dataclasses import dataclass

import numpy as np

from . import astro, chart_model
from .catalogue_format import format_colour, format_magnitude
from .setup_file import normalise

ARCMINUTES = 60.0 * 180.0 / math.pi

# Records are first paired with source stars of the same written magnitude and colour within
# this distance (enough for any equinox within a century or two of 2000). Once the file's
# equinox is known, the pairs must lie within a few arc-minutes, more for a star whose proper
# motion over a century and a half may have carried it further (the file's epoch is unknown).
_FIRST_MATCH_DEG = 2.0
_FINAL_MATCH_DEG = 3.0 / 60.0
_PROPER_MOTION_YEARS = 150.0
_BRIGHT_FOR_EQUINOX = 3.5


class AccuracyError(Exception):
    """A setup or catalogue that cannot be measured."""


def calendar_year(two_digit_year):
    """The year a SETUP means: 00-49 are 2000-2049, 50-99 are 1950-1999."""
    if not 0 <= two_digit_year <= 99:
        raise AccuracyError(f"year {two_digit_year} names no calendar year")
    return 2000 + two_digit_year if two_digit_year < 50 else 1900 + two_digit_year


def utc_instant(values):
    """The Greenwich time of a setup's local date, clock time and zone."""
    local = datetime.datetime(calendar_year(values.year), values.month, values.day)
    return local + datetime.timedelta(hours=values.hour + values.zone_hours,
                                      minutes=values.minute)


def _separation(ra1, dec1, ra2, dec2):
    cosine = np.sin(dec1) * np.sin(dec2) + np.cos(dec1) * np.cos(dec2) * np.cos(ra1 - ra2)
    return np.arccos(np.clip(cosine, -1.0, 1.0))


def _nearest(records, candidates_by_key, keys, ra_deg, dec_deg, limit_deg, only=None):
    """For each record index (or those in only), the nearest source star with the same key
    within its limit (one for all, or one per source star), or -1."""
    limit_rad = np.radians(np.broadcast_to(limit_deg, ra_deg.shape))
    matches = np.full(len(records), -1)
    for index in (range(len(records)) if only is None else only):
        record = records[index]
        candidates = candidates_by_key.get(keys[index])
        if candidates is None:
            continue
        distance = _separation(record.right_ascension, record.declination,
                               np.radians(ra_deg[candidates]), np.radians(dec_deg[candidates]))
        nearest = int(np.argmin(distance))
        if distance[nearest] <= limit_rad[candidates[nearest]]:
            matches[index] = candidates[nearest]
    return matches


def _record_key(record):
    return format_magnitude(record.magnitude), format_colour(record.colour_index)


@dataclass
class CatalogueMatch:
    source: np.ndarray  # per record, the kstars star index or -1
    equinox: float      # the mean equinox that fits the file's positions best


def match_catalogue(records, stars):
    """Finds each record's star in the source catalogue, and the equinox of the file."""
    keys = [_record_key(record) for record in records]
    wanted = set(keys)
    candidates_by_key = defaultdict(list)
    for star in range(len(stars)):
        key = (format_magnitude(stars.magnitude[star]), format_colour(stars.colour[star]))
        if key in wanted:
            candidates_by_key[key].append(star)
    candidates_by_key = {key: np.array(value) for key, value in candidates_by_key.items()}

    bright = [i for i, record in enumerate(records) if record.magnitude <= _BRIGHT_FOR_EQUINOX]
    first = _nearest(records, candidates_by_key, keys, stars.ra_deg, stars.dec_deg,
                     _FIRST_MATCH_DEG, only=bright or range(min(len(records), 200)))
    paired = np.flatnonzero(first >= 0)
    if len(paired) == 0:
        raise AccuracyError("no star of the catalogue is found in the source catalogue")
    equinox = _fit_equinox(records, stars, paired, first[paired])
    ra, dec = astro.mean_place(stars, equinox, equinox)
    proper_motion_deg = np.hypot(stars.pm_ra_cosdec, stars.pm_dec) / 3.6e6
    limit = _FINAL_MATCH_DEG + proper_motion_deg * _PROPER_MOTION_YEARS
    source = _nearest(records, candidates_by_key, keys, ra, dec, limit)
    return CatalogueMatch(source=source, equinox=equinox)


class _Subset:
    def __init__(self, stars, chosen):
        for name in ("ra_deg", "dec_deg", "pm_ra_cosdec", "pm_dec", "parallax"):
            setattr(self, name, getattr(stars, name)[chosen])


def _unit_vectors(ra, dec):
    return np.stack([np.cos(dec) * np.cos(ra), np.cos(dec) * np.sin(ra), np.sin(dec)], axis=-1)


def _fit_equinox(records, stars, record_indices, star_indices):
    """The Julian year whose mean places (with the stars moved to that year too) lie nearest
    the file's positions: first along the straight line between the places of 1800 and 2200,
    on which precession moves every star nearly evenly, then to half a year by trying."""
    subset = _Subset(stars, star_indices)
    ra_file = np.array([records[i].right_ascension for i in record_indices])
    dec_file = np.array([records[i].declination for i in record_indices])
    in_file = _unit_vectors(ra_file, dec_file)

    def place(equinox):
        ra, dec = astro.mean_place(subset, equinox, equinox)
        return np.radians(ra), np.radians(dec)

    early, late = (_unit_vectors(*place(year)) for year in (1800.0, 2200.0))
    step = late - early
    share = float(np.sum((in_file - early) * step) / np.sum(step * step))
    estimate = round((1800.0 + 400.0 * share) * 2.0) / 2.0

    def misfit(equinox):
        return float(np.median(_separation(ra_file, dec_file, *place(equinox))))

    return float(min(estimate + np.arange(-2.0, 2.01, 0.5), key=misfit))


@dataclass
class SetupErrors:
    arcminutes: np.ndarray  # one per star drawn above the true horizon
    pixels: np.ndarray
    drawn: int              # stars the chart draws in the field, above the horizon or not
    indices: np.ndarray     # the measured stars' record indices
    x: np.ndarray           # where the chart draws them
    y: np.ndarray


def setup_errors(records, coordinates, values):
    """Errors of the stars the chart draws for one setup that truly stand above the horizon.
    coordinates are the matched records' source stars (astropy), in record order."""
    geometry = chart_model.view_geometry(values)
    ra = np.array([record.right_ascension for record in records])
    dec = np.array([record.declination for record in records])
    chart = chart_model.project(geometry, ra, dec)
    drawn = int(np.count_nonzero(chart.in_field))
    chosen = np.flatnonzero(chart.in_field)
    if len(chosen) == 0:
        nothing = np.empty(0)
        return SetupErrors(nothing, nothing, 0, nothing.astype(int), nothing, nothing)
    azimuth, altitude = astro.topocentric(
        coordinates[chosen], utc_instant(values), values.latitude, -values.longitude)
    a, n, z = chart_model.horizontal_to_direction(azimuth, altitude)
    cosine = a * chart.east[chosen] + n * chart.north[chosen] + z * chart.zenith[chosen]
    error = np.arccos(np.clip(cosine, -1.0, 1.0)) * ARCMINUTES
    true_x, true_y, _ = chart_model.project_direction(geometry, a, n, z)
    pixels = np.hypot(true_x - chart.x[chosen], true_y - chart.y[chosen])
    visible = altitude > 0
    return SetupErrors(error[visible], pixels[visible], drawn, chosen[visible],
                       chart.x[chosen][visible], chart.y[chosen][visible])


def survey_setups(count, seed=1):
    """A fixed spread of setups: views all round the sky at altitudes 10 to 80 degrees, dates
    2020 to 2035 at any hour, latitudes 50 S to 65 N, and the zones of the chart with a
    longitude inside each zone; zoom 0.5."""
    generator = np.random.default_rng(seed)
    zones = ("GMT", "AST", "EST", "CST", "MST", "PST", "EDT", "CDT", "MDT", "PDT")
    standard_hours = {"G": 0, "A": 4, "E": 5, "C": 6, "M": 7, "P": 8}
    setups = []
    for _ in range(count):
        zone = zones[generator.integers(len(zones))]
        longitude = (15.0 * standard_hours[zone[0]] + generator.uniform(-7.5, 7.5)) % 360.0
        hour = int(generator.integers(24))
        texts = [
            f"{generator.uniform(-50.0, 65.0):.1f}",
            f"{longitude:.1f}",
            f"{generator.integers(1, 13)}/{generator.integers(1, 29)}/"
            f"{generator.integers(20, 36)}",
            f"{(hour % 12) or 12:02d}:{generator.integers(60):02d} {'PM' if hour >= 12 else 'AM'}",
            zone,
            f"{generator.uniform(0.0, 360.0):.1f}",
            f"{generator.uniform(10.0, 80.0):.1f}",
            "0.5",
        ]
        values, canonical = normalise([text[:size] for text, size in
                                       zip(texts, (4, 5, 8, 8, 3, 5, 4, 4))])
        setups.append((values, canonical))
    return setups


def summary(arcminutes, pixels):
    """Median and 95th percentile of both measures."""
    if len(arcminutes) == 0:
        raise AccuracyError("no star of the chart stands above the horizon in the field")
    return (float(np.median(arcminutes)), float(np.percentile(arcminutes, 95)),
            float(np.median(pixels)), float(np.percentile(pixels, 95)))
