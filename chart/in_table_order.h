#pragma once

#include <bit>
#include <cstdint>
#include <vector>

namespace starchart {

// The stars a chart finds, put in as the sky order finds them and given back in table order:
// each star's position by its slot, and a bit a slot for whether it was put in.
class InTableOrder {
public:
    // This thread's, sized for count stars and empty. Emptied as a chart begins rather than
    // as it ends, so that a chart cut short leaves nothing behind.
    static InTableOrder& For(std::int32_t count);

    void put(std::int32_t slot, std::int32_t position) {
        positions_[static_cast<std::size_t>(slot)] = position;
        kept_[static_cast<std::size_t>(slot) >> 6] |= std::uint64_t{1} << (slot & 63);
    }
    // Puts in, of count stars at slots, those whose position is not negative. No branch: the
    // stars are in a chart's field in no order a branch could foresee, so the others write
    // to a spare entry and set no bit.
    void putPlaced(const std::int32_t* slots, const std::int32_t* positions, int count) {
        std::int32_t* const stored = positions_.data();
        std::uint64_t* const kept = kept_.data();
        const auto spare = static_cast<std::int32_t>(positions_.size() - 1);
        for (int k = 0; k < count; ++k) {
            const std::int32_t slot = slots[k], position = positions[k];
            const bool placed = position >= 0;
            stored[placed ? slot : spare] = position;
            kept[static_cast<std::size_t>(slot) >> 6] |= std::uint64_t{placed} << (slot & 63);
        }
    }
    // Calls each(slot, position) for every star put in, by rising slot.
    template <class Each>
    void forEach(Each&& each) const {
        for (std::size_t word = 0; word < kept_.size(); ++word) {
            for (std::uint64_t bits = kept_[word]; bits != 0; bits &= bits - 1) {
                const std::size_t slot = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
                each(static_cast<std::int32_t>(slot), positions_[slot]);
            }
        }
    }

private:
    std::vector<std::int32_t> positions_;  // and the spare entry
    std::vector<std::uint64_t> kept_;
};

}  // namespace starchart
