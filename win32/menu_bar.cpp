// Builds the menu bar and the shortcut keys from kMenuTree, with UTF-16 captions.
#include "win32/menu_bar.h"

#include "win32/text.h"

#include <vector>

namespace zdrhacek::win32 {

int menuIndex(UINT id) {
    if (id < kFirstMenuId || id >= kFirstMenuId + kMenuTree.size())
        return -1;
    return static_cast<int>(id - kFirstMenuId);
}

int menuIndex(std::string_view name) {
    for (std::size_t i = 0; i < kMenuTree.size(); ++i)
        if (kMenuTree[i].name == name)
            return static_cast<int>(i);
    return -1;
}

std::wstring menuText(std::string_view caption, std::string_view shortcut) {
    std::wstring text = widen(caption);
    if (!shortcut.empty())
        text += L'\t' + widen(shortcut);
    return text;
}

std::optional<ACCEL> parseShortcut(std::string_view shortcut, UINT id) {
    ACCEL a{};
    a.fVirt = FVIRTKEY;
    a.cmd = static_cast<WORD>(id);
    constexpr std::string_view ctrl = "Ctrl+";
    if (shortcut.starts_with(ctrl)) {
        a.fVirt |= FCONTROL;
        shortcut.remove_prefix(ctrl.size());
    }
    if (shortcut.size() == 1 && shortcut[0] >= 'A' && shortcut[0] <= 'Z') {
        a.key = static_cast<WORD>(shortcut[0]);
        return a;
    }
    if (shortcut.size() >= 2 && shortcut.size() <= 3 && shortcut[0] == 'F') {
        int n = 0;
        for (char c : shortcut.substr(1)) {
            if (c < '0' || c > '9')
                return std::nullopt;
            n = n * 10 + (c - '0');
        }
        if (n < 1 || n > 12)
            return std::nullopt;
        a.key = static_cast<WORD>(VK_F1 + n - 1);
        return a;
    }
    return std::nullopt;
}

HMENU createMenuBar() {
    HMENU bar = CreateMenu();
    if (!bar)
        return nullptr;
    std::vector<HMENU> dropDowns(kMenuTree.size(), nullptr);
    for (std::size_t i = 0; i < kMenuTree.size(); ++i) {
        const MenuItem& item = kMenuTree[i];
        const std::wstring text = menuText(item.caption, item.shortcut);
        bool added = false;
        if (item.menu < 0) {
            dropDowns[i] = CreatePopupMenu();
            added = dropDowns[i] && AppendMenuW(bar, MF_POPUP | MF_STRING,
                                                reinterpret_cast<UINT_PTR>(dropDowns[i]),
                                                text.c_str());
            if (!added && dropDowns[i])
                DestroyMenu(dropDowns[i]); // not in the bar, so not destroyed with it
        } else {
            added = AppendMenuW(dropDowns[static_cast<std::size_t>(item.menu)], MF_STRING,
                                menuId(i), text.c_str());
        }
        // A bar without all its commands is no bar: none at all (the window then fails).
        if (!added) {
            DestroyMenu(bar);
            return nullptr;
        }
    }
    return bar;
}

HACCEL createAccelerators() {
    std::vector<ACCEL> table;
    for (std::size_t i = 0; i < kMenuTree.size(); ++i)
        if (auto a = parseShortcut(kMenuTree[i].shortcut, menuId(i)))
            table.push_back(*a);
    return CreateAcceleratorTableW(table.data(), static_cast<int>(table.size()));
}

} // namespace zdrhacek::win32
