// The game's keys through the modal windows' shortcuts.
#include "qt/keys.h"

#include "logic/main_window/menu.h"

#include <QShortcut>

namespace zdrhacek::qt {

void bindBlockedWindowKeys(QWidget& modal, MainWindowCore& core) {
    for (const MenuItem& item : kMenuTree) {
        // An item without a game key gets no shortcut.
        if (item.keys.key == Key::Other)
            continue;
        const QKeySequence keys(
            QString::fromUtf8(item.shortcut.data(), static_cast<qsizetype>(item.shortcut.size())),
            QKeySequence::PortableText);
        // The modal window owns the shortcut, which goes with it; `core` is held by reference and
        // must outlive both.
        auto* shortcut = new QShortcut(keys, &modal);
        shortcut->setContext(Qt::ApplicationShortcut);
        const Chord chord = item.keys;
        auto run = [&core, chord] { core.KeyDown(chord.key, chord.held, false, false); };
        QObject::connect(shortcut, &QShortcut::activated, &modal, run);
        // Qt emits this signal instead of activated when several active shortcuts share the keys,
        // so both run the command.
        QObject::connect(shortcut, &QShortcut::activatedAmbiguously, &modal, run);
    }
}

} // namespace zdrhacek::qt
