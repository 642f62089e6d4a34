"""SETUP: eight lines of text, each normalised into the chart's numbers as the chart does."""

from dataclasses import dataclass

from .catalogue_format import split_lines
from .textnum import (capacity, format_fixed, format_integer, parse_integer, parse_real,
                      position_of, substring)

# Field capacities in file order: latitude, longitude, date, time, zone, azimuth, altitude,
# zoom.
CAPACITIES = (4, 5, 8, 8, 3, 5, 4, 4)

# The zones the chart names: the label, the hours its clocks are behind Greenwich, and whether
# it is daylight time. The chart's own table is setup/time_zones.h; the tools run without the
# program built, so they keep this copy, which tests/tools/test_time_zones.py holds to it.
TIME_ZONES = (
    ("GMT", 0, False), ("AST", 4, False), ("EST", 5, False), ("CST", 6, False),
    ("MST", 7, False), ("PST", 8, False),
    ("ADT", 3, True), ("EDT", 4, True), ("CDT", 5, True), ("MDT", 6, True), ("PDT", 7, True),
)
_LABELS = {(hours, daylight): label for label, hours, daylight in TIME_ZONES}
_STANDARD_BY_LETTER = {label[0]: hours for label, hours, daylight in TIME_ZONES if not daylight}
_MONTH_LENGTHS = (31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31)


@dataclass
class ObserverValues:
    latitude: float = 0.0
    longitude: float = 0.0    # degrees west of Greenwich
    month: int = 1
    day: int = 1
    year: int = 0             # as typed: two digits at most
    hour: int = 0
    minute: int = 0
    zone_hours: int = 0       # hours the local clock is behind Greenwich
    azimuth: float = 0.0
    altitude: float = 0.0
    zoom: float = 0.1


def read_setup_texts(data):
    """The eight field texts of a SETUP's bytes, each cut to its capacity; missing lines are
    empty."""
    lines = split_lines(data)
    lines += [""] * (len(CAPACITIES) - len(lines))
    return [capacity(line, size) for line, size in zip(lines, CAPACITIES)]


def _strip_leading_blanks(text):
    return text.lstrip(" ")


def _fixed_field(text, low, high, width, size, reset=False):
    value = parse_real(_strip_leading_blanks(text))
    if reset:
        if value < low or value >= high:
            value = low
    else:
        value = min(max(value, low), high)
    return value, capacity(format_fixed(value, width, 1), size)


def _normalise_date(text):
    p = position_of("/", text)
    q = position_of("/", substring(text, p + 1, 8))
    q = q + p if q else p
    month = min(max(parse_integer(substring(text, 1, p - 1)), 1), 12)
    year = parse_integer(substring(text, q + 1, 2))
    length = _MONTH_LENGTHS[month - 1]
    if month == 2 and int(year / 4) * 4 == year:
        length = 29
    day = min(max(parse_integer(substring(text, p + 1, q - p - 1)), 1), length)
    return month, day, year, capacity(
        "/".join(format_integer(n) for n in (month, day, year)), 8)


def _normalise_time(text):
    p = position_of(":", text)
    q = position_of(" ", text)
    hour = parse_integer(substring(text, 1, p - 1))
    if hour > 11:
        hour = 0
    minute = min(max(parse_integer(substring(text, p + 1, q - p - 1)), 0), 59)
    marker = capacity(substring(text, q + 1, 2), 2)
    if marker not in ("AM", "PM"):
        marker = "PM" if hour > 6 else "AM"
    if marker == "PM":
        hour += 12
    shown = hour - 12 if marker == "PM" else hour
    if shown < 1:
        shown = 12
    return hour, minute, capacity(
        f"{format_integer(shown).rjust(2, '0')}:{format_integer(minute).rjust(2, '0')} {marker}", 8)


def standard_zone_hours(letter):
    """The hours behind Greenwich of the standard zone whose label begins with the letter, or
    None."""
    return _STANDARD_BY_LETTER.get(letter)


def zone_label(zone_hours, daylight):
    """The label the zone field shows: the named zone's, "GMT" where the chart names none."""
    return _LABELS.get((zone_hours, daylight), "GMT")


def _normalise_zone(text, zone_hours):
    standard = standard_zone_hours(substring(text, 1, 1))
    if standard is not None:
        zone_hours = standard
    daylight = substring(text, 2, 1) == "D"
    if daylight:
        zone_hours -= 1
    return zone_hours, zone_label(zone_hours, daylight)


def normalise(texts, zone_hours=0):
    """The observer's numbers and the canonical texts of eight field texts."""
    values = ObserverValues()
    canonical = list(texts)
    values.latitude, canonical[0] = _fixed_field(texts[0], -90.0, 90.0, 4, 4)
    values.longitude, canonical[1] = _fixed_field(texts[1], 0.0, 360.0, 5, 5, reset=True)
    values.month, values.day, values.year, canonical[2] = _normalise_date(texts[2])
    values.hour, values.minute, canonical[3] = _normalise_time(texts[3])
    values.zone_hours, canonical[4] = _normalise_zone(texts[4], zone_hours)
    values.azimuth, canonical[5] = _fixed_field(texts[5], 0.0, 360.0, 4, 5, reset=True)
    values.altitude, canonical[6] = _fixed_field(texts[6], 0.0, 90.0, 4, 4)
    values.zoom, canonical[7] = _fixed_field(_zoom_text(texts[7]), 0.1, 10.0, 4, 4)
    return values, canonical


def _zoom_text(text):
    text = _strip_leading_blanks(text)
    return capacity("0" + text, 4) if text.startswith(".") else text


def load_setup(path):
    with open(path, "rb") as source:
        return normalise(read_setup_texts(source.read()))


def encode_setup(texts):
    return b"".join(text.encode("latin-1") + b"\r\n" for text in texts)
