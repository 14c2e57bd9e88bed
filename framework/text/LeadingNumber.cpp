/*
 * Scans once from left to right and stops at the first character that doesn't fit.
 */
#include "framework/text/LeadingNumber.h"

#include <algorithm>

namespace lyra {

long long LeadingNumber(std::string_view text) {
    constexpr long long kLargest = 2147483648LL; // 2^31
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    // Capping after each digit keeps the product small: "2147483650" ends at 2147483648.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), kLargest);
    return negative ? -value : value;
}

} // namespace lyra
