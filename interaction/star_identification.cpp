#include "interaction/star_identification.h"

#include "catalogue/naming.h"
#include "machine/console.h"

namespace starchart {

namespace {

// Squared distance in whole pixels: each difference is a 16-bit value. Two squares of
// -32768 reach 2^31, one past what 32 bits hold, so they are summed in 64; for any point
// on the screen the sum is small and the answer the same.
template <class Entry>
std::int64_t SquaredDistance(std::int16_t x, std::int16_t y, const Entry& entry) {
    const std::int64_t dx = static_cast<std::int16_t>(x - entry.x);
    const std::int64_t dy = static_cast<std::int16_t>(y - entry.y);
    return dx * dx + dy * dy;
}

// The object nearest (x, y), the first drawn among equals, when it is strictly nearer than
// the nearest recorded star or no star is recorded; else none.
const PlottedObject* NearerObject(const std::vector<PlottedObject>* objects, std::int16_t x, std::int16_t y,
                                  bool anyStar, std::int64_t starDistance) {
    if (!objects) return nullptr;
    const PlottedObject* best = nullptr;
    std::int64_t bestDistance = 0;
    for (const PlottedObject& object : *objects) {
        const std::int64_t distance = SquaredDistance(x, y, object);
        if (!best || distance < bestDistance) {
            best = &object;
            bestDistance = distance;
        }
    }
    return best && (!anyStar || bestDistance < starDistance) ? best : nullptr;
}

// The recorded entry nearest (x, y), 1-based; ties keep the lower entry, the star drawn first.
std::int32_t NearestEntry(const PlottedTable& plotted, std::int16_t x, std::int16_t y) {
    std::int32_t best = 1;
    std::int64_t bestDistance = SquaredDistance(x, y, plotted.entry(1));
    for (std::int32_t i = 2; i <= plotted.recordedCount(); ++i) {
        const std::int64_t distance = SquaredDistance(x, y, plotted.entry(i));
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

Selection SelectionAt(const PlottedTable& plotted, std::int16_t x, std::int16_t y,
                      const std::vector<PlottedObject>* objects) {
    const bool anyStar = plotted.recordedCount() >= 1;
    const std::int32_t nearest = anyStar ? NearestEntry(plotted, x, y) : 0;
    const PlottedObject* object = NearerObject(objects, x, y, anyStar,
                                               anyStar ? SquaredDistance(x, y, plotted.entry(nearest)) : 0);
    return object ? Selection{object, 0} : Selection{nullptr, nearest};
}

void IdentifyStar(Machine& machine, const StarTable& stars, const PlottedTable& plotted, std::int16_t x, std::int16_t y,
                  const std::vector<PlottedObject>* objects) {
    SetTextMode(machine);
    SetTextColours(machine, 6, 0);
    const Selection selection = SelectionAt(plotted, x, y, objects);
    if (selection.object) {
        WriteText(machine, "The selected object is ");
        WriteText(machine, selection.object->name);
        WriteLineEnd(machine);
        return;
    }
    if (selection.entry == 0) {
        WriteText(machine, "No star is plotted on this chart.");
        WriteLineEnd(machine);
        return;
    }

    const FixedText<6>& code = stars[plotted.entry(selection.entry).starIndex].code;
    const Designation designation = ComposeDesignation(code);
    if (!designation.constellationFound) {
        WriteText(machine, "Constellation not found.");
        WriteLineEnd(machine);
        WriteLineEnd(machine);
    }
    const auto properName = FindProperName(code);
    WriteText(machine, "The selected star is ");
    if (properName) {
        WriteText(machine, properName->view());
        WriteText(machine, " (");
        WriteText(machine, designation.text.view());
        WriteText(machine, ")");
    } else {
        WriteText(machine, designation.text.view());
    }
    WriteLineEnd(machine);
}

}  // namespace starchart
