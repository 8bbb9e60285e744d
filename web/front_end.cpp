// The web front end's adapters: host, clock, speed dialog controls and opener.
#include "web/front_end.h"

#include "logic/game/texts.h"
#include "logic/speed_dialog/caption_fit.h"
#include "web/page_bridge.h"

#include <algorithm>
#include <string>

namespace zdrhacek::web {

namespace {

// Rgb (0xffRRGGBB) as the bytes R, G, B, A that a canvas takes.
void toPageBytes(Rgb c, std::uint8_t* out) {
    // Written byte by byte, so the order does not depend on how the machine stores a 32-bit
    // colour; alpha is fixed at opaque.
    out[0] = static_cast<std::uint8_t>(red(c));
    out[1] = static_cast<std::uint8_t>(green(c));
    out[2] = static_cast<std::uint8_t>(blue(c));
    out[3] = 255;
}

void appendJsonString(std::u16string& out, std::u16string_view s) {
    out += u'"';
    // Only the quote and the backslash get a backslash in front; every other unit is copied as it
    // is.
    for (char16_t c : s) {
        if (c == u'"' || c == u'\\')
            out += u'\\';
        out += c;
    }
    out += u'"';
}

void appendNumber(std::u16string& out, int n) {
    for (char c : std::to_string(n))
        out += static_cast<char16_t>(c);
}

void appendRect(std::u16string& out, const speed_design::Rect& r) {
    out += u'[';
    // Each number brings a comma, and the closing bracket then overwrites the last one: 8, 72, 65,
    // 65 grows to [8,72,65,65, and ends as [8,72,65,65].
    for (int v : {r.left, r.top, r.width, r.height}) {
        appendNumber(out, v);
        out += u',';
    }
    out.back() = u']';
}

// Appends one member with a comma after it, so another member must follow; designJson() puts
// hscRychlost after the three labels.
void appendLabel(std::u16string& out, const char16_t* name, const speed_design::Label& l,
                 speed_design::Named names) {
    out += u'"';
    out += name;
    out += u"\":{\"place\":";
    appendRect(out, l.place);
    out += u",\"text\":";
    appendJsonString(out, l.text);
    out += l.align == speed_design::Align::Right ? u",\"align\":\"right\"" : u",\"align\":\"left\"";
    // The control it names for assistive technology.
    out += names == speed_design::Named::ScrollBar ? u",\"names\":\"hscRychlost\"},"
                                                   : u",\"names\":\"txtRychlost\"},";
}

// The page's text widths in its dialog font, in CSS pixels.
class PageTextMeasure final : public TextMeasure {
public:
    int TextWidth(std::u16string_view text, double size) const override {
        return page::textWidth(text.data(), static_cast<int>(text.size()), size);
    }
};

// The dialog's design values, as the page builds it from them, with the font
// size at which every caption fits (the box keeps 1 px of border and 2 px of
// padding each side, the button 2 px of border).
std::u16string designJson() {
    using namespace speed_design;
    // The widths taken off are 2 * 1 + 2 * 2 = 6 px for the box and 2 * 2 = 4 px for the button,
    // both sides together.
    const double fontSize =
        FitCaptionFont(PageTextMeasure{}, {12, 0.5, 8}, {0, 2 * 1 + 2 * 2, 2 * 2});
    std::u16string j = u"{\"fontSize\":";
    // std::to_string writes six decimals, so a size of 11.5 goes out as 11.500000, the same number
    // to a JSON reader.
    for (char c : std::to_string(fontSize))
        j += static_cast<char16_t>(c);
    j += u",\"title\":";
    appendJsonString(j, Title);
    j += u",\"width\":";
    appendNumber(j, ClientWidth);
    j += u",\"height\":";
    appendNumber(j, ClientHeight);
    j += u',';
    appendLabel(j, u"lblRychlost", lblRychlost, lblRychlostNames);
    appendLabel(j, u"lblMin", lblMin, lblMinNames);
    appendLabel(j, u"lblMax", lblMax, lblMaxNames);
    j += u"\"hscRychlost\":{\"place\":";
    appendRect(j, hscRychlost);
    j += u",\"min\":";
    appendNumber(j, hscMin);
    j += u",\"max\":";
    appendNumber(j, hscMax);
    j += u",\"smallChange\":";
    appendNumber(j, hscSmallChange);
    j += u",\"largeChange\":";
    appendNumber(j, hscLargeChange);
    j += u",\"value\":";
    appendNumber(j, hscStart);
    j += u"},\"txtRychlost\":{\"place\":";
    appendRect(j, txtRychlost);
    j += u",\"maxLength\":";
    appendNumber(j, txtMaxLength);
    j += u"},\"cmdOk\":{\"place\":";
    appendRect(j, cmdOk);
    j += u",\"text\":";
    appendJsonString(j, cmdOkText);
    // The first brace closes cmdOk, the second the whole object.
    j += u"}}";
    return j;
}

} // namespace

// --- clock

void PageClock::arm(int ms) {
    // A handler still running when the game ends may set the clock again; this test keeps that
    // from starting the page's timer. disarm() has no such test, so stopping works after the end
    // too.
    if (!ended)
        page::armClock(ms);
}

void PageClock::disarm() {
    page::disarmClock();
}

// --- speed dialog controls

std::u16string PageTextBox::Text() const {
    char16_t buffer[64];
    // The returned count sets the length, not a terminator, so it must lie in 0..64.
    const int n = page::readSpeedText(buffer, 64);
    return std::u16string(buffer, static_cast<std::size_t>(n));
}

void PageTextBox::SetText(std::u16string_view text) {
    // An input's maxlength limits typing, not text set by code, so the cut is made here: with a
    // limit of 4, "12345" becomes "1234".
    const std::u16string_view cut = text.substr(0, speed_design::txtMaxLength);
    page::writeSpeedText(cut.data(), static_cast<int>(cut.size()));
    // The change event is raised by hand after the page has the new text. Until PageSpeedDialog's
    // constructor body sets form, writes raise no event.
    if (form)
        form->txtRychlost_Change();
}

void PageTextBox::SetSelection(int from, int to) {
    page::selectSpeedText(from, to);
}

void PageTextBox::SetFocus() {
    page::focusSpeedText();
}

std::int16_t PageScrollBar::Min() const {
    return speed_design::hscMin;
}

std::int16_t PageScrollBar::Max() const {
    return speed_design::hscMax;
}

void PageScrollBar::SetValue(std::int16_t value) {
    // An unchanged value raises no event, so a change handler that writes the same value back ends
    // the chain here.
    if (value == value_)
        return;
    // Stored before the handler runs, so that Value() already gives the new value there and a
    // nested SetValue() compares with it.
    value_ = value;
    page::showScrollValue(value_);
    if (form)
        form->hscRychlost_Change();
}

void PageScrollBar::Move(int value) {
    // Clamped as an int before narrowing: 70000 cut to 16 bits first would turn into 4464 and
    // could pass as a real position.
    SetValue(static_cast<std::int16_t>(std::clamp<int>(value, Min(), Max())));
}

void PageDialogWindow::Close() {
    // Hide() calls Close() on a dialog the player may have closed already; Form_Unload must not
    // run twice for it.
    if (closed)
        return;
    // Set before Form_Unload, so a Close() made from inside that handler returns at once. The form
    // and activation pointers are used unchecked below: the constructor of PageSpeedDialog and
    // Load() must have set them.
    closed = true;
    form->Form_Unload();
    page::closeSpeedDialog();
    // Activation goes back to the owner, the main window.
    activation->Hidden(ActivationTracker::Window::SpeedDialog);
}

// The form takes references to the three controls, which are declared before it and so are built
// first. The controls in turn point back at this object's own form, so a loaded dialog must stay
// at one address; the opener keeps it on the heap.
PageSpeedDialog::PageSpeedDialog(GameState& state) : form(state, txtRychlost, hscRychlost, window) {
    txtRychlost.form = &form;
    hscRychlost.form = &form;
    window.form = &form;
}

// --- the opener

void WebSpeedDialogOpener::Load() {
    // Loading twice keeps the first dialog and what its controls hold.
    if (dialog_)
        return;
    dialog_ = std::make_unique<PageSpeedDialog>(state_);
    dialog_->window.activation = &activation_;
    // The page's controls are created before Form_Load, which can then write to them.
    page::createSpeedDialog(designJson().c_str());
    dialog_->form.Form_Load();
}

void WebSpeedDialogOpener::ShowModal() {
    // A dialog that was closed but not yet destroyed is thrown away, so the Load() below builds a
    // fresh one; one loaded and never closed is shown as it stands.
    if (dialog_ && dialog_->window.closed)
        Hide();
    Load();
    // Counts as open until this call returns, so Modal() holds back clicks and scene keys for the
    // whole run.
    ModalScope modal(modal_);
    activation_.Activated(ActivationTracker::Window::SpeedDialog);
    // run() shows the dialog, and Form_Activate comes from the page once it is
    // shown; the call returns when the dialog has closed.
    page::runSpeedDialog();
}

void WebSpeedDialogOpener::Abandon() {
    // Only the form is told; the dialog object stays loaded until Hide().
    if (dialog_)
        dialog_->form.Discard();
}

void WebSpeedDialogOpener::Hide() {
    if (!dialog_)
        return;
    // A dialog still open counts as closed now, and stores like every close.
    dialog_->window.Close();
    // The page's elements go only after Close(), whose Form_Unload may still read them, and the
    // C++ object goes last.
    page::destroySpeedDialog();
    dialog_.reset();
}

// --- the main window and host

WebFrontEnd::WebFrontEnd(GameState& state)
    : state_(state), pictures_(embeddedPictures()), scene_(pictures_), game_(state_, *this),
      activation_(game_), opener_(state_, activation_, modal_), menus_(game_, opener_),
      rgba_(static_cast<std::size_t>(scene::Width) * scene::Height * 4) {}

void WebFrontEnd::Start() {
    page::setTitle(std::string(texts::Title).c_str());
    const Image icon = pictures_.icon16.toRgb();
    std::vector<std::uint8_t> bytes(icon.pixels.size() * 4);
    for (std::size_t i = 0; i < icon.pixels.size(); ++i)
        toPageBytes(icon.pixels[i], &bytes[i * 4]);
    page::setIcon(reinterpret_cast<const std::uint32_t*>(bytes.data()), icon.width, icon.height);
    // The index in kMenuTree is the item's number on the page; SetPauseCaption() finds the item
    // again by the same index.
    for (std::size_t i = 0; i < kMenuTree.size(); ++i) {
        const MenuItem& item = kMenuTree[i];
        page::addMenuItem(static_cast<int>(i), std::string(item.caption).c_str(),
                          std::string(item.shortcut).c_str(), static_cast<int>(item.command),
                          item.menu);
    }
    // Comes last, because loading the game can call back into this host for captions, redraws and
    // the clock.
    game_.Form_Load();
}

void WebFrontEnd::Tick() {
    // A tick the page had already sent when the clock was stopped is dropped here.
    if (Ended() || !clock_.Enabled() || clock_.Interval() <= 0)
        return;
    game_.Presun_Timer();
}

void WebFrontEnd::Layout(double ratio, int deviceWidth, int deviceHeight) {
    placement_ = scene::place(ratio, deviceWidth, deviceHeight);
    const auto fills = scene::margins(placement_, deviceWidth, deviceHeight);
    // Fill i takes the five numbers from 5 * i on, so margins_ has room for six fills. The mask
    // drops the alpha byte: 0xffcf2826 becomes 0xcf2826, which also fits a positive int.
    for (std::size_t i = 0; i < fills.size(); ++i) {
        const auto& [r, colour] = fills[i];
        const int values[5] = {r.x, r.y, r.w, r.h, static_cast<int>(colour & 0xffffffu)};
        std::copy(values, values + 5, margins_.begin() + static_cast<std::ptrdiff_t>(5 * i));
    }
    whole_ = true;
    page::requestPaint();
}

void WebFrontEnd::MouseDown(int deviceX, int deviceY, int clickCount) {
    if (Ended() || Modal())
        return;
    // The browser counts the presses of a double click (2, 4, ...): the second
    // of each pair counts for nothing.
    const int slot = placement_.slotAt(deviceX, deviceY);
    if (cursor_.MousePressed(slot)) {
        cueStale_ = true;
        page::requestPaint();
    }
    // Counts 1 and 3 are presses, 2 and 4 are double clicks.
    if (clickCount >= 2 && clickCount % 2 == 0)
        clicks_.DoubleClick();
    else
        clicks_.Press(slot);
}

bool WebFrontEnd::SceneKeyPressed(int key, bool ctrlOrAlt) {
    // The range is checked before the cast, so no number outside SceneKey reaches the cursor.
    if (Ended() || Modal() || key < 0 || key > static_cast<int>(SceneKey::Press))
        return false;
    const KeyOutcome outcome = cursor_.Key(static_cast<SceneKey>(key), ctrlOrAlt);
    if (outcome.moved || outcome.cueChanged) {
        cueStale_ = true;
        page::requestPaint();
    }
    // The click comes after the cue's repaint request, so the cue can move even if the click opens
    // a message box and waits there.
    if (outcome.click >= 0)
        game_.Okna_Click(static_cast<std::int16_t>(outcome.click));
    return outcome.handled;
}

void WebFrontEnd::MouseUp(int deviceX, int deviceY) {
    // Forgets the press as well, or a press made before the box opened could pair with a release
    // after it closed.
    if (Ended() || Modal()) {
        clicks_.Cancel();
        return;
    }
    const int slot = clicks_.Release(placement_.slotAt(deviceX, deviceY));
    if (slot >= 0)
        game_.Okna_Click(static_cast<std::int16_t>(slot));
}

void WebFrontEnd::RunCommand(int command) {
    if (Ended())
        return;
    const auto c = static_cast<Command>(command);
    // While a modal window is open the main window takes no commands; only the
    // end command gets past a message box or the speed dialog, so that the game
    // can be left at any speed.
    if (Modal() && !RunsWhileModalOpen(c))
        return;
    menus_.Run(c);
}

void WebFrontEnd::CloseWindow() {
    // A message box alone does not stop the close button, but with the speed dialog loaded as well
    // as a modal window open it does nothing.
    if (Ended() || (Modal() && opener_.Dialog()))
        return;
    // Closing the window ends the game, as the end command does, also under a message box.
    End();
}

void WebFrontEnd::Prekreslit() {
    if (Ended())
        return;
    const scene::SlotSet changed = scene_.show(scene::slotViews(state_));
    // Added to, not replaced: several redraws can come before one paint, and each one's slots must
    // still be sent. The announcer gets only this call's slots, as it keeps its own pending set.
    changed_ |= changed;
    announcer_.Changed(changed);
    if (changed_.any())
        page::requestPaint();
}

std::string WebFrontEnd::SlotDescription(int slot) const {
    // at() throws for a slot outside the scene; a negative number turns into a huge index and
    // throws too.
    return accessible::SlotDescription(scene_.views().at(static_cast<std::size_t>(slot)));
}

int WebFrontEnd::AccessibleDue(double nowMs) {
    // Bit i stands for slot i: slots 0 and 3 due give 1 + 8 = 9.
    return static_cast<int>(announcer_.Due(static_cast<std::int64_t>(nowMs)).to_ulong());
}

int WebFrontEnd::AccessibleNextDueIn(double nowMs) const {
    return static_cast<int>(announcer_.NextDueIn(static_cast<std::int64_t>(nowMs)));
}

// A press action has no separate down and up, so it skips clicks_ and goes straight to the game,
// under the same guards as the mouse.
void WebFrontEnd::SlotPressed(int slot) {
    if (Ended() || Modal() || slot < 0 || slot >= N)
        return;
    game_.Okna_Click(static_cast<std::int16_t>(slot));
}

void WebFrontEnd::SlotFocused(int slot) {
    // Focus moves only the cue and never plays, so an open modal window does not hold it back.
    if (!Ended() && cursor_.MoveTo(slot)) {
        cueStale_ = true;
        page::requestPaint();
    }
}

void WebFrontEnd::copyOut(const scene::Rect& r) {
    const Image& image = scene_.image();
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            // With a width of 481, pixel (8, 72) is number 72 * 481 + 8 = 34640 and its bytes
            // start at 138560. Nothing is clipped: r must lie inside the scene.
            const std::size_t at = static_cast<std::size_t>(y) * scene::Width + x;
            toPageBytes(image.pixels[at], &rgba_[at * 4]);
        }
}

int WebFrontEnd::Paint() {
    int n = 0;
    // Refreshes a rectangle from the scene and lists it for the page. At most N slots and two cue
    // rectangles are added, which fits the N + 3 places in dirty_.
    const auto add = [&](const scene::Rect& r) {
        copyOut(r);
        dirty_[4 * n] = r.x, dirty_[4 * n + 1] = r.y, dirty_[4 * n + 2] = r.w,
                   dirty_[4 * n + 3] = r.h;
        ++n;
    };
    // The cue lies on the wall around its slot: where it was, the scene's own
    // pixels come back; where it is, it is drawn over them.
    const int cueAt = cursor_.CueShown() ? cursor_.Slot() : -1;
    if (whole_) {
        add({0, 0, scene::Width, scene::Height});
    } else {
        for (int i = 0; i < N; ++i)
            if (changed_[i])
                add(scene::SlotRects[i]);
        if (cueStale_ && cueShownAt_ >= 0)
            add(scene::cueBounds(cueShownAt_));
        // A cue that stays on its slot was added by the test above, so it is not listed twice.
        if (cueStale_ && cueAt >= 0 && cueAt != cueShownAt_)
            add(scene::cueBounds(cueAt));
    }
    // Drawn after all the copying, which would otherwise wipe it out, and on every paint that
    // shows it, stale or not.
    if (cueAt >= 0) {
        std::uint8_t bytes[4];
        toPageBytes(scene::CueColour, bytes);
        for (const scene::Rect& side : scene::cueSides(cueAt))
            for (int y = side.y; y < side.y + side.h; ++y)
                for (int x = side.x; x < side.x + side.w; ++x)
                    std::copy(bytes, bytes + 4,
                              &rgba_[(static_cast<std::size_t>(y) * scene::Width + x) * 4]);
    }
    // Remembered so that the next paint knows which cue to remove; the pending marks are cleared
    // only now that everything is in the frame.
    cueShownAt_ = cueAt;
    whole_ = cueStale_ = false;
    changed_.reset();
    return n;
}

void WebFrontEnd::MsgBox(std::string_view text, MsgBoxStyle style, std::string_view title) {
    if (Ended())
        return;
    // The scope lasts until the player answers, and its destructor lowers the count on every way
    // out.
    ModalScope modal(modal_);
    page::messageBox(std::string(text).c_str(), static_cast<int>(style),
                     std::string(title).c_str());
}

void WebFrontEnd::SetPauseCaption(std::string_view caption) {
    for (std::size_t i = 0; i < kMenuTree.size(); ++i)
        if (kMenuTree[i].command == Command::Pause)
            page::setMenuCaption(static_cast<int>(i), std::string(caption).c_str());
}

void WebFrontEnd::End() {
    if (Ended())
        return;
    // Set first, so that nothing called from here on can arm the clock again. Code further up the
    // stack still runs to its end, and the Ended() tests turn its later redraws and message boxes
    // into nothing.
    clock_.ended = true;
    clock_.SetEnabled(false);
    page::disarmClock();
    page::showEnded();
}

} // namespace zdrhacek::web
