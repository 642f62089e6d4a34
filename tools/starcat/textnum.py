"""The chart's rules for reading numbers from texts and writing them back."""

import re
from decimal import ROUND_DOWN, ROUND_HALF_UP, Decimal

_INTEGER = re.compile(r"^ *([+-]?)(\d+|\$[0-9A-Fa-f]+)$")
_REAL = re.compile(r"^ *([+-]?(?:\d+\.?\d*|\.\d*))(?:[eE]([+-]?\d+))?$")
_LARGEST_REAL = 1.7e38
_SMALLEST_REAL = 2.9e-39


def parse_integer(text):
    """A whole number with an optional sign, decimal or "$" hexadecimal; anything else is 0.
    The value keeps its low 16 bits, as a 16-bit signed integer."""
    match = _INTEGER.match(text)
    if not match:
        return 0
    sign, digits = match.groups()
    value = int(digits[1:], 16) if digits.startswith("$") else int(digits)
    if value > 2147483647:
        return 0
    if sign == "-":
        value = -value
    value &= 0xFFFF
    return value - 0x10000 if value >= 0x8000 else value


def parse_real(text):
    """A decimal number with optional point and power of ten; anything else is 0."""
    match = _REAL.match(text)
    if not match:
        return 0.0
    mantissa, exponent = match.groups()
    power = int(exponent) if exponent else 0
    if not -63 <= power <= 63:
        return 0.0
    digits = mantissa.lstrip("+-")
    value = float(Decimal(digits if digits != "." else "0").scaleb(power))
    if value > _LARGEST_REAL:
        return 0.0
    if value < _SMALLEST_REAL:
        return 0.0
    return -value if mantissa.startswith("-") else value


def format_integer(value):
    return str(int(value))


def format_fixed(value, width, decimals):
    """Twelve significant digits (cut), rounded at the last decimal with halves away from
    zero, "-" for any value below zero, blanks in front up to width."""
    magnitude = abs(Decimal(value))
    if magnitude:
        magnitude = magnitude.quantize(Decimal(1).scaleb(magnitude.adjusted() - 11), ROUND_DOWN)
    magnitude = magnitude.quantize(Decimal(1).scaleb(-decimals), ROUND_HALF_UP)
    text = f"{magnitude:.{decimals}f}"
    if value < 0:
        text = "-" + text
    return text.rjust(width)


def capacity(text, size):
    """A text stored in a field of the given capacity."""
    return text[:size]


def substring(text, position, count):
    """Characters from the 1-based position on, at most count of them."""
    position = max(position, 1)
    if position > len(text) or count <= 0:
        return ""
    return text[position - 1:position - 1 + count]


def position_of(character, text):
    """1-based position of the first occurrence, 0 when absent."""
    return text.find(character) + 1
