// Keyboard play: a cursor over the window slots, its keys, and the focus cue that shows it.
//
// Every front end translates its native keys into SceneKey and hands them to
// the core (logic/main_window/core.h), whose KeyboardCursor says whether the
// key was the scene's and which slot to click. A press at the cursor is exactly
// a click there: the core calls Okna_Click, which puts a bar back only while
// the game runs and below 6 bars.
//
// Moves follow the slots as they stand on the wall (from SlotRects): Left and
// Right go to the next slot of the same row, so in the bottom row the gate's
// gap is jumped over (13 -> 14); Up and Down go to the slot in the same column
// of the next row that has one, so columns 2 and 3 end at the middle row above
// the gate. There is no wrap: at the edge of the wall a move leaves the
// cursor where it is. Home and End go to the first and last slot of the row.
//
// The focus cue follows the desktops' convention for focus cues: hidden until
// the player uses the keyboard on the scene, hidden again when the player
// presses the mouse in the scene. Until the first scene key every pixel of the
// scene is as the pictures make it; the cue is drawn on the wall around the
// slot, never over a picture.
#pragma once

#include "logic/main_window/scene.h"

#include <array>

namespace zdrhacek {

// The keys the scene understands. Press is Space or Enter.
enum class SceneKey { None, Left, Right, Up, Down, Home, End, Press };

// What one key means to the scene.
struct KeyOutcome {
    bool handled = false;    // the scene's key: the platform must not act on it too
    bool moved = false;      // the cursor went to another slot
    bool cueChanged = false; // the cue appeared (repaint around the slot)
    int click = -1;          // the slot to click (Okna_Click), or -1
};

class KeyboardCursor {
public:
    // A key with Ctrl or Alt held belongs to the menus (their shortcuts and
    // access keys) and is never the scene's. A press that is the keyboard's
    // auto-repeat of a held key moves the cursor again, but clicks nothing: one
    // physical press of Space or Enter is one click.
    KeyOutcome Key(SceneKey key, bool ctrlOrAlt = false, bool autoRepeat = false);
    // The mouse went down in the scene, over `slot` (-1: over no slot): the cue
    // hides, and over a slot the cursor goes there for the next key. True when
    // the cue was shown (repaint around the old slot).
    bool MousePressed(int slot);
    // An assistive technology moved its focus to a slot.
    bool MoveTo(int slot);
    // The keyboard brought the focus to the scene (Tab): the cue shows at once,
    // where the cursor stands. True when it was hidden (repaint around the slot).
    bool KeyboardFocused();

    int Slot() const { return slot_; }
    bool CueShown() const { return cueShown_; }

private:
    int slot_ = 0;
    bool cueShown_ = false;
};

namespace scene {

// The slot a move key leads to from `slot`; the same slot at the wall's edge,
// and for keys that do not move.
int moveTarget(int slot, SceneKey key);

// The focus cue around a slot: a ring two pixels wide, one pixel of wall
// away from the slot's edge, in white, which stands out on the red wall.
inline constexpr Rgb CueColour = rgb(255, 255, 255);
inline constexpr int CueGap = 1;
inline constexpr int CueWidth = 2;
// The ring's outer rectangle: everything the cue covers lies inside it.
Rect cueBounds(int slot);
// The ring as four filled rectangles (top, bottom, left, right), which cover
// only wall.
std::array<Rect, 4> cueSides(int slot);
// Draws the cue into an image of the scene.
void drawCue(Image& image, int slot);

} // namespace scene
} // namespace zdrhacek
