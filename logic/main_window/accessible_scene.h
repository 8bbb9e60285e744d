// The scene as assistive technology reads it: the texts of the wall and its 16
// window slots, and how often a slot's changes are announced.
//
// Both desktop front ends expose the scene as one element with 16 push-button
// children, one per slot in slot order, named and described by these texts,
// whose default action is a click on the slot. The texts are Czech, UTF-8.
#pragma once

#include "logic/main_window/scene.h"
#include "logic/main_window/scene_image.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zdrhacek::accessible {

// "Prison wall": the scene element itself.
inline constexpr std::string_view SceneName = "Vězeňská zeď";
// The name of the slots' one action, "Press" as the desktops say for buttons.
inline constexpr std::string_view PressActionName = "Stisknout";

// "Okno 1" to "Okno 16" ("window"), numbered from 1 in slot order.
std::string SlotName(int slot);
// What the slot shows: "5 mříží" ("5 bars", with the Czech plural: 1 mříž,
// 2 to 4 mříže, 0 and 5 up mříží), and ", Zdrháček" when he stands there.
std::string SlotDescription(scene::SlotView view);

// Keeps announcements of slot changes to at most one per slot per Interval,
// however fast the clock ticks, and never loses the latest state: a change
// that comes too soon after the last announcement of its slot waits, and is
// announced (once, with whatever the slot shows then) when its time comes.
// Time is pushed in by the front end, in milliseconds of any steady clock.
class Announcer {
public:
    static constexpr std::int64_t Interval = 250;

    // These slots changed at `now`: the ones to announce at once.
    scene::SlotSet Changed(const scene::SlotSet& slots, std::int64_t now);
    // Milliseconds from `now` until the next waiting change is due, or -1 if
    // none waits. The front end sets a timer for it and then calls Due.
    std::int64_t NextDueIn(std::int64_t now) const;
    // The waiting changes that are due at `now`, to announce now.
    scene::SlotSet Due(std::int64_t now);

private:
    bool mayAnnounce(int slot, std::int64_t now) const;

    std::array<std::int64_t, N> last_{};
    std::array<bool, N> announced_{};
    scene::SlotSet waiting_;
};

} // namespace zdrhacek::accessible
