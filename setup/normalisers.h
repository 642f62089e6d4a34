#pragma once

#include "setup/setup_fields.h"
#include "text/fixed_text.h"

namespace starchart {

// The eight normalisers are declared with the table of fields (setup_fields.h).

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
