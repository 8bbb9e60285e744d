// The scene as assistive technology reads it: the texts of the wall and its 16
// window slots, and how often a slot's changes are announced.
//
// Every front end (Qt, Win32, the web page) exposes the scene as one element with 16 push-button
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
// however fast the clock ticks, and never loses the latest state. A change
// waits until the front end next asks what is due: at once after the handler
// that made it, so the saw and the move of one tick make one announcement;
// a slot announced less than Interval ago waits until its time comes, and is
// then announced once, with whatever it shows then. Time is pushed in by the
// front end, in milliseconds of any steady clock.
class Announcer {
public:
    static constexpr std::int64_t Interval = 250;

    // These slots changed.
    void Changed(const scene::SlotSet& changed) { waiting_ |= changed; }
    // The waiting slots that may be announced at `now`: announce them now.
    scene::SlotSet Due(std::int64_t now);
    // Milliseconds from `now` until the next waiting slot is due (0: now), or
    // -1 if none waits: when to ask Due again.
    std::int64_t NextDueIn(std::int64_t now) const;

private:
    bool mayAnnounce(int slot, std::int64_t now) const;

    std::array<std::int64_t, N> last_{};
    std::array<bool, N> announced_{};
    scene::SlotSet waiting_;
};

} // namespace zdrhacek::accessible
