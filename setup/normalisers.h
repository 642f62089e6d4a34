#pragma once

#include "setup/setup_fields.h"
#include "text/fixed_text.h"

namespace starchart {

// Each reads its field, writes its numbers and writes the canonical text back.
void NormaliseLatitude(SetupFields& fields, ObserverValues& values);
void NormaliseLongitude(SetupFields& fields, ObserverValues& values);
void NormaliseDate(SetupFields& fields, ObserverValues& values);
void NormaliseTime(SetupFields& fields, ObserverValues& values);
void NormaliseTimeZone(SetupFields& fields, ObserverValues& values);  // reads zoneHours too
void NormaliseAzimuth(SetupFields& fields, ObserverValues& values);
void NormaliseAltitude(SetupFields& fields, ObserverValues& values);
void NormaliseZoom(SetupFields& fields, ObserverValues& values);

// All eight, in field order, as loading the setup does.
void NormaliseAllFields(SetupFields& fields, ObserverValues& values);

// Drops the blanks at the front of a field.
template <std::size_t Capacity>
void StripLeadingBlanks(FixedText<Capacity>& field) {
    std::string_view text = field.view();
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    field = FixedText<Capacity>(text);
}

}  // namespace starchart
