// The main window's core: events in, the game's handlers, and what the front end repaints.
#include "logic/main_window/core.h"

namespace zdrhacek {

MainWindowCore::MainWindowCore(GameState& state, FrontEnd& frontEnd, const PictureSet& pictures)
    : state_(state), frontEnd_(frontEnd), host_(*this), opener_(*this), game_(state_, host_),
      activation_(game_), menus_(game_, opener_), image_(pictures),
      placement_(scene::place(1, scene::Width, scene::Height)) {}

void MainWindowCore::Start() {
    game_.Form_Load();
}

void MainWindowCore::Tick() {
    if (ended_)
        return;
    // A tick the platform had queued before the clock stopped is no tick.
    const GameClock& clock = frontEnd_.Clock();
    if (!clock.Enabled() || clock.Interval() <= 0)
        return;
    // The game restarts the clock's count halfway through its tick handler:
    // the scene's repaint requests wait until the handler is done, so that
    // the count restarts as soon after the wake-up as it can.
    holdRedraw_ = true;
    game_.Presun_Timer();
    flushHeldRedraw();
}

void MainWindowCore::flushHeldRedraw() {
    holdRedraw_ = false;
    if (redrawHeld_) {
        redrawHeld_ = false;
        redraw();
    }
}

void MainWindowCore::redraw() {
    if (holdRedraw_) {
        redrawHeld_ = true;
        return;
    }
    const scene::SlotSet changed = image_.Show(scene::slotViews(state_));
    if (changed.none())
        return;
    for (int i = 0; i < N; ++i)
        if (changed.test(static_cast<std::size_t>(i)))
            invalidateScene(scene::SlotRects[static_cast<std::size_t>(i)]);
    // The announcements go out paced, once the handler that made the change
    // has returned: the saw and the move of one tick make one.
    announcer_.Changed(changed);
    if (!announceAsked_)
        announceAsked_ = frontEnd_.AnnounceSoon();
}

void MainWindowCore::AnnounceDue(std::int64_t nowMs) {
    announceAsked_ = false;
    const scene::SlotSet due = announcer_.Due(nowMs);
    if (due.any())
        frontEnd_.DescriptionsChanged(due);
    const std::int64_t next = announcer_.NextDueIn(nowMs);
    if (next >= 0)
        frontEnd_.AnnounceIn(next);
}

void MainWindowCore::Host::MsgBox(std::string_view text, MsgBoxStyle style,
                                  std::string_view title) {
    // The box shows over the scene as it stands, painted at once.
    core_.flushHeldRedraw();
    core_.releaseHeldFrame();
    if (core_.ended_)
        return;
    // A press under way when the box opened is lost with it.
    core_.clicks_.Cancel();
    ++core_.messageBoxes_;
    core_.frontEnd_.MsgBox(text, style, title);
    --core_.messageBoxes_;
    core_.modalClosed();
}

// What changes once a box or the speed dialog has closed (the new game after
// an escape or a new speed) is handed over at once: it joins the paint that
// the close brings, so that the first frame after the close shows it. The
// frames after it are paced again from there.
void MainWindowCore::modalClosed() {
    gridStarted_ = false;
    // A frame asked for before it opened has nothing left to bring: the box
    // opened over everything handed over.
    frameAsked_ = false;
}

WindowPosition centredOver(const scene::Rect& owner, WindowSize size) {
    // Halves round towards the top left, as the platforms' own centring does.
    const auto half = [](int d) { return d >= 0 ? d / 2 : -((-d + 1) / 2); };
    return {owner.x + half(owner.w - size.width), owner.y + half(owner.h - size.height)};
}

void MainWindowCore::Host::End() {
    if (core_.ended_)
        return;
    core_.ended_ = true;
    core_.frontEnd_.Clock().Stop();
    core_.frontEnd_.End();
}

void MainWindowCore::Opener::Load() {
    if (core_.dialog_ || core_.dialogMade_)
        return;
    SpeedDialogWindow& window = core_.frontEnd_.DialogWindow();
    const SpeedDialogControls controls = window.Make();
    core_.dialogMade_ = true;
    if (!controls)
        return;
    core_.dialog_.emplace(core_.state_, *controls.txtRychlost, *controls.hscRychlost,
                          *controls.form);
    core_.dialog_->Form_Load();
}

void MainWindowCore::Opener::ShowModal() {
    // A dialog closed already is gone; showing it again loads it afresh.
    if (core_.dialog_ && core_.dialog_->Unloaded())
        Hide();
    Load();
    if (!core_.dialog_ || core_.ended_)
        return;
    core_.clicks_.Cancel();
    core_.releaseHeldFrame();
    SpeedDialogWindow& window = core_.frontEnd_.DialogWindow();
    const WindowPosition at = centredOver(core_.frontEnd_.MainWindowFrame(), window.FrameSize());
    core_.speedDialogOpen_ = true;
    window.ShowModal(at.left, at.top);
    core_.speedDialogOpen_ = false;
    core_.modalClosed();
}

void MainWindowCore::Opener::Hide() {
    if (core_.dialog_) {
        // A dialog never closed counts as closed now, and stores like every close.
        core_.dialog_->Form_Unload();
        core_.dialog_.reset();
    }
    if (core_.dialogMade_) {
        core_.dialogMade_ = false;
        core_.frontEnd_.DialogWindow().Destroy();
    }
    // Activation returns to the main window, whatever the platform says.
    core_.activation_.Hidden(ActivationTracker::Window::SpeedDialog);
}

void MainWindowCore::Opener::Abandon() {
    if (core_.dialog_)
        core_.dialog_->Discard();
}

void MainWindowCore::SpeedDialogClosed() {
    if (dialog_)
        dialog_->Form_Unload();
}

void MainWindowCore::Layout(int factor, int deviceWidth, int deviceHeight) {
    const scene::Placement placed = scene::place(factor, deviceWidth, deviceHeight);
    const bool same = placed.k == placement_.k && placed.offsetX == placement_.offsetX &&
                      placed.offsetY == placement_.offsetY && deviceWidth == deviceWidth_ &&
                      deviceHeight == deviceHeight_;
    placement_ = placed;
    deviceWidth_ = deviceWidth;
    deviceHeight_ = deviceHeight;
    if (!same) {
        // The whole client area, at once: it covers whatever waited for a frame.
        heldFrame_.clear();
        frontEnd_.Invalidate({0, 0, deviceWidth, deviceHeight});
        paintOnItsWay_ = refreshUs_ > 0;
    }
}

void MainWindowCore::invalidateScene(const scene::Rect& sceneRect) {
    invalidate(placement_.toDevice(sceneRect));
}

void MainWindowCore::SetRefreshRate(double hz) {
    constexpr double Unknown = 60;
    const double rate = hz > 0 ? hz : Unknown;
    refreshUs_ = static_cast<std::int64_t>(1e6 / rate + 0.5);
}

void MainWindowCore::invalidate(const scene::Rect& r) {
    // Unpaced, or a paint already on its way (this event's own, or one due
    // now): the rectangle joins it.
    if (refreshUs_ <= 0 || paintOnItsWay_) {
        frontEnd_.Invalidate(r);
        return;
    }
    bool held = false;
    for (const scene::Rect& h : heldFrame_)
        held = held || h == r;
    if (!held)
        heldFrame_.push_back(r);
    if (frameAsked_)
        return;
    // The frames stand on a grid: each is due one refresh after the last
    // one's due time, whenever the platform painted it, so that the paint's own
    // cost does not stretch the refresh. A change after the grid's next point
    // has passed goes out at once, as that point's frame.
    const std::int64_t now = frontEnd_.FrameClockUs();
    const std::int64_t next = lastDueUs_ + refreshUs_;
    if (!gridStarted_ || next <= now) {
        lastDueUs_ = gridStarted_ ? onGrid(next, now) : now;
        gridStarted_ = true;
        releaseHeldFrame();
        return;
    }
    frameAsked_ = true;
    frameDueUs_ = next;
    frontEnd_.FrameIn(next - now);
}

// A frame handed over at `now` for the grid's point `due`: it stands at that
// point, unless the point is a whole refresh or more behind (a busy machine, a
// loop of the system's own, a pause in the changes); the grid then starts
// again from now.
std::int64_t MainWindowCore::onGrid(std::int64_t due, std::int64_t now) const {
    return now - due >= refreshUs_ ? now : due;
}

void MainWindowCore::releaseHeldFrame() {
    if (heldFrame_.empty())
        return;
    for (const scene::Rect& r : heldFrame_)
        frontEnd_.Invalidate(r);
    heldFrame_.clear();
    paintOnItsWay_ = true;
}

void MainWindowCore::FrameDue() {
    if (!frameAsked_)
        return;
    // Early by the frame clock (a platform timer on another clock, an earlier
    // request's timer after a box): the frame is asked for again, for the rest.
    const std::int64_t now = frontEnd_.FrameClockUs();
    if (now < frameDueUs_) {
        frontEnd_.FrameIn(frameDueUs_ - now);
        return;
    }
    frameAsked_ = false;
    lastDueUs_ = onGrid(frameDueUs_, now);
    releaseHeldFrame();
}

void MainWindowCore::Painted() {
    paintOnItsWay_ = false;
}

void MainWindowCore::showCue() {
    image_.SetCue(cursor_.CueShown() ? cursor_.Slot() : -1);
}

void MainWindowCore::cursorMoved(int from) {
    if (cursor_.CueShown()) {
        invalidateScene(scene::cueBounds(from));
        invalidateScene(scene::cueBounds(cursor_.Slot()));
        showCue();
    }
    frontEnd_.FocusSlot(cursor_.Slot());
}

void MainWindowCore::Press(int deviceX, int deviceY, MouseButton button, int clickCount,
                           int pointer) {
    if (ModalOpen() || ended_)
        return;
    const int slot = SlotAt(deviceX, deviceY);
    // The mouse in use: the focus cue hides, and the cursor goes on from the slot pressed.
    const int from = cursor_.Slot();
    if (cursor_.MousePressed(slot)) {
        invalidateScene(scene::cueBounds(from));
        showCue();
    }
    if (cursor_.Slot() != from)
        frontEnd_.FocusSlot(cursor_.Slot());
    if (button != MouseButton::Left)
        return;
    clicks_.Press(slot, clickCount, pointer);
}

void MainWindowCore::Release(int deviceX, int deviceY, int pointer) {
    if (ModalOpen() || ended_) {
        clicks_.Cancel();
        return;
    }
    const int slot = clicks_.Release(SlotAt(deviceX, deviceY), pointer);
    if (slot >= 0)
        game_.Okna_Click(static_cast<std::int16_t>(slot));
}

void MainWindowCore::CancelPress() {
    clicks_.Cancel();
}

void MainWindowCore::CancelPress(int pointer) {
    clicks_.Cancel(pointer);
}

namespace {
SceneKey sceneKey(Key key) {
    switch (key) {
    case Key::Left:
        return SceneKey::Left;
    case Key::Right:
        return SceneKey::Right;
    case Key::Up:
        return SceneKey::Up;
    case Key::Down:
        return SceneKey::Down;
    case Key::Home:
        return SceneKey::Home;
    case Key::End:
        return SceneKey::End;
    case Key::Space:
    case Key::Enter:
        return SceneKey::Press;
    default:
        return SceneKey::None;
    }
}
} // namespace

bool MainWindowCore::KeyDown(Key key, Modifiers held, bool autoRepeat, bool sceneFocused) {
    if (ended_)
        return false;
    const Command shortcut = ShortcutCommand(key, held);
    if (shortcut != Command::None) {
        // A held shortcut key repeats nothing: one press, one command.
        if (!autoRepeat)
            RunCommand(shortcut);
        return true;
    }
    if (!sceneFocused || ModalOpen())
        return false;
    const int from = cursor_.Slot();
    const KeyOutcome outcome = cursor_.Key(sceneKey(key), held.command(), autoRepeat);
    if (!outcome.handled)
        return false;
    if (outcome.cueChanged) {
        invalidateScene(scene::cueBounds(cursor_.Slot()));
        showCue();
    }
    if (outcome.moved)
        cursorMoved(from);
    if (outcome.click >= 0)
        game_.Okna_Click(static_cast<std::int16_t>(outcome.click));
    return true;
}

void MainWindowCore::RunCommand(Command command) {
    if (ended_ || (ModalOpen() && !RunsWhileModalOpen(command)))
        return;
    menus_.Run(command);
}

void MainWindowCore::CloseRequested() {
    // Under the speed dialog the close does nothing: closing the dialog is the
    // way on. Under a message box it ends the program, as the end command does.
    if (speedDialogOpen_ || ended_)
        return;
    menus_.mnuHraKonec_Click();
}

void MainWindowCore::Activated(ActivationTracker::Window window) {
    if (ended_)
        return;
    activation_.Activated(window);
    if (window == ActivationTracker::Window::SpeedDialog && dialog_)
        dialog_->Form_Activate();
}

void MainWindowCore::Hidden(ActivationTracker::Window window) {
    activation_.Hidden(window);
}

void MainWindowCore::AccessiblePress(int slot) {
    if (ModalOpen() || ended_ || slot < 0 || slot >= N)
        return;
    game_.Okna_Click(static_cast<std::int16_t>(slot));
}

void MainWindowCore::KeyboardFocused() {
    if (ModalOpen() || !cursor_.KeyboardFocused())
        return;
    invalidateScene(scene::cueBounds(cursor_.Slot()));
    showCue();
}

void MainWindowCore::AccessibleFocus(int slot) {
    const int from = cursor_.Slot();
    if (cursor_.MoveTo(slot))
        cursorMoved(from);
}

} // namespace zdrhacek
