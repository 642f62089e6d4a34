#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace starchart {

// A place of the bundled table (data/places.tsv).
struct Place {
    std::string name;  // as the place writes itself: "Zürich"
    std::string province;
    std::string country;
    double latitude = 0;   // degrees, north positive
    double longitude = 0;  // degrees, east positive
    std::string zone;      // IANA zone: "Europe/Zurich"
};

// What a name finds: the place, or else the names of places spelt nearly so.
struct PlaceSearch {
    std::optional<Place> place;
    std::vector<std::string> nearNames;  // "Paris, France", closest first, at most three
};

// Finds "City", "City, Country" or "City, Province, Country" (a country also by its two-letter
// code, or the start of its name: "United States"), case and accents not counting. Of
// namesakes the most populous is taken.
PlaceSearch FindPlace(std::string_view name);

}  // namespace starchart
