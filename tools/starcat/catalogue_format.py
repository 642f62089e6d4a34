"""STARS.DAT: one star a line in fixed columns, DOS line ends.

 1-6  code            7 blank     8-9 RA hours   10-12 RA minutes in tenths
13    dec sign       14-15 degrees             16-17 arc-minutes           18 blank
19    magnitude sign 20-22 magnitude "1.4"     23 blank
24    colour sign    25-28 B-V "0.65"
"""

from dataclasses import dataclass
from decimal import ROUND_HALF_UP, Decimal

from .textnum import parse_integer, parse_real

LINE_END = b"\r\n"
END_OF_FILE = 0x1A
LINE_LENGTH = 28


class FormatError(ValueError):
    """A value that the fixed columns cannot hold."""


@dataclass(frozen=True)
class StarRecord:
    code: str
    right_ascension: float  # radians
    declination: float      # radians
    magnitude: float
    colour_index: float


def _half_up(value):
    """A value of 0 or more rounded to a whole number, halves up. The float's shortest decimal
    text is rounded, so 14.5 gives 15 even where the binary value lies a hair below."""
    return int(Decimal(repr(value)).quantize(Decimal(1), ROUND_HALF_UP))


def _rounded(value, places):
    """|value| in units of its last decimal place, rounded halves away from zero: the decimal
    text is shifted, so 1.45 at one place gives 15."""
    return int(Decimal(repr(abs(value))).scaleb(places).quantize(Decimal(1), ROUND_HALF_UP))


def format_right_ascension(ra_deg):
    """Hours (2 digits) and tenths of a minute (3 digits); 23h59.96m carries round to 00000."""
    tenths = _half_up((ra_deg % 360.0) / 15.0 * 600.0) % (24 * 600)
    return f"{tenths // 600:02d}{tenths % 600:03d}"


def format_declination(dec_deg):
    """Sign, degrees and arc-minutes; "-" whenever the rounded value is south of the equator,
    also below one degree ("-0030"), "+" otherwise."""
    minutes = _half_up(abs(dec_deg) * 60.0)
    if minutes > 90 * 60:
        raise FormatError(f"declination {dec_deg} beyond the pole")
    sign = "-" if dec_deg < 0 and minutes > 0 else "+"
    return f"{sign}{minutes // 60:02d}{minutes % 60:02d}"


def format_magnitude(magnitude):
    """Sign and three characters: "1.4"; from 9.95 on the tenths do not fit and the whole
    magnitude is written with its point ("10.")."""
    tenths = _rounded(magnitude, 1)
    if tenths < 100:
        text = f"{tenths // 10}.{tenths % 10}"
    else:
        whole = _rounded(magnitude, 0)
        if whole > 99:
            raise FormatError(f"magnitude {magnitude} does not fit")
        text = f"{whole}."
    sign = "-" if magnitude < 0 and tenths > 0 else " "
    return sign + text


def format_colour(colour):
    """Sign and four characters: "0.65"."""
    hundredths = _rounded(colour, 2)
    if hundredths > 999:
        raise FormatError(f"colour index {colour} does not fit")
    sign = "-" if colour < 0 and hundredths > 0 else " "
    return f"{sign}{hundredths // 100}.{hundredths % 100:02d}"


def format_line(code, ra_deg, dec_deg, magnitude, colour):
    if len(code) != 6:
        raise FormatError(f"star code {code!r} is not six characters")
    line = (code + " " + format_right_ascension(ra_deg) + format_declination(dec_deg) + " "
            + format_magnitude(magnitude) + " " + format_colour(colour))
    assert len(line) == LINE_LENGTH
    return line


def encode(lines):
    """The file's bytes: every line ended by CR LF."""
    return b"".join(line.encode("ascii") + LINE_END for line in lines)


def split_lines(data):
    """The lines of a DOS text: a line ends at CR (a LF right after it belongs to the line
    end), the data ends at its end or at Ctrl-Z."""
    stop = data.find(bytes([END_OF_FILE]))
    if stop >= 0:
        data = data[:stop]
    lines = []
    position = 0
    while position < len(data):
        end = data.find(b"\r", position)
        if end < 0:
            lines.append(data[position:])
            break
        lines.append(data[position:end])
        position = end + 1
        if data[position:position + 1] == b"\n":
            position += 1
    return [line.decode("latin-1") for line in lines]


def read_line(line):
    """One star as the chart reads it from the first 28 characters of a line."""
    line = line[:LINE_LENGTH]

    def group(first, last):
        return line[first - 1:last]

    hours = parse_integer(group(8, 9))
    tenths = parse_integer(group(10, 12))
    degrees = parse_integer(group(14, 15))
    minutes = parse_integer(group(16, 17))
    declination = (degrees + minutes / 60.0) * 0.0174532925
    if group(13, 13) == "-":
        declination = -declination
    magnitude = parse_real(group(20, 22))
    if group(19, 19) == "-":
        magnitude = -magnitude
    colour = parse_real(group(25, 28))
    if group(24, 24) == "-":
        colour = -colour
    return StarRecord(
        code=group(1, 6),
        right_ascension=(hours + tenths / 600.0) * 0.2617993878,
        declination=declination,
        magnitude=magnitude,
        colour_index=colour,
    )


def read_catalogue(data):
    return [read_line(line) for line in split_lines(data)]


def read_catalogue_file(path):
    with open(path, "rb") as source:
        return read_catalogue(source.read())
