#pragma once
// Reading a number the way the C library's atoi reads it, without its
// undefined overflow: what edit boxes and profile values hold.

#include <string_view>

namespace lyra {

// White space as the C library's isspace has it in the "C" locale: space,
// tab, line feed, vertical tab, form feed and carriage return. A '\r' left
// from a CR LF line end is blank like the others.
constexpr bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Leading blanks, an optional sign, then the leading digits; 0 when there
// are none. The magnitude stops at 2^31, so the result fits an int after
// the caller's clamp, and -2^31 comes out exactly.
long long LeadingNumber(std::string_view text);

} // namespace lyra
