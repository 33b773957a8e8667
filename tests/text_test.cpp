#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/text.h"

namespace {

struct NumberCase {
    std::string text;
    std::optional<int32_t> value;
};

// A command's number: blanks around it trimmed, then the decimal reading.
TEST(Text, ReadsTrimmedNumbersAndRejectsEverythingElse) {
    const NumberCase cases[] = {
        {"3", 3},
        {"  3  ", 3},
        {"\t3\r\n", 3},
        {std::string("\x01" "7" "\x1f", 3), 7},
        {"-5", -5},
        {"-0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"+3", std::nullopt},
        {"3a", std::nullopt},
        {"a3", std::nullopt},
        {"3 4", std::nullopt},
        {"--3", std::nullopt},
        {"- 3", std::nullopt},
        {"3.0", std::nullopt},
        // A byte above 127 is no blank, whatever the sign of char.
        {"\xa0" "3", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text::readDecimal(Text::trimBlanks(c.text)), c.value) << "text [" << c.text << "]";
}

// Untrimmed, as the FEN counters are read: a blank anywhere is no digit.
TEST(Text, DecimalTakesNoBlanks) {
    const NumberCase cases[] = {{"12", 12}, {" 12", std::nullopt}, {"12 ", std::nullopt}, {"-\t1", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(Text::readDecimal(c.text), c.value) << "text [" << c.text << "]";
}

TEST(Text, TrimsBlanksAtOneOrBothEnds) {
    EXPECT_EQ(Text::trimFront(" \t\x01" "a b \r"), "a b \r");
    EXPECT_EQ(Text::trimBlanks(" \t\x01" "a b \r"), "a b");
    EXPECT_EQ(Text::trimBlanks(" \t "), "");
    EXPECT_EQ(Text::trimBlanks("\xa0" "a" "\xff"), "\xa0" "a" "\xff");
}

} // namespace
