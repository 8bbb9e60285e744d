// The main window's menu bar: its tree, its texts and its command handlers, free of any toolkit.
//
// A front end builds its menu bar and shortcut keys from kMenuTree and hands
// the command of the item the player chose to the core, which runs it here.
#pragma once

#include "logic/game/game.h"
#include "logic/main_window/front_end.h"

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
    std::string_view shortcut; // portable key text, e.g. "Ctrl+N", "F1"; empty for none
    Command command;
    int menu; // index of the top-level item it drops from; -1 for a top-level item
};

// In display order; top-level items first in their own drop-down's order.
inline constexpr std::array<MenuItem, 8> kMenuTree{{
    {"mnuHra", "&Hra", "", Command::None, -1},
    {"mnuHraNovaHra", "&Nová hra", "Ctrl+N", Command::NewGame, 0},
    {"mnuHraNastaveni", "Na&stavení...", "Ctrl+S", Command::Settings, 0},
    {"mnuHraPauza", "&Pauza", "Ctrl+P", Command::Pause, 0},
    {"mnuHraKonec", "&Konec", "Ctrl+K", Command::End, 0},
    {"mnuNapoveda", "Nápo&věda", "", Command::None, -1},
    {"mnuNapovedaNapoveda", "&Nápověda", "F1", Command::Help, 5},
    {"mnuNapovedaOProgramu", "&O programu...", "", Command::About, 5},
}};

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
