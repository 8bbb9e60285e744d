// The web page's main window: the page's events to the core, the frame to the page.
#include "web/main_window.h"

#include "logic/game/texts.h"
#include "logic/pictures/embedded.h"
#include "web/page_bridge.h"

#include <algorithm>

namespace zdrhacek::web {

namespace {

// Rgb (0xffRRGGBB) as the bytes R, G, B, A that a canvas takes.
void toPageBytes(Rgb c, std::uint8_t* out) {
    out[0] = static_cast<std::uint8_t>(red(c));
    out[1] = static_cast<std::uint8_t>(green(c));
    out[2] = static_cast<std::uint8_t>(blue(c));
    out[3] = 255;
}

} // namespace

// Members are built in the order the header declares them, whatever the order here: pictures_
// before core_, which is given it, and core_ before dialog_. rgba_ keeps one size for good, four
// bytes for each scene pixel.
MainWindow::MainWindow(GameState& state)
    : pictures_(embeddedPictures()), core_(state, *this, pictures_), dialog_(core_),
      rgba_(static_cast<std::size_t>(scene::Width) * scene::Height * 4) {}

void MainWindow::Start() {
    page::setTitle(std::string(texts::Title).c_str());
    const Image icon = pictures_.icon16.toRgb();
    std::vector<std::uint8_t> bytes(icon.pixels.size() * 4);
    // The bytes must lie in memory as R, G, B, A; setIcon's 32-bit pointer type is only a cast
    // over them.
    for (std::size_t i = 0; i < icon.pixels.size(); ++i)
        toPageBytes(icon.pixels[i], &bytes[i * 4]);
    page::setIcon(reinterpret_cast<const std::uint32_t*>(bytes.data()), icon.width, icon.height);
    // The index in kMenuTree becomes the page's handle for the item, and SetPauseCaption uses the
    // same index later. The items are therefore added before the core starts.
    for (std::size_t i = 0; i < kMenuTree.size(); ++i) {
        const MenuItem& item = kMenuTree[i];
        page::addMenuItem(static_cast<int>(i), std::string(item.caption).c_str(),
                          std::string(item.shortcut).c_str(), static_cast<int>(item.command),
                          item.menu);
    }
    core_.Start();
}

void MainWindow::Tick() {
    core_.Tick();
}

void MainWindow::Layout(int factor, int deviceWidth, int deviceHeight) {
    canvasWidth_ = deviceWidth;
    canvasHeight_ = deviceHeight;
    // The core takes the new layout first, since the margins below are computed from its
    // Placement().
    core_.Layout(factor, deviceWidth, deviceHeight);
    const auto fills = scene::margins(core_.Placement(), deviceWidth, deviceHeight);
    for (std::size_t i = 0; i < fills.size(); ++i) {
        const auto& [r, colour] = fills[i];
        // The mask drops the alpha byte, so 0xff3a6ea5 goes over as 0x3a6ea5. Fill 1 takes
        // elements 5 to 9 of margins_.
        const int values[5] = {r.x, r.y, r.w, r.h, static_cast<int>(colour & 0xffffffu)};
        std::copy(values, values + 5, margins_.begin() + static_cast<std::ptrdiff_t>(5 * i));
    }
    // The page's canvas has been resized, which clears it: all of it again.
    whole_ = true;
    askForPaint();
}

void MainWindow::Press(int deviceX, int deviceY, int clickCount, int pointer) {
    core_.Press(deviceX, deviceY, MouseButton::Left, clickCount, pointer);
}

void MainWindow::Release(int deviceX, int deviceY, int pointer) {
    core_.Release(deviceX, deviceY, pointer);
}

bool MainWindow::KeyDown(int key, int held, bool autoRepeat, bool sceneFocused) {
    return core_.KeyDown(static_cast<Key>(key), static_cast<unsigned>(held), autoRepeat,
                         sceneFocused);
}

void MainWindow::RunCommand(int command) {
    core_.RunCommand(static_cast<Command>(command));
}

void MainWindow::CloseRequested() {
    core_.CloseRequested();
}

std::string MainWindow::SlotDescription(int slot) const {
    return accessible::SlotDescription(core_.Views().at(static_cast<std::size_t>(slot)));
}

int MainWindow::AccessibleDue(double nowMs) {
    // Starts from an empty set, so the result holds just what DescriptionsChanged adds during
    // AnnounceDue, one bit per slot: slots 0 and 5 give 33.
    described_.reset();
    core_.AnnounceDue(static_cast<std::int64_t>(nowMs));
    return static_cast<int>(described_.to_ulong());
}

int MainWindow::AccessibleNextDueIn(double nowMs) const {
    return static_cast<int>(core_.NextAnnouncementIn(static_cast<std::int64_t>(nowMs)));
}

bool MainWindow::AnnounceSoon() {
    askForPaint();
    return true;
}

void MainWindow::Invalidate(const scene::Rect& r) {
    if (Ended())
        return;
    // Device pixels of the canvas, as the core gives them; cut to the canvas.
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    // Cuts by edges, not by width: x = -5 with w = 20 becomes x = 0 with w = 15. A rectangle
    // wholly outside ends up with no area and is dropped.
    const int x1 = std::min(r.x + r.w, canvasWidth_), y1 = std::min(r.y + r.h, canvasHeight_);
    if (x1 <= x0 || y1 <= y0)
        return;
    const scene::Rect area{x0, y0, x1 - x0, y1 - y0};
    // dirty_ has room for N + 3 rectangles of four numbers. When that many are pending, the next
    // one turns the paint into a whole one, which keeps Paint() within the array.
    if (area == scene::Rect{0, 0, canvasWidth_, canvasHeight_} ||
        pending_.size() >= dirty_.size() / 4)
        whole_ = true;
    else if (std::find(pending_.begin(), pending_.end(), area) == pending_.end())
        pending_.push_back(area);
    askForPaint();
}

// One call into the page until it has painted, however many ticks change the
// scene before its next animation frame.
void MainWindow::askForPaint() {
    if (paintAsked_)
        return;
    paintAsked_ = true;
    page::requestPaint();
}

void MainWindow::copyOut(const scene::Rect& r) {
    const Image& image = core_.Frame();
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            // Frame and page bytes share one row length, scene::Width, so a pixel's index times 4
            // is its place in rgba_. There is no bounds check: `r` must lie inside the scene.
            const std::size_t at = static_cast<std::size_t>(y) * scene::Width + x;
            toPageBytes(image.pixels[at], &rgba_[at * 4]);
        }
}

int MainWindow::Paint() {
    paintAsked_ = false;
    // One rectangle for the whole canvas replaces the list, whatever has gathered in it.
    if (whole_)
        pending_.assign(1, {0, 0, canvasWidth_, canvasHeight_});
    int n = 0;
    // The bounds start inside out, so the first rectangle shown sets all four.
    int x0 = scene::Width, y0 = scene::Height, x1 = 0, y1 = 0;
    for (const scene::Rect& r : pending_) {
        const scene::Rect shown = core_.Placement().sceneUnder(r);
        if (shown.w > 0 && shown.h > 0) {
            copyOut(shown);
            x0 = std::min(x0, shown.x), y0 = std::min(y0, shown.y);
            x1 = std::max(x1, shown.x + shown.w), y1 = std::max(y1, shown.y + shown.h);
        }
        // Listed even when no scene lies under it, because the margins there still need painting.
        // Entries from `n` on are left from earlier paints.
        dirty_[4 * n] = r.x, dirty_[4 * n + 1] = r.y, dirty_[4 * n + 2] = r.w,
                   dirty_[4 * n + 3] = r.h;
        ++n;
    }
    // Scene parts {10, 20, 5, 5} and {30, 22, 10, 8} give {10, 20, 30, 10}. With no part shown,
    // the differences are negative and max makes the size 0.
    changed_ = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    whole_ = false;
    pending_.clear();
    return n;
}

void MainWindow::MsgBox(std::string_view text, MsgBoxStyle style, std::string_view title) {
    // A string_view need not end in a zero byte, so the copies supply one; they live until the
    // call returns.
    page::messageBox(std::string(text).c_str(), static_cast<int>(style),
                     std::string(title).c_str());
}

void MainWindow::SetPauseCaption(std::string_view caption) {
    for (std::size_t i = 0; i < kMenuTree.size(); ++i)
        if (kMenuTree[i].command == Command::Pause)
            page::setMenuCaption(static_cast<int>(i), std::string(caption).c_str());
}

scene::Rect MainWindow::MainWindowFrame() const {
    int r[4] = {0, 0, 0, 0};
    page::mainWindowFrame(r);
    return {r[0], r[1], r[2], r[3]};
}

void MainWindow::End() {
    page::showEnded();
}

} // namespace zdrhacek::web
