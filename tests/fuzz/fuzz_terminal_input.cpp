// Any bytes from the terminal (keys, mouse reports, answers to the start-up questions, and
// junk), cut into pieces at points the input chooses, decoded as the terminal backend
// decodes them as they arrive. Whatever comes, the decoder never throws or reads beyond the
// bytes, always makes progress once no more bytes will come, gives the same inputs however
// the bytes were cut, delivers only keys the PC keyboard read passes (and the extra keys the
// machine keeps apart from it), and leaves the abilities it is told within what a terminal
// can have.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/input_decoder.h"
#include "host/terminal/screen_layout.h"
#include "host/terminal/terminal_abilities.h"
#include "machine/extra_keys.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/terminal/terminal_test_support.h"

namespace starchart::fuzz {
namespace {

constexpr std::size_t kMostPieces = 8;

// Decodes what has come so far, as the backend does after each read: inputs as long as they
// are complete; at the end, the rest as it stands, since no more will come.
void DecodeArrived(std::string& unread, bool end, std::vector<std::string>& seen, AbilityAnswers& answers) {
    bool moreMayFollow = !end;
    while (!unread.empty()) {
        const DecodedInput decoded = DecodeTerminalInput(unread, moreMayFollow);
        FUZZ_CHECK(decoded.length <= unread.size(), QuotedBytes(unread));
        if (decoded.length == 0) {
            FUZZ_CHECK(moreMayFollow, "no progress at the end: " + QuotedBytes(unread));
            return;
        }
        if (const auto* key = std::get_if<KeyEvent>(&decoded.input)) {
            FUZZ_CHECK(key->character != 0 || (key->scanCode != 0 && (key->scanCode <= kHighestBasicScanCode ||
                                                                      IsExtraKeyAboveBasicRead(key->scanCode))),
                       DescribeInput(decoded.input) + " from " + QuotedBytes(unread.substr(0, decoded.length)));
        }
        answers.take(decoded.input);
        seen.push_back(DescribeInput(decoded.input) + " <- " + QuotedBytes(unread.substr(0, decoded.length)));
        unread.erase(0, decoded.length);
        moreMayFollow = true;  // only the stalled input at the front is cut short
    }
}

std::vector<std::string> DecodeInPieces(std::string_view stream, const std::vector<std::size_t>& cuts,
                                        AbilityAnswers& answers) {
    std::vector<std::string> seen;
    std::string unread;
    std::size_t from = 0;
    for (const std::size_t cut : cuts) {
        unread.append(stream.substr(from, cut - from));
        from = cut;
        DecodeArrived(unread, false, seen, answers);
    }
    unread.append(stream.substr(from));
    DecodeArrived(unread, false, seen, answers);
    DecodeArrived(unread, true, seen, answers);
    return seen;
}

void CheckAbilities(const AbilityAnswers& answers) {
    const TerminalAbilities& abilities = answers.abilities();
    const bool known = abilities.cellWidth != 0 || abilities.cellHeight != 0;
    FUZZ_CHECK(!known || IsPlausibleCellSize(abilities.cellWidth, abilities.cellHeight),
               "cell " + std::to_string(abilities.cellWidth) + "x" + std::to_string(abilities.cellHeight));
}

}  // namespace
}  // namespace starchart::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace starchart;
    using namespace starchart::fuzz;
    if (size == 0) return 0;
    // The first byte says how many cuts; that many bytes after it say where, as fractions.
    const std::size_t pieces = std::min<std::size_t>(data[0] % kMostPieces, size - 1);
    const std::string_view stream(reinterpret_cast<const char*>(data + 1 + pieces), size - 1 - pieces);
    std::vector<std::size_t> cuts;
    for (std::size_t i = 0; i < pieces; ++i) cuts.push_back(data[1 + i] * stream.size() / 256);
    std::sort(cuts.begin(), cuts.end());

    AbilityAnswers whole;
    const std::vector<std::string> atOnce = DecodeInPieces(stream, {}, whole);
    AbilityAnswers cutAnswers;
    const std::vector<std::string> cut = DecodeInPieces(stream, cuts, cutAnswers);
    std::string difference;
    for (std::size_t i = 0; i < std::max(atOnce.size(), cut.size()) && difference.empty(); ++i) {
        const std::string a = i < atOnce.size() ? atOnce[i] : "nothing";
        const std::string b = i < cut.size() ? cut[i] : "nothing";
        if (a != b) difference = "input " + std::to_string(i) + ": whole " + a + ", in pieces " + b;
    }
    FUZZ_CHECK(difference.empty(), difference + " in " + QuotedBytes(stream));
    CheckAbilities(whole);
    CheckAbilities(cutAnswers);
    return 0;
}
