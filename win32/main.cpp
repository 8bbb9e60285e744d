// zdrhacek.exe: the game on Windows. Wires the main window to the speed dialog and runs the message
// loop.
#include "logic/game/texts.h"
#include "logic/pictures/embedded.h"
#include "win32/main_window.h"
#include "win32/speed_dialog.h"
#include "win32/text.h"

#include <commctrl.h>
#include <objbase.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    // Held while the game runs (the system releases it at the end): the
    // installer and the uninstaller look for it before they touch the files.
    CreateMutexW(nullptr, FALSE, ZDRHACEK_RUNNING_MUTEX);
    // A window that cannot be created ends the program: one box, status 1.
    auto failed = [](const wchar_t* text) {
        const std::wstring title = zdrhacek::win32::widen(zdrhacek::texts::Title);
        MessageBoxW(nullptr, text, title.c_str(), MB_OK | MB_ICONERROR);
    };
    // The speed dialog's controls come from common controls 6; without them it could not open.
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    if (!InitCommonControlsEx(&icc)) {
        failed(L"Hru nelze spustit: ovládací prvky Windows se nepodařilo připravit.");
        return 1;
    }
    // COM for the scene's IAccessible, which WM_GETOBJECT hands to screen readers.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    zdrhacek::GameState state;
    const zdrhacek::PictureSet pictures = zdrhacek::embeddedPictures();
    zdrhacek::win32::SpeedDialogWindow dialog(instance, state);
    zdrhacek::win32::MainWindow window(instance, state, dialog, pictures);
    if (!window.Create()) { // runs the first new game before the window is shown
        failed(L"Hru nelze spustit: hlavní okno se nepodařilo vytvořit.");
        return 1;
    }
    dialog.onCreationFailure = [&] {
        failed(L"Okno Nastavení se nepodařilo vytvořit. Hra končí.");
        window.EndWithStatus(1);
    };
    dialog.SetOwner(window.Hwnd(), [&window](HWND hwnd) { window.SetOwnDialog(hwnd); });
    dialog.SetClock(&window.NativeClock());
    dialog.SetCore(&window.Core());
    window.Show(show);
    const int code = window.Run();
    CoUninitialize();
    return code;
}
