// What counts as a click on a window slot, for every front end alike.
//
// A click is a press of the left button and its release over the same slot.
// The second press of a double click counts for nothing, and neither does its
// release: so a double click counts once, and rapid clicking on one slot
// counts every other press. A platform counts the quick presses in a row
// (1, 2, 3, ...); every even one is a double click's second press.
//
// Each pointer is its own press: a mouse, or each finger on a touch screen
// (the platform's pointer id; the mouse of a desktop is pointer 0). Two
// fingers down together on two slots, each lifted over its own slot, are two
// clicks; lifting one of them leaves the other's press as it is.
#pragma once

#include <array>

namespace zdrhacek {

class SlotClicks {
public:
    // At most this many pointers are held at once; a press beyond them takes
    // the place of the one held longest (a lost release never blocks a slot).
    static constexpr int MaxPointers = 10;

    // The left button (or a finger) went down over `slot` (-1: over no slot),
    // the `clickCount`th quick press in a row.
    void Press(int slot, int clickCount = 1, int pointer = 0) {
        hold(pointer, clickCount >= 2 && clickCount % 2 == 0 ? -1 : slot);
    }
    // The pointer went up over `slot`: the slot clicked, or -1.
    int Release(int slot, int pointer = 0) {
        Held* held = find(pointer);
        if (!held)
            return -1;
        const int clicked = held->slot >= 0 && held->slot == slot ? slot : -1;
        *held = {};
        return clicked;
    }
    // This pointer's press was lost (capture taken away, the touch cancelled).
    void Cancel(int pointer) {
        if (Held* held = find(pointer))
            *held = {};
    }
    // Every press was lost (a modal window opened, the window hidden).
    void Cancel() { held_ = {}; }

private:
    struct Held {
        bool used = false;
        int pointer = 0;
        int slot = -1;
        unsigned age = 0; // when it was pressed, to find the one held longest
    };
    Held* find(int pointer) {
        for (Held& h : held_)
            if (h.used && h.pointer == pointer)
                return &h;
        return nullptr;
    }
    void hold(int pointer, int slot) {
        Held* at = find(pointer);
        for (Held& h : held_)
            if (!at && !h.used)
                at = &h;
        if (!at) {
            at = &held_[0];
            for (Held& h : held_)
                if (h.age < at->age)
                    at = &h;
        }
        *at = {true, pointer, slot, ++presses_};
    }

    std::array<Held, MaxPointers> held_{};
    unsigned presses_ = 0;
};

} // namespace zdrhacek
