// The scene as the main window shows it: the composed picture with the
// keyboard's focus cue drawn in, and which slots changed since the last redraw.
//
// The core keeps one. The redraw hands it the slot views of the game state; it
// answers which slots changed, so that just those are repainted, and copies
// their pictures into the image only when the image is next read (at paint),
// so a tick itself copies no pixels and a slot that changes twice before a
// paint is copied once. The cue lies on the wall around its slot, so drawing
// and taking it away touches no picture.
#pragma once

#include "logic/main_window/scene.h"

namespace zdrhacek::scene {

class SceneImage {
public:
    // Every window full and the prisoner nowhere, until the first redraw.
    explicit SceneImage(const PictureSet& pictures);

    // Takes the views of a redraw; returns the slots whose picture changed.
    SlotSet Show(const SlotViews& views);
    // The focus cue around `slot`, or none (-1).
    void SetCue(int slot) { cue_ = slot; }

    const SlotViews& Views() const { return views_; }
    // The whole client area, one pixel per scene pixel, as the slots and the cue show now.
    const Image& Composed() const;

private:
    const PictureSet& pictures_;
    SlotViews views_{};
    int cue_ = -1;
    mutable SlotSet stale_;
    mutable int cueDrawn_ = -1;
    mutable Image image_;
};

} // namespace zdrhacek::scene
