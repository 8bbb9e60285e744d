// The menu tree, the help and about texts, and the command handlers with the pause-around rule.
#include "logic/main_window/menu.h"
#include "support/fake_controls.h"
#include "support/fake_host.h"

#include <gtest/gtest.h>

namespace zdrhacek::test {
namespace {

using K = Call::Kind;

// Records the opener's steps with the clock's state at each; the modal run
// can act like the dialog (store a speed) and raise the activation events.
class FakeDialog : public SpeedDialogOpener {
public:
    // Holds the rig by reference, so the dialog must not outlive it; in MenuRig it is a member of
    // that same rig.
    explicit FakeDialog(Rig& r) : r_(r) {}
    // Writes the stored speed into the step itself, so a test can tell which speed a given opening
    // started from.
    void Load() override { steps.push_back("load " + std::to_string(r_.state.Rychlost)); }
    // The step is recorded before the deactivation event is raised, so "show paused" proves that
    // the command had already stopped the clock by itself and did not leave that to
    // Form_Deactivate.
    void ShowModal() override {
        steps.push_back(std::string("show ") + (r_.host.clock.Enabled() ? "running" : "paused"));
        if (activationAround)
            r_.game.Form_Deactivate();
        // The speed is stored between the two activation events, so Form_Activate already runs
        // with the new value in the state.
        r_.state.Rychlost = stores;
        if (activationAround)
            r_.game.Form_Activate();
    }
    void Hide() override { steps.push_back("hide"); }

    // Grows over several openings and is not cleared: the first run fills indexes 0 to 2 with
    // load, show and hide, so the second run's load is at index 3.
    std::vector<std::string> steps;
    std::int16_t stores = 250;
    // When true, the modal run also raises the main form's deactivate and activate events; the
    // outcome of a command must be the same either way.
    bool activationAround = false;

private:
    Rig& r_;
};

struct MenuRig : Rig {
    // The base Rig is complete before this member is built, so passing *this is valid. The order
    // of the two members matters too, since menu is given a reference to dialog.
    FakeDialog dialog{*this};
    MenuCommands menu{game, dialog};
};

TEST(MenuTree, CaptionsShortcutsAndOrder) {
    // Columns are name, caption and shortcut, with an empty string for an item that shows no
    // shortcut. The rows must stay in the tree's order, because the parent check below works by
    // index.
    const char* expected[][3] = {
        {"mnuHra", "&Hra", ""},
        {"mnuHraNovaHra", "&Nová hra", "Ctrl+N"},
        {"mnuHraNastaveni", "Na&stavení...", "Ctrl+S"},
        {"mnuHraPauza", "&Pauza", "Ctrl+P"},
        {"mnuHraKonec", "&Konec", "Ctrl+K"},
        {"mnuNapoveda", "Nápo&věda", ""},
        {"mnuNapovedaNapoveda", "&Nápověda", "F1"},
        {"mnuNapovedaOProgramu", "&O programu...", ""},
    };
    // Fatal on purpose: the loop runs to the tree's size and would read past the end of expected
    // if the tree were longer.
    ASSERT_EQ(kMenuTree.size(), std::size(expected));
    for (std::size_t i = 0; i < kMenuTree.size(); ++i) {
        EXPECT_EQ(kMenuTree[i].name, expected[i][0]);
        EXPECT_EQ(kMenuTree[i].caption, expected[i][1]);
        EXPECT_EQ(kMenuTree[i].shortcut, expected[i][2]);
        // The menu field is the index of the parent row, or -1 for a top menu. Rows 0 and 5 are
        // top menus, rows 1 to 4 hang under 0, and rows 6 and 7 under 5.
        EXPECT_EQ(kMenuTree[i].menu, i == 0 || i == 5 ? -1 : (i < 5 ? 0 : 5));
    }
    // Row 3 is the pause item, whose caption changes at run time; its starting caption has to be
    // the same text as the shared constant.
    EXPECT_EQ(kMenuTree[3].caption, texts::PauseDesignCaption);
}

TEST(Texts, HelpAndAboutAreExact) {
    EXPECT_EQ(texts::HelpText(),
              "Nápověda ke hře \"Hlídej si svého Zdrháčka\"\r\n\r\n"
              "Cílem hry je nenechat zločince Zdrháčka uprchnout z věznice na Mírově. Zdrháček se "
              "snaží přepilovat mříže, kde se dá, ty je po něm spravuješ klikáním na příslušná "
              "okna.\r\n\r\n   Hodně zábavy!");
    const std::string about = texts::AboutText();
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test; the same form checks the contact lines below.
    EXPECT_EQ(about.rfind("O programu \"Hlídej si svého Zdrháčka\"\r\n\r\nAutor: ", 0), 0u);
    const std::string tail = "\" je v názvu, hra \"Hlídej si svého Zdrháčka\" je od jiného "
                             "tvůrce a není rasisticky motivovaná.";
    // Must stop the test if it fails: the sizes are unsigned, so the subtraction in the next line
    // would wrap and substr would throw.
    ASSERT_GE(about.size(), tail.size());
    EXPECT_EQ(about.substr(about.size() - tail.size()), tail);
    // Heading, empty line, three contact lines, empty line, the note.
    std::vector<std::string> lines;
    std::size_t at = 0;
    // Cuts at each CR LF pair and goes on two characters later. What follows the last break is
    // added after the loop, so the seven lines expected mean exactly six breaks.
    for (std::size_t nl; (nl = about.find("\r\n", at)) != std::string::npos; at = nl + 2)
        lines.push_back(about.substr(at, nl - at));
    lines.push_back(about.substr(at));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2].rfind("Autor: ", 0), 0u);
    EXPECT_EQ(lines[3].rfind("Email: ", 0), 0u);
    EXPECT_EQ(lines[4].rfind("WWW: ", 0), 0u);
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6].rfind("Jediná podobnost s hrou \"", 0), 0u);
    // The search starts at the last character, so a line feed there is the one thing it can find.
    // The text is known not to be empty from the size check above.
    EXPECT_EQ(about.find('\n', about.size() - 1), std::string::npos) << "no break at the end";
}

TEST(Texts, AboutShowsEachContactDetailOrSaysItIsNotGiven) {
    struct Case {
        // Filled in the order author, email, web address and the name of the other game, as the
        // expected texts show; an empty contact detail must come out as "neuvedeno".
        texts::AboutDetails details;
        const char* contactLines;
    } cases[] = {
        {{"Jan", "jan@zdrhacek.cz", "https://zdrhacek.cz", "Hra"},
         "Autor: Jan\r\nEmail: jan@zdrhacek.cz\r\nWWW: https://zdrhacek.cz\r\n"},
        {{"Jan", "jan@zdrhacek.cz", "", "Hra"},
         "Autor: Jan\r\nEmail: jan@zdrhacek.cz\r\nWWW: neuvedeno\r\n"},
        {{"", "", "", "Hra"}, "Autor: neuvedeno\r\nEmail: neuvedeno\r\nWWW: neuvedeno\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contactLines);
        EXPECT_EQ(texts::AboutText(c.details),
                  std::string("O programu \"Hlídej si svého Zdrháčka\"\r\n\r\n") + c.contactLines +
                      "\r\nJediná podobnost s hrou \"Hra\" je v názvu, hra \"Hlídej si svého "
                      "Zdrháčka\" je od jiného tvůrce a není rasisticky motivovaná.");
    }
}

TEST(Menu, HelpAndAboutPauseAroundTheBoxAndAlwaysEndRunning) {
    struct Case {
        Command command;
        int style;
        const char* title;
    } boxes[] = {{Command::Help, 64, "Nápověda"}, {Command::About, 0, "O programu..."}};
    for (const Case& box : boxes) {
        // A game that was already paused must also be running after the box closes: the command
        // does not bring back the earlier pause.
        for (bool pausedBefore : {false, true}) {
            SCOPED_TRACE(::testing::Message() << box.title << " paused " << pausedBefore);
            MenuRig r;
            r.game.Form_Load();
            if (pausedBefore)
                r.game.mnuHraPauza_Click();
            // Kept to show that no new game began: the prisoner must still be at the same window
            // afterwards, and no Randomize call may appear.
            const int prisoner = r.state.AktivniOkno;
            // Drops the calls made while setting up, so the checks below see just what the command
            // itself did.
            r.host.calls.clear();
            r.menu.Run(box.command);
            const auto msgs = r.host.of(K::MsgBox);
            ASSERT_EQ(msgs.size(), 1u);
            EXPECT_EQ(msgs[0].number, box.style);
            EXPECT_EQ(msgs[0].title, box.title);
            // The recorded call carries the state as it was when the box opened, which is how the
            // pause can be seen although the clock runs again by now.
            EXPECT_FALSE(msgs[0].state.enabled) << "the game stands still under the box";
            EXPECT_TRUE(r.host.clock.Enabled());
            EXPECT_EQ(r.host.caption, "Pauza");
            EXPECT_EQ(r.state.AktivniOkno, prisoner) << "no new game";
            EXPECT_TRUE(r.host.of(K::Randomize).empty());
        }
    }
}

TEST(Menu, SettingsAlwaysStartsANewGameAtTheStoredSpeed) {
    for (bool pausedBefore : {false, true}) {
        for (bool activation : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << "paused " << pausedBefore << " activation " << activation);
            MenuRig r;
            r.game.Form_Load();
            // Two bars at window 4 mark the old game; finding six there afterwards shows that the
            // board was reset.
            r.state.Mrize.Set(4, 2);
            if (pausedBefore)
                r.game.mnuHraPauza_Click();
            r.dialog.activationAround = activation;
            r.menu.Run(Command::Settings);
            // 500 is the speed in force after Form_Load, and the steps must be identical with and
            // without the activation events.
            EXPECT_EQ(r.dialog.steps,
                      (std::vector<std::string>{"load 500", "show paused", "hide"}));
            EXPECT_EQ(r.state.Mrize(4), 6) << "a new game";
            EXPECT_EQ(r.host.clock.Interval(), 250);
            EXPECT_TRUE(r.host.clock.Enabled());
            EXPECT_EQ(r.host.caption, "Pauza");
            // A second run on the same rig shows that the 250 stored by the first reached the
            // state and not just the clock.
            r.menu.Run(Command::Settings);
            EXPECT_EQ(r.dialog.steps[3], "load 250") << "the stored speed shows next time";
        }
    }
}

TEST(Menu, NewGameNeitherPausesNorTouchesTheCaption) {
    MenuRig r;
    r.game.Form_Load();
    r.game.mnuHraPauza_Click();
    r.host.calls.clear();
    r.menu.Run(Command::NewGame);
    EXPECT_TRUE(r.host.of(K::Caption).empty());
    EXPECT_TRUE(r.host.clock.Enabled());
    // The caption is still the one set by pausing, although the new game has started the clock.
    EXPECT_EQ(r.host.caption, "Spustit");
}

TEST(Menu, PauseTogglesAndEndEndsInAnyState) {
    MenuRig r;
    r.game.Form_Load();
    r.menu.Run(Command::Pause);
    EXPECT_FALSE(r.host.clock.Enabled());
    EXPECT_EQ(r.host.caption, "Spustit");
    r.host.calls.clear();
    r.menu.Run(Command::End);
    // The whole list is compared, so ending from the paused state must not make another recorded
    // host call, such as a caption change, before the end.
    EXPECT_EQ(r.host.kinds(), (std::vector<K>{K::End}));
}

// The key each menu item shows is the key the core binds: "Ctrl+" and a
// letter, or a function key, with nothing else held.
TEST(Menu, EachShownShortcutIsTheBoundKey) {
    for (const MenuItem& item : kMenuTree) {
        SCOPED_TRACE(std::string(item.name));
        std::string_view text = item.shortcut;
        // An item without a shown shortcut must not have a hidden binding either: its key has to
        // be Key::Other.
        if (text.empty()) {
            EXPECT_EQ(item.keys.key, Key::Other);
            continue;
        }
        Modifiers held;
        if (text.starts_with("Ctrl+")) {
            held = Modifiers::Ctrl;
            text.remove_prefix(5);
        }
        // "Ctrl+N" has lost its prefix here, leaving "N" for LetterKey; "F1" is matched whole.
        // Anything else becomes Key::Other, which the next check rejects.
        const Key key = text == "F1" ? Key::F1 : text.size() == 1 ? LetterKey(text[0]) : Key::Other;
        EXPECT_NE(key, Key::Other) << "a key this program does not use: " << item.shortcut;
        EXPECT_EQ(item.keys.key, key);
        EXPECT_EQ(item.keys.held, held);
        // Closes the circle: the key read from the shown text must lead back to the command of the
        // same item.
        EXPECT_EQ(ShortcutCommand(key, held), item.command);
    }
}

// The real dialog logic over fake controls, opened and closed as a front end does.
class RealDialog : public SpeedDialogOpener {
public:
    explicit RealDialog(GameState& state) : state_(state) {}
    // Builds new controls for each opening, so a dialog discarded earlier leaves nothing behind
    // for the next one.
    void Load() override {
        controls = std::make_unique<FakeSpeedDialog>(state_);
        controls->form.Form_Load();
    }
    // Runs the test's script in place of a user and returns when it ends; with no script set, the
    // dialog closes at once.
    void ShowModal() override {
        if (whileOpen)
            whileOpen(*controls);
    }
    // Form_Unload runs before the controls are destroyed, since the form belongs to them. It runs
    // after Abandon as well, so a discarded form must not store anything here.
    void Hide() override {
        if (controls)
            controls->form.Form_Unload();
        controls.reset();
    }
    // FakeDialog does without this override, so the interface supplies a default. Here the form is
    // told to discard its value but stays alive, because the script may still be using the
    // controls.
    void Abandon() override {
        if (controls)
            controls->form.Discard();
    }
    std::function<void(FakeSpeedDialog&)> whileOpen;
    // Exists from Load until Hide and is null otherwise, hence the checks before use.
    std::unique_ptr<FakeSpeedDialog> controls;

private:
    GameState& state_;
};

// Konec while the speed dialog is open (its shortcut key works there) ends the
// program and stores nothing, as on every other end; any other command waits.
TEST(Menu, EndWhileTheSpeedDialogIsOpenStoresNothing) {
    EXPECT_TRUE(RunsWhileModalOpen(Command::End));
    for (Command other :
         {Command::NewGame, Command::Settings, Command::Pause, Command::Help, Command::About})
        EXPECT_FALSE(RunsWhileModalOpen(other));

    Rig r;
    RealDialog dialog(r.state);
    MenuCommands menu(r.game, dialog);
    r.game.Form_Load();
    dialog.whileOpen = [&](FakeSpeedDialog& d) {
        d.selectAll();
        d.type(u"2500");
        // Makes sure the typed speed really arrived; otherwise the unchanged 500 at the end would
        // prove nothing.
        ASSERT_EQ(d.value, 2500);
        r.host.calls.clear();
        // Runs inside the outer Settings command, which is still waiting in ShowModal, so the two
        // runs on the same menu object are nested.
        menu.Run(Command::End);
        EXPECT_EQ(r.host.kinds(), (std::vector<K>{K::End}));
        d.closeBox(); // the platform may still close it on the way out
    };
    menu.Run(Command::Settings);
    EXPECT_EQ(r.state.Rychlost, 500) << "the end stored the dialog's speed";

    // Closed the ordinary way, the same dialog stores as always.
    dialog.whileOpen = [](FakeSpeedDialog& d) {
        d.selectAll();
        d.type(u"2500");
        d.closeBox();
    };
    // Uses the same dialog and menu objects as the ended run, so it also shows that the earlier
    // discard does not carry over.
    menu.Run(Command::Settings);
    EXPECT_EQ(r.state.Rychlost, 2500);
}

} // namespace
} // namespace zdrhacek::test
