// The changed-slot diff and the lazily composed scene image.
#include "logic/main_window/scene_image.h"

#include "logic/main_window/keyboard_cursor.h"

namespace zdrhacek::scene {

SceneImage::SceneImage(const PictureSet& pictures) : pictures_(pictures) {
    for (SlotView& v : views_)
        v = {false, FullBars};
    image_ = compose(pictures_, views_);
}

SlotSet SceneImage::Show(const SlotViews& views) {
    SlotSet changed;
    for (int i = 0; i < N; ++i) {
        if (views[i] == views_[i])
            continue;
        views_[i] = views[i];
        changed.set(static_cast<std::size_t>(i));
    }
    stale_ |= changed;
    return changed;
}

const Image& SceneImage::Composed() const {
    for (int i = 0; i < N; ++i) {
        if (!stale_.test(static_cast<std::size_t>(i)))
            continue;
        image_.blit(picture(pictures_, views_[i]), SlotRects[i].x, SlotRects[i].y);
    }
    stale_.reset();
    if (cueDrawn_ != cue_) {
        // The cue covers only wall: where it was, the wall comes back.
        if (cueDrawn_ >= 0)
            for (const Rect& r : cueSides(cueDrawn_))
                image_.fill(r.x, r.y, r.w, r.h, Wall);
        if (cue_ >= 0)
            drawCue(image_, cue_);
        cueDrawn_ = cue_;
    }
    return image_;
}

} // namespace zdrhacek::scene
