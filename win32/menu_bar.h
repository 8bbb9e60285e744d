// The Win32 menu bar, built from the one menu tree.
#pragma once

#include "logic/main_window/menu.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace zdrhacek::win32 {

// Command identifier of kMenuTree[index]; WM_COMMAND carries it.
inline constexpr UINT kFirstMenuId = 100;
constexpr UINT menuId(std::size_t index) {
    return kFirstMenuId + static_cast<UINT>(index);
}
// The tree item that `id` belongs to, or -1.
int menuIndex(UINT id);
// The tree index of the item named `name` (e.g. "mnuHraPauza"), or -1.
int menuIndex(std::string_view name);

// A menu text as Windows shows it: the caption, then a tab and the shortcut key.
std::wstring menuText(std::string_view caption, std::string_view shortcut);

// The menu bar, with a drop-down for each top-level item; nullptr when the system
// cannot make all of it. Its shortcut keys are shown only: the core takes them
// (MainWindow::TranslateShortcut).
HMENU createMenuBar();

} // namespace zdrhacek::win32
