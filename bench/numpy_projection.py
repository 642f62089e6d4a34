#!/usr/bin/python3
"""The chart's projection of a whole catalogue in vectorised numpy, timed per star, for the
comparison with PlotAllStars (bench/compare-projection-with-numpy runs both).

The sky is the one bench/uniform_sky.h makes, star for star, seen in the same evening view.
Two variants are timed: the formulas with each star's own sines and cosines of its right
ascension plus the offset, and the angle-addition form on sines and cosines kept with the
catalogue, which is what the C++ walk does. Prints one line per zoom:
    zoom <z> stars <n> in_field <k> direct_ns <t> angle_addition_ns <t>
"""

import argparse
import math
import sys
import time

import numpy as np

TWO_PI = 6.283185307
DEPTH_LIMIT = 0.4411287733
HALF_WIDTH = 0.16666666666
HALF_HEIGHT = 0.11666666666


def uniform_sky(count):
    k = np.arange(count, dtype=np.int64)
    place = (k * 40503) % count
    ra = np.modf(place * 0.6180339887498949)[0] * 2 * math.pi
    dec = np.arcsin(1 - (2.0 * place + 1) / count)
    return ra, dec


def evening_view(zoom):
    """South from latitude 40, 30 degrees up, on 25 December of year 88 at 21:30 EST, as
    the chart's clock computes it."""
    degree = 0.01745329252
    latitude, longitude, azimuth, altitude = 40 * degree, 75.2 * degree, 180 * degree, 30 * degree
    t = 21 / 24 + 30 / 1440
    day_number = 365 * ((88 - 1) % 4) + (25 - 1) + 334 + 1
    year_angle = math.modf((day_number + t) / 365.25)[0] * TWO_PI
    offset = longitude - 5 * 0.2617993878 + 4.532838682 - year_angle - TWO_PI * t
    while offset < 0:
        offset += TWO_PI
    while offset >= TWO_PI:
        offset -= TWO_PI
    return dict(offset=offset, zoom=zoom,
                cos_lat=math.cos(latitude), sin_lat=math.sin(latitude),
                cos_az=math.cos(azimuth), sin_az=math.sin(azimuth),
                cos_alt=math.cos(altitude), sin_alt=math.sin(altitude))


def rotate_and_project(g, sin_h, cos_h, sd, cd):
    a = sin_h * cd
    b = cos_h * cd
    n = sd * g["cos_lat"] - b * g["sin_lat"]
    z = b * g["cos_lat"] + sd * g["sin_lat"]
    x = (-a) * g["cos_az"] + n * g["sin_az"]
    y = (-n) * g["cos_az"] - a * g["sin_az"]
    up = z * g["cos_alt"] + y * g["sin_alt"]
    depth = (-y) * g["cos_alt"] + z * g["sin_alt"]
    ahead = depth > DEPTH_LIMIT
    safe = np.where(ahead, depth, 1.0)
    u = (g["zoom"] * x) / safe
    v = (g["zoom"] * up) / safe
    inside = ahead & (np.abs(u) < HALF_WIDTH) & (np.abs(v) < HALF_HEIGHT)
    screen_x = 159.5 - 957 * u[inside]
    screen_y = 99.5 - 852.8571429 * v[inside]
    return inside, np.trunc(screen_x), np.trunc(screen_y)


def project_direct(g, ra, dec):
    h = ra + g["offset"]
    h = np.where(h >= TWO_PI, h - TWO_PI, h)
    return rotate_and_project(g, np.sin(h), np.cos(h), np.sin(dec), np.cos(dec))


def project_angle_addition(g, kept):
    sin_ra, cos_ra, sd, cd, turned = kept
    o = g["offset"]
    sin_o = np.where(turned(o), math.sin(o - TWO_PI), math.sin(o))
    cos_o = np.where(turned(o), math.cos(o - TWO_PI), math.cos(o))
    sin_h = sin_ra * cos_o + cos_ra * sin_o
    cos_h = cos_ra * cos_o - sin_ra * sin_o
    return rotate_and_project(g, sin_h, cos_h, sd, cd)


def best_time(function, repeats):
    best = math.inf
    for _ in range(repeats):
        start = time.perf_counter()
        result = function()
        best = min(best, time.perf_counter() - start)
    return best, result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--stars", type=int, default=100000)
    parser.add_argument("--repeats", type=int, default=30)
    options = parser.parse_args()

    ra, dec = uniform_sky(options.stars)
    kept = (np.sin(ra), np.cos(ra), np.sin(dec), np.cos(dec), lambda o: ra + o >= TWO_PI)
    for zoom in (0.1, 1.0):
        g = evening_view(zoom)
        direct, inside = best_time(lambda: project_direct(g, ra, dec), options.repeats)
        added, inside_added = best_time(lambda: project_angle_addition(g, kept), options.repeats)
        if not np.array_equal(inside[0], inside_added[0]):
            print("the two variants disagree on the field", file=sys.stderr)
            return 1
        print(f"zoom {zoom:g} stars {options.stars} in_field {int(inside[0].sum())} "
              f"direct_ns {direct / options.stars * 1e9:.2f} "
              f"angle_addition_ns {added / options.stars * 1e9:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
