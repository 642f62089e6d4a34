#include "catalogue/star_table.h"

#include <cmath>

namespace starchart {

void StarTable::reserve(std::size_t count) {
    records_.reserve(count);
    directions_.reserve(count);
    rough_.x.reserve(count);
    rough_.y.reserve(count);
    rough_.z.reserve(count);
    rough_.rightAscension.reserve(count);
}

void StarTable::add(const StarRecord& record) {
    add(record, {std::sin(record.rightAscension), std::cos(record.rightAscension), std::sin(record.declination),
                 std::cos(record.declination)});
}

void StarTable::add(const StarRecord& record, const StarDirection& direction) {
    records_.push_back(record);
    directions_.push_back(direction);
    rough_.x.push_back(static_cast<float>(direction.cosDeclination * direction.cosRightAscension));
    rough_.y.push_back(static_cast<float>(direction.cosDeclination * direction.sinRightAscension));
    rough_.z.push_back(static_cast<float>(direction.sinDeclination));
    rough_.rightAscension.push_back(static_cast<float>(record.rightAscension));
}

}  // namespace starchart
