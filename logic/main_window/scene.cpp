// The redraw rule, the hit test and the composed scene.
#include "logic/main_window/scene.h"

namespace zdrhacek::scene {

// If AktivniOkno matches no slot number, every view comes out without the prisoner.
SlotViews slotViews(const GameState& state) {
    SlotViews views{};
    for (int i = 0; i < N; ++i)
        views[i] = {state.AktivniOkno == i, state.Mrize(i)};
    return views;
}

// The reference points into `pictures`, so the set must outlive its use.
const Image& picture(const PictureSet& pictures, SlotView view) {
    return view.prisoner ? pictures.prisoner.at(view.bars) : pictures.windows.at(view.bars);
}

// Slots are 65 wide at steps of 80, so at most one matches: x = 72 is slot 0's last column, 73
// already wall.
int hitTest(int x, int y) {
    for (int i = 0; i < N; ++i)
        if (SlotRects[i].contains(x, y))
            return i;
    return -1;
}

Image compose(const PictureSet& pictures, const SlotViews& slots) {
    Image scene(Width, Height, Wall);
    scene.fill(SkyStrip.x, SkyStrip.y, SkyStrip.w, SkyStrip.h, Sky);
    for (int g = GapCount - 1; g >= 0; --g) {
        const Rect z = Gap(g);
        scene.fill(z.x, z.y, z.w, z.h, Sky);
    }
    // No slot rectangle overlaps another or the gate, so SceneImage::Composed() can later blit a
    // single slot over this image.
    for (int i = N - 1; i >= 0; --i)
        scene.blit(picture(pictures, slots[i]), SlotRects[i].x, SlotRects[i].y);
    scene.blit(pictures.gate, GateRect.x, GateRect.y);
    return scene;
}

} // namespace zdrhacek::scene
