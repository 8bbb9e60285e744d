// The keyboard cursor's moves, its keys and the focus cue's rings.
#include "logic/main_window/keyboard_cursor.h"

#include <cstdlib>

namespace zdrhacek {

namespace scene {

namespace {

// The nearest slot from `slot` in one direction, among slots with the same
// top edge (a row) or the same left edge (a column); -1 when there is none.
int nearest(int slot, int dx, int dy) {
    const Rect& from = SlotRects[slot];
    int best = -1, bestDistance = 0;
    for (int i = 0; i < N; ++i) {
        const Rect& r = SlotRects[i];
        const int along = dx != 0 ? (r.x - from.x) * dx : (r.y - from.y) * dy;
        const bool inLine = dx != 0 ? r.y == from.y : r.x == from.x;
        if (!inLine || along <= 0)
            continue;
        if (best < 0 || along < bestDistance) {
            best = i;
            bestDistance = along;
        }
    }
    return best;
}

// The first or last slot of the row `slot` stands in.
int rowEnd(int slot, int direction) {
    int end = slot;
    for (int next = nearest(end, direction, 0); next >= 0; next = nearest(end, direction, 0))
        end = next;
    return end;
}

} // namespace

int moveTarget(int slot, SceneKey key) {
    int target = -1;
    switch (key) {
    case SceneKey::Left:
        target = nearest(slot, -1, 0);
        break;
    case SceneKey::Right:
        target = nearest(slot, 1, 0);
        break;
    case SceneKey::Up:
        target = nearest(slot, 0, -1);
        break;
    case SceneKey::Down:
        target = nearest(slot, 0, 1);
        break;
    case SceneKey::Home:
        target = rowEnd(slot, -1);
        break;
    case SceneKey::End:
        target = rowEnd(slot, 1);
        break;
    default:
        break;
    }
    return target < 0 ? slot : target;
}

Rect cueBounds(int slot) {
    const Rect& s = SlotRects[slot];
    const int d = CueGap + CueWidth;
    return {s.x - d, s.y - d, s.w + 2 * d, s.h + 2 * d};
}

std::array<Rect, 4> cueSides(int slot) {
    const Rect b = cueBounds(slot);
    const int w = CueWidth;
    return {{{b.x, b.y, b.w, w},
             {b.x, b.y + b.h - w, b.w, w},
             {b.x, b.y + w, w, b.h - 2 * w},
             {b.x + b.w - w, b.y + w, w, b.h - 2 * w}}};
}

void drawCue(Image& image, int slot) {
    for (const Rect& r : cueSides(slot))
        image.fill(r.x, r.y, r.w, r.h, CueColour);
}

} // namespace scene

KeyOutcome KeyboardCursor::Key(SceneKey key, bool ctrlOrAlt, bool autoRepeat) {
    KeyOutcome out;
    if (key == SceneKey::None || ctrlOrAlt)
        return out;
    out.handled = true;
    // Any key of the scene is the keyboard in use: the cue shows from now on.
    out.cueChanged = !cueShown_;
    cueShown_ = true;
    if (key == SceneKey::Press) {
        out.click = autoRepeat ? -1 : slot_;
        return out;
    }
    const int target = scene::moveTarget(slot_, key);
    out.moved = target != slot_;
    slot_ = target;
    return out;
}

bool KeyboardCursor::MousePressed(int slot) {
    const bool wasShown = cueShown_;
    cueShown_ = false;
    if (slot >= 0 && slot < N)
        slot_ = slot;
    return wasShown;
}

bool KeyboardCursor::KeyboardFocused() {
    const bool wasHidden = !cueShown_;
    cueShown_ = true;
    return wasHidden;
}

bool KeyboardCursor::MoveTo(int slot) {
    if (slot < 0 || slot >= N || slot == slot_)
        return false;
    slot_ = slot;
    return true;
}

} // namespace zdrhacek
