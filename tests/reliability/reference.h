// Reference models that the randomised tests check the real code against: the speed box's
// text-to-number rule and the speed box's two change steps; the pause table is in
// support/pause_table.h, shared with the pause tests.
//
// Each model is written from the rules, not from the code it checks, and in a different way
// (library algorithms where the code loops by hand, a closed form where the code nests
// change notifications, a transcribed table where the code tests flags). Standard library
// only, so the fuzz target can use it too.
#pragma once

#include "support/pause_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zdrhacek::reference {

// The white space around a number: Unicode's White_Space characters, as UTF-16 units (all of
// them lie in the Basic Multilingual Plane).
inline constexpr std::u16string_view WhiteSpace =
    u"\u0009\u000A\u000B\u000C\u000D\u0020\u0085\u00A0\u1680"
    u"\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A"
    u"\u2028\u2029\u202F\u205F\u3000";

// The accepted form: white space, an optional sign, one or more ASCII digits, white space;
// the value must fit a signed 16-bit number. Anything else is no number.
inline std::optional<int> Prevod(std::u16string_view text) {
    const auto first = text.find_first_not_of(WhiteSpace);
    if (first == std::u16string_view::npos)
        return std::nullopt;
    const auto last = text.find_last_not_of(WhiteSpace);
    std::u16string_view core = text.substr(first, last - first + 1);
    int sign = 1;
    if (core.front() == u'+' || core.front() == u'-') {
        sign = core.front() == u'-' ? -1 : 1;
        core.remove_prefix(1);
    }
    const auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    if (core.empty() || !std::all_of(core.begin(), core.end(), isDigit))
        return std::nullopt;
    const auto significant = core.find_first_not_of(u'0');
    if (significant == std::u16string_view::npos)
        return 0;
    core.remove_prefix(significant);
    if (core.size() > 5) // 32768 has five digits; more cannot fit
        return std::nullopt;
    std::string ascii(core.begin(), core.end());
    int magnitude = 0;
    std::from_chars(ascii.data(), ascii.data() + ascii.size(), magnitude);
    const int value = sign * magnitude;
    if (value < INT16_MIN || value > INT16_MAX)
        return std::nullopt;
    return value;
}

inline std::u16string Digits(int value) {
    const std::string s = std::to_string(value);
    return {s.begin(), s.end()};
}

// The speed box at rest after each input: its text and the scroll bar's value. A change of
// the text moves the bar to the text's number (the minimum for no number), clamped; a move
// of the bar writes its number into a non-empty box, and that written number, being in
// range, moves nothing further.
struct SpeedBox {
    static constexpr int Min = 1, Max = 5000, MaxLength = 4;

    std::u16string text; // empty when created
    int bar = 1;         // the design value

    // The box's content became `t` by any means; equal text is no change.
    void textBecomes(std::u16string t) {
        if (t == text)
            return;
        text = std::move(t);
        const auto v = Prevod(text);
        const int target = v ? std::clamp(*v, Min, Max) : Min;
        if (target != bar)
            barBecomes(target);
    }
    void barBecomes(int v) {
        bar = v;
        if (!text.empty())
            text = Digits(v);
    }

    // The load step writes the speed as digits.
    void load(int speed) { textBecomes(Digits(speed)); }
    // The player, with the caret at the end and nothing selected, types a key: a full box
    // refuses it.
    void append(char16_t key) {
        if (text.size() < MaxLength)
            textBecomes(text + key);
    }
    // With everything selected: a key replaces the whole text, a paste too (cut to fit).
    void replaceAll(std::u16string_view with) {
        textBecomes(std::u16string(with.substr(0, MaxLength)));
    }
    void drag(int v) {
        v = std::clamp(v, Min, Max);
        if (v != bar)
            barBecomes(v);
    }
};

} // namespace zdrhacek::reference
