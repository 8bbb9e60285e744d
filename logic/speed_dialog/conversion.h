// The speed dialog's conversions between the text of its box and a signed 16-bit number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zdrhacek {

// The one text-to-number conversion of the speed box. It converts the whole text and
// accepts exactly this form, nothing else:
//
//     white space, then an optional sign, then digits, then white space
//
// - white space: any number (also none) of white-space characters before and after the
//   number, as a line copied from a terminal or a document brings them: the space, the
//   tab, the line feed, the carriage return, the vertical tab and the form feed, the
//   no-break spaces (U+00A0, U+202F) and the other Unicode spaces (U+0085, U+1680,
//   U+2000..U+200A, U+2028, U+2029, U+205F, U+3000); none between the sign and the
//   digits or among the digits;
// - sign: at most one '+' or '-';
// - digits: at least one ASCII '0'..'9'; leading zeros are fine ("007" is 7, "-0" is 0);
// - the value lies within -32768..32767.
//
// Everything else fails and gives no value: an empty or all-white-space text, a lone
// sign, fractions ("1.5", "1,5"), grouping ("1 000", also with a no-break space),
// exponents ("1e3"), hexadecimal, full-width or other non-ASCII digits, letters, other
// control characters, lone surrogates, and any value outside the range however many
// digits it has. Texts of any length are safe, and nothing is thrown.
std::optional<std::int16_t> textToNumber(std::u16string_view text) noexcept;

// The plain decimal form of a number: ASCII digits with no spaces and no leading zeros,
// and a '-' before a negative number (500 gives "500").
std::u16string numberToText(std::int16_t value);

} // namespace zdrhacek
