#!/usr/bin/python3
"""Prints the table of chart positions that projection_test.cpp checks the projection against,
computed by another way than the chart's: ERFA turns each star's hour angle and declination
into azimuth and altitude for the observer's latitude (hd2ae), projects it onto the plane that
touches the sky at the view's centre (tpxes) and measures its angle from that centre (seps).
The stars are placed through the inverse functions (tpsts, ae2hd) at chosen points of that
plane, and a few elsewhere. Run once; its output is pasted into the test."""

import math

import erfa
import numpy as np

# The chart's field and screen: half the field's width and height in projection units, the
# depth below which a star is too far from the view, and the screen's centre and scales.
HALF_WIDTH, HALF_HEIGHT, DEPTH_LIMIT = 0.16666666666, 0.11666666666, 0.4411287733
CENTRE_X, CENTRE_Y, COLUMNS, ROWS = 159.5, 99.5, 957.0, 852.8571429

# Latitude, view azimuth and altitude (degrees), sidereal offset (radians), zoom, and the
# points of the tangent plane (in projection units at that zoom) where stars are put.
VIEWS = [
    (40.0, 180.0, 20.0, 1.234, 1.0, [(0.01, 0.02), (-0.16, 0.05), (0.1, -0.1), (0.17, 0.0), (0.0, -0.12)]),
    (-33.9, 200.0, 8.0, 5.9, 0.2, [(0.15, 0.1), (-0.05, -0.11), (0.0, 0.0), (0.2, 0.05)]),
    (90.0, 30.0, 90.0, 0.5, 1.0, [(0.0, 0.1), (-0.12, -0.03), (0.05, 0.116)]),
    (0.0, 90.0, 0.0, 3.0, 10.0, [(0.001, 0.002), (-0.16, 0.11), (0.1667, 0.0)]),
    (51.5, 0.0, 45.0, 0.0, 2.5, [(0.0, 0.11), (0.12, -0.08)]),
    (-10.0, 300.0, 65.0, 4.4, 0.1, [(0.16, 0.11), (-0.15, -0.1), (0.03, 0.115), (0.1, 0.117)]),
]


def star_at(latitude, azimuth0, altitude0, offset, xi, eta):
    azimuth, altitude = erfa.tpsts(xi, eta, azimuth0, altitude0)
    hour_angle, declination = erfa.ae2hd(azimuth, altitude, latitude)
    return (-hour_angle - offset) % (2 * math.pi), declination


def position(latitude, azimuth0, altitude0, offset, zoom, ra, declination):
    azimuth, altitude = erfa.hd2ae(-(ra + offset), declination, latitude)
    depth = math.cos(erfa.seps(azimuth, altitude, azimuth0, altitude0))
    if depth <= DEPTH_LIMIT:
        return False, 0.0, 0.0
    xi, eta = erfa.tpxes(azimuth, altitude, azimuth0, altitude0)
    # Azimuth grows to the right of the view; the chart's first unit grows to the left.
    u, v = -zoom * xi, zoom * eta
    if abs(u) >= HALF_WIDTH or abs(v) >= HALF_HEIGHT:
        return False, 0.0, 0.0
    return True, CENTRE_X - COLUMNS * u, CENTRE_Y - ROWS * v


for latitude_deg, azimuth_deg, altitude_deg, offset, zoom, points in VIEWS:
    latitude, azimuth0, altitude0 = np.radians([latitude_deg, azimuth_deg, altitude_deg])
    stars = [star_at(latitude, azimuth0, altitude0, offset, -u / zoom, v / zoom) for u, v in points]
    # One star behind the observer.
    behind = erfa.ae2hd(azimuth0 + math.pi, 0.3, latitude)
    stars.append(((-behind[0] - offset) % (2 * math.pi), behind[1]))
    for ra, declination in stars:
        inside, x, y = position(latitude, azimuth0, altitude0, offset, zoom, ra, declination)
        print(f"    {{{{{latitude_deg}, {azimuth_deg}, {altitude_deg}, {offset}, {zoom}}}, "
              f"{ra!r}, {declination!r}, {'true' if inside else 'false'}, {x:.9f}, {y:.9f}}},")
