// The main window's menu bar: its tree, its texts and its command handlers, free of any toolkit.
//
// A front end builds its menu bar and shortcut keys from kMenuTree and hands
// the command of the item the player chose to the core, which runs it here.
#pragma once

#include "logic/game/game.h"
#include "logic/main_window/keys.h"

#include <array>
#include <string>
#include <string_view>

namespace zdrhacek {

enum class Command {
    None, // a top-level menu: opens its drop-down
    NewGame,
    Settings,
    Pause,
    End,
    Help,
    About,
};

struct MenuItem {
    std::string_view name;     // the element name, e.g. "mnuHraNovaHra"
    std::string_view caption;  // UTF-8; "&" marks the access key
    std::string_view shortcut; // its shortcut key as the menu shows it, e.g. "Ctrl+N", "F1"
    Command command;
    int menu;     // index of the top-level item it drops from; -1 for a top-level item
    Chord keys{}; // the shortcut key itself (Key::Other: none)
};

// In display order; top-level items first in their own drop-down's order.
inline constexpr std::array<MenuItem, 8> kMenuTree{{
    {"mnuHra", "&Hra", "", Command::None, -1},
    {"mnuHraNovaHra", "&Nová hra", "Ctrl+N", Command::NewGame, 0, {Key::N, Modifiers::Ctrl}},
    {"mnuHraNastaveni", "Na&stavení...", "Ctrl+S", Command::Settings, 0, {Key::S, Modifiers::Ctrl}},
    {"mnuHraPauza", "&Pauza", "Ctrl+P", Command::Pause, 0, {Key::P, Modifiers::Ctrl}},
    {"mnuHraKonec", "&Konec", "Ctrl+K", Command::End, 0, {Key::K, Modifiers::Ctrl}},
    {"mnuNapoveda", "Nápo&věda", "", Command::None, -1},
    {"mnuNapovedaNapoveda", "&Nápověda", "F1", Command::Help, 5, {Key::F1, Modifiers::None}},
    {"mnuNapovedaOProgramu", "&O programu...", "", Command::About, 5},
}};

// The command whose shortcut is `key` with exactly `held` (Shift included),
// or Command::None: the game's shortcut keys, bound here once for every front end.
constexpr Command ShortcutCommand(Key key, Modifiers held) {
    for (const MenuItem& item : kMenuTree)
        if (item.keys.key != Key::Other && item.keys.key == key && item.keys.held == held)
            return item.command;
    return Command::None;
}

// While one of the game's own modal windows (a message box, the speed dialog)
// is open the main window takes no input, and at the fastest speeds the escape
// message is back before anyone can press a key between two boxes. So the end
// command stays within reach there: its shortcut key works while a box or the
// dialog is open (the dialog's text box leaves every shortcut of the game to
// the game), and closing the main window under a box still ends the program.
// Nothing else about those windows changes.
constexpr bool RunsWhileModalOpen(Command command) {
    return command == Command::End;
}

namespace texts {
inline constexpr std::string_view HelpTitle = "Nápověda";
inline constexpr std::string_view AboutTitle = "O programu...";
// The help and about texts, with CR LF line breaks and no break at the end.
std::string HelpText();
// The about box's variable pieces. An empty author, e-mail or web address (a
// project with no web site, say) reads NotGiven: every line keeps its label and a value.
struct AboutDetails {
    std::string_view author, email, web, similarGame;
};
inline constexpr std::string_view NotGiven = "neuvedeno";
std::string AboutText(const AboutDetails& details);
// With the details this build was configured with.
std::string AboutText();
} // namespace texts

// The settings command's view of the speed dialog (MainWindowCore conducts it).
class SpeedDialogOpener {
public:
    virtual ~SpeedDialogOpener() = default;
    // Make the dialog with its design values and run its load step; a dialog
    // already loaded stays as it is.
    virtual void Load() = 0;
    // Run it modally; returns after it has closed (closing stores the speed).
    // A dialog that is not loaded, or has closed already, is loaded afresh first.
    virtual void ShowModal() = 0;
    // Hide and unload it: nothing of it remains afterwards. A dialog still
    // loaded counts as closed now and stores the speed like every close.
    virtual void Hide() = 0;
    // The program ends, perhaps while the dialog is open (its end command
    // works there): a dialog still loaded goes without storing anything, as
    // nothing is stored on any end. Its later Hide stores nothing either.
    virtual void Abandon() {}
};

class MenuCommands {
public:
    MenuCommands(Game& game, SpeedDialogOpener& dialog) : game_(game), dialog_(dialog) {}

    void Run(Command command);

    void mnuHraNovaHra_Click();
    void mnuHraNastaveni_Click();
    void mnuHraPauza_Click() { game_.mnuHraPauza_Click(); }
    void mnuHraKonec_Click();
    void mnuNapovedaNapoveda_Click();
    void mnuNapovedaOProgramu_Click();

private:
    Game& game_;
    SpeedDialogOpener& dialog_;
};

} // namespace zdrhacek
