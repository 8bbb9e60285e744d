// The Win32 speed dialog over the real main window: controls, keys, scroll bar, modality,
// activation, store on close.
#include "logic/speed_dialog/design.h"
#include "tests/win32/pump.h"
#include "win32/dpi.h"
#include "win32/menu_bar.h"
#include "win32/speed_dialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace zdrhacek::win32 {
namespace {

using Id = SpeedDialogWindow;

std::wstring textOf(HWND hwnd) {
    wchar_t buf[128] = {};
    GetWindowTextW(hwnd, buf, 128);
    return buf;
}

std::wstring classOf(HWND hwnd) {
    wchar_t buf[64] = {};
    GetClassNameW(hwnd, buf, 64);
    return buf;
}

struct Place {
    int left, top, width, height;
    bool operator==(const Place&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Place& p) {
        return os << "{" << p.left << "," << p.top << "," << p.width << "," << p.height << "}";
    }
};

// A design place at this DPI.
Place at(Place p, UINT dpi) {
    const double s = dpi / 96.0;
    using speed_design::scaled;
    return {scaled(p.left, s), scaled(p.top, s), scaled(p.width, s), scaled(p.height, s)};
}

// A control's rectangle in its dialog's client coordinates.
Place placeOf(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// The game with its speed dialog, as the program wires them; every box fails the test.
class SpeedDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.quitOnDestroy = false;
        window.messageBox = [](HWND, const std::wstring& text, const std::wstring&, UINT) {
            ADD_FAILURE() << "unexpected message box: " << narrowed(text);
        };
        window.onOwnActivation = [this](bool on) { activations.push_back(on); };
        window.Create();
        dialog.SetOwner(window.Hwnd(), [this](HWND h) { window.SetOwnDialog(h); });
        dialog.SetCore(&window.Core());
        window.Show(SW_SHOWNORMAL);
        test::pump(20, &window);
    }

    static std::string narrowed(const std::wstring& w) { return {w.begin(), w.end()}; }

    // Runs the settings command; `steps` runs while the dialog is shown and must close it.
    void withDialog(const std::function<void()>& steps) {
        dialog.onShown = [&] {
            shown = true;
            steps();
            if (!dialog.Closed()) {
                ADD_FAILURE() << "the steps left the dialog open";
                SendMessageW(dialog.Hwnd(), WM_CLOSE, 0, 0);
            }
        };
        SendMessageW(window.Hwnd(), WM_COMMAND,
                     MAKEWPARAM(menuId(static_cast<std::size_t>(menuIndex("mnuHraNastaveni"))), 0),
                     0);
        EXPECT_TRUE(shown);
        // Its window goes once the command has returned and the game has painted.
        EXPECT_TRUE(test::pumpUntil([&] { return dialog.Hwnd() == nullptr; }, 60000, &window));
    }

    // The dialog's own message loop, for a moment.
    void pumpDialog(DWORD ms = 10) {
        const ULONGLONG end = GetTickCount64() + ms;
        do {
            MSG msg;
            while (!dialog.Closed() && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (!dialog.Translate(msg)) {
                    TranslateMessage(&msg);
                    DispatchMessageW(&msg);
                }
            }
            if (dialog.Closed())
                return;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
        } while (GetTickCount64() < end);
    }
    void key(HWND target, WORD vk) {
        PostMessageW(target, WM_KEYDOWN, vk, 1);
        PostMessageW(target, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
        pumpDialog();
    }
    void type(wchar_t c) {
        PostMessageW(edit(), WM_CHAR, c, 1);
        pumpDialog();
    }
    void selectAll() { SendMessageW(edit(), EM_SETSEL, 0, -1); }

    HWND edit() { return dialog.Control(Id::IdEdit); }
    HWND bar() { return dialog.Control(Id::IdScrollBar); }
    HWND ok() { return dialog.Control(Id::IdOk); }
    int barValue() { return GetScrollPos(bar(), SB_CTL); }
    std::wstring pauseText() {
        wchar_t buf[64] = {};
        GetMenuStringW(window.Menu(), menuId(static_cast<std::size_t>(menuIndex("mnuHraPauza"))),
                       buf, 64, MF_BYCOMMAND);
        return buf;
    }

    GameState state;
    PictureSet pictures = drawPictures();
    SpeedDialogWindow dialog{GetModuleHandleW(nullptr), state};
    MainWindow window{GetModuleHandleW(nullptr), state, dialog, pictures};
    std::vector<bool> activations;
    bool shown = false;
};

TEST_F(SpeedDialogTest, WindowAndControlsAsDesigned) {
    withDialog([&] {
        const HWND d = dialog.Hwnd();
        EXPECT_EQ(textOf(d), L"Nastavení");
        const UINT dpi = dialog.Dpi();
        EXPECT_EQ(dpi, windowDpi(window.Hwnd())) << "laid out for its owner's screen";
        if (test::requestedDpi()) {
            EXPECT_EQ(dpi, test::requestedDpi()) << "the run's LogPixels";
        }
        RECT client;
        GetClientRect(d, &client);
        EXPECT_EQ(client.right, at({0, 0, 216, 0}, dpi).width);
        EXPECT_EQ(client.bottom, at({0, 0, 0, 113}, dpi).height);
        const LONG_PTR style = GetWindowLongPtrW(d, GWL_STYLE);
        EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME),
                  WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
        EXPECT_EQ(GetWindowLongPtrW(d, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0) << "no task-bar button";
        EXPECT_EQ(GetWindow(d, GW_OWNER), window.Hwnd());
        EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrW(d, GCLP_HICON)), window.BigIcon());

        RECT frame, owner;
        GetWindowRect(d, &frame);
        GetWindowRect(window.Hwnd(), &owner);
        EXPECT_NEAR(frame.left + frame.right, owner.left + owner.right, 1) << "centred over it";
        EXPECT_NEAR(frame.top + frame.bottom, owner.top + owner.bottom, 1);

        struct Want {
            int id;
            const wchar_t* cls;
            Place place;
            const wchar_t* text;
        };
        const Want controls[] = {
            {Id::IdRychlost, L"Static", {8, 8, 137, 17}, L"Rychlost pohybu Zdrháčka:"},
            {Id::IdScrollBar, L"ScrollBar", {8, 32, 161, 17}, L""},
            {Id::IdEdit, L"Edit", {176, 32, 33, 19}, L"500"},
            {Id::IdOk, L"Button", {80, 80, 57, 25}, L"OK"},
            {Id::IdMin, L"Static", {8, 48, 81, 17}, L"1 = rychlý"},
            {Id::IdMax, L"Static", {96, 48, 73, 17}, L"pomalý = 5000"},
        };
        for (const Want& w : controls) {
            HWND c = dialog.Control(w.id);
            ASSERT_NE(c, nullptr) << w.id;
            EXPECT_EQ(_wcsicmp(classOf(c).c_str(), w.cls), 0) << narrowed(classOf(c));
            EXPECT_EQ(placeOf(c), at(w.place, dpi)) << narrowed(w.text) << " at " << dpi << " dpi";
            EXPECT_EQ(textOf(c), w.text);
        }
        EXPECT_EQ(GetWindowLongPtrW(dialog.Control(Id::IdMin), GWL_STYLE) & SS_TYPEMASK, SS_LEFT);
        EXPECT_EQ(GetWindowLongPtrW(dialog.Control(Id::IdMax), GWL_STYLE) & SS_TYPEMASK, SS_RIGHT);
        EXPECT_EQ(GetWindowLongPtrW(bar(), GWL_STYLE) & SBS_VERT, 0);
        EXPECT_EQ(GetWindowLongPtrW(ok(), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON)
            << "not a default button";

        int lo = 0, hi = 0;
        GetScrollRange(bar(), SB_CTL, &lo, &hi);
        EXPECT_EQ(lo, 1);
        EXPECT_EQ(hi, 5000);
        EXPECT_EQ(barValue(), 500) << "the first game's speed";
        EXPECT_EQ(SendMessageW(edit(), EM_GETLIMITTEXT, 0, 0), 4);

        // Tab walks scroll bar, text box, OK; the labels take no focus.
        EXPECT_EQ(GetFocus(), edit()) << "activation puts the focus into the box";
        EXPECT_EQ(GetNextDlgTabItem(d, bar(), FALSE), edit());
        EXPECT_EQ(GetNextDlgTabItem(d, edit(), FALSE), ok());
        EXPECT_EQ(GetNextDlgTabItem(d, ok(), FALSE), bar());
        key(edit(), VK_TAB);
        EXPECT_EQ(GetFocus(), ok());
        key(ok(), VK_TAB);
        EXPECT_EQ(GetFocus(), bar());

        // Screen readers name a control by the label just before it in the z-order.
        EXPECT_EQ(GetWindow(bar(), GW_HWNDPREV), dialog.Control(Id::IdMin));
        EXPECT_EQ(GetWindow(edit(), GW_HWNDPREV), dialog.Control(Id::IdRychlost));

        // Modal over a paused game; the main window's deactivation came from the dialog.
        EXPECT_FALSE(IsWindowEnabled(window.Hwnd()));
        EXPECT_FALSE(window.NativeClock().Enabled());
        EXPECT_EQ(activations, std::vector<bool>{false});

        // The frame resizes; the controls stay where they are.
        const Place bigger = at({0, 0, 400, 300}, dpi);
        SetWindowPos(d, nullptr, 0, 0, bigger.width, bigger.height, SWP_NOMOVE | SWP_NOZORDER);
        pumpDialog();
        EXPECT_EQ(placeOf(ok()), at({80, 80, 57, 25}, dpi));
        EXPECT_EQ(placeOf(edit()), at({176, 32, 33, 19}, dpi));

        SendMessageW(d, WM_SYSCOMMAND, SC_CLOSE, 0); // the close box
    });
    EXPECT_EQ(state.Rychlost, 500);
    EXPECT_EQ(dialog.Hwnd(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(window.Hwnd()));
    EXPECT_EQ(activations, (std::vector<bool>{false, true})) << "activation returned to the game";
    EXPECT_TRUE(window.NativeClock().Enabled());
    EXPECT_EQ(pauseText(), L"Pauza\tCtrl+P");
}

TEST_F(SpeedDialogTest, TypingMovesTheScrollBarAndEnterStores) {
    withDialog([&] {
        selectAll();
        const std::pair<wchar_t, int> steps[] = {{L'2', 2}, {L'5', 25}, {L'0', 250}, {L'0', 2500}};
        for (auto [c, value] : steps) {
            type(c);
            EXPECT_EQ(barValue(), value) << "after " << char(c);
        }
        EXPECT_EQ(textOf(edit()), L"2500");
        type(L'7');
        EXPECT_EQ(textOf(edit()), L"2500") << "a fifth character is refused";
        key(edit(), VK_RETURN);
        EXPECT_TRUE(dialog.Closed()) << "Enter in the box runs OK";
    });
    EXPECT_EQ(state.Rychlost, 2500);
    // The new game that follows runs at the stored speed.
    EXPECT_EQ(window.NativeClock().Interval(), 2500);
    for (int i = 0; i < N; ++i)
        EXPECT_EQ(state.Mrize(i), 6);
}

// The dialog's window goes only once the main window has painted the new game
// that its close starts: the first frame without the dialog shows the new game.
TEST_F(SpeedDialogTest, TheWindowGoesOnceTheNewGameIsPainted) {
    state.Mrize.Set(2, 3);
    window.Core().AccessiblePress(2); // the previous game: a window with 4 bars
    test::pump(50, &window);
    bool gone = false, newGameThen = false, paintedThen = false;
    dialog.SetOwner(window.Hwnd(), [&](HWND h) {
        if (!h && dialog.Closed() && !gone) {
            gone = true;
            newGameThen = state.Mrize(2) == FullBars &&
                          window.Core().Frame().pixels ==
                              scene::compose(pictures, scene::slotViews(state)).pixels;
            HRGN left = CreateRectRgn(0, 0, 0, 0);
            paintedThen = GetUpdateRgn(window.Hwnd(), left, FALSE) == NULLREGION;
            DeleteObject(left);
        }
        window.SetOwnDialog(h);
    });
    withDialog([&] { SendMessageW(dialog.Hwnd(), WM_CLOSE, 0, 0); });
    ASSERT_TRUE(gone);
    EXPECT_TRUE(newGameThen) << "the dialog went before the new game was made";
    EXPECT_TRUE(paintedThen) << "the dialog went before the main window had painted";
}

TEST_F(SpeedDialogTest, TextsOutsideTheRangeOrNoNumber) {
    withDialog([&] {
        struct Case {
            const wchar_t* typed;
            int value;
            const wchar_t* shown;
        };
        // Each typed over a selected box, in this order (the bar's value carries over).
        const Case cases[] = {
            {L"0", 1, L"1"}, // below the range, the bar moves: replaced
            {L"0", 1, L"0"}, // the bar is at 1 already: no change, the text stays
            {L"3000", 3000, L"3000"}, {L"x", 1, L"1"}, // a letter over "3000"
            {L"9999", 5000, L"5000"}, {L"-", 1, L"1"}, // a lone sign converts to nothing
        };
        for (const Case& c : cases) {
            selectAll();
            for (const wchar_t* p = c.typed; *p; ++p)
                type(*p);
            EXPECT_EQ(barValue(), c.value) << narrowed(c.typed);
            EXPECT_EQ(textOf(edit()), c.shown) << narrowed(c.typed);
        }

        // Cleared: the bar goes to 1, the box stays empty, also when the bar moves.
        selectAll();
        type(L'7');
        selectAll();
        key(edit(), VK_DELETE);
        EXPECT_EQ(textOf(edit()), L"");
        EXPECT_EQ(barValue(), 1);
        SetFocus(bar());
        key(bar(), VK_RIGHT);
        key(bar(), VK_RIGHT);
        EXPECT_EQ(barValue(), 3);
        EXPECT_EQ(textOf(edit()), L"");
        SendMessageW(ok(), BM_CLICK, 0, 0);
        EXPECT_TRUE(dialog.Closed());
    });
    EXPECT_EQ(state.Rychlost, 3);
}

TEST_F(SpeedDialogTest, ScrollBarKeysStepByOneAndFollowTheBox) {
    withDialog([&] {
        SetFocus(bar());
        const std::pair<WORD, int> keys[] = {
            {VK_RIGHT, 501}, {VK_LEFT, 500},  {VK_NEXT, 501}, {VK_PRIOR, 500},
            {VK_END, 5000},  {VK_LEFT, 4999}, {VK_HOME, 1},   {VK_LEFT, 1},
        };
        for (auto [vk, value] : keys) {
            key(bar(), vk);
            EXPECT_EQ(barValue(), value) << vk;
            EXPECT_EQ(textOf(edit()), std::to_wstring(value)) << vk;
        }
        // Enter and Escape on the scroll bar, and Escape in the box, do nothing.
        key(bar(), VK_RETURN);
        key(bar(), VK_ESCAPE);
        SetFocus(edit());
        key(edit(), VK_ESCAPE);
        EXPECT_FALSE(dialog.Closed());
        EXPECT_EQ(barValue(), 1);
        SendMessageW(ok(), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(state.Rychlost, 1);
}

// What the scroll bar sends its dialog while the player drags the box or
// uses its ends; the box follows the value.
TEST_F(SpeedDialogTest, ScrollBarNotificationsMoveTheValue) {
    withDialog([&] {
        const std::pair<WPARAM, int> codes[] = {
            {MAKEWPARAM(SB_THUMBTRACK, 2345), 2345},
            {MAKEWPARAM(SB_THUMBTRACK, 2400), 2400},
            {MAKEWPARAM(SB_THUMBPOSITION, 2400), 2400},
            {SB_ENDSCROLL, 2400},
            {SB_RIGHT, 5000},
            {SB_LINERIGHT, 5000},
            {SB_PAGELEFT, 4999},
            {SB_LEFT, 1},
            {SB_PAGELEFT, 1},
            {SB_PAGERIGHT, 2},
        };
        for (auto [code, value] : codes) {
            SendMessageW(dialog.Hwnd(), WM_HSCROLL, code, reinterpret_cast<LPARAM>(bar()));
            EXPECT_EQ(barValue(), value) << LOWORD(code);
            EXPECT_EQ(textOf(edit()), std::to_wstring(value)) << LOWORD(code);
        }
        SendMessageW(ok(), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(state.Rychlost, 2);
}

TEST_F(SpeedDialogTest, EveryCloseStoresExactlyOnce) {
    withDialog([&] {
        SetFocus(bar());
        key(bar(), VK_RIGHT);
        SendMessageW(dialog.Hwnd(), WM_CLOSE, 0, 0);
        EXPECT_TRUE(dialog.Closed());
        EXPECT_EQ(state.Rychlost, 501);
        // Nothing of the dialog may store again once it has closed.
        state.Rychlost = 1234;
    });
    EXPECT_EQ(state.Rychlost, 1234);

    // The next opening shows the stored speed.
    withDialog([&] {
        EXPECT_EQ(textOf(edit()), L"1234");
        EXPECT_EQ(barValue(), 1234);
        SendMessageW(ok(), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(state.Rychlost, 1234);
    EXPECT_EQ(activations, (std::vector<bool>{false, true, false, true}));
}

// The fonts the dialog is checked with: the platform's (under wine MS Shell Dlg,
// Tahoma or a wider face standing in for it), Tahoma 8 pt where wine's own
// copy of it can be loaded, and DejaVu Sans at 9 pt: Windows 10 and 11 give
// Segoe UI 9 pt, and DejaVu Sans is wider than Segoe UI at any size. DejaVu
// Sans 6 pt fits as it is, and must then be used at its own size.
struct FontCase {
    const wchar_t* face; // nullptr: the platform's message font
    int points;
    bool fitsAsItIs;
};
constexpr FontCase Fonts[] = {{nullptr, 0, false},
                              {L"Tahoma", 8, false},
                              {L"DejaVu Sans", 9, false},
                              {L"DejaVu Sans", 6, true}};

std::wstring faceOf(HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, old);
    DeleteDC(dc);
    return face;
}

// The extent of a control's text in the font it draws with.
SIZE extentIn(HWND control, const std::wstring& text) {
    HDC dc = GetDC(control);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return size;
}

class SpeedDialogFontTest : public SpeedDialogTest {
protected:
    static void SetUpTestSuite() {
        // Wine's own Tahoma (Debian's fonts-wine), for this process only.
        const wchar_t* tahoma = L"Z:\\usr\\share\\wine\\fonts\\tahoma.ttf";
        if (GetFileAttributesW(tahoma) != INVALID_FILE_ATTRIBUTES)
            AddFontResourceExW(tahoma, FR_PRIVATE, nullptr);
    }

    // Every control at its design place for `dpi`, every caption and "5000"
    // whole inside its control, in a font no larger than the one it started from.
    void expectLaidOutFor(UINT dpi, const LOGFONTW& base, bool fitsAsItIs,
                          const std::string& what) {
        SCOPED_TRACE(what + " at " + std::to_string(dpi) + " dpi");
        EXPECT_EQ(dialog.Dpi(), dpi);
        struct Want {
            int id;
            Place place;
        };
        const Want places[] = {
            {Id::IdRychlost, {8, 8, 137, 17}}, {Id::IdScrollBar, {8, 32, 161, 17}},
            {Id::IdEdit, {176, 32, 33, 19}},   {Id::IdOk, {80, 80, 57, 25}},
            {Id::IdMin, {8, 48, 81, 17}},      {Id::IdMax, {96, 48, 73, 17}},
        };
        for (const Want& w : places)
            EXPECT_EQ(placeOf(dialog.Control(w.id)), at(w.place, dpi)) << w.id;

        LOGFONTW used{};
        GetObjectW(dialog.Font(), sizeof(used), &used);
        EXPECT_LE(std::abs(used.lfHeight), std::abs(base.lfHeight))
            << "the font is fitted from the DPI's own, never scaled again";
        if (fitsAsItIs) {
            EXPECT_EQ(std::abs(used.lfHeight), std::abs(base.lfHeight)) << "kept at its size";
        }
        EXPECT_GE(std::abs(used.lfHeight), static_cast<LONG>(8 * dpi / 96)) << "legible";

        for (int id : {Id::IdRychlost, Id::IdMin, Id::IdMax, Id::IdOk}) {
            HWND c = dialog.Control(id);
            RECT client;
            GetClientRect(c, &client);
            const SIZE text = extentIn(c, textOf(c));
            EXPECT_LE(text.cx, client.right) << narrowed(textOf(c)) << ": " << text.cx << " px";
            EXPECT_LE(text.cy, client.bottom) << narrowed(textOf(c));
        }

        // The box's text rectangle holds four digits and the caret after them,
        // so nothing scrolls out of sight.
        const std::wstring before = textOf(edit());
        SetWindowTextW(edit(), L"5000");
        SendMessageW(edit(), EM_SETSEL, 4, 4);
        RECT room;
        SendMessageW(edit(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
        const SIZE digits = extentIn(edit(), L"5000");
        EXPECT_LT(digits.cx, room.right - room.left) << "\"5000\": " << digits.cx << " px";
        EXPECT_EQ(SendMessageW(edit(), EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "the first digit shows";
        SetWindowTextW(edit(), before.c_str());
    }

    LOGFONTW startFont(const FontCase& f, UINT dpi) const {
        LOGFONTW font = SpeedDialogWindow::PlatformMessageFont(dpi);
        if (f.face) {
            wcsncpy(font.lfFaceName, f.face, LF_FACESIZE - 1);
            font.lfHeight = -MulDiv(f.points, static_cast<int>(dpi), 72);
        }
        return font;
    }
};

// At the screen's own density (the LogPixels of the run), then at the others
// through the message a move to another screen brings.
TEST_F(SpeedDialogFontTest, CaptionsAndFourDigitsFitAtEveryDensity) {
    for (const FontCase& f : Fonts) {
        dialog.messageFont = [&](UINT dpi) { return startFont(f, dpi); };
        withDialog([&] {
            const std::string name = f.face
                                         ? narrowed(f.face) + " " + std::to_string(f.points) + " pt"
                                         : "the message font";
            const UINT own = windowDpi(window.Hwnd());
            std::printf("%s: %s at %u dpi\n", name.c_str(), narrowed(faceOf(dialog.Font())).c_str(),
                        own);
            expectLaidOutFor(own, startFont(f, own), f.fitsAsItIs, name);
            for (UINT dpi : {120u, 144u, 192u, 96u}) {
                RECT frame;
                GetWindowRect(dialog.Hwnd(), &frame);
                SendMessageW(dialog.Hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                             reinterpret_cast<LPARAM>(&frame));
                expectLaidOutFor(dpi, startFont(f, dpi), f.fitsAsItIs, name + " after a move");
                RECT client;
                GetClientRect(dialog.Hwnd(), &client);
                EXPECT_EQ(client.right, at({0, 0, 216, 0}, dpi).width);
                EXPECT_EQ(client.bottom, at({0, 0, 0, 113}, dpi).height);
            }
            SendMessageW(ok(), BM_CLICK, 0, 0);
        });
    }
}

// The caret rule: on opening the text is selected, so typing replaces it;
// after the program writes the box the caret stands at the end.
TEST_F(SpeedDialogTest, TypingRightAfterOpeningReplacesTheText) {
    withDialog([&] {
        for (wchar_t c : std::wstring(L"1000"))
            type(c);
        EXPECT_EQ(textOf(edit()), L"1000");
        EXPECT_EQ(barValue(), 1000);
        key(edit(), VK_RETURN);
    });
    EXPECT_EQ(state.Rychlost, 1000);

    withDialog([&] {
        selectAll();
        type(L'x'); // no number: the bar goes to 1 and the program writes "1"
        EXPECT_EQ(textOf(edit()), L"1");
        type(L'5');
        EXPECT_EQ(textOf(edit()), L"15") << "typed after the written text";
        key(edit(), VK_RETURN);
    });
    EXPECT_EQ(state.Rychlost, 15);
}

// The game's shortcut keys pressed in the box: none edits it, and only Ctrl+K
// runs its command there, ending the program with nothing stored. The box's
// own editing keys stay.
TEST_F(SpeedDialogTest, NoShortcutKeyEditsTheBoxAndCtrlKEnds) {
    int ends = 0;
    window.onEnd = [&] { ++ends; };
    const auto press = [&](WORD vk, bool ctrl, bool shift = false) {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        key(edit(), vk);
        keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
    };
    const auto caret = [&] {
        DWORD from = 0, to = 0;
        SendMessageW(edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                     reinterpret_cast<LPARAM>(&to));
        return std::pair<int, int>(static_cast<int>(from), static_cast<int>(to));
    };
    withDialog([&] {
        // "2500" with the caret after the "2".
        const auto reset = [&] {
            SetWindowTextW(edit(), L"2500");
            SendMessageW(edit(), EM_SETSEL, 1, 1);
        };
        const std::pair<WORD, bool> shortcuts[] = {
            {'N', true}, {'S', true}, {'P', true}, {VK_F1, false}};
        for (auto [vk, ctrl] : shortcuts) {
            SCOPED_TRACE(vk);
            reset();
            press(vk, ctrl);
            EXPECT_EQ(textOf(edit()), L"2500");
            EXPECT_EQ(caret(), std::make_pair(1, 1));
            EXPECT_FALSE(dialog.Closed());
            EXPECT_FALSE(window.NativeClock().Enabled()) << "the game runs under the dialog";
        }
        EXPECT_EQ(ends, 0);

        struct Editing {
            const char* what;
            std::function<void()> keys;
            const wchar_t* text;
        };
        const Editing editing[] = {
            {"Backspace", [&] { press(VK_BACK, false); }, L"500"},
            {"Delete", [&] { press(VK_DELETE, false); }, L"200"},
            {"Home, Delete",
             [&] {
                 press(VK_HOME, false);
                 press(VK_DELETE, false);
             },
             L"500"},
            {"Right, Backspace",
             [&] {
                 press(VK_RIGHT, false);
                 press(VK_BACK, false);
             },
             L"200"},
            {"Shift+End, a digit",
             [&] {
                 press(VK_END, false, true);
                 type(L'7');
             },
             L"27"},
            {"Ctrl+C, Ctrl+V",
             [&] {
                 SendMessageW(edit(), EM_SETSEL, 0, 2);
                 press('C', true);
                 SendMessageW(edit(), EM_SETSEL, 2, 4);
                 press('V', true);
             },
             L"2525"},
            {"Ctrl+X",
             [&] {
                 SendMessageW(edit(), EM_SETSEL, 1, 3);
                 press('X', true);
             },
             L"20"},
        };
        for (const Editing& e : editing) {
            SCOPED_TRACE(e.what);
            reset();
            e.keys();
            EXPECT_EQ(textOf(edit()), e.text);
        }
        EXPECT_EQ(ends, 0);

        reset();
        press('K', true);
        EXPECT_EQ(ends, 1) << "Ctrl+K in the box did not end the program";
        EXPECT_EQ(textOf(edit()), L"2500");
        // The test's end leaves the windows; the program's destroys them.
        SendMessageW(dialog.Hwnd(), WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(state.Rychlost, 500) << "the end stored the dialog's speed";
}

// Type, go to another program and back, type again: the text typed so far
// stays, and the keys go on into the box, however often the dialog hears that
// it is active again.
TEST_F(SpeedDialogTest, AReturnFromAnotherProgramKeepsTheTextTyped) {
    auto typeWhereTheFocusIs = [&](wchar_t c) {
        PostMessageW(GetFocus(), WM_CHAR, c, 1);
        pumpDialog();
    };
    withDialog([&] {
        typeWhereTheFocusIs(L'2');
        typeWhereTheFocusIs(L'5');
        EXPECT_EQ(textOf(edit()), L"25");
        HWND elsewhere =
            CreateWindowExW(0, L"STATIC", L"elsewhere", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                            100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        SetActiveWindow(elsewhere);
        pumpDialog();
        EXPECT_NE(GetActiveWindow(), dialog.Hwnd());
        SetActiveWindow(dialog.Hwnd());
        pumpDialog();
        SendMessageW(dialog.Hwnd(), WM_ACTIVATE, WA_ACTIVE, 0); // once more
        DestroyWindow(elsewhere);
        pumpDialog();
        SetActiveWindow(dialog.Hwnd());
        pumpDialog();
        typeWhereTheFocusIs(L'0');
        typeWhereTheFocusIs(L'0');
        EXPECT_EQ(textOf(edit()), L"2500");
        EXPECT_EQ(barValue(), 2500);
        key(edit(), VK_RETURN);
    });
    EXPECT_EQ(state.Rychlost, 2500);
}

// A dialog that cannot be created says so (the program's main then ends the
// program with a box and status 1) and stays unloaded: nothing runs on a
// dialog that is not there. An owner that is no window makes creation fail.
TEST(SpeedDialogCreation, AFailureIsReportedAndLeavesNoDialog) {
    GameState state;
    SpeedDialogWindow dialog{GetModuleHandleW(nullptr), state};
    HWND gone = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(gone, nullptr);
    DestroyWindow(gone);
    dialog.SetOwner(gone, [](HWND) {});
    int failures = 0;
    dialog.onCreationFailure = [&] { ++failures; };
    state.Rychlost = 250;
    EXPECT_FALSE(dialog.Make());
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(dialog.Hwnd(), nullptr);
    dialog.ShowModal(0, 0); // returns at once
    dialog.Destroy();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(state.Rychlost, 250) << "nothing stored by a dialog that never was";
}

} // namespace
} // namespace zdrhacek::win32
