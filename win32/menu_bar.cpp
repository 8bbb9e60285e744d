// Builds the menu bar from kMenuTree, with UTF-16 captions.
#include "win32/menu_bar.h"

#include "win32/text.h"

#include <vector>

namespace zdrhacek::win32 {

int menuIndex(UINT id) {
    // The lower bound is tested before the subtraction because id is unsigned: 99 - 100 would wrap
    // to a huge value. Id 100 gives index 0.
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
    // Windows puts the text after a tab in a column of its own. Without a shortcut no tab is
    // added.
    if (!shortcut.empty())
        text += L'\t' + widen(shortcut);
    return text;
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
            added =
                dropDowns[i] && AppendMenuW(bar, MF_POPUP | MF_STRING,
                                            reinterpret_cast<UINT_PTR>(dropDowns[i]), text.c_str());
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

} // namespace zdrhacek::win32
