// Reading command and FEN text: blanks and decimal numbers. Every command
// that takes a number ("perft", "divide", "go", "setoption", "setvalue")
// and the FEN move counters read it with the same function.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Text {

// A blank is a character of code 32 or less; a byte above 127 is none,
// whatever the sign of char.
constexpr bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// The text without its leading blanks.
constexpr std::string_view trimFront(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    return text;
}

// The text without blanks at either end.
constexpr std::string_view trimBlanks(std::string_view text) {
    text = trimFront(text);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The whole text as a decimal number: an optional minus sign followed by at
// least one decimal digit, within the signed 32-bit range, and nothing else
// (no blanks, no plus sign). Nothing for anything else. Commands that allow
// blanks around the number trim them first.
constexpr std::optional<int32_t> readDecimal(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // Accumulate the magnitude in 64 bits; stop as soon as it leaves the range.
    const int64_t limit = negative ? int64_t{INT32_MAX} + 1 : int64_t{INT32_MAX};
    int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) return std::nullopt;
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

// A character of a move list's token: above the blank and up to 'z'; the
// move-list reader takes the others, those above 'z' too, as white space.
constexpr bool isTokenChar(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u > 0x20 && u <= 0x7A;
}

// The text from its first token character on; with none such, its last
// character alone (the empty text stays empty). The move-list reader's
// trim, on a view so that a long list is not copied once per token.
constexpr std::string_view skipFrontWhiteSpace(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (isTokenChar(text[i])) return text.substr(i);
    return text.empty() ? text : text.substr(text.size() - 1);
}

} // namespace Text
