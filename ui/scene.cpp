// The redraw rule, the hit test and the composed scene.
#include "ui/scene.h"

namespace zdrhacek::scene {

SlotViews Prekreslit(const mdoModule& state) {
    SlotViews views{};
    for (int i = 0; i < N; ++i)
        views[i] = {state.AktivniOkno == i, state.Mrize(i)};
    return views;
}

// at() checks the bar count: a k outside 0..6 throws std::out_of_range.
const Image& picture(const PictureSet& pictures, SlotView view) {
    return view.zdrhacek ? pictures.FazeZdrhacka.at(view.k) : pictures.FazeOken.at(view.k);
}

// Slot 0 starts at (8, 72) and is 65 px wide, so (72, 72) still hits it and (73, 72) gives -1.
int hitTest(int x, int y) {
    for (int i = 0; i < N; ++i)
        if (Okna[i].contains(x, y))
            return i;
    return -1;
}

Image compose(const PictureSet& pictures, const SlotViews& slots) {
    Image scene(Width, Height, Zed);
    scene.fill(NebeRect.x, NebeRect.y, NebeRect.w, NebeRect.h, Nebe);
    // Each gap starts on row 16, the last row of the sky strip, so no line of wall shows between
    // them.
    for (int g = PocetZubu - 1; g >= 0; --g) {
        const Rect z = Zub(g);
        scene.fill(z.x, z.y, z.w, z.h, Nebe);
    }
    for (int i = N - 1; i >= 0; --i)
        scene.blit(picture(pictures, slots[i]), Okna[i].x, Okna[i].y);
    scene.blit(pictures.Vrata, VrataRect.x, VrataRect.y);
    return scene;
}

} // namespace zdrhacek::scene
