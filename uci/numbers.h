// Reading numbers out of command lines. Every command that takes a number
// ("perft", "divide", "go", "setoption", "setvalue") reads it the same way.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Decimal number text: characters of code 32 or less are stripped at both
// ends; what remains must be an optional minus sign followed by at least one
// decimal digit, within the signed 32-bit range, and nothing else. Gives
// nothing for anything else (empty text, a plus sign, a letter, two
// numbers, overflow).
inline std::optional<int32_t> parseDecimal(std::string_view text) {
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);

    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;

    // Accumulate the magnitude in 64 bits; stop as soon as it leaves the range.
    const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
    int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) return std::nullopt;
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}
