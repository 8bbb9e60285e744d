// The Win32 main window, driven with real messages: frame, menus, shortcut keys, scene pixels,
// clicks, boxes, activation.
#include "logic/game/texts.h"
#include "support/fake_front_end.h"
#include "tests/win32/pump.h"
#include "win32/dib.h"
#include "win32/dpi.h"
#include "win32/menu_bar.h"
#include "win32/text.h"

#include "logic/main_window/accessible_scene.h"
#include "logic/main_window/keyboard_cursor.h"

#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace zdrhacek::win32 {
namespace {

// One message box that the window asked for. The function set in SetUp appends a record per call
// and shows nothing, so a test can check the request after the game has gone on.
struct Box {
    HWND owner;
    std::wstring text, title;
    UINT style;
    bool clockEnabled; // while the box was open
};

using FakeDialog = zdrhacek::test::FakeDialogWindow;
using zdrhacek::test::FakeSpeedDialog;

// Copies the client area into a 32-bit bitmap of its own and reads the pixels from there. Pending
// painting is done first, which also empties the update region: a test that asks onlyInvalid about
// a redraw must do so before it captures.
Image capture(HWND hwnd) {
    UpdateWindow(hwnd);
    RECT r;
    GetClientRect(hwnd, &r);
    const BITMAPINFO bmi = topDownDib(r.right, r.bottom);
    HDC wdc = GetDC(hwnd);
    HDC mdc = CreateCompatibleDC(wdc);
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(wdc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mdc, bmp);
    BitBlt(mdc, 0, 0, r.right, r.bottom, wdc, 0, 0, SRCCOPY);
    // GDI may hold the copy back in a batch; the bitmap's memory can be read directly only once
    // that batch is done.
    GdiFlush();
    Image out(r.right, r.bottom);
    const auto* p = static_cast<const std::uint32_t*>(bits);
    // Pixels are taken over by plain index, so both sides must run row by row from the top. The
    // copy gives no dependable fourth byte, so it is set to opaque; otherwise equal colours could
    // compare as different.
    for (std::size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = p[i] | 0xff000000u;
    // A bitmap cannot be deleted while a device context holds it, so the old one goes back in
    // first.
    SelectObject(mdc, old);
    DeleteObject(bmp);
    DeleteDC(mdc);
    ReleaseDC(hwnd, wdc);
    return out;
}

// Where two images first differ, for a readable failure.
std::string firstDifference(const Image& a, const Image& b) {
    // Sizes come first: with different ones, a coordinate of one image might not exist in the
    // other.
    if (a.width != b.width || a.height != b.height)
        return "size " + std::to_string(a.width) + "x" + std::to_string(a.height) + " vs " +
               std::to_string(b.width) + "x" + std::to_string(b.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y))
                return "first difference at " + std::to_string(x) + "," + std::to_string(y);
    return "equal";
}

// The whole factor the scene takes at a density, on a screen that holds the
// window at it: the nearest whole number to dpi / 96, halves up.
int factorAt(UINT dpi) {
    switch (dpi) {
    case 96:
    case 120: // 125 %
        return 1;
    case 144: // 150 %
    case 192: // 200 %
        return 2;
    case 240: // 250 %
        return 3;
    default:
        ADD_FAILURE() << "no factor known for " << dpi << " dpi";
        return 0;
    }
}

// Packs a place as the mouse messages carry it, x in the low word and y in the high word: at(2,
// 100) is 100 * 65536 + 2.
LPARAM at(int x, int y) {
    return MAKELPARAM(x, y);
}
// A slot is 65 pixels wide and high, offsets 0 to 64, so 32 is its middle pixel.
LPARAM slotCentre(int i) {
    const scene::Rect& s = scene::SlotRects[static_cast<std::size_t>(i)];
    return at(s.x + 32, s.y + 32);
}

// The main window as the program makes it, with boxes answered at once and
// the game slowed down so that no tick comes during a test.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        state.Rychlost = 5000;
        window.quitOnDestroy = false;
        window.messageBox = [this](HWND owner, const std::wstring& text, const std::wstring& title,
                                   UINT style) {
            boxes.push_back({owner, text, title, style, window.NativeClock().Enabled()});
            if (duringBox)
                duringBox();
        };
        window.onEnd = [this] { ++ends; };
        window.onOwnActivation = [this](bool on) { activations.push_back(on); };
        dialog.core = &window.Core();
        window.Create();
        window.Show(SW_SHOWNORMAL);
        test::pump(20, &window);
    }

    void onlyCtrlKRunsUnder(const std::function<void()>& open);

    // A slot other than the prisoner's.
    int quietSlot() const { return state.AktivniOkno == 0 ? 1 : 0; }

    // Plays a key through the message loop. It is posted, not sent, because accelerators are
    // translated in the loop and a sent message would go past it. Posted keys do not change the
    // thread's keyboard state, so Ctrl is set there by hand.
    void shortcut(WORD vk, bool ctrl) {
        BYTE keys[256];
        GetKeyboardState(keys);
        // The high bit, 0x80, marks a key as held down.
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        SetKeyboardState(keys);
        PostMessageW(window.Hwnd(), WM_KEYDOWN, vk, 1);
        // A release as the keyboard reports it: bits 31 and 30 set (going up, was down before) and
        // a count of 1.
        PostMessageW(window.Hwnd(), WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
        test::pump(10, &window);
        // Ctrl has to stay down until the pump has handled the key, and must be up again before
        // the next one, which would otherwise be read as a Ctrl combination.
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    }
    // Does what choosing the item in the menu does; the zero high word of the parameter marks a
    // menu choice. The message is sent, so the call returns after the command has run, including
    // the box or dialog it opens.
    void command(const char* item) {
        SendMessageW(window.Hwnd(), WM_COMMAND,
                     MAKEWPARAM(menuId(static_cast<std::size_t>(menuIndex(item))), 0), 0);
    }
    // Sent directly, so the game has dealt with the click when this returns. The window counts a
    // click from a press and a release over the same slot, hence the pair.
    void click(LPARAM where) {
        SendMessageW(window.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, where);
        SendMessageW(window.Hwnd(), WM_LBUTTONUP, 0, where);
    }
    // Looking up by command id reaches into the submenus too. The buffer starts zeroed, so an id
    // that does not exist gives an empty text and not garbage.
    std::wstring menuString(UINT id) {
        wchar_t buf[128] = {};
        GetMenuStringW(window.Menu(), id, buf, 128, MF_BYCOMMAND);
        return buf;
    }
    // The ampersand is part of the text, and the tests rely on it: the caption is "&Pauza" at the
    // start and after an escape, but "Pauza" without it once the pause has been switched on and
    // off.
    std::wstring pauseText() {
        return menuString(menuId(static_cast<std::size_t>(menuIndex("mnuHraPauza"))));
    }
    // Composed afresh from the game state at each call, at one device pixel to a scene pixel. It
    // follows a changed state at once, even while the window still shows the old one.
    Image expectedScene() const { return scene::compose(pictures, scene::slotViews(state)); }
    // Whether exactly `slot`'s rectangle waits to be painted (-1: nothing does).
    bool onlyInvalid(int slot) {
        // GetUpdateRgn fills a region that must exist already, so an empty one is made for it.
        // Asking leaves the update region as it was, so the window still paints it later.
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        const int kind = GetUpdateRgn(window.Hwnd(), rgn, FALSE);
        bool same = false;
        if (slot < 0) {
            same = kind == NULLREGION;
        } else {
            const scene::Rect& s = scene::SlotRects[static_cast<std::size_t>(slot)];
            HRGN want = CreateRectRgn(s.x, s.y, s.x + s.w, s.y + s.h);
            // Equal means the same place and the same shape: a second slot or a single pixel more
            // waiting to be painted makes this false.
            same = EqualRgn(rgn, want) != 0;
            DeleteObject(want);
        }
        DeleteObject(rgn);
        return same;
    }

    // Repaints go out at most once per refresh: what changed within a refresh
    // of the last paint waits for the frame the window asks for. These run
    // the loop until that frame has handed exactly `slot`'s rectangle over to
    // be painted, or until the window shows `want`; within a minute.
    bool untilInvalid(int slot) {
        // The program's loop, except that the paint stays waiting, to be seen.
        Win32Clock& clock = window.NativeClock();
        const ULONGLONG end = GetTickCount64() + 60000;
        while (!onlyInvalid(slot)) {
            if (GetTickCount64() > end)
                return false;
            HANDLE timers[2] = {clock.Waitable(), clock.FrameWaitable()};
            const DWORD r = MsgWaitForMultipleObjectsEx(2, timers, 20, QS_ALLINPUT & ~QS_PAINT,
                                                        MWMO_INPUTAVAILABLE);
            if (r == WAIT_OBJECT_0) {
                clock.Due();
            } else if (r == WAIT_OBJECT_0 + 1) {
                clock.FrameDue();
            } else {
                MSG msg;
                while (
                    PeekMessageW(&msg, nullptr, 0, 0,
                                 PM_REMOVE | PM_QS_INPUT | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE))
                    DispatchMessageW(&msg);
            }
        }
        return true;
    }
    Image shownOnceFramed(const Image& want) {
        Image shown;
        test::pumpUntil([&] { return (shown = capture(window.Hwnd())) == want; }, 60000, &window);
        return shown;
    }

    GameState state;
    PictureSet pictures = drawPictures();
    FakeDialog dialog{state};
    MainWindow window{GetModuleHandleW(nullptr), state, dialog, pictures};
    std::vector<Box> boxes;
    std::vector<bool> activations;
    std::function<void()> duringBox;
    int ends = 0;
};

TEST_F(MainWindowTest, FrameTitleSizeAndPlacement) {
    const UINT dpi = windowDpi(window.Hwnd());
    if (test::requestedDpi()) {
        EXPECT_EQ(dpi, test::requestedDpi()) << "the run's LogPixels";
    }
    const int k = factorAt(dpi);
    EXPECT_EQ(window.Scale(), k) << dpi << " dpi";
    RECT client;
    GetClientRect(window.Hwnd(), &client);
    EXPECT_EQ(client.right, 481 * k);
    EXPECT_EQ(client.bottom, 322 * k);

    const LONG_PTR style = GetWindowLongPtrW(window.Hwnd(), GWL_STYLE);
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
    EXPECT_EQ(GetClassLongPtrW(window.Hwnd(), GCL_STYLE) & CS_DBLCLKS, CS_DBLCLKS);

    wchar_t title[64] = {};
    GetWindowTextW(window.Hwnd(), title, 64);
    EXPECT_STREQ(title, L"Hlídej si svého Zdrháčka");

    RECT frame;
    GetWindowRect(window.Hwnd(), &frame);
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    GetMonitorInfoW(MonitorFromWindow(window.Hwnd(), MONITOR_DEFAULTTOPRIMARY), &mi);
    EXPECT_NEAR(frame.left + frame.right, mi.rcWork.left + mi.rcWork.right, 1);
    EXPECT_NEAR(frame.top + frame.bottom, mi.rcWork.top + mi.rcWork.bottom, 1);
    EXPECT_GE(frame.left, mi.rcWork.left);
    EXPECT_GE(frame.top, mi.rcWork.top);

    EXPECT_EQ(GetMenu(window.Hwnd()), window.Menu());
    // The program icon from the resources (which this test program carries too).
    EXPECT_NE(window.BigIcon(), nullptr);
    EXPECT_NE(window.SmallIcon(), nullptr);
    EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrW(window.Hwnd(), GCLP_HICON)),
              window.BigIcon());
    EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrW(window.Hwnd(), GCLP_HICONSM)),
              window.SmallIcon());
}

TEST_F(MainWindowTest, MenuCaptionsShortcutTextsAndStructure) {
    HMENU bar = window.Menu();
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    wchar_t buf[64];
    GetMenuStringW(bar, 0, buf, 64, MF_BYPOSITION);
    EXPECT_STREQ(buf, L"&Hra");
    GetMenuStringW(bar, 1, buf, 64, MF_BYPOSITION);
    EXPECT_STREQ(buf, L"Nápo&věda");
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 0)), 4);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 1)), 2);

    const std::pair<const char*, const wchar_t*> items[] = {
        {"mnuHraNovaHra", L"&Nová hra\tCtrl+N"},   {"mnuHraNastaveni", L"Na&stavení...\tCtrl+S"},
        {"mnuHraPauza", L"&Pauza\tCtrl+P"},        {"mnuHraKonec", L"&Konec\tCtrl+K"},
        {"mnuNapovedaNapoveda", L"&Nápověda\tF1"}, {"mnuNapovedaOProgramu", L"&O programu..."},
    };
    for (auto [name, text] : items) {
        const UINT id = menuId(static_cast<std::size_t>(menuIndex(name)));
        EXPECT_EQ(menuString(id), text) << name;
        EXPECT_EQ(GetMenuState(bar, id, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED | MF_SEPARATOR), 0u)
            << name;
    }
}

TEST_F(MainWindowTest, StartSceneIsTheComposedSceneToThePixel) {
    const Image shown = capture(window.Hwnd());
    const Image want = expectedScene();
    // Each scene pixel a whole block of device pixels at the screen's scale.
    const Image onScreen = want.enlarged(window.Scale());
    EXPECT_TRUE(shown == onScreen) << firstDifference(shown, onScreen);
    // The window keeps its scene unscaled; enlarging belongs to the painting, so no enlarged()
    // here.
    EXPECT_TRUE(window.Scene() == want);
}

// Moved to a screen of another density (per-monitor DPI), the window takes the
// whole scale of that screen: client area, pixels and clicks.
TEST_F(MainWindowTest, AMoveToAnotherDensityRescalesTheScene) {
    const UINT own = windowDpi(window.Hwnd());
    for (UINT dpi : {192u, 144u, 120u, 240u, own}) {
        SCOPED_TRACE(std::to_string(dpi) + " dpi");
        RECT frame;
        GetWindowRect(window.Hwnd(), &frame);
        SendMessageW(window.Hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&frame));
        // 250 % takes 3, unless the screen is too small for 1443 x 966 and
        // the frame (as the test's 1280 x 1024 is): then the fallback, 2.
        MONITORINFO mi{};
        mi.cbSize = sizeof(mi);
        GetMonitorInfoW(MonitorFromWindow(window.Hwnd(), MONITOR_DEFAULTTOPRIMARY), &mi);
        const bool holds3 = mi.rcWork.right - mi.rcWork.left > 1443 + 40 &&
                            mi.rcWork.bottom - mi.rcWork.top > 966 + 120;
        const int k = dpi == 240 && !holds3 ? 2 : factorAt(dpi);
        RECT client;
        GetClientRect(window.Hwnd(), &client);
        EXPECT_EQ(client.right, 481 * k);
        EXPECT_EQ(client.bottom, 322 * k);
        EXPECT_EQ(window.Scale(), k);
        const Image shown = capture(window.Hwnd());
        const Image want = expectedScene().enlarged(k);
        EXPECT_TRUE(shown == want) << firstDifference(shown, want);

        const int slot = quietSlot();
        const int before = state.Mrize(slot);
        const scene::Rect& r = scene::SlotRects[static_cast<std::size_t>(slot)];
        const LPARAM corner = at((r.x + r.w) * k - 1, (r.y + r.h) * k - 1); // its last device pixel
        state.Mrize.Set(slot, 3);
        SendMessageW(window.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, corner);
        SendMessageW(window.Hwnd(), WM_LBUTTONUP, 0, corner);
        EXPECT_EQ(state.Mrize(slot), 4) << "a click on the slot's last device pixel";
        state.Mrize.Set(slot, static_cast<std::int16_t>(before));
        window.GameLogic().Host().Prekreslit();
    }
}

TEST_F(MainWindowTest, ARedrawRepaintsOnlyChangedSlotsAndAClickRepairs) {
    const int j = quietSlot();
    UpdateWindow(window.Hwnd());
    state.Mrize.Set(j, 3);
    window.GameLogic().Host().Prekreslit();
    EXPECT_TRUE(untilInvalid(j));
    Image shown = capture(window.Hwnd());
    EXPECT_TRUE(shown == expectedScene()) << firstDifference(shown, expectedScene());

    window.GameLogic().Host().Prekreslit();
    EXPECT_TRUE(onlyInvalid(-1)) << "nothing changed, nothing to paint";

    click(slotCentre(j));
    EXPECT_EQ(state.Mrize(j), 4);
    EXPECT_TRUE(untilInvalid(j));
    shown = capture(window.Hwnd());
    EXPECT_TRUE(shown == expectedScene()) << firstDifference(shown, expectedScene());

    // The slot's outermost pixels count; the gate, the wall and the sky do not.
    const scene::Rect& s = scene::SlotRects[static_cast<std::size_t>(j)];
    click(at(s.x + 64, s.y + 64));
    EXPECT_EQ(state.Mrize(j), 5);
    EXPECT_TRUE(untilInvalid(j));
    UpdateWindow(window.Hwnd());
    for (LPARAM nowhere : {at(200, 250), at(s.x + 65, s.y), at(240, 5), at(40, 30)})
        click(nowhere);
    EXPECT_EQ(state.Mrize(j), 5);
    EXPECT_TRUE(onlyInvalid(-1));

    // A press on one slot released over another is no click.
    SendMessageW(window.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, slotCentre(j));
    SendMessageW(window.Hwnd(), WM_LBUTTONUP, 0, slotCentre(j == 0 ? 2 : 3));
    EXPECT_EQ(state.Mrize(j), 5);
}

// The keyboard alone: arrows to a damaged window, Space puts a bar back, the
// cue is drawn only once a key is used and goes with a mouse press.
TEST_F(MainWindowTest, KeyboardPlayAndItsFocusCue) {
    const int j = state.AktivniOkno == 9 ? 10 : 9; // one row down, three across
    state.Mrize.Set(j, 3);
    window.GameLogic().Host().Prekreslit();
    Image shown = shownOnceFramed(expectedScene());
    EXPECT_TRUE(shown == expectedScene())
        << "before any key: " << firstDifference(shown, expectedScene());

    auto key = [&](WORD vk) {
        PostMessageW(window.Hwnd(), WM_KEYDOWN, vk, 1);
        PostMessageW(window.Hwnd(), WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
        test::pump(10, &window);
    };
    key(VK_DOWN);
    for (int i = 6; i < j; ++i)
        key(VK_RIGHT);
    ASSERT_EQ(window.Cursor().Slot(), j);
    Image cued = expectedScene();
    scene::drawCue(cued, j);
    shown = shownOnceFramed(cued);
    EXPECT_TRUE(shown == cued) << firstDifference(shown, cued);

    key(VK_SPACE);
    EXPECT_EQ(state.Mrize(j), 4);
    key(VK_RETURN);
    EXPECT_EQ(state.Mrize(j), 5);
    shortcut('P', true); // paused: a press puts nothing back
    key(VK_SPACE);
    EXPECT_EQ(state.Mrize(j), 5);
    shortcut('P', true);
    shortcut(VK_SPACE, true); // with Ctrl: the menus' key, not the scene's
    EXPECT_EQ(state.Mrize(j), 5);
    key(VK_SPACE);
    EXPECT_EQ(state.Mrize(j), 6);
    // Shift changes nothing on the wall: Shift+Right moves as Right does.
    BYTE held[256] = {};
    GetKeyboardState(held);
    held[VK_SHIFT] = 0x80;
    SetKeyboardState(held);
    const int before = window.Cursor().Slot();
    key(VK_RIGHT);
    held[VK_SHIFT] = 0;
    SetKeyboardState(held);
    EXPECT_EQ(window.Cursor().Slot(), scene::moveTarget(before, SceneKey::Right));
    EXPECT_NE(window.Cursor().Slot(), before);

    click(at(2, 100)); // the wall
    shown = shownOnceFramed(expectedScene());
    EXPECT_TRUE(shown == expectedScene())
        << "after a click: " << firstDifference(shown, expectedScene());
}

// What a screen reader gets: the client's IAccessible with 16 named push
// buttons that describe their slots, and the default action a click.
TEST_F(MainWindowTest, SceneIsAnAccessibleObjectWithSixteenSlotButtons) {
    // COM must be ready on this thread before the object is asked for. SUCCEEDED also accepts that
    // it was initialised already; either way it is balanced by CoUninitialize at the end, after
    // the object's release.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    IAccessible* acc = nullptr;
    // The system asks the window itself for the object, by a message, so this goes the way a
    // screen reader's request goes.
    ASSERT_EQ(AccessibleObjectFromWindow(window.Hwnd(), static_cast<DWORD>(OBJID_CLIENT),
                                         __uuidof(IAccessible), reinterpret_cast<void**>(&acc)),
              S_OK);
    ASSERT_NE(acc, nullptr);
    long count = 0;
    EXPECT_EQ(acc->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 16);
    // Child ids start at 1, as 0 (CHILDID_SELF) is the scene itself: slot i is child i + 1.
    auto child = [](long id) {
        VARIANT v;
        v.vt = VT_I4;
        v.lVal = id;
        return v;
    };
    // Takes the getter as a member pointer, so that names, descriptions and actions are read by
    // the same code. A failed call or a null string becomes "?", which shows up as a readable
    // mismatch. The string belongs to the caller, who frees it; freeing null is allowed.
    auto text = [&](HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*), long id) {
        BSTR b = nullptr;
        std::wstring out = SUCCEEDED((acc->*get)(child(id), &b)) && b ? std::wstring(b) : L"?";
        SysFreeString(b);
        return out;
    };
    EXPECT_EQ(text(&IAccessible::get_accName, CHILDID_SELF), L"Vězeňská zeď");
    const int j = quietSlot();
    // Two bars in a slot without the prisoner give a description that is known word for word
    // below.
    state.Mrize.Set(j, 2);
    window.GameLogic().Host().Prekreslit();
    for (long id = 1; id <= 16; ++id) {
        EXPECT_EQ(text(&IAccessible::get_accName, id), L"Okno " + std::to_wstring(id));
        EXPECT_EQ(text(&IAccessible::get_accDescription, id),
                  widen(accessible::SlotDescription(window.Views()[id - 1])));
        VARIANT role;
        EXPECT_EQ(acc->get_accRole(child(id), &role), S_OK);
        EXPECT_EQ(role.lVal, ROLE_SYSTEM_PUSHBUTTON);
        EXPECT_EQ(text(&IAccessible::get_accDefaultAction, id), L"Stisknout");
    }
    EXPECT_EQ(text(&IAccessible::get_accDescription, j + 1), L"2 mříže");
    const std::wstring prisoner = text(&IAccessible::get_accDescription, state.AktivniOkno + 1);
    EXPECT_NE(prisoner.find(L"Zdrháček"), std::wstring::npos)
        << "the prisoner's slot does not say so";

    // The default action goes through the game like a click: the two bars become three.
    EXPECT_EQ(acc->accDoDefaultAction(child(j + 1)), S_OK);
    EXPECT_EQ(state.Mrize(j), 3);
    // The first id past the last slot.
    EXPECT_EQ(acc->accDoDefaultAction(child(17)), E_INVALIDARG);

    // Hit test and place agree with the slot rectangles.
    long x = 0, y = 0, w = 0, h = 0;
    // accLocation answers in screen coordinates and accHitTest takes them, so the place goes from
    // one to the other without conversion; 10 pixels in from the corner is well inside the slot.
    EXPECT_EQ(acc->accLocation(&x, &y, &w, &h, child(15)), S_OK);
    EXPECT_EQ(w, 65);
    VARIANT hit;
    EXPECT_EQ(acc->accHitTest(x + 10, y + 10, &hit), S_OK);
    EXPECT_EQ(hit.lVal, 15);

    acc->Release();
    CoUninitialize();
}

// A main window that cannot be created: Create() says so, no game has
// started and no clock ticks (the program's main then shows a box and ends
// with status 1). The window's class name taken already makes it fail.
TEST(MainWindowCreation, AFailureIsReportedAndStartsNoGame) {
    WNDCLASSEXW taken{};
    taken.cbSize = sizeof(taken);
    taken.lpfnWndProc = DefWindowProcW;
    taken.hInstance = GetModuleHandleW(nullptr);
    taken.lpszClassName = L"ZdrhacekMainWindow";
    ASSERT_NE(RegisterClassExW(&taken), 0);
    GameState state;
    PictureSet pictures = drawPictures();
    FakeDialog dialog{state};
    {
        MainWindow window{GetModuleHandleW(nullptr), state, dialog, pictures};
        window.quitOnDestroy = false;
        EXPECT_FALSE(window.Create());
        EXPECT_EQ(window.Hwnd(), nullptr);
        EXPECT_EQ(state.Rychlost, 0) << "no new game";
        EXPECT_FALSE(window.NativeClock().Enabled() && window.NativeClock().Interval() > 0);
    }
    UnregisterClassW(L"ZdrhacekMainWindow", GetModuleHandleW(nullptr));
}

// Windows' own loops: the menu loop (a menu opened from the keyboard, as Alt+H
// does) and the move loop (the system menu's Move, as a drag of the caption
// runs it). The clock keeps ticking in both at its interval. Each loop is held
// open until a number of ticks has come, or a generous limit has passed;
// ticks before the loop ran count for nothing, and none comes early.
struct SystemLoop {
    const char* name;
    WPARAM command;   // WM_SYSCOMMAND that starts it
    LPARAM parameter; // its argument
    DWORD flag;       // GetGUIThreadInfo's flag while it runs
};

class SystemLoopTest : public MainWindowTest, public ::testing::WithParamInterface<SystemLoop> {};

// Read inside the loop, from a thread timer that the loop dispatches.
struct LoopWatch {
    DWORD flag = 0;
    int want = 0;
    ULONGLONG limit = 0;
    const int* ticks = nullptr;
    bool entered = false, left = false, ended = false, endedByLimit = false;
    int ticksAtEntry = 0, ticksAtEnd = 0;
    LARGE_INTEGER entry{}, end{};
};
LoopWatch* watch = nullptr;

void CALLBACK watchLoop(HWND, UINT, UINT_PTR, DWORD) {
    LoopWatch& w = *watch;
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(GetCurrentThreadId(), &info);
    const bool inLoop = (info.flags & w.flag) != 0;
    if (!inLoop) {
        w.left = w.entered;
        return;
    }
    if (!w.entered) {
        w.entered = true;
        w.ticksAtEntry = *w.ticks;
        QueryPerformanceCounter(&w.entry);
    }
    const int seen = *w.ticks - w.ticksAtEntry;
    if (!w.ended && (seen >= w.want || GetTickCount64() > w.limit)) {
        w.ended = true;
        w.endedByLimit = seen < w.want;
        w.ticksAtEnd = *w.ticks;
        QueryPerformanceCounter(&w.end);
        // Escape twice: out of a popup menu and out of the menu bar; once ends a move.
        EndMenu();
        PostMessageW(GetForegroundWindow(), WM_KEYDOWN, VK_ESCAPE, 1);
        PostMessageW(GetForegroundWindow(), WM_KEYDOWN, VK_ESCAPE, 1);
    }
}

TEST_P(SystemLoopTest, TheClockTicksAtItsIntervalInWindowsOwnLoop) {
    const SystemLoop loop = GetParam();
    // ZDRHACEK_LOOP_TICKS=interval,ticks measures other cases (250,16: 4 s).
    int Interval = 100, Ticks = 10;
    if (const char* m = std::getenv("ZDRHACEK_LOOP_TICKS"))
        std::sscanf(m, "%d,%d", &Interval, &Ticks);
    state.Rychlost = Interval;
    window.GameLogic().Form_Load();
    int ticks = 0;
    window.NativeClock().SetTickHandler([&] {
        ++ticks;
        window.GameLogic().Presun_Timer();
        for (int i = 0; i < N; ++i) // every bar back at once: nobody escapes
            state.Mrize.Set(i, 6);
    });
    SetForegroundWindow(window.Hwnd());
    SetFocus(window.Hwnd());

    LoopWatch w;
    w.flag = loop.flag;
    w.want = Ticks;
    w.ticks = &ticks;
    w.limit = GetTickCount64() + 30'000;
    watch = &w;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, &watchLoop);
    PostMessageW(window.Hwnd(), WM_SYSCOMMAND, loop.command, loop.parameter);
    const bool done = test::pumpUntil([&] { return w.left; }, 45'000, &window);
    KillTimer(nullptr, timer);
    watch = nullptr;
    ASSERT_TRUE(w.entered) << loop.name << ": the loop never ran";
    ASSERT_TRUE(done) << loop.name << ": the loop never ended";
    ASSERT_TRUE(w.ended) << loop.name << ": the loop ended before the test ended it";
    ASSERT_FALSE(w.endedByLimit) << loop.name << ": " << (w.ticksAtEnd - w.ticksAtEntry)
                                 << " ticks in 30 s";
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    const double ms = 1000.0 * static_cast<double>(w.end.QuadPart - w.entry.QuadPart) /
                      static_cast<double>(f.QuadPart);
    const int seen = w.ticksAtEnd - w.ticksAtEntry;
    // None early: the first may come at once (its count began before the
    // loop), each further one a whole interval after the one before.
    EXPECT_GE(ms, (seen - 1) * Interval - 1) << loop.name;
    // For the record, beside it: the ticks of as long in the program's own loop.
    const int before = ticks;
    test::pump(static_cast<DWORD>(ms), &window);
    std::printf("%s loop: %d ticks at %d ms in %.0f ms; the program's own loop: %d in as long\n",
                loop.name, seen, Interval, ms, ticks - before);
}

INSTANTIATE_TEST_SUITE_P(Loops, SystemLoopTest,
                         ::testing::Values(SystemLoop{"menu", SC_KEYMENU, 'h', GUI_INMENUMODE},
                                           SystemLoop{"move", SC_MOVE, 0, GUI_INMOVESIZE}),
                         [](const auto& info) { return std::string(info.param.name); });

// An escape while the Hra menu is open: the box that the tick brings closes
// the menu first (the box then stands alone), and the clock stands still
// while the box is open, as at any other time.
TEST_F(MainWindowTest, AnEscapeWhileAMenuIsOpenClosesTheMenuAndStopsTheClock) {
    state.Rychlost = 100;
    window.GameLogic().Form_Load();
    int ticks = 0;
    LoopWatch w;
    w.flag = GUI_INMENUMODE;
    w.want = 1'000'000; // never: the loop is to end by itself
    w.ticks = &ticks;
    w.limit = GetTickCount64() + 30'000;
    window.NativeClock().SetTickHandler([&] {
        ++ticks;
        if (w.entered && boxes.empty() && state.AktivniOkno >= 0)
            state.Mrize.Set(state.AktivniOkno, 1); // this tick saws the last bar
        window.GameLogic().Presun_Timer();
    });
    SetForegroundWindow(window.Hwnd());
    SetFocus(window.Hwnd());
    watch = &w;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, &watchLoop);
    PostMessageW(window.Hwnd(), WM_SYSCOMMAND, SC_KEYMENU, 'h');
    const bool done = test::pumpUntil([&] { return w.left; }, 45'000, &window);
    KillTimer(nullptr, timer);
    watch = nullptr;
    ASSERT_TRUE(w.entered) << "the menu never opened";
    ASSERT_TRUE(done);
    EXPECT_FALSE(w.ended) << "the menu stayed open under the box, until the test closed it";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Byl jsi sproštěn funkce, protože ti utekl Zdrháček.");
    EXPECT_FALSE(boxes[0].clockEnabled);
    EXPECT_TRUE(window.NativeClock().Enabled()) << "the new game runs";
}

TEST_F(MainWindowTest, ADoubleClickCountsOnce) {
    const int j = quietSlot();
    state.Mrize.Set(j, 2);
    const HWND w = window.Hwnd();
    // What the system sends for a double click: press, release, double click, release.
    PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, slotCentre(j));
    PostMessageW(w, WM_LBUTTONUP, 0, slotCentre(j));
    PostMessageW(w, WM_LBUTTONDBLCLK, MK_LBUTTON, slotCentre(j));
    PostMessageW(w, WM_LBUTTONUP, 0, slotCentre(j));
    test::pump(10, &window);
    // The second press arrives as a double-click message, and neither it nor the release after it
    // may count: 2 becomes 3, not 4.
    EXPECT_EQ(state.Mrize(j), 3);
}

TEST_F(MainWindowTest, PauseByShortcutStopsClicksAndTogglesTheCaption) {
    const int j = quietSlot();
    // Three bars, so that a click which got through the pause would show as a fourth.
    state.Mrize.Set(j, 3);
    shortcut('P', true);
    EXPECT_FALSE(window.NativeClock().Enabled());
    EXPECT_EQ(pauseText(), L"Spustit\tCtrl+P");
    click(slotCentre(j));
    EXPECT_EQ(state.Mrize(j), 3);

    // Sent while paused: had the plain key worked as the toggle, the clock would be running now.
    shortcut('P', false);
    EXPECT_FALSE(window.NativeClock().Enabled()) << "P alone is no shortcut";
    shortcut('P', true);
    EXPECT_TRUE(window.NativeClock().Enabled());
    EXPECT_EQ(pauseText(), L"Pauza\tCtrl+P");
    // The same click that was ignored during the pause now counts, so it was the pause that held
    // it back.
    click(slotCentre(j));
    EXPECT_EQ(state.Mrize(j), 4);
}

TEST_F(MainWindowTest, ShortcutKeysRunTheirCommands) {
    // Ctrl+N: a new game, every window fully barred again.
    state.Mrize.Set(quietSlot(), 2);
    const int before = state.AktivniOkno;
    shortcut('N', true);
    EXPECT_EQ(state.Mrize(quietSlot()), 6);
    EXPECT_NE(state.AktivniOkno, before);
    EXPECT_TRUE(boxes.empty());

    // Ctrl+S: the speed dialog, loaded, run and hidden, then a new game.
    state.Mrize.Set(quietSlot(), 2);
    dialog.onShow = [&](FakeSpeedDialog&) { EXPECT_FALSE(window.NativeClock().Enabled()); };
    shortcut('S', true);
    EXPECT_EQ(dialog.calls, (std::vector<std::string>{"Make", "ShowModal", "Destroy"}));
    EXPECT_EQ(state.Mrize(quietSlot()), 6);
    EXPECT_TRUE(window.NativeClock().Enabled());

    // F1: the help box, information icon, owned by the main window, game paused meanwhile.
    shortcut(VK_F1, false);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, window.Hwnd());
    EXPECT_EQ(boxes[0].text, widen(texts::HelpText()));
    EXPECT_EQ(boxes[0].title, L"Nápověda");
    EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_ICONINFORMATION | MB_OK));
    EXPECT_EQ(boxes[0].style, 64u);
    EXPECT_FALSE(boxes[0].clockEnabled);
    EXPECT_TRUE(window.NativeClock().Enabled());

    // Ctrl+K: the end.
    EXPECT_EQ(ends, 0);
    shortcut('K', true);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(activations.empty());
}

TEST_F(MainWindowTest, AboutBoxFromTheMenu) {
    command("mnuNapovedaOProgramu");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, window.Hwnd());
    EXPECT_EQ(boxes[0].text, widen(texts::AboutText()));
    EXPECT_EQ(boxes[0].title, L"O programu...");
    EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_OK));
    EXPECT_FALSE(boxes[0].clockEnabled);
    EXPECT_TRUE(window.NativeClock().Enabled());
    // No ampersand: the pause around this box is switched on and off by the toggle, which sets the
    // plain caption.
    EXPECT_EQ(pauseText(), L"Pauza\tCtrl+P");
}

TEST_F(MainWindowTest, EscapeBoxShowsTheSawnWindowEmpty) {
    const int w = state.AktivniOkno;
    // With one bar left, a single tick saws the window through; the tick is called directly
    // instead of waiting for the clock.
    state.Mrize.Set(w, 1);
    Image during;
    // The picture has to be taken inside the box's call, since the new game has replaced the scene
    // by the time the tick returns.
    duringBox = [&] { during = capture(window.Hwnd()); };
    window.GameLogic().Presun_Timer();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Byl jsi sproštěn funkce, protože ti utekl Zdrháček.");
    EXPECT_EQ(boxes[0].title, L"Hlídej si svého Zdrháčka");
    EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_ICONSTOP | MB_OK));
    EXPECT_EQ(boxes[0].style, 16u);
    EXPECT_FALSE(boxes[0].clockEnabled);

    // While it is open the window shows the escape's own redraw.
    GameState escaped;
    // The wanted scene comes from a second game state, as the real one already holds the new game:
    // full bars everywhere but in the sawn window, which has none.
    for (int i = 0; i < N; ++i)
        escaped.Mrize.Set(i, i == w ? 0 : 6);
    const Image want = scene::compose(pictures, scene::slotViews(escaped));
    EXPECT_TRUE(during == want) << firstDifference(during, want);

    // After the box a new game is on: full bars, a running clock and the caption from the start,
    // with its ampersand.
    EXPECT_EQ(state.Mrize(w), 6);
    EXPECT_TRUE(window.NativeClock().Enabled());
    EXPECT_EQ(pauseText(), L"&Pauza\tCtrl+P");
}

TEST_F(MainWindowTest, OnlyTheReturnFromOurOwnDialogCounts) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ZdrhacekOtherWindow";
    RegisterClassW(&wc);
    HWND other = CreateWindowExW(0, wc.lpszClassName, L"other", WS_OVERLAPPED, 0, 0, 50, 50,
                                 nullptr, nullptr, wc.hInstance, nullptr);
    HWND dialogLike = CreateWindowExW(0, wc.lpszClassName, L"dialog", WS_OVERLAPPED, 0, 0, 50, 50,
                                      window.Hwnd(), nullptr, wc.hInstance, nullptr);
    window.SetOwnDialog(dialogLike);
    const HWND w = window.Hwnd();

    // Another program's window, or none at all: the game keeps running.
    SendMessageW(w, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(other));
    SendMessageW(w, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_TRUE(window.NativeClock().Enabled());
    SendMessageW(w, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(other));
    EXPECT_TRUE(activations.empty());

    // To our dialog: the dialog reports its own activation (its WM_ACTIVATE);
    // this window's deactivation alone changes nothing.
    SendMessageW(w, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(dialogLike));
    EXPECT_EQ(activations, std::vector<bool>{false});
    EXPECT_TRUE(window.NativeClock().Enabled());
    window.Core().Activated(ActivationTracker::Window::SpeedDialog);
    EXPECT_FALSE(window.NativeClock().Enabled());
    EXPECT_EQ(pauseText(), L"Spustit\tCtrl+P");
    SendMessageW(w, WM_ACTIVATE, WA_CLICKACTIVE, reinterpret_cast<LPARAM>(dialogLike));
    EXPECT_EQ(activations, (std::vector<bool>{false, true}));
    EXPECT_TRUE(window.NativeClock().Enabled());
    EXPECT_EQ(pauseText(), L"Pauza\tCtrl+P");

    window.SetOwnDialog(nullptr);
    DestroyWindow(dialogLike);
    DestroyWindow(other);
    UnregisterClassW(wc.lpszClassName, wc.hInstance);
}

// The system's own message box: found by its title, read, and closed from another thread.
struct RealBox {
    // Written by the answering thread and read by the test after join(), so plain fields are
    // enough.
    std::wstring text;
    HWND owner = nullptr;
    bool ownerEnabled = true;
    bool found = false;
};

// The call that opens a system box does not return until the box is closed, so another thread has
// to answer it. That thread keeps a reference to `seen` and the title's pointer: the caller must
// join it before either goes away.
std::thread answerBox(const wchar_t* title, RealBox& seen) {
    return std::thread([title, &seen] {
        // 6000 tries with 10 ms between them wait about a minute. If no box comes, the thread
        // still ends, join() returns and `found` stays false.
        for (int i = 0; i < 6000 && !seen.found; ++i) {
            // #32770 is the window class of the system's dialogs; the title picks out the right
            // one.
            if (HWND box = FindWindowW(L"#32770", title)) {
                wchar_t buf[512] = {};
                GetDlgItemTextW(box, 0xFFFF, buf, 512);
                seen.text = buf;
                seen.owner = GetWindow(box, GW_OWNER);
                // Has to be read before the box is answered, because closing it enables the owner
                // again.
                seen.ownerEnabled = seen.owner && IsWindowEnabled(seen.owner);
                seen.found = true;
                // Posted, not sent, so this thread does not wait on the box while it closes.
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(10);
        }
    });
}

TEST_F(MainWindowTest, RealMessageBoxesAreOwnedModalAndNoActivationOfOurs) {
    window.messageBox =
        MessageBoxFn([](HWND owner, const std::wstring& text, const std::wstring& title,
                        UINT style) { MessageBoxW(owner, text.c_str(), title.c_str(), style); });
    // The escape box: a change of activation through Form_Activate would
    // resume through the toggle and set the caption "Pauza".
    state.Mrize.Set(state.AktivniOkno, 1);
    RealBox escape;
    // The thread must be running before the tick, which blocks in the box until it is answered.
    std::thread t = answerBox(L"Hlídej si svého Zdrháčka", escape);
    window.GameLogic().Presun_Timer();
    t.join();
    ASSERT_TRUE(escape.found);
    EXPECT_EQ(escape.text, L"Byl jsi sproštěn funkce, protože ti utekl Zdrháček.");
    EXPECT_TRUE(activations.empty());
    EXPECT_EQ(pauseText(), L"&Pauza\tCtrl+P");
    EXPECT_TRUE(window.NativeClock().Enabled());

    RealBox help;
    // The thread object can be used again because the first thread was joined; assigning to one
    // that still runs would end the program.
    t = answerBox(L"Nápověda", help);
    shortcut(VK_F1, false);
    t.join();
    ASSERT_TRUE(help.found);
    EXPECT_EQ(help.owner, window.Hwnd());
    EXPECT_FALSE(help.ownerEnabled) << "the main window takes no input meanwhile";
    EXPECT_NE(help.text.find(L"Cílem hry je nenechat zločince Zdrháčka"), std::wstring::npos);
    EXPECT_TRUE(window.NativeClock().Enabled());
    EXPECT_TRUE(activations.empty());
}

// Sets or clears Ctrl in this thread's keyboard state, which the shortcut keys read.
void holdCtrl(bool down) {
    // SetKeyboardState replaces the whole table, so the other keys are read first and written back
    // as they were.
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

// A key pressed while a box's own loop runs: the loop hands it to the
// thread's message filter, as the system's dialog loop does.
bool pressUnderBox(HWND target, WPARAM vk, bool ctrl) {
    holdCtrl(ctrl);
    // The key is put together by hand and shown to the filter directly, without passing through a
    // queue. A result other than zero means that the filter took it, so the box's loop would not
    // handle it further.
    MSG msg{target, WM_KEYDOWN, vk, 1, GetTickCount(), {}};
    const bool handled = CallMsgFilterW(&msg, MSGF_DIALOGBOX) != 0;
    holdCtrl(false);
    return handled;
}

// Under an open box every shortcut key is the game's and used up, and only
// the end command's runs: the first Ctrl+K ends the program.
void MainWindowTest::onlyCtrlKRunsUnder(const std::function<void()>& open) {
    bool handledK = false, handledP = false, handledN = false, handledPlainK = true;
    bool runningUnder = true;
    std::wstring caption;
    duringBox = [&] {
        caption = pauseText();
        handledP = pressUnderBox(window.Hwnd(), 'P', true);
        handledN = pressUnderBox(window.Hwnd(), 'N', true);
        handledPlainK = pressUnderBox(window.Hwnd(), 'K', false);
        runningUnder = window.NativeClock().Enabled();
        EXPECT_EQ(pauseText(), caption);
        EXPECT_EQ(ends, 0);
        handledK = pressUnderBox(window.Hwnd(), 'K', true);
    };
    boxes.clear();
    open();
    duringBox = nullptr;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(handledP) << "Ctrl+P under the box is the game's, used up";
    EXPECT_TRUE(handledN);
    EXPECT_FALSE(handledPlainK);
    EXPECT_FALSE(runningUnder) << "Ctrl+P under the box resumed the game";
    EXPECT_TRUE(handledK);
    EXPECT_EQ(ends, 1) << "Ctrl+K under the box ends the program";
    shortcut('K', true);
    EXPECT_EQ(ends, 1) << "after the end nothing runs";
}

TEST_F(MainWindowTest, UnderTheHelpBoxOnlyCtrlKRuns) {
    onlyCtrlKRunsUnder([&] { command("mnuNapovedaNapoveda"); });
}

TEST_F(MainWindowTest, UnderTheEscapeBoxOnlyCtrlKRuns) {
    onlyCtrlKRunsUnder([&] {
        state.Mrize.Set(state.AktivniOkno, 1);
        window.GameLogic().Presun_Timer();
    });
}

TEST_F(MainWindowTest, CtrlKInTheSystemsMessageBoxEnds) {
    window.messageBox =
        MessageBoxFn([](HWND owner, const std::wstring& text, const std::wstring& title,
                        UINT style) { MessageBoxW(owner, text.c_str(), title.c_str(), style); });
    // Ctrl+K posted to the open box, then its OK: the key comes first.
    std::atomic<bool> found{false};
    // Posts the key to the box and then the OK that closes it. Without that OK the command below
    // would not return.
    std::thread t([&found] {
        for (int i = 0; i < 6000 && !found; ++i) {
            if (HWND box = FindWindowW(L"#32770", L"Nápověda")) {
                found = true;
                PostMessageW(box, WM_KEYDOWN, 'K', 1);
                PostMessageW(box, WM_KEYUP, 'K', static_cast<LPARAM>(0xC0000001u));
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(10);
        }
    });
    // Ctrl must be down before the command, which blocks until the box has closed. The answering
    // thread cannot press it: keyboard state belongs to a thread, and the box's loop reads this
    // one's.
    holdCtrl(true);
    command("mnuNapovedaNapoveda");
    holdCtrl(false);
    t.join();
    ASSERT_TRUE(found);
    // Exactly one: neither the release of the key nor the closing of the box may count as a
    // further end.
    EXPECT_EQ(ends, 1);
}

// The window's close button cannot be pressed while the box disables it, but
// a close command posted to it from outside (as a taskbar does) still ends
// the program; so does a plain close request.
TEST_F(MainWindowTest, ACloseRequestWhileTheSystemsMessageBoxIsOpenEnds) {
    window.messageBox =
        MessageBoxFn([](HWND owner, const std::wstring& text, const std::wstring& title,
                        UINT style) { MessageBoxW(owner, text.c_str(), title.c_str(), style); });
    std::atomic<bool> found{false};
    const HWND main = window.Hwnd();
    std::thread t([&found, main] {
        for (int i = 0; i < 6000 && !found; ++i) {
            if (HWND box = FindWindowW(L"#32770", L"Nápověda")) {
                found = true;
                PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(10);
        }
    });
    command("mnuNapovedaNapoveda");
    t.join();
    ASSERT_TRUE(found);
    EXPECT_EQ(ends, 1);
    // Ended, nothing runs any more: neither the close command nor the close request.
    SendMessageW(window.Hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
    SendMessageW(window.Hwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(ends, 1);
}

// Closing the main window while the speed dialog is open does nothing: the
// dialog stays, and closing it is the way on.
TEST_F(MainWindowTest, ACloseWhileTheSpeedDialogIsOpenLeavesTheProgramRunning) {
    dialog.onShow = [this](FakeSpeedDialog&) {
        SendMessageW(window.Hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
        SendMessageW(window.Hwnd(), WM_CLOSE, 0, 0);
    };
    command("mnuHraNastaveni");
    EXPECT_EQ(dialog.calls, (std::vector<std::string>{"Make", "ShowModal", "Destroy"}));
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(IsWindow(window.Hwnd()));
    SendMessageW(window.Hwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(ends, 1) << "with the dialog gone, the close ends the program again";
}

// A held Space is one click: the keyboard's repeats (bit 30 of lParam, the
// key was down already) put no bar back, while held arrows go on moving.
TEST_F(MainWindowTest, AHeldSpacePutsBackOneBar) {
    state.Mrize.Set(0, 1);
    window.GameLogic().Host().Prekreslit();
    // The cursor stands on slot 0 at the start, the slot given one bar above; the counts below
    // depend on it.
    ASSERT_EQ(window.Cursor().Slot(), 0);
    const LPARAM first = 1, repeat = static_cast<LPARAM>(0x40000001u);
    SendMessageW(window.Hwnd(), WM_KEYDOWN, VK_SPACE, first);
    // If repeats counted, the five presses would bring slot 0 from 1 to 6; the first alone brings
    // it to 2.
    for (int i = 0; i < 4; ++i)
        SendMessageW(window.Hwnd(), WM_KEYDOWN, VK_SPACE, repeat);
    SendMessageW(window.Hwnd(), WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0000001u));
    EXPECT_EQ(state.Mrize(0), 2);
    SendMessageW(window.Hwnd(), WM_KEYDOWN, VK_RIGHT, first);
    // The repeat has to move the cursor like a first press: from 0 to 1, then to 2.
    SendMessageW(window.Hwnd(), WM_KEYDOWN, VK_RIGHT, repeat);
    EXPECT_EQ(window.Cursor().Slot(), 2);
}

} // namespace
} // namespace zdrhacek::win32

namespace zdrhacek::win32 {
namespace {

// The escape's real message box, dismissed as soon as it is activated.
LRESULT CALLBACK dismissBox(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE)
        PostMessageW(reinterpret_cast<HWND>(wParam), WM_COMMAND, IDOK, 0);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Read inside Windows' loop, from a thread timer that the loop dispatches:
// whether the loop runs, and a way out if it outlives the box by far.
struct CutShortWatch {
    MainWindow* window = nullptr;
    bool entered = false, boxGone = false, forced = false;
    ULONGLONG boxGoneAt = 0;
};
CutShortWatch* cutShort = nullptr;

void CALLBACK watchCutShort(HWND, UINT, UINT_PTR, DWORD) {
    CutShortWatch& w = *cutShort;
    if (!w.window->InSystemLoop())
        return;
    w.entered = true;
    if (w.boxGone && !w.forced && GetTickCount64() - w.boxGoneAt > 5000) {
        w.forced = true; // the loop did not end with the box: end it, and fail
        PostMessageW(w.window->Hwnd(), WM_KEYDOWN, VK_ESCAPE, 1);
    }
}

// Windows' move loop cut short by the escape's box, again and again, at 1 ms:
// each loop ends with its box, and the clock is back in the program's own
// loop afterwards, ticking as often as before.
TEST_F(MainWindowTest, AfterMoveLoopsCutShortByEscapesTheClockKeepsItsOwnLoopsRate) {
    CutShortWatch w;
    w.window = &window;
    window.messageBox = [&](HWND owner, const std::wstring& text, const std::wstring& title,
                            UINT style) {
        HHOOK hook = SetWindowsHookExW(WH_CBT, dismissBox, nullptr, GetCurrentThreadId());
        MessageBoxW(owner, text.c_str(), title.c_str(), style);
        if (hook)
            UnhookWindowsHookEx(hook);
        boxes.push_back({owner, text, title, style, false});
        w.boxGone = true;
        w.boxGoneAt = GetTickCount64();
    };
    state.Rychlost = 1;
    window.GameLogic().Form_Load();
    int ticks = 0;
    window.NativeClock().SetTickHandler([&] {
        ++ticks;
        // In the loop, until its box: the prisoner saws his last bar.
        const bool escape = w.entered && !w.boxGone;
        if (escape && state.AktivniOkno >= 0)
            state.Mrize.Set(state.AktivniOkno, 1);
        window.GameLogic().Presun_Timer();
        if (!escape)
            for (int i = 0; i < N; ++i)
                state.Mrize.Set(i, 6);
    });
    SetForegroundWindow(window.Hwnd());
    SetFocus(window.Hwnd());
    // Ticks a second in the program's own loop: the median of three spells.
    auto ownRate = [&] {
        std::vector<double> r;
        for (int i = 0; i < 3; ++i) {
            const int before = ticks;
            const double t0 = test::nowMs();
            test::pump(400, &window);
            r.push_back((ticks - before) * 1000.0 / (test::nowMs() - t0));
        }
        std::sort(r.begin(), r.end());
        return r[1];
    };
    const double before = ownRate();

    cutShort = &w;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, &watchCutShort);
    constexpr int Loops = 4;
    int ended = 0;
    for (int i = 0; i < Loops; ++i) {
        w.entered = w.boxGone = w.forced = false;
        const std::size_t boxesBefore = boxes.size();
        PostMessageW(window.Hwnd(), WM_SYSCOMMAND, SC_MOVE, 0);
        const bool done =
            test::pumpUntil([&] { return w.entered && !window.InSystemLoop(); }, 60'000, &window);
        ASSERT_TRUE(w.entered) << "move loop " << i << " never ran";
        ASSERT_TRUE(done) << "move loop " << i << " never ended";
        EXPECT_EQ(boxes.size(), boxesBefore + 1) << "move loop " << i << ": one escape";
        EXPECT_FALSE(w.forced) << "move loop " << i << " ran on after its box";
        ended += !w.forced;
    }
    KillTimer(nullptr, timer);
    cutShort = nullptr;
    EXPECT_EQ(ended, Loops);
    EXPECT_FALSE(window.InSystemLoop());
    ASSERT_TRUE(window.NativeClock().Enabled()) << "the new game runs";

    const double after = ownRate();
    std::printf("1 ms in the program's own loop: %.0f ticks/s before %d move loops cut short by "
                "escapes, %.0f after\n",
                before, Loops, after);
    EXPECT_GE(after, 0.9 * before);
}

// However Windows' loop ends, the window leaves its loop state (and the
// timer that ticks the clock there): a table of loops and endings. Each
// ending is sent from a thread timer that the loop dispatches; one that does
// not end the loop within 5 s is followed by the test's own way out, and fails.
struct LoopEnding {
    const char* name;
    WPARAM command; // WM_SYSCOMMAND that starts the loop
    LPARAM parameter;
    void (*end)(HWND);
};
struct EndingWatch {
    MainWindow* window = nullptr;
    const LoopEnding* ending = nullptr;
    bool entered = false, sent = false, forced = false;
    ULONGLONG sentAt = 0;
};
EndingWatch* endingWatch = nullptr;

void CALLBACK watchEnding(HWND, UINT, UINT_PTR, DWORD) {
    EndingWatch& w = *endingWatch;
    if (!w.window->InSystemLoop())
        return;
    w.entered = true;
    if (!w.sent) {
        w.sent = true;
        w.sentAt = GetTickCount64();
        w.ending->end(w.window->Hwnd());
    } else if (!w.forced && GetTickCount64() - w.sentAt > 5000) {
        w.forced = true;
        EndMenu();
        PostMessageW(w.window->Hwnd(), WM_KEYDOWN, VK_ESCAPE, 1);
        PostMessageW(w.window->Hwnd(), WM_KEYDOWN, VK_ESCAPE, 1);
    }
}

void postKey(HWND hwnd, WPARAM key) {
    PostMessageW(hwnd, WM_KEYDOWN, key, 1);
}

TEST_F(MainWindowTest, HoweverWindowsLoopEndsTheWindowLeavesIt) {
    const LoopEnding endings[] = {
        {"menu, Escape twice", SC_KEYMENU, 'h',
         [](HWND h) {
             postKey(h, VK_ESCAPE);
             postKey(h, VK_ESCAPE);
         }},
        {"menu, WM_CANCELMODE", SC_KEYMENU, 'h',
         [](HWND h) { SendMessageW(h, WM_CANCELMODE, 0, 0); }},
        {"move, Escape", SC_MOVE, 0, [](HWND h) { postKey(h, VK_ESCAPE); }},
        {"move, Return", SC_MOVE, 0, [](HWND h) { postKey(h, VK_RETURN); }},
        {"move, a button let go", SC_MOVE, 0,
         [](HWND h) { PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(4, 4)); }},
    };
    state.Rychlost = 10;
    window.GameLogic().Form_Load();
    int ticks = 0;
    window.NativeClock().SetTickHandler([&] {
        ++ticks;
        window.GameLogic().Presun_Timer();
        for (int i = 0; i < N; ++i)
            state.Mrize.Set(i, 6);
    });
    SetForegroundWindow(window.Hwnd());
    SetFocus(window.Hwnd());
    for (const LoopEnding& e : endings) {
        EndingWatch w;
        w.window = &window;
        w.ending = &e;
        endingWatch = &w;
        const UINT_PTR timer = SetTimer(nullptr, 0, 20, &watchEnding);
        PostMessageW(window.Hwnd(), WM_SYSCOMMAND, e.command, e.parameter);
        const bool done =
            test::pumpUntil([&] { return w.entered && !window.InSystemLoop(); }, 45'000, &window);
        KillTimer(nullptr, timer);
        endingWatch = nullptr;
        ASSERT_TRUE(w.entered) << e.name << ": the loop never ran";
        EXPECT_TRUE(done) << e.name;
        EXPECT_FALSE(w.forced) << e.name << " did not end the loop";
        // Back in the program's own loop, the clock ticks there.
        const int before = ticks;
        EXPECT_TRUE(test::pumpUntil([&] { return ticks >= before + 3; }, 30'000, &window))
            << e.name;
    }
}

} // namespace
} // namespace zdrhacek::win32
