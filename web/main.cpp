// The web front end's entry: the one game, started when the page has loaded,
// and the functions through which the page delivers its events.
#include "web/main_window.h"

#include "logic/main_window/window_fit.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <string>

namespace {
zdrhacek::GameState state;
zdrhacek::web::MainWindow* game = nullptr;

// The loaded speed dialog's logic, or nullptr.
zdrhacek::SpeedDialog* dialog() {
    return game ? game->Core().Dialog() : nullptr;
}

// The page's keys (KeyboardEvent.code) by the numbers of zdrhacek::Key, and
// the modifier bits, for the page to read once: the numbers live here only.
std::string keyNumbers() {
    using zdrhacek::Key;
    using zdrhacek::Modifiers;
    std::string j = "{\"keys\":{";
    const auto add = [&j](std::string_view code, Key key) {
        j += '"';
        j += code;
        j += "\":";
        j += std::to_string(static_cast<int>(key));
        j += ',';
    };
    add("ArrowLeft", Key::Left);
    add("ArrowRight", Key::Right);
    add("ArrowUp", Key::Up);
    add("ArrowDown", Key::Down);
    add("Home", Key::Home);
    add("End", Key::End);
    add("Space", Key::Space);
    add(" ", Key::Space); // KeyboardEvent.key, where its code is not given
    add("Enter", Key::Enter);
    add("NumpadEnter", Key::Enter);
    add("F1", Key::F1);
    for (char c = 'A'; c <= 'Z'; ++c)
        add(std::string("Key") + c, zdrhacek::LetterKey(c));
    j.back() = '}';
    j += ",\"ctrl\":" + std::to_string(Modifiers::Ctrl);
    j += ",\"alt\":" + std::to_string(Modifiers::Alt);
    j += ",\"shift\":" + std::to_string(Modifiers::Shift);
    j += ",\"meta\":" + std::to_string(Modifiers::Meta);
    j += '}';
    return j;
}
} // namespace

extern "C" {

// The main window and its clock.
EMSCRIPTEN_KEEPALIVE void zdrhacek_tick() {
    game->Tick();
}
EMSCRIPTEN_KEEPALIVE void zdrhacek_layout(int factor, int deviceWidth, int deviceHeight) {
    game->Layout(factor, deviceWidth, deviceHeight);
}
// A press and its release at a device pixel of the canvas, by one pointer
// (the mouse 0, a finger its id), with the browser's click count (1, 2, 3,
// ...); a finger's touch cancelled.
EMSCRIPTEN_KEEPALIVE void zdrhacek_mouse_down(int deviceX, int deviceY, int clickCount,
                                              int pointer) {
    game->Press(deviceX, deviceY, clickCount, pointer);
}
EMSCRIPTEN_KEEPALIVE void zdrhacek_mouse_up(int deviceX, int deviceY, int pointer) {
    game->Release(deviceX, deviceY, pointer);
}
EMSCRIPTEN_KEEPALIVE void zdrhacek_pointer_cancel(int pointer) {
    game->PointerCancelled(pointer);
}
// Any key of the page: its number (key_numbers), the modifier bits, the
// browser's auto-repeat flag, and whether the scene has the focus; 1: the game's.
EMSCRIPTEN_KEEPALIVE int zdrhacek_key_down(int key, int held, int autoRepeat, int sceneFocused) {
    return game->KeyDown(key, held, autoRepeat != 0, sceneFocused != 0) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const char* zdrhacek_key_numbers() {
    static const std::string numbers = keyNumbers();
    return numbers.c_str();
}
// The scene for assistive technology.
EMSCRIPTEN_KEEPALIVE const char* zdrhacek_scene_name() {
    static const std::string name(zdrhacek::accessible::SceneName);
    return name.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* zdrhacek_slot_name(int slot) {
    static std::string name;
    name = zdrhacek::accessible::SlotName(slot);
    return name.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* zdrhacek_slot_description(int slot) {
    static std::string description;
    description = game->SlotDescription(slot);
    return description.c_str();
}
// The slots whose description is due now, one bit each; and in how many ms to ask again.
EMSCRIPTEN_KEEPALIVE int zdrhacek_accessible_due(double nowMs) {
    return game->AccessibleDue(nowMs);
}
EMSCRIPTEN_KEEPALIVE int zdrhacek_accessible_next(double nowMs) {
    return game->AccessibleNextDueIn(nowMs);
}
EMSCRIPTEN_KEEPALIVE void zdrhacek_slot_press(int slot) {
    game->AccessiblePress(slot);
}
EMSCRIPTEN_KEEPALIVE void zdrhacek_slot_focus(int slot) {
    game->AccessibleFocus(slot);
}
EMSCRIPTEN_KEEPALIVE int zdrhacek_cursor_slot() {
    return game->CursorSlot();
}
EMSCRIPTEN_KEEPALIVE int zdrhacek_cue_shown() {
    return game->CueShown() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void zdrhacek_command(int command) {
    game->RunCommand(command);
}
// The main window's close button.
EMSCRIPTEN_KEEPALIVE void zdrhacek_close() {
    game->CloseRequested();
}
EMSCRIPTEN_KEEPALIVE int zdrhacek_modal() {
    return game->ModalOpen() ? 1 : 0;
}

// The scene's pixels: Paint() brings in what changed and returns how many
// rectangles of the canvas to paint again, listed by dirty() as x, y, w, h
// in device pixels of the canvas. The frame is 481 x 322 RGBA bytes, of which
// changed() is the rectangle that changed, x, y, w, h in picture pixels.
EMSCRIPTEN_KEEPALIVE int zdrhacek_paint() {
    return game->Paint();
}
EMSCRIPTEN_KEEPALIVE const std::uint8_t* zdrhacek_frame() {
    return game->Frame();
}
EMSCRIPTEN_KEEPALIVE const int* zdrhacek_dirty() {
    return game->Dirty().data();
}
EMSCRIPTEN_KEEPALIVE const int* zdrhacek_changed() {
    static int changed[4];
    const auto& r = game->Changed();
    changed[0] = r.x, changed[1] = r.y, changed[2] = r.w, changed[3] = r.h;
    return changed;
}
// The margins around the scene: six fills of x, y, w, h, 0xRRGGBB in device pixels.
EMSCRIPTEN_KEEPALIVE const int* zdrhacek_margins() {
    return game->Margins().data();
}
// Where the scene lies on the canvas: k, offset x, offset y in device pixels.
EMSCRIPTEN_KEEPALIVE int zdrhacek_placement(int what) {
    const auto& p = game->Placement();
    return what == 0 ? p.k : what == 1 ? p.offsetX : p.offsetY;
}

// The scene's size in picture pixels (0 width, 1 height), and its slots:
// how many, and their rectangles as x, y, w, h in picture pixels.
EMSCRIPTEN_KEEPALIVE int zdrhacek_scene_size(int what) {
    return what == 0 ? zdrhacek::scene::Width : zdrhacek::scene::Height;
}
EMSCRIPTEN_KEEPALIVE int zdrhacek_slot_count() {
    return zdrhacek::N;
}
EMSCRIPTEN_KEEPALIVE const int* zdrhacek_slot_rects() {
    static const auto rects = [] {
        std::array<int, 4 * zdrhacek::N> all{};
        for (int i = 0; i < zdrhacek::N; ++i) {
            const auto& r = zdrhacek::scene::SlotRects[static_cast<std::size_t>(i)];
            const int values[4] = {r.x, r.y, r.w, r.h};
            std::copy(values, values + 4, all.begin() + 4 * i);
        }
        return all;
    }();
    return rects.data();
}
// How large the window's scene is drawn in a page area of areaWidth x
// areaHeight CSS pixels, the window's frame taking frameWidth x frameHeight,
// its window slots at least smallestSlot CSS pixels (0: any size): k, the
// client area's CSS width and height, and 1 when crisp (window_fit.h).
EMSCRIPTEN_KEEPALIVE const double* zdrhacek_fit_window(double ratio, double areaWidth,
                                                       double areaHeight, double frameWidth,
                                                       double frameHeight, double smallestSlot) {
    static double fit[4];
    const auto f = zdrhacek::scene::fitWindow(ratio, areaWidth, areaHeight, frameWidth, frameHeight,
                                              smallestSlot);
    fit[0] = f.k, fit[1] = f.clientWidth, fit[2] = f.clientHeight, fit[3] = f.crisp ? 1 : 0;
    return fit;
}
// Where the game's rule places a window of width x height over the owner's
// rectangle (the page's modal windows, again at every re-layout): left, top.
EMSCRIPTEN_KEEPALIVE const int* zdrhacek_centred_over(int x, int y, int w, int h, int width,
                                                      int height) {
    static int at[2];
    const auto p = zdrhacek::centredOver({x, y, w, h}, {width, height});
    at[0] = p.left, at[1] = p.top;
    return at;
}
// The keyboard brought the focus to the scene: the cue shows at once.
EMSCRIPTEN_KEEPALIVE void zdrhacek_scene_focused() {
    game->KeyboardFocused();
}

// The speed dialog's events.
// Shown, the dialog is the active window.
EMSCRIPTEN_KEEPALIVE void zdrhacek_dialog_activated() {
    game->Core().Activated(zdrhacek::ActivationTracker::Window::SpeedDialog);
}
EMSCRIPTEN_KEEPALIVE void zdrhacek_dialog_text_changed() {
    if (auto* d = dialog())
        d->txtRychlost_Change();
}
EMSCRIPTEN_KEEPALIVE int zdrhacek_dialog_key_press(int code) {
    auto* d = dialog();
    return d && d->txtRychlost_KeyPress(static_cast<char16_t>(code)) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void zdrhacek_dialog_scroll_to(int value) {
    if (auto* bar = game->DialogWindow().Bar())
        bar->Move(value);
}
EMSCRIPTEN_KEEPALIVE int zdrhacek_dialog_scroll_value() {
    auto* bar = game->DialogWindow().Bar();
    return bar ? bar->Value() : 0;
}
EMSCRIPTEN_KEEPALIVE void zdrhacek_dialog_ok() {
    if (auto* d = dialog())
        d->cmdOk_Click();
}
// The dialog's close box: closes it as OK does, and stores.
EMSCRIPTEN_KEEPALIVE void zdrhacek_dialog_close() {
    game->DialogWindow().Close();
}

} // extern "C"

int main() {
    game = new zdrhacek::web::MainWindow(state);
    game->Start();
    // The runtime stays: the page goes on delivering events after main has returned.
    return 0;
}
