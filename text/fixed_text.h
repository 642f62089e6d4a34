#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace starchart {

// A text of 8-bit characters that never holds more than Capacity of them: storing a
// longer text keeps its first Capacity characters. Equality is exact (length, case, blanks).
template <std::size_t Capacity>
class FixedText {
    static_assert(Capacity >= 1 && Capacity <= 255, "a text holds 1 to 255 characters");

public:
    static constexpr std::size_t capacity = Capacity;

    constexpr FixedText() = default;
    constexpr FixedText(std::string_view text) { assign(text); }  // NOLINT: cutting on store is the rule
    constexpr FixedText(const char* text) : FixedText(std::string_view(text)) {}

    constexpr FixedText& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    constexpr FixedText& operator=(const char* text) { return *this = std::string_view(text); }

    constexpr void assign(std::string_view text) {
        length_ = static_cast<std::uint8_t>(std::min(text.size(), Capacity));
        std::copy_n(text.data(), length_, chars_.begin());
    }

    constexpr std::string_view view() const { return {chars_.data(), length_}; }
    constexpr operator std::string_view() const { return view(); }  // NOLINT
    std::string str() const { return std::string(view()); }

    constexpr std::size_t length() const { return length_; }
    constexpr bool empty() const { return length_ == 0; }
    // 0-based, like the rest of C++; the 1-based positions of the text rules live in text_rules.h.
    constexpr char operator[](std::size_t index) const { return chars_[index]; }

    friend constexpr bool operator==(const FixedText& a, const FixedText& b) { return a.view() == b.view(); }
    friend constexpr bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }
    friend constexpr bool operator==(const FixedText& a, const char* b) { return a.view() == std::string_view(b); }

    friend std::ostream& operator<<(std::ostream& out, const FixedText& text) { return out << text.view(); }

private:
    std::array<char, Capacity> chars_{};
    std::uint8_t length_ = 0;
};

}  // namespace starchart
