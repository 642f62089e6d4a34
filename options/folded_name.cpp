#include "options/folded_name.h"

#include <iconv.h>
#include <locale.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace starchart {

namespace {

// Accented letters as ASCII, by the C library's transliteration for UTF-8 text; a text that
// is not UTF-8, or a system without that, keeps its bytes.
std::string Transliterated(std::string_view text) {
#ifdef __EMSCRIPTEN__
    // The web page's C library has no transliteration (its iconv_open refuses
    // ASCII//TRANSLIT), and calling its iconv at all would put every character set's
    // tables into the page.
    return std::string(text);
#else
    static std::mutex conversion;
    const std::lock_guard lock(conversion);
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (utf8 == static_cast<locale_t>(nullptr)) return std::string(text);
    const locale_t previous = uselocale(utf8);
    static const iconv_t converter = iconv_open("ASCII//TRANSLIT", "UTF-8");
    std::string result(text);
    if (converter != reinterpret_cast<iconv_t>(-1)) {
        std::string input(text);
        char* in = input.data();
        std::size_t inLeft = input.size();
        std::string output(input.size() * 4 + 16, '\0');
        char* out = output.data();
        std::size_t outLeft = output.size();
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        if (iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) {
            result.assign(output.data(), out);
        }
    }
    uselocale(previous);
    return result;
#endif
}

}  // namespace

std::string FoldedName(std::string_view name) {
    std::string folded;
    for (const char c : Transliterated(name)) {
        if (c == '.' || c == '\'' || c == ',') continue;
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        const char spaced = lower == '-' || lower == '\t' ? ' ' : lower;
        if (spaced == ' ' && (folded.empty() || folded.back() == ' ')) continue;
        folded += spaced;
    }
    while (!folded.empty() && folded.back() == ' ') folded.pop_back();
    return folded;
}

std::size_t SpellingDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace starchart
