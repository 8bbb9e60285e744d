// Qt's keys and modifiers in the core's words (logic/main_window/keys.h), and the
// game's keys for windows that a modal window blocks.
#pragma once

#include "logic/main_window/core.h"
#include "logic/main_window/keys.h"

#include <QKeyEvent>
#include <QWidget>

namespace zdrhacek::qt {

inline Key gameKey(int key) {
    switch (key) {
    case Qt::Key_Left:
        return Key::Left;
    case Qt::Key_Right:
        return Key::Right;
    case Qt::Key_Up:
        return Key::Up;
    case Qt::Key_Down:
        return Key::Down;
    case Qt::Key_Home:
        return Key::Home;
    case Qt::Key_End:
        return Key::End;
    case Qt::Key_Space:
        return Key::Space;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Key::Enter;
    case Qt::Key_F1:
        return Key::F1;
    default:
        return key >= Qt::Key_A && key <= Qt::Key_Z ? LetterKey(static_cast<char>(key))
                                                    : Key::Other;
    }
}

inline Modifiers heldModifiers(Qt::KeyboardModifiers held) {
    unsigned bits = Modifiers::None;
    if (held & Qt::ControlModifier)
        bits |= Modifiers::Ctrl;
    if (held & Qt::AltModifier)
        bits |= Modifiers::Alt;
    if (held & Qt::ShiftModifier)
        bits |= Modifiers::Shift;
    if (held & Qt::MetaModifier)
        bits |= Modifiers::Meta;
    return bits;
}

// Qt drops the keys of a window that a modal window blocks (the main window
// under a box that the window system never mapped, which keeps the keyboard)
// before any filter sees them, and asks only its shortcut map: there the
// modal window's own application shortcuts carry the game's keys to the core.
// They match only for a blocked window: MainWindow's filter takes every key
// that reaches a window first. Call once for each modal window made.
void bindBlockedWindowKeys(QWidget& modal, MainWindowCore& core);

} // namespace zdrhacek::qt
