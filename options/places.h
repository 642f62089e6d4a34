#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace starchart {

// A place of the bundled table (data/places.tsv).
struct Place {
    std::string name;      // as the place writes itself: "Zürich"
    std::string province;  // a state, province or territory of the US, Canada or Australia
    std::string country;
    double latitude = 0;   // degrees, north positive, to a tenth
    double longitude = 0;  // degrees, east positive, to a tenth
    std::string zone;      // IANA zone: "Europe/Zurich"
};

// "Paris, Texas, United States": a place as --place takes it to mean that place.
std::string PlaceLabel(const Place& place);

// What a name finds: the place, or else the names of places spelt nearly so.
struct PlaceSearch {
    std::optional<Place> place;
    std::vector<Place> namesakes;        // other places of a bare name, most populous first
    std::vector<std::string> nearNames;  // "Paris, France", closest first, at most three
    bool tooLong = false;                // longer than every place's name: nothing was compared
};

// Finds "City", "City, Country" or "City, State, Country" by any of the city's names (its
// own, the one in ASCII, and for a large city the names it goes by in other tongues); a
// country by its name, its two-letter code or a name it goes by ("USA", "UK"), and a state,
// province or territory of the United States, Canada or Australia by name or postal code
// ("Paris, TX"). Case and accents do not count. Of namesakes the most populous is taken.
PlaceSearch FindPlace(std::string_view name);

// Bytes of the longest folded name of the table.
std::size_t LongestPlaceName();

}  // namespace starchart
