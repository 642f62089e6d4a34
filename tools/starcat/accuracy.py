"""How far from the true sky the chart draws its stars."""

import datetime
import math
from collections import defaultdict
from dataclasses import dataclass

import numpy as np

from . import astro, build, chart_model
from .catalogue_format import format_colour, format_magnitude
from .setup_file import normalise, standard_zone_hours

ARCMINUTES = 60.0 * 180.0 / math.pi

# A record is its source star when the written magnitude, colour and code are the ones the
# generator would write for it and it lies within this distance: enough for any equinox within
# a century of 2000 and a right ascension moved by a few minutes of time.
_IDENTITY_DEG = 2.0
# A record whose code names no source star (a catalogue from elsewhere) is paired by position
# once the file's frame is known: within a few arc-minutes, more for a star whose proper
# motion over a century and a half may have carried it further (the file's epoch is unknown).
_FINAL_MATCH_DEG = 3.0 / 60.0
_PROPER_MOTION_YEARS = 150.0
_BRIGHT_FOR_FRAME = 3.5
# The frame is fitted in rounds, each leaving out the pairs further than this from the last.
_FRAME_ROUNDS = 4
_FRAME_FIT_RAD = math.radians(3.0 / 60.0)
MINUTES_PER_RADIAN = 1440.0 / (2.0 * math.pi)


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


def _record_key(record):
    return format_magnitude(record.magnitude), format_colour(record.colour_index)


class _Candidates:
    """The source stars of each written magnitude and colour that a catalogue's records
    have."""

    def __init__(self, records, stars):
        self.keys = [_record_key(record) for record in records]
        wanted = set(self.keys)
        by_key = defaultdict(list)
        for star in range(len(stars)):
            key = (format_magnitude(stars.magnitude[star]), format_colour(stars.colour[star]))
            if key in wanted:
                by_key[key].append(star)
        self.by_key = {key: np.array(value) for key, value in by_key.items()}

    def near(self, records, index, ra_deg, dec_deg, limit_deg):
        """The candidates of a record within the limit (one for all, or one per source star)
        at the given places, nearest first, and their distances in radians."""
        candidates = self.by_key.get(self.keys[index])
        if candidates is None:
            return np.empty(0, dtype=int), np.empty(0)
        record = records[index]
        distance = _separation(record.right_ascension, record.declination,
                               np.radians(ra_deg[candidates]), np.radians(dec_deg[candidates]))
        limit = np.radians(np.broadcast_to(limit_deg, ra_deg.shape)[candidates])
        close = np.flatnonzero(distance <= limit)
        order = close[np.argsort(distance[close], kind="stable")]
        return candidates[order], distance[order]


@dataclass
class CatalogueMatch:
    source: np.ndarray  # per record, the kstars star index or -1
    identified: int     # records found by their code, the rest by position
    equinox: float      # the mean equinox that fits the file's positions best
    shift_minutes: float  # and how many minutes of time its right ascensions are less


def match_catalogue(records, stars, designations=None):
    """Finds each record's star in the source catalogue, and the frame of the file.

    With the generator's designations, a record is the star of the same written magnitude and
    colour, near it, that the generator gives the record's code. The rest are found by
    position: first the bright ones, to learn the file's equinox and right ascension shift,
    then all at the places of that frame."""
    candidates = _Candidates(records, stars)
    source = np.full(len(records), -1)
    # Records with more than one star of their code, magnitude and colour near them (in a
    # large catalogue, a few unnamed ones): the nearest of those at the file's frame.
    undecided = {}
    if designations is not None:
        nearby = [candidates.near(records, i, stars.ra_deg, stars.dec_deg, _IDENTITY_DEG)[0]
                  for i in range(len(records))]
        every = np.unique(np.concatenate([np.empty(0, dtype=int)] + nearby))
        code_of = dict(zip(every.tolist(), build.star_codes(stars, designations, every)))
        for index, near in enumerate(nearby):
            same = [star for star in near.tolist() if code_of[star] == records[index].code]
            if len(same) == 1:
                source[index] = same[0]
            elif same:
                undecided[index] = np.array(same)
    identified = int(np.count_nonzero(source >= 0)) + len(undecided)

    paired = np.flatnonzero(source >= 0)
    pairs = source[paired]
    if len(paired) == 0:
        bright = [i for i, record in enumerate(records) if record.magnitude <= _BRIGHT_FOR_FRAME]
        first = np.full(len(records), -1)
        for index in bright or range(min(len(records), 200)):
            near, _ = candidates.near(records, index, stars.ra_deg, stars.dec_deg,
                                      _IDENTITY_DEG)
            if len(near):
                first[index] = near[0]
        paired = np.flatnonzero(first >= 0)
        pairs = first[paired]
    if len(paired) == 0:
        raise AccuracyError("no star of the catalogue is found in the source catalogue")
    equinox, shift = _fit_frame(records, stars, paired, pairs)

    ra, dec = astro.mean_place(stars, equinox, equinox)
    ra = (ra - np.degrees(shift)) % 360.0
    for index, same in undecided.items():
        record = records[index]
        distance = _separation(record.right_ascension, record.declination,
                               np.radians(ra[same]), np.radians(dec[same]))
        source[index] = same[int(np.argmin(distance))]
    proper_motion_deg = np.hypot(stars.pm_ra_cosdec, stars.pm_dec) / 3.6e6
    limit = _FINAL_MATCH_DEG + proper_motion_deg * _PROPER_MOTION_YEARS
    for index in np.flatnonzero(source < 0):
        near, _ = candidates.near(records, index, ra, dec, limit)
        if len(near):
            source[index] = near[0]
    return CatalogueMatch(source=source, identified=identified, equinox=equinox,
                          shift_minutes=shift * MINUTES_PER_RADIAN)


class _Subset:
    def __init__(self, stars, chosen):
        for name in ("ra_deg", "dec_deg", "pm_ra_cosdec", "pm_dec", "parallax"):
            setattr(self, name, getattr(stars, name)[chosen])


def _fit_frame(records, stars, record_indices, star_indices):
    """The Julian year whose mean places (with the stars moved to that year too), their right
    ascensions less one angle, lie nearest the file's positions; and that angle in radians.

    A turn about the pole changes no declination, so the year is found from the
    declinations alone: by least squares on the straight line between the places five years
    either side of a guess, a few times over, leaving out the pairs that do not fit (a wrong
    pairing, a star that moves fast). Then the angle is the mean of the right ascension
    differences, weighted by how much each moves the star."""
    subset = _Subset(stars, star_indices)
    ra_file = np.array([records[i].right_ascension for i in record_indices])
    dec_file = np.array([records[i].declination for i in record_indices])

    def place(equinox):
        ra, dec = astro.mean_place(subset, equinox, equinox)
        return np.radians(ra), np.radians(dec)

    year = 2000.0
    kept = np.ones(len(dec_file), dtype=bool)
    for _ in range(_FRAME_ROUNDS):
        (_, dec_early), (_, dec_late) = place(year - 5.0), place(year + 5.0)
        rate = (dec_late - dec_early) / 10.0
        residual = dec_file - (dec_early + dec_late) / 2.0
        step = float(np.sum((residual * rate)[kept]) / np.sum((rate * rate)[kept]))
        year += step
        kept = np.abs(residual - step * rate) < _FRAME_FIT_RAD
        if not np.any(kept):
            raise AccuracyError("the catalogue's positions fit no equinox")

    ra, dec = place(year)
    less = np.angle(np.exp(1j * (ra - ra_file)))
    weight = np.cos(dec_file) ** 2
    shift = float(np.sum(weight * less) / np.sum(weight))
    kept = np.abs(less - shift) * np.cos(dec_file) < _FRAME_FIT_RAD
    if np.any(kept):
        shift = float(np.sum((weight * less)[kept]) / np.sum(weight[kept]))
    return year, shift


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
    return survey_errors(records, coordinates, [values])[0]


def survey_errors(records, coordinates, setups):
    """setup_errors for each of many setups, the true sky computed for many at once."""
    ra = np.array([record.right_ascension for record in records])
    dec = np.array([record.declination for record in records])
    drawn = [_drawn_stars(values, ra, dec) for values in setups]
    results = []
    for chunk in _chunks([len(stars.indices) for stars in drawn]):
        results += _true_errors(coordinates, [setups[i] for i in chunk],
                                [drawn[i] for i in chunk])
    return results


@dataclass
class _Drawn:
    geometry: chart_model.ViewGeometry
    indices: np.ndarray  # the record indices of the stars the chart draws
    east: np.ndarray     # their directions as the chart turns them, and screen positions
    north: np.ndarray
    zenith: np.ndarray
    x: np.ndarray
    y: np.ndarray


def _drawn_stars(values, ra, dec):
    geometry = chart_model.view_geometry(values)
    chart = chart_model.project(geometry, ra, dec)
    indices = np.flatnonzero(chart.in_field)
    return _Drawn(geometry, indices, chart.east[indices], chart.north[indices],
                  chart.zenith[indices], chart.x[indices], chart.y[indices])


# The true sky is computed for a block of setups at once, one row a setup as wide as the most
# stars one of them draws: the sky's orientation is then computed once a setup, not once a
# star. A block holds at most this many places, which bounds the memory a large catalogue
# at a wide zoom takes.
_PLACES_AT_ONCE = 100_000


def _chunks(counts):
    """Runs of consecutive setup indices whose rows, padded to the widest, stay within
    the bound (a setup wider than it alone)."""
    chunk, width = [], 0
    for index, count in enumerate(counts):
        wider = max(width, count, 1)
        if chunk and wider * (len(chunk) + 1) > _PLACES_AT_ONCE:
            yield chunk
            chunk, wider = [], max(count, 1)
        chunk.append(index)
        width = wider
    if chunk:
        yield chunk


def _true_errors(coordinates, setups, drawn):
    width = max(len(stars.indices) for stars in drawn) or 1
    padded = np.zeros((len(setups), width), dtype=int)
    for row, stars in enumerate(drawn):
        padded[row, :len(stars.indices)] = stars.indices
    instants = np.array([utc_instant(values) for values in setups], dtype=object)
    azimuth, altitude = astro.topocentric(
        coordinates[padded], instants[:, np.newaxis],
        np.array([values.latitude for values in setups])[:, np.newaxis],
        np.array([-values.longitude for values in setups])[:, np.newaxis])
    results = []
    for row, stars in enumerate(drawn):
        count = len(stars.indices)
        a, n, z = chart_model.horizontal_to_direction(azimuth[row, :count],
                                                      altitude[row, :count])
        cosine = a * stars.east + n * stars.north + z * stars.zenith
        error = np.arccos(np.clip(cosine, -1.0, 1.0)) * ARCMINUTES
        true_x, true_y, _ = chart_model.project_direction(stars.geometry, a, n, z)
        pixels = np.hypot(true_x - stars.x, true_y - stars.y)
        visible = altitude[row, :count] > 0
        results.append(SetupErrors(error[visible], pixels[visible], count,
                                   stars.indices[visible], stars.x[visible],
                                   stars.y[visible]))
    return results


def survey_setups(count, seed=1, zoom=0.5):
    """A fixed spread of setups: views all round the sky at altitudes 10 to 80 degrees, dates
    2020 to 2035 at any hour, latitudes 50 S to 65 N, and the zones of the chart with a
    longitude inside each zone; all at one zoom. The spread is the same at every zoom."""
    generator = np.random.default_rng(seed)
    # Atlantic daylight time is left out, as it was when the spread was first drawn: the same
    # seed gives the same setups as before.
    zones = ("GMT", "AST", "EST", "CST", "MST", "PST", "EDT", "CDT", "MDT", "PDT")
    setups = []
    for _ in range(count):
        zone = zones[generator.integers(len(zones))]
        longitude = (15.0 * standard_zone_hours(zone[0]) + generator.uniform(-7.5, 7.5)) % 360.0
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
            f"{zoom:4.1f}",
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
