// The keys a front end reports to the core (MainWindowCore::KeyDown), with the modifiers held.
//
// A front end translates every key pressed in one of the program's windows
// into Key (the keys the game has a use for; every other is Key::Other) and
// reports the modifiers as its platform holds them, raw: the core alone
// decides what a key does (the scene's keys, the game's shortcut keys, and
// what is left to the platform).
#pragma once

namespace zdrhacek {

enum class Key : int {
    Other = 0, // a key the game has no use for
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Space,
    Enter,
    F1,
    // Letters by their capital's code.
    A = 'A',
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
};

// The letter key of an ASCII letter, either case; Key::Other for anything else.
constexpr Key LetterKey(char c) {
    if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    return c >= 'A' && c <= 'Z' ? static_cast<Key>(c) : Key::Other;
}

// The modifier keys held with a key, as bits.
struct Modifiers {
    enum : unsigned { None = 0, Ctrl = 1, Alt = 2, Shift = 4, Meta = 8 };
    unsigned bits = None;

    constexpr Modifiers(unsigned b = None) : bits(b) {}
    constexpr bool ctrl() const { return bits & Ctrl; }
    constexpr bool alt() const { return bits & Alt; }
    constexpr bool shift() const { return bits & Shift; }
    constexpr bool meta() const { return bits & Meta; }
    // Ctrl, Alt or Meta: a key with one of them held belongs to the menus and
    // the platform, never to the scene. Shift changes nothing on the wall.
    constexpr bool command() const { return bits & (Ctrl | Alt | Meta); }
    constexpr bool operator==(const Modifiers&) const = default;
};

// A key with exactly these modifiers.
struct Chord {
    Key key = Key::Other;
    Modifiers held{};
};

} // namespace zdrhacek
