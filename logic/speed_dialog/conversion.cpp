// The text-to-number and number-to-text conversions of the speed box.
#include "logic/speed_dialog/conversion.h"

namespace zdrhacek {

namespace {

// The white space skipped around the number (conversion.h lists it).
bool isSpaceAroundNumber(char16_t c) noexcept {
    switch (c) {
    case u' ':
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case u'\u0085':
    case u'\u00A0':
    case u'\u1680':
    case u'\u2028':
    case u'\u2029':
    case u'\u202F':
    case u'\u205F':
    case u'\u3000':
        return true;
    default:
        return c >= u'\u2000' && c <= u'\u200A';
    }
}

} // namespace

std::optional<std::int16_t> textToNumber(std::u16string_view text) noexcept {
    std::size_t from = 0;
    std::size_t to = text.size();
    while (from < to && isSpaceAroundNumber(text[from]))
        ++from;
    while (to > from && isSpaceAroundNumber(text[to - 1]))
        --to;

    bool negative = false;
    if (from < to && (text[from] == u'+' || text[from] == u'-')) {
        negative = text[from] == u'-';
        ++from;
    }
    if (from == to)
        return std::nullopt;

    // The magnitude stops growing once it is past the widest value (32768), so
    // any number of digits is safe.
    constexpr std::int32_t Past = 32769;
    std::int32_t magnitude = 0;
    for (std::size_t i = from; i < to; ++i) {
        const char16_t c = text[i];
        if (c < u'0' || c > u'9')
            return std::nullopt;
        if (magnitude < Past)
            magnitude = magnitude * 10 + (c - u'0');
    }
    const std::int32_t value = negative ? -magnitude : magnitude;
    if (value < INT16_MIN || value > INT16_MAX)
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

std::u16string numberToText(std::int16_t value) {
    const std::string ascii = std::to_string(value);
    return std::u16string(ascii.begin(), ascii.end());
}

} // namespace zdrhacek
