// What counts as a click on a window slot, for every front end alike.
//
// A click is a press of the left button and its release over the same slot.
// The second press of a double click (the platform reports it as a double
// click) counts for nothing, and neither does its release: so a double click
// counts once, and rapid clicking on one slot counts every other press.
#pragma once

namespace zdrhacek {

class SlotClicks {
public:
    // The left button went down over `slot` (-1: over no slot).
    void Press(int slot) { pressed_ = slot; }
    // The second press of a double click.
    void DoubleClick() { pressed_ = -1; }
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
