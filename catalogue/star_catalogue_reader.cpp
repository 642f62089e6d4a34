#include "catalogue/star_catalogue_reader.h"

#include <optional>

#include "catalogue/star_catalogue.h"

namespace starchart {

namespace {

// Below this, working out every sine costs less than making the cache.
constexpr std::int32_t kStarsBeforeSineCache = 4096;

}  // namespace

void StarAdder::add(StarTable& table, std::string_view line) {
    const StarRecord star = ConvertStarLine(line);
    if (sines_ == nullptr) {
        if (added_++ < kStarsBeforeSineCache) return table.add(star);
        sines_ = std::make_unique<SineCache>();
    }
    const SineCache::SineCosine rightAscension = sines_->ofRightAscension(star.rightAscension);
    const SineCache::SineCosine declination = sines_->ofDeclination(star.declination);
    table.add(star, {rightAscension.sine, rightAscension.cosine, declination.sine, declination.cosine});
}

void StarAdder::add(StarTable& table, const StarLineCutter::Cut& lines) {
    if (lines.gathered) add(table, lines.gathered->text());
    ForEachWholeLine(lines.wholeLines, [&](std::string_view line) { add(table, line); });
}

void StarCatalogueReader::feed(std::string_view bytes) {
    if (cutter_.ended()) return;
    // A line that lies whole in these bytes is converted where it lies; only one begun in an
    // earlier piece was gathered.
    adder_.add(table_, cutter_.cut(bytes));
    if (cutter_.ended()) finish();
}

void StarCatalogueReader::finish() {
    if (const std::optional<GatheredLine> line = cutter_.finish()) adder_.add(table_, line->text());
}

}  // namespace starchart
