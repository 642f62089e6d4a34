"""Astropy set up to work without a network, and the star positions it computes."""

import warnings

import numpy as np

from astropy.utils import iers

# No downloads: the IERS-B table and the leap seconds that astropy and erfa ship serve. Beyond
# their end UT1-UTC is taken as 0 and polar motion as its mean, which moves a star by under a
# quarter of an arcminute.
iers.conf.auto_download = False
iers.conf.auto_max_age = None
iers.conf.iers_degraded_accuracy = "ignore"

import astropy.units as u  # noqa: E402
from astropy.coordinates import (  # noqa: E402
    FK5, AltAz, EarthLocation, SkyCoord, get_constellation)
from astropy.time import Time  # noqa: E402
from astropy.utils.exceptions import AstropyWarning  # noqa: E402

try:
    from erfa import ErfaWarning
except ImportError:  # pragma: no cover - older astropy keeps erfa inside
    from astropy._erfa import ErfaWarning

# Stars without a measured parallax are put this far away (milliarcseconds), which leaves
# their proper motion as it is.
_SMALLEST_PARALLAX = 1e-3


def quietly(function):
    """Runs function with astropy's notes about future dates and distant stars silenced."""
    def wrapped(*args, **kwargs):
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", ErfaWarning)
            warnings.simplefilter("ignore", AstropyWarning)
            return function(*args, **kwargs)
    wrapped.__name__ = function.__name__
    wrapped.__doc__ = function.__doc__
    return wrapped


def julian_year(year):
    return Time(year, format="jyear", scale="tt")


def source_coordinates(stars):
    """The kstars stars as ICRS coordinates at epoch J2000 with their space motion."""
    return SkyCoord(
        ra=stars.ra_deg * u.deg, dec=stars.dec_deg * u.deg,
        pm_ra_cosdec=stars.pm_ra_cosdec * u.mas / u.yr, pm_dec=stars.pm_dec * u.mas / u.yr,
        distance=(np.maximum(stars.parallax, _SMALLEST_PARALLAX) * u.mas).to(
            u.pc, equivalencies=u.parallax()),
        radial_velocity=np.zeros(len(stars.ra_deg)) * u.km / u.s,
        obstime=julian_year(2000.0), frame="icrs",
    )


@quietly
def mean_place(stars, epoch, equinox):
    """Right ascension and declination in degrees, moved by proper motion to the epoch and
    referred to the mean equator and equinox of the given Julian year."""
    moved = source_coordinates(stars).apply_space_motion(new_obstime=julian_year(epoch))
    place = moved.transform_to(FK5(equinox=julian_year(equinox)))
    return place.ra.wrap_at(360 * u.deg).deg, place.dec.deg


@quietly
def boundary_constellations(ra_deg, dec_deg):
    """The IAU constellation (modern abbreviation in capitals) holding each J2000 position."""
    coordinates = SkyCoord(ra=np.asarray(ra_deg) * u.deg, dec=np.asarray(dec_deg) * u.deg,
                           frame="icrs")
    return [name.upper() for name in get_constellation(coordinates, short_name=True)]


@quietly
def topocentric(coordinates, utc_time, latitude_deg, east_longitude_deg):
    """Azimuth (from north through east) and altitude in radians of the stars seen by an
    observer at the instant, without refraction. The instant and the place may be one for
    all stars or arrays that broadcast against the coordinates' shape."""
    location = EarthLocation(lon=east_longitude_deg * u.deg, lat=latitude_deg * u.deg)
    instant = Time(utc_time, scale="utc")
    moved = coordinates.apply_space_motion(new_obstime=instant)
    seen = moved.transform_to(AltAz(obstime=instant, location=location))
    return seen.az.rad, seen.alt.rad
