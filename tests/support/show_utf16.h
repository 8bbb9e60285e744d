// Test messages: a UTF-16 text in quotes, printable ASCII as it is, the rest as \uXXXX.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace zdrhacek::test {

inline std::string Show(std::u16string_view s) {
    std::string out = "\"";
    for (char16_t c : s) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char buf[12];
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
            out += buf;
        }
    }
    return out + "\"";
}

} // namespace zdrhacek::test
