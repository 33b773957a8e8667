// Reading the numbers that commands carry.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Decimal number text: characters of code 32 or less are stripped at both
// ends; what remains must be an optional minus sign and decimal digits
// within the signed 32-bit range, and nothing else.
std::optional<int32_t> parseDecimal(std::string_view text);
