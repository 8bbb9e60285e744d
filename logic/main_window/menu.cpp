// The menu commands and the help and about texts.
#include "logic/main_window/menu.h"

#include "logic/game/texts.h"
#include "logic/main_window/about_config.h"

namespace zdrhacek {

namespace {
constexpr std::string_view CrLf = "\r\n";
constexpr char Quote = '"';

// Quotes already inside the text are not escaped; the result is for display only.
std::string quoted(std::string_view s) {
    std::string out;
    out += Quote;
    out += s;
    out += Quote;
    return out;
}

// Returns a view, not a copy, so the text behind it must outlive the use; the callers here append
// it at once.
std::string_view orNotGiven(std::string_view detail) {
    return detail.empty() ? texts::NotGiven : detail;
}
} // namespace

std::string texts::HelpText() {
    std::string t = "Nápověda ke hře ";
    t += quoted(Title);
    t += CrLf;
    t += CrLf;
    // The two adjacent literals join into one paragraph; line breaks come only from the appended
    // CrLf pairs.
    t += "Cílem hry je nenechat zločince Zdrháčka uprchnout z věznice na Mírově. Zdrháček se "
         "snaží přepilovat mříže, kde se dá, ty je po něm spravuješ klikáním na příslušná okna.";
    t += CrLf;
    t += CrLf;
    t += "   Hodně zábavy!";
    return t;
}

std::string texts::AboutText(const AboutDetails& details) {
    std::string t = "O programu ";
    t += quoted(Title);
    t += CrLf;
    t += CrLf;
    t += "Autor: ";
    t += orNotGiven(details.author);
    t += CrLf;
    t += "Email: ";
    t += orNotGiven(details.email);
    t += CrLf;
    t += "WWW: ";
    t += orNotGiven(details.web);
    t += CrLf;
    t += CrLf;
    t += "Jediná podobnost s hrou ";
    t += quoted(details.similarGame);
    t += " je v názvu, hra ";
    t += quoted(Title);
    t += " je od jiného tvůrce a není rasisticky motivovaná.";
    return t;
}

std::string texts::AboutText() {
    // The values are matched by position, so their order must follow the fields of AboutDetails.
    return AboutText({about::Author, about::Email, about::Web, about::SimilarGame});
}

// Does not check for an open modal window itself: MainWindowCore::RunCommand filters commands
// before they get here, and a direct call skips that filter.
void MenuCommands::Run(Command command) {
    switch (command) {
    case Command::None:
        break;
    case Command::NewGame:
        mnuHraNovaHra_Click();
        break;
    case Command::Settings:
        mnuHraNastaveni_Click();
        break;
    case Command::Pause:
        mnuHraPauza_Click();
        break;
    case Command::End:
        mnuHraKonec_Click();
        break;
    case Command::Help:
        mnuNapovedaNapoveda_Click();
        break;
    case Command::About:
        mnuNapovedaOProgramu_Click();
        break;
    }
}

// A new game and nothing else: no toggle, so the Pause caption stays as it was.
void MenuCommands::mnuHraNovaHra_Click() {
    game_.Form_Load();
}

void MenuCommands::mnuHraNastaveni_Click() {
    dialog_.Load();
    game_.PauseAroundBefore();
    // Blocks until the dialog has closed; in the core, ModalOpen() is true for that time, so scene
    // input is ignored.
    dialog_.ShowModal();
    // Must come before Form_Load below: a dialog still loaded stores its speed here, and the new
    // game is to start with it.
    dialog_.Hide();
    game_.PauseAroundAfter();
    // Every close starts a new game, at the speed the dialog stored.
    game_.Form_Load();
}

void MenuCommands::mnuHraKonec_Click() {
    // Comes before End because this command also works under the open speed dialog: once
    // abandoned, the dialog stores nothing, not even in the Hide that follows when ShowModal
    // returns.
    dialog_.Abandon();
    game_.Host().End();
}

void MenuCommands::mnuNapovedaNapoveda_Click() {
    game_.PauseAroundBefore();
    // The core's host counts the open box, so of the commands only the end command gets through
    // until it returns.
    game_.Host().MsgBox(texts::HelpText(), MsgBoxStyle::Information, texts::HelpTitle);
    game_.PauseAroundAfter();
}

void MenuCommands::mnuNapovedaOProgramu_Click() {
    game_.PauseAroundBefore();
    game_.Host().MsgBox(texts::AboutText(), MsgBoxStyle::OkOnly, texts::AboutTitle);
    game_.PauseAroundAfter();
}

} // namespace zdrhacek
