// The menu commands and the help and about texts.
#include "ui/menu.h"

#include "game/texts.h"
#include "ui/about_config.h"

namespace zdrhacek {

namespace {
// Two of these in a row end a paragraph and leave one blank line in the message text.
constexpr std::string_view CrLf = "\r\n";
constexpr char Uvozovka = '"';

// Wraps the text in a quote mark on each side and leaves the inside untouched: abc becomes "abc",
// and an empty text gives just the two marks.
std::string vUvozovkach(std::string_view s) {
    std::string out;
    out += Uvozovka;
    out += s;
    out += Uvozovka;
    return out;
}
} // namespace

std::string texts::NapovedaText() {
    std::string t = "Nápověda ke hře ";
    t += vUvozovkach(Titulek);
    t += CrLf;
    t += CrLf;
    // The two adjacent literals join into one sentence, so the space that ends the first half must
    // stay or two words run together.
    t += "Cílem hry je nenechat zločince Zdrháčka uprchnout z věznice na Mírově. Zdrháček se "
         "snaží přepilovat mříže, kde se dá, ty je po něm spravuješ klikáním na příslušná okna.";
    t += CrLf;
    t += CrLf;
    t += "   Hodně zábavy!";
    return t;
}

std::string texts::OProgramuText() {
    std::string t = "O programu ";
    t += vUvozovkach(Titulek);
    t += CrLf;
    t += CrLf;
    t += "Autor: ";
    t += about::Autor;
    t += CrLf;
    t += "Email: ";
    t += about::Email;
    t += CrLf;
    t += "WWW: ";
    t += about::Web;
    t += CrLf;
    t += CrLf;
    t += "Jediná podobnost s hrou ";
    t += vUvozovkach(about::PodobnaHra);
    t += " je v názvu, hra ";
    t += vUvozovkach(Titulek);
    t += " je od jiného tvůrce a není rasisticky motivovaná.";
    return t;
}

// The switch has no default, so a compiler with enum warnings on can point out a new Command
// without a case here; at run time such a value does nothing, like None.
void MenuCommands::Run(Command command) {
    switch (command) {
    case Command::None:
        break;
    case Command::NovaHra:
        mnuHraNovaHra_Click();
        break;
    case Command::Nastaveni:
        mnuHraNastaveni_Click();
        break;
    case Command::Pauza:
        mnuHraPauza_Click();
        break;
    case Command::Konec:
        mnuHraKonec_Click();
        break;
    case Command::Napoveda:
        mnuNapovedaNapoveda_Click();
        break;
    case Command::OProgramu:
        mnuNapovedaOProgramu_Click();
        break;
    }
}

// A new game and nothing else: no toggle, so the Pause caption stays as it was.
void MenuCommands::mnuHraNovaHra_Click() {
    game_.Form_Load();
}

// Unlike the two message boxes, this loads its dialog before PauseAroundBefore and hides it before
// PauseAroundAfter. The new game comes last, once the pause pair is complete.
void MenuCommands::mnuHraNastaveni_Click() {
    dialog_.Load();
    game_.PauseAroundBefore();
    dialog_.ShowModal();
    dialog_.Hide();
    game_.PauseAroundAfter();
    // Every close starts a new game, at the speed the dialog stored.
    game_.Form_Load();
}

void MenuCommands::mnuHraKonec_Click() {
    game_.Host().End();
}

// The two PauseAround calls bracket the box and belong together: an early return between them
// would leave the second one out.
void MenuCommands::mnuNapovedaNapoveda_Click() {
    game_.PauseAroundBefore();
    game_.Host().MsgBox(texts::NapovedaText(), MsgBoxStyle::Information, texts::NapovedaTitulek);
    game_.PauseAroundAfter();
}

void MenuCommands::mnuNapovedaOProgramu_Click() {
    game_.PauseAroundBefore();
    game_.Host().MsgBox(texts::OProgramuText(), MsgBoxStyle::OkOnly, texts::OProgramuTitulek);
    game_.PauseAroundAfter();
}

} // namespace zdrhacek
