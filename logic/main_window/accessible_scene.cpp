// The slots' texts for assistive technology and the pacing of their change announcements.
#include "logic/main_window/accessible_scene.h"

#include <algorithm>

namespace zdrhacek::accessible {

std::string SlotName(int slot) {
    return "Okno " + std::to_string(slot + 1);
}

std::string SlotDescription(scene::SlotView view) {
    const int k = view.bars;
    const char* noun = k == 1 ? "mříž" : k >= 2 && k <= 4 ? "mříže" : "mříží";
    std::string text = std::to_string(k) + " " + noun;
    if (view.prisoner)
        text += ", Zdrháček";
    return text;
}

bool Announcer::mayAnnounce(int slot, std::int64_t now) const {
    // last_ starts at 0, so without the announced_ flag a slot's first change at time 100 would be
    // held back until 250.
    return !announced_[slot] || now - last_[slot] >= Interval;
}

std::int64_t Announcer::NextDueIn(std::int64_t now) const {
    std::int64_t next = -1;
    for (int i = 0; i < N; ++i) {
        if (!waiting_.test(static_cast<std::size_t>(i)))
            continue;
        // A slot announced at 1000 and asked about at 1100 is due in 150 ms; at 1300 the
        // difference is -50 and is raised to 0, since a negative result means that none waits.
        const std::int64_t in =
            announced_[i] ? std::max<std::int64_t>(0, last_[i] + Interval - now) : 0;
        if (next < 0 || in < next)
            next = in;
    }
    return next;
}

scene::SlotSet Announcer::Due(std::int64_t now) {
    scene::SlotSet due;
    for (int i = 0; i < N; ++i) {
        // A slot whose time has not come keeps its waiting bit, so a later call still returns it.
        if (!waiting_.test(static_cast<std::size_t>(i)) || !mayAnnounce(i, now))
            continue;
        due.set(static_cast<std::size_t>(i));
        waiting_.reset(static_cast<std::size_t>(i));
        last_[i] = now;
        announced_[i] = true;
    }
    return due;
}

} // namespace zdrhacek::accessible
