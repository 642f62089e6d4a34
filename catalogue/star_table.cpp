#include "catalogue/star_table.h"

#include <cmath>

namespace starchart {

void StarTable::add(const StarRecord& record) {
    records_.push_back(record);
    directions_.push_back({std::sin(record.rightAscension), std::cos(record.rightAscension),
                           std::sin(record.declination), std::cos(record.declination)});
    rightAscensions_.push_back(record.rightAscension);
}

}  // namespace starchart
