#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "catalogue/sky_order.h"
#include "catalogue/star_table.h"
#include "chart/half_pixels.h"
#include "chart/plotted_table.h"
#include "machine/machine.h"

namespace starchart {

// Draws the stars of a chart block by block as the chart finds them in the table's sky order,
// and leaves the picture and the plotted table that drawing them in table order leaves: each
// pixel keeps the star latest in the table of those drawn on it, and the table records the
// first 400 by slot. That spares putting every star of the field back in table order first,
// a write and a read at random each.
class TableOrderPainter {
public:
    // This thread's, ready for a chart of these stars on this machine. Made ready as a chart
    // begins rather than emptied as it ends, so that a chart cut short leaves nothing behind.
    static TableOrderPainter& For(Machine& machine, const StarTable& stars, const SkyOrder& sky);

    // The row the chart writes each star's position to, by its place in the sky order (as
    // kHalfRowShift packs them; -1 outside the field), for the blocks it looks at.
    std::int32_t* positions() { return positions_.get(); }

    // Draws the stars of the block of count places from first on, whose positions are
    // written: only the listed ones at these offsets in it, unless offsets is null.
    void paintBlock(std::int32_t first, std::int32_t count, const std::uint8_t* offsets, int listed);

    // Draws the stars left for last and records the table.
    void finish(PlottedTable& plotted);

private:
    // Gives the pixel the colour if the stamp is later than the one it holds. No branch:
    // whether a pixel already holds a later star is a matter of chance.
    static void Claim(std::uint32_t* owners, std::uint8_t* page, std::int32_t x, std::int32_t y, std::uint32_t stamp,
                      std::uint8_t colour) {
        const auto pixel = static_cast<std::size_t>(y * kScreenWidth + x);
        const std::uint32_t was = owners[pixel];
        const bool later = stamp > was;
        owners[pixel] = later ? stamp : was;
        page[pixel] = later ? colour : page[pixel];
    }
    // Which star is latest at a pixel: each chart's stamps lie above every earlier chart's.
    std::uint32_t stampOf(std::int32_t slot) const { return chartBase_ + static_cast<std::uint32_t>(slot) + 1; }
    // Draws the star at this place, of a symbol other than a dot: a small one at once, the
    // rest later.
    void paintSymbol(std::int32_t place);
    // The discs and the pinwheels at an edge, drawn by DrawStar after all the others, by rising
    // slot: each pixel of theirs that a later star holds is given back to it.
    void drawLastOnes();
    // The first stars drawn by slot, up to the table's capacity.
    void record(PlottedTable& plotted);

    Machine* machine_ = nullptr;
    const StarTable* stars_ = nullptr;
    const SkyOrder* sky_ = nullptr;
    std::uint8_t* page_ = nullptr;
    std::uint32_t chartBase_ = 0;
    std::uint32_t nextBase_ = 0;
    std::int32_t drawn_ = 0;
    static constexpr std::size_t kScreenPixels = static_cast<std::size_t>(kScreenWidth) * kScreenHeight;
    // The latest stamp each pixel was drawn with.
    std::vector<std::uint32_t> owners_;
    std::unique_ptr<std::int32_t[]> positions_;
    std::uint32_t positionsSize_ = 0;
    std::vector<std::int32_t> blocksPainted_;
    struct Star {
        std::int32_t slot, halfColumn, halfRow;
    };
    std::vector<Star> drawnLast_;
    std::vector<std::uint8_t> underneath_;
    std::vector<std::uint64_t> gathered_;
};

}  // namespace starchart
