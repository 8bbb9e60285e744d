// The scene as a front end shows it: the composed picture, and which slots
// changed since the last redraw.
//
// Every front end keeps one. The redraw hands it the slot views of the game
// state; it answers which slots changed, so that the front end repaints just
// those, and copies their pictures into the image only when the image is next
// read (at paint), so a tick itself copies no pixels and a slot that changes
// twice before a paint is copied once.
#pragma once

#include "logic/main_window/scene.h"

#include <bitset>

namespace zdrhacek::scene {

using SlotSet = std::bitset<N>;

class SceneImage {
public:
    // Every window full and the prisoner nowhere, until the first redraw.
    explicit SceneImage(const PictureSet& pictures);

    // Takes the views of a redraw; returns the slots whose picture changed.
    SlotSet show(const SlotViews& views);

    const SlotViews& views() const { return views_; }
    // The whole client area, one pixel per scene pixel, as the slots show now.
    const Image& image() const;

private:
    const PictureSet& pictures_;
    SlotViews views_{};
    mutable SlotSet stale_;
    mutable Image image_;
};

} // namespace zdrhacek::scene
