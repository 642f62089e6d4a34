"""The chart's own clock and projection, computed as the program computes them, for stars
given as arrays."""

import math
from dataclasses import dataclass

import numpy as np

DEGREE = 0.01745329252
TWO_PI = 6.283185307
HOUR_ANGLE = 0.2617993878
OFFSET_CONSTANT = 4.532838682
YEAR_DAYS = 365.25
_MONTH_STARTS = (0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334)

DEPTH_LIMIT = 0.4411287733
HALF_WIDTH = 0.16666666666
HALF_HEIGHT = 0.11666666666
CENTRE_X, SCALE_X = 159.5, 957.0
CENTRE_Y, SCALE_Y = 99.5, 852.8571429


def _frac(x):
    return x - math.trunc(x)


@dataclass
class ViewGeometry:
    sidereal_offset: float
    cos_latitude: float
    sin_latitude: float
    cos_azimuth: float
    sin_azimuth: float
    cos_altitude: float
    sin_altitude: float
    zoom: float


def day_number(values):
    """Days since 1 January of the year after a leap year. The cycle year is the floor
    remainder of year - 1, so year 0 is a leap year like 4 and 96."""
    start = _MONTH_STARTS[values.month - 1]
    cycle_year = (values.year - 1) % 4
    if cycle_year == 3 and values.month > 2:
        start += 1
    return 365 * cycle_year + (values.day - 1) + start


def view_geometry(values):
    latitude = DEGREE * values.latitude
    longitude = DEGREE * values.longitude
    t = values.hour / 24 + values.minute / 1440
    year_angle = _frac((day_number(values) + t) / YEAR_DAYS) * TWO_PI
    day_angle = TWO_PI * t
    zone_angle = values.zone_hours * HOUR_ANGLE
    azimuth = DEGREE * values.azimuth
    altitude = DEGREE * values.altitude
    offset = longitude - zone_angle + OFFSET_CONSTANT - year_angle - day_angle
    while offset < 0:
        offset += TWO_PI
    while offset >= TWO_PI:
        offset -= TWO_PI
    return ViewGeometry(
        sidereal_offset=offset,
        cos_latitude=math.cos(latitude), sin_latitude=math.sin(latitude),
        cos_azimuth=math.cos(azimuth), sin_azimuth=math.sin(azimuth),
        cos_altitude=math.cos(altitude), sin_altitude=math.sin(altitude),
        zoom=values.zoom,
    )


@dataclass
class Projection:
    east: np.ndarray      # the star's direction in the horizon frame
    north: np.ndarray
    zenith: np.ndarray
    x: np.ndarray         # screen position (meaningful where in_field)
    y: np.ndarray
    in_field: np.ndarray  # drawn and counted by the chart


def horizon_direction(geometry, right_ascension, declination):
    """(east, north, zenith) components of each star's direction as the chart turns it."""
    cd = np.cos(declination)
    h = right_ascension + geometry.sidereal_offset
    h = np.where(h >= TWO_PI, h - TWO_PI, h)
    a = np.sin(h) * cd
    sd = np.sin(declination)
    b = np.cos(h) * cd
    n = sd * geometry.cos_latitude - b * geometry.sin_latitude
    z = b * geometry.cos_latitude + sd * geometry.sin_latitude
    return a, n, z


def project_direction(geometry, a, n, z):
    """Screen position of horizon-frame directions and whether the chart's field holds them."""
    x_view = (-a) * geometry.cos_azimuth + n * geometry.sin_azimuth
    y_view = (-n) * geometry.cos_azimuth - a * geometry.sin_azimuth
    up = z * geometry.cos_altitude + y_view * geometry.sin_altitude
    depth = (-y_view) * geometry.cos_altitude + z * geometry.sin_altitude
    ahead = depth > DEPTH_LIMIT
    safe_depth = np.where(ahead, depth, 1.0)
    u = (geometry.zoom * x_view) / safe_depth
    v = (geometry.zoom * up) / safe_depth
    in_field = ahead & (np.abs(u) < HALF_WIDTH) & (np.abs(v) < HALF_HEIGHT)
    return CENTRE_X - SCALE_X * u, CENTRE_Y - SCALE_Y * v, in_field


def project(geometry, right_ascension, declination):
    a, n, z = horizon_direction(geometry, right_ascension, declination)
    x, y, in_field = project_direction(geometry, a, n, z)
    return Projection(east=a, north=n, zenith=z, x=x, y=y, in_field=in_field)


def horizontal_to_direction(azimuth, altitude):
    """(east, north, zenith) unit vectors of azimuths and altitudes in radians."""
    return (np.sin(azimuth) * np.cos(altitude), np.cos(azimuth) * np.cos(altitude),
            np.sin(altitude))
