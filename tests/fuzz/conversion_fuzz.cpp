// libFuzzer target: the speed box's text-to-number conversion against the reference rule, on
// texts of any length and any UTF-16 units, and the number's text converting back to it.
#include "logic/speed_dialog/conversion.h"
#include "reliability/reference.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A byte below 0x80 is that ASCII character, so the fuzzer reaches digits and signs
// cheaply; 0xFF takes the next two bytes as one raw unit (surrogates included); any
// other byte is the Latin-1 character with that code (the no-break space among them).
std::u16string Units(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF && i + 2 < size) {
            text += static_cast<char16_t>(data[i + 1] | data[i + 2] << 8);
            i += 2;
        } else {
            text += static_cast<char16_t>(data[i]);
        }
    }
    return text;
}

[[noreturn]] void Fail(const char* what, const std::u16string& text) {
    std::fprintf(stderr, "%s for the text of %zu units:", what, text.size());
    for (char16_t c : text)
        std::fprintf(stderr, " %04X", static_cast<unsigned>(c));
    std::fprintf(stderr, "\n");
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = Units(data, size);
    const auto got = zdrhacek::textToNumber(text);
    const auto want = zdrhacek::reference::Prevod(text);
    if (got.has_value() != want.has_value())
        Fail(got ? "converted, but is no number" : "did not convert, but is a number", text);
    if (got) {
        if (*got != *want)
            Fail("converted to the wrong value", text);
        const auto back = zdrhacek::textToNumber(zdrhacek::numberToText(*got));
        if (!back || *back != *got)
            Fail("the number's own text does not convert back", text);
    }
    return 0;
}
