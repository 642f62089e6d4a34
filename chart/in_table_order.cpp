/*
 * Readies a thread's store of found stars for the next chart, reusing its memory.
 */
#include "chart/in_table_order.h"

namespace starchart {

InTableOrder& InTableOrder::For(std::int32_t count) {
    static thread_local InTableOrder found;
    const auto stars = static_cast<std::size_t>(count);
    // Old positions may remain: forEach reads only slots whose bit is set in kept_.
    if (found.positions_.size() < stars + 1) found.positions_.resize(stars + 1);
    found.kept_.assign((stars + 63) / 64, 0);
    return found;
}

}  // namespace starchart
