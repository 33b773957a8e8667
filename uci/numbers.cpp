/*
 * Reads a whole text as a 32-bit decimal number after dropping blanks at both ends, and gives
 * nothing for malformed or out-of-range input.
 */
#include "uci/numbers.h"

#include <charconv>

std::optional<int32_t> parseDecimal(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    const size_t digitsAt = text.front() == '-' ? 1 : 0;
    if (digitsAt == text.size()) return std::nullopt;
    // from_chars alone would stop at the first non-digit and accept the 3 of "3a".
    for (size_t i = digitsAt; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // 2147483648 passes the digit check but fails here as out of range.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}
