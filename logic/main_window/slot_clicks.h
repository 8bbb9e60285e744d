// What counts as a click on a window slot, for every front end alike.
//
// A click is a press of the left button and its release over the same slot.
// The second press of a double click counts for nothing, and neither does its
// release: so a double click counts once, and rapid clicking on one slot
// counts every other press. A platform counts the quick presses in a row
// (1, 2, 3, ...); every even one is a double click's second press.
#pragma once

namespace zdrhacek {

class SlotClicks {
public:
    // The left button went down over `slot` (-1: over no slot), the
    // `clickCount`th quick press in a row.
    void Press(int slot, int clickCount = 1) {
        pressed_ = clickCount >= 2 && clickCount % 2 == 0 ? -1 : slot;
    }
    // The button went up over `slot`: the slot clicked, or -1.
    int Release(int slot) {
        const int clicked = pressed_ >= 0 && pressed_ == slot ? slot : -1;
        pressed_ = -1;
        return clicked;
    }
    // The press was lost (capture taken away, window hidden).
    void Cancel() { pressed_ = -1; }

private:
    int pressed_ = -1;
};

} // namespace zdrhacek
