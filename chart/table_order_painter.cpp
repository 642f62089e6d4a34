#include "chart/table_order_painter.h"

#include <limits>

#include "chart/half_pixel_symbols.h"

namespace starchart {

TableOrderPainter& TableOrderPainter::For(Machine& machine, const StarTable& stars, const SkyOrder& sky) {
    static thread_local TableOrderPainter painter;
    TableOrderPainter& p = painter;
    p.machine_ = &machine;
    p.stars_ = &stars;
    p.sky_ = &sky;
    p.page_ = machine.video.page.data();
    const auto count = static_cast<std::uint32_t>(stars.starCount());
    // The owners stay from chart to chart, beneath every later chart's stamps, until the
    // stamps would run out: then they are cleared and start again.
    if (p.owners_.empty() || std::numeric_limits<std::uint32_t>::max() - p.nextBase_ <= count) {
        p.owners_.assign(kScreenPixels, 0);
        p.nextBase_ = 0;
    }
    p.chartBase_ = p.nextBase_;
    p.nextBase_ += count + 1;
    p.drawn_ = 0;
    // Not filled: only the blocks a chart looks at are written, and so held in memory.
    if (p.positionsSize_ < count) {
        p.positions_.reset(new std::int32_t[count]);
        p.positionsSize_ = count;
    }
    p.blocksPainted_.clear();
    p.drawnLast_.clear();
    return p;
}

void TableOrderPainter::finish(PlottedTable& plotted) {
    drawLastOnes();
    // The dots were written without telling the machine the screen changed: it is told once.
    if (drawn_ > 0) machine_->touch();
    record(plotted);
    plotted.plottedCount = drawn_;
}

void TableOrderPainter::paintBlock(std::int32_t first, std::int32_t count, const std::uint8_t* offsets, int listed) {
    blocksPainted_.push_back(first / SkyOrder::kBlockSize);
    const std::int32_t* const positions = positions_.get() + first;
    std::uint32_t* const owners = owners_.data();
    std::uint8_t* const page = page_;
    const std::uint8_t* const looks = sky_->looks.data() + first;
    const std::int32_t* const slots = sky_->slotAt.data() + first;
    const std::uint32_t base = chartBase_ + 1;
    std::int32_t drawn = 0, symbols = 0;
    std::array<std::uint8_t, SkyOrder::kBlockSize> symbolAt;
    const auto paint = [&](std::size_t k) {
        const std::int32_t position = positions[k];
        if (position < 0) return;
        ++drawn;
        const std::uint8_t look = looks[k];
        if (SymbolOf(look) != StarSymbol::Dot) [[unlikely]] {
            symbolAt[static_cast<std::size_t>(symbols++)] = static_cast<std::uint8_t>(k);
            return;
        }
        Claim(owners, page, HalfColumnOf(position) >> 1, HalfRowOf(position) >> 1,
              base + static_cast<std::uint32_t>(slots[k]), ColourOf(look));
    };
    // Going through a wide field's whole block is cheaper than listing the stars in it first.
    if (offsets == nullptr) {
        for (std::int32_t k = 0; k < count; ++k) paint(static_cast<std::size_t>(k));
    } else {
        for (int c = 0; c < listed; ++c) paint(offsets[c]);
    }
    drawn_ += drawn;
    for (std::int32_t s = 0; s < symbols; ++s) paintSymbol(first + symbolAt[static_cast<std::size_t>(s)]);
}

void TableOrderPainter::paintSymbol(std::int32_t place) {
    std::uint32_t* const owners = owners_.data();
    std::uint8_t* const page = page_;
    const auto p = static_cast<std::size_t>(place);
    const std::uint8_t look = sky_->looks[p];
    const std::int32_t slot = sky_->slotAt[p];
    const std::uint32_t stamp = stampOf(slot);
    const std::uint8_t colour = ColourOf(look);
    const auto put = [owners, page, stamp, colour](std::int32_t x, std::int32_t y) {
        Claim(owners, page, x, y, stamp, colour);
    };
    const std::int32_t halfColumn = HalfColumnOf(positions_[p]), halfRow = HalfRowOf(positions_[p]);
    if (!PutSmallSymbol(look, halfColumn, halfRow, put)) drawnLast_.push_back({slot, halfColumn, halfRow});
}

void TableOrderPainter::drawLastOnes() {
    std::sort(drawnLast_.begin(), drawnLast_.end(), [](const Star& a, const Star& b) { return a.slot < b.slot; });
    for (const Star& star : drawnLast_) {
        const StarRecord& record = (*stars_)[star.slot + 1];
        // Every pixel the symbol may write: a disc reaches its radius from a corner of the
        // pixel it is centred on, a pinwheel's arms two pixels.
        const int reach = SymbolOf(stars_->looks()[static_cast<std::size_t>(star.slot)]) == StarSymbol::Disc
                              ? DiscRadiusFor(record.magnitude) + 1
                              : 2;
        const int column = star.halfColumn >> 1, row = star.halfRow >> 1;
        const int left = std::max(column - reach, 0), right = std::min(column + reach, kScreenWidth - 1);
        const int top = std::max(row - reach, 0), bottom = std::min(row + reach, kScreenHeight - 1);
        const auto width = static_cast<std::size_t>(right - left + 1);
        underneath_.resize(width * static_cast<std::size_t>(bottom - top + 1));
        for (int y = top; y <= bottom; ++y)
            std::copy_n(page_ + y * kScreenWidth + left, width, underneath_.begin() + (y - top) * width);
        DrawStarFromHalfPixels(*machine_, record, star.halfColumn, star.halfRow);
        const std::uint32_t stamp = stampOf(star.slot);
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                const auto pixel = static_cast<std::size_t>(y * kScreenWidth + x);
                if (owners_[pixel] > stamp) page_[pixel] = underneath_[(y - top) * width + (x - left)];
            }
        }
    }
}

void TableOrderPainter::record(PlottedTable& plotted) {
    const std::int32_t wanted = std::min(drawn_, PlottedTable::kCapacity);
    if (wanted == 0) return;
    const std::int64_t count = stars_->starCount();
    const std::vector<std::int32_t>& slotAt = sky_->slotAt;
    const std::vector<std::uint32_t>& starts = sky_->patchStarts;
    // The stars drawn below a slot limit are at the first places of the patches in the blocks
    // painted, since a patch's slots rise: they are gathered and the first of them sorted. The
    // limit is guessed as though the stars drawn were spread evenly through the table, and
    // raised until enough were drawn below it.
    std::int64_t limit = std::min(count, count * 3 * PlottedTable::kCapacity / (2 * drawn_) + 1);
    std::size_t found = 0;
    for (;;) {
        found = 0;
        for (const std::int32_t block : blocksPainted_) {
            const auto first = static_cast<std::uint32_t>(block) * SkyOrder::kBlockSize;
            const auto end = std::min(first + SkyOrder::kBlockSize, static_cast<std::uint32_t>(count));
            // Room for the whole block, and a spare for a last star not drawn.
            if (gathered_.size() < found + SkyOrder::kBlockSize + 1)
                gathered_.resize(std::max(2 * gathered_.size(), found + SkyOrder::kBlockSize + 1));
            // The last patch that begins at or before the block's first place.
            auto patch = std::upper_bound(starts.begin(), starts.end(), first) - 1;
            for (std::uint32_t p = first; p < end; ++patch) {
                const std::uint32_t patchEnd = std::min(patch[1], end);
                for (; p < patchEnd && slotAt[p] < limit; ++p) {
                    // Without a branch: which stars were drawn is a matter of chance.
                    gathered_[found] = static_cast<std::uint64_t>(slotAt[p]) << 32 |
                                       static_cast<std::uint32_t>(positions_[p]);
                    found += positions_[p] >= 0;
                }
                p = std::max(p, patchEnd);
            }
        }
        if (static_cast<std::int64_t>(found) >= wanted || limit == count) break;
        limit = std::min(count, limit * 4);
    }
    // By slot, which the high half of each holds.
    const auto begin = gathered_.begin(), firstOnes = begin + wanted;
    std::nth_element(begin, firstOnes, begin + static_cast<std::ptrdiff_t>(found));
    std::sort(begin, firstOnes);
    for (std::int32_t k = 0; k < wanted; ++k) {
        const std::uint64_t star = gathered_[static_cast<std::size_t>(k)];
        const auto position = static_cast<std::int32_t>(star & 0xffffffffu);
        plotted.entries[static_cast<std::size_t>(k)] = {static_cast<std::int32_t>(star >> 32) + 1,
                                                        static_cast<std::int16_t>(HalfColumnOf(position) >> 1),
                                                        static_cast<std::int16_t>(HalfRowOf(position) >> 1)};
    }
}

}  // namespace starchart
