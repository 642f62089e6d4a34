#include "options/folded_name.h"

#include <algorithm>
#include <vector>

#include "options/letter_folds.h"

namespace starchart {

namespace {

// The code point of the UTF-8 sequence at text[at], and its length; a byte that begins no
// well-formed sequence stands for itself, as one byte.
std::pair<char32_t, std::size_t> DecodeAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) return {lead, 1};
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return {0, 0};
    }
    if (at + length > text.size()) return {0, 0};
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return {0, 0};
        code = code << 6 | (byte(k) & 0x3F);
    }
    // Overlong forms and surrogates are no letters.
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF)) {
        return {0, 0};
    }
    return {code, length};
}

const char* FoldOf(char32_t code) {
    const auto found = std::lower_bound(kLetterFolds.begin(), kLetterFolds.end(), code,
                                        [](const LetterFold& entry, char32_t wanted) { return entry.code < wanted; });
    return found != kLetterFolds.end() && found->code == code ? found->fold : nullptr;
}

}  // namespace

std::string FoldedName(std::string_view name) {
    std::string folded;
    folded.reserve(name.size());
    auto blank = [&] {
        if (!folded.empty() && folded.back() != ' ') folded += ' ';
    };
    for (std::size_t at = 0; at < name.size();) {
        auto [code, length] = DecodeAt(name, at);
        if (length == 0) {
            folded += name[at++];  // not UTF-8: the byte as it is
            continue;
        }
        const std::string_view written = name.substr(at, length);
        at += length;
        if (code == '.' || code == ',' || code == '\'') continue;
        if (code == '-' || code == '\t' || code == ' ') {
            blank();
            continue;
        }
        if (code >= 'A' && code <= 'Z') code += 'a' - 'A';
        if (const char* fold = FoldOf(code)) {
            folded += fold;
        } else if (code < 0x80) {
            folded += static_cast<char>(code);
        } else {
            folded += written;
        }
    }
    if (!folded.empty() && folded.back() == ' ') folded.pop_back();
    return folded;
}

std::size_t SpellingDistanceUpTo(std::string_view a, std::string_view b, std::size_t limit) {
    const std::size_t beyond = limit + 1;
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > limit) return beyond;
    // Three rows of the table of distances between the starts of a and b; a cell further
    // than limit from the diagonal holds more than limit, so only the band about it is worked
    // out and the rest counts as beyond.
    std::vector<std::size_t> before(b.size() + 1, beyond), row(b.size() + 1, beyond), next(b.size() + 1, beyond);
    for (std::size_t j = 0; j <= std::min(b.size(), limit); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        const std::size_t from = i > limit ? i - limit : 0;
        const std::size_t to = std::min(b.size(), i + limit);
        std::fill(next.begin(), next.end(), beyond);
        std::size_t best = beyond;
        if (from == 0) best = next[0] = i;
        for (std::size_t j = std::max<std::size_t>(from, 1); j <= to; ++j) {
            std::size_t cell = std::min({row[j] + 1, next[j - 1] + 1, row[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            // Two letters the other way round are one slip.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                cell = std::min(cell, before[j - 2] + 1);
            next[j] = std::min(cell, beyond);
            best = std::min(best, next[j]);
        }
        if (best >= beyond) return beyond;
        before.swap(row);
        row.swap(next);
    }
    return std::min(row[b.size()], beyond);
}

std::size_t SpellingDistance(std::string_view a, std::string_view b) {
    return SpellingDistanceUpTo(a, b, std::max(a.size(), b.size()));
}

}  // namespace starchart
