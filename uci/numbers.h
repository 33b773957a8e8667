// The number of a command line: blanks around it allowed. Kept while
// callers move to platform/text.h, which holds the reading itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/text.h"

inline std::optional<int32_t> parseDecimal(std::string_view text) {
    return Text::readDecimal(Text::trimBlanks(text));
}
