// What the C++ half of the web front end asks of the page (web/page.js).
//
// Each function is a few lines of JavaScript that call the page's object
// `Page`. Texts go over as UTF-8 (message boxes, captions) or UTF-16 (the
// speed box, which the dialog's rules see as UTF-16 units).
#pragma once

#include <cstdint>

namespace zdrhacek::web::page {

// The window: its caption, icon and menu bar.
void setTitle(const char* title);
void setIcon(const std::uint32_t* rgba, int width, int height);
void addMenuItem(int index, const char* caption, const char* shortcut, int command, int menu);
void setMenuCaption(int index, const char* caption);

// A redraw is due: the page asks for the changed pixels at its next frame.
void requestPaint();

// The game clock's timer: the next tick `ms` after now, then every `ms`; or none.
void armClock(int ms);
void disarmClock();

// A modal message box (style 0, 16 or 64); returns once the player has dismissed it.
void messageBox(const char* text, int style, const char* title);

// The speed dialog: build it (hidden) with its design places, run it modally
// (returns when it has closed), close it, take it away.
void createSpeedDialog(const char16_t* design);
void runSpeedDialog();
void closeSpeedDialog();
void destroySpeedDialog();
int readSpeedText(char16_t* buffer, int capacity);
void writeSpeedText(const char16_t* text, int length);
void selectSpeedText(int from, int to);
// The width of a text in the page's dialog font at `size` CSS pixels.
int textWidth(const char16_t* text, int length, double size);
void focusSpeedText();
void showScrollValue(int value);

// The game has ended: clock stopped, scene and menus gone, one line left.
void showEnded();

} // namespace zdrhacek::web::page
