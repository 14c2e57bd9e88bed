/*
 * Pins down how a number is read from the front of a string: leading blanks, an optional sign,
 * then digits up to the first other character, with 0 when there are none.
 */
#include "framework/text/LeadingNumber.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LeadingNumber, ReadsWhatAtoiReadsAndSaturatesInsteadOfOverflowing) {
    struct Case {
        std::string text;
        long long expected;
    };
    // Too large a positive value yields 2147483648, one above the int maximum, hence long long.
    // The explicit length 3 keeps the NUL inside the last string, where reading stops at 7.
    const Case cases[] = {
        {"42", 42},
        {"  -17", -17},
        {"+8", 8},
        {"\t\n\v\f\r 5", 5}, // every blank, the carriage return included
        {"12abc", 12},
        {"3 4", 3},
        {"", 0},
        {"-", 0},
        {"x12", 0},
        {"- 3", 0}, // no blank between sign and digits
        {"2147483647", 2147483647LL},
        {"-2147483648", -2147483648LL},
        {"99999999999999999999", 2147483648LL},
        {"-99999999999999999999", -2147483648LL},
        {std::string("7\0"
                     "8",
                     3),
         7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lyra::LeadingNumber(c.text), c.expected) << '"' << c.text << '"';
}

TEST(LeadingNumber, BlanksAreTheCLibrarysWhiteSpace) {
    // The cast also covers negative char values where char is signed.
    for (int c = 0; c < 256; ++c) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
        EXPECT_EQ(lyra::IsBlank(static_cast<char>(c)), blank) << c;
    }
}

} // namespace
