/*
 * Splits the query at each "&" and a part at its first "=" before undoing escapes, so an escaped
 * "&" or "=" stays inside its name or value. QueryOptions does the parsing and keeps one list per
 * option, in the query's order and with repeats kept; QueryArguments joins those lists into one.
 * Names are not checked here: takesSeveral gets the decoded name without its dashes and only
 * decides whether a value is split.
 */
#include "host/web/page_query.h"

namespace starchart {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A query's part with its escapes undone; a "%" not followed by two hex digits stays.
std::string Decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            // "%2C" gives 2 * 16 + 12 = 44, a comma; the loop's own step then passes the second
            // digit.
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> QueryArguments(std::string_view query,
                                        const std::function<bool(std::string_view)>& takesSeveral) {
    std::vector<std::string> arguments;
    for (const std::vector<std::string>& option : QueryOptions(query, takesSeveral)) {
        arguments.insert(arguments.end(), option.begin(), option.end());
    }
    return arguments;
}

std::vector<std::vector<std::string>> QueryOptions(std::string_view query,
                                                   const std::function<bool(std::string_view)>& takesSeveral) {
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    std::vector<std::vector<std::string>> options;
    while (!query.empty()) {
        const std::size_t end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        if (pair.empty()) continue;
        const std::size_t equals = pair.find('=');
        const std::string name = Decoded(pair.substr(0, equals));
        if (name.empty()) continue;
        std::vector<std::string>& arguments = options.emplace_back();
        arguments.push_back("--" + name);
        if (equals == std::string_view::npos) continue;
        const std::string value = Decoded(pair.substr(equals + 1));
        // "lat=" gives the same bare flag as "lat".
        if (value.empty()) continue;
        if (!takesSeveral(name)) {
            arguments.push_back(value);
            continue;
        }
        std::string piece;
        // The added comma flushes the last piece: "180,30," gives "180" and "30". The value is
        // already decoded, so "%2C" and "+" separate too.
        for (const char c : value + ',') {
            if (c == ',' || c == ' ') {
                if (!piece.empty()) arguments.push_back(piece);
                piece.clear();
            } else {
                piece += c;
            }
        }
    }
    return options;
}

}  // namespace starchart
