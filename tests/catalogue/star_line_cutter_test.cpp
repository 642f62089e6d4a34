#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "catalogue/star_line_cutter.h"

namespace starchart {
namespace {

TEST(CountLineEnds, CountsEveryCarriageReturnWhereverItFallsInTheBlocksCounted) {
    // Lengths either side of the blocks the count works in, CRs at their edges and in every
    // byte, and bytes that are not CR but look close to it.
    for (const std::size_t length : {0u, 1u, 239u, 240u, 241u, 479u, 480u, 481u, 5000u}) {
        for (const std::size_t every : {1u, 2u, 239u, 240u, 241u}) {
            SCOPED_TRACE(std::to_string(length) + " bytes, a CR every " + std::to_string(every));
            std::string data(length, '\x8D');
            for (std::size_t at = 0; at < length; at += every) data[at] = '\r';
            if (length > 0) data[length - 1] = '\r';
            EXPECT_EQ(CountLineEnds(data), static_cast<std::size_t>(std::count(data.begin(), data.end(), '\r')));
        }
    }
}

}  // namespace
}  // namespace starchart
