// The game's shared state: the bars of every window, the prisoner's window and the speed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace zdrhacek {

// Window slots on the wall. The logic reads it wherever it loops over or draws
// from the windows; the scene has exactly this many slots.
inline constexpr int N = 16;

// Bars in a fully barred window: every window at a new game, and the ceiling of a repair.
inline constexpr std::int16_t FullBars = 6;

// Clock interval in milliseconds when no speed has been set yet.
inline constexpr std::int16_t DefaultSpeed = 500;

// Raised by every read or write of Mrize outside 0..16; nothing is read or written then.
class IndexOutOfRange : public std::out_of_range {
public:
    explicit IndexOutOfRange(long long index);
    long long index() const noexcept { return index_; }

private:
    long long index_;
};

// The bar-count table: 17 slots, one more than there are windows. Slot 16
// belongs to no window and keeps its start value for the whole run.
class BarTable {
public:
    static constexpr int Size = 17;

    std::int16_t operator()(int i) const { return slots_[checked(i)]; }
    void Set(int i, std::int16_t bars) { slots_[checked(i)] = bars; }

private:
    static std::size_t checked(int i);
    std::array<std::int16_t, Size> slots_{};
};

// The one instance of shared data, with program lifetime. The main window and
// the speed dialog reach its fields directly. The fields keep the game's Czech
// names: Mrize "bars", AktivniOkno "active window", Rychlost "speed".
struct GameState {
    BarTable Mrize;            // bars per window slot, 0..6 during a game
    int AktivniOkno = -1;      // the prisoner's window, or -1 for none
    std::int16_t Rychlost = 0; // clock interval in ms; 0 until the first game
};

} // namespace zdrhacek
