// What the C++ half of the web front end asks of the page.
//
// Each call is declared once here and defined once, in JavaScript, in
// web/page/calls_from_game.js under the name in its label (a plain C symbol,
// which the build resolves against that file). Texts go over as UTF-8
// (message boxes, captions) or UTF-16 (the speed box, which the dialog's
// rules see as UTF-16 units). The calls the other way, from the page into the
// game, are main.cpp's exports.
#pragma once

#include <cstdint>

// The C symbol of a page call.
#define ZDRHACEK_PAGE_CALL(name) __asm__("zdrhacek_page_" name)

namespace zdrhacek::web::page {

// The window: its caption, icon and menu bar.
void setTitle(const char* title) ZDRHACEK_PAGE_CALL("set_title");
void setIcon(const std::uint32_t* rgba, int width, int height) ZDRHACEK_PAGE_CALL("set_icon");
void addMenuItem(int index, const char* caption, const char* shortcut, int command, int menu)
    ZDRHACEK_PAGE_CALL("add_menu_item");
void setMenuCaption(int index, const char* caption) ZDRHACEK_PAGE_CALL("set_menu_caption");

// A redraw is due: the page asks for the changed pixels at its next frame.
void requestPaint() ZDRHACEK_PAGE_CALL("request_paint");

// The game clock's timer: the next tick `ms` after now, then every `ms`; or none.
void armClock(int ms) ZDRHACEK_PAGE_CALL("arm_clock");
void disarmClock() ZDRHACEK_PAGE_CALL("disarm_clock");

// A modal message box (style 0, 16 or 64); returns once the player has dismissed it.
void messageBox(const char* text, int style, const char* title) ZDRHACEK_PAGE_CALL("message_box");

// The main window's outer rectangle (x, y, w, h into `rect`), in device
// pixels of the page's viewport: the units in which the game places the
// speed dialog (the whole viewport once the window has gone).
void mainWindowFrame(int* rect) ZDRHACEK_PAGE_CALL("main_window_frame");

// The speed dialog: build it (hidden) with its design places, its outer size
// (w, h into `size`, in the units of mainWindowFrame), run it modally with
// its top left there (returns when it has closed), close it, take it away.
void createSpeedDialog(const char16_t* design) ZDRHACEK_PAGE_CALL("create_speed_dialog");
void speedDialogSize(int* size) ZDRHACEK_PAGE_CALL("speed_dialog_size");
void runSpeedDialog(int left, int top) ZDRHACEK_PAGE_CALL("run_speed_dialog");
void closeSpeedDialog() ZDRHACEK_PAGE_CALL("close_speed_dialog");
void destroySpeedDialog() ZDRHACEK_PAGE_CALL("destroy_speed_dialog");
int readSpeedText(char16_t* buffer, int capacity) ZDRHACEK_PAGE_CALL("read_speed_text");
void writeSpeedText(const char16_t* text, int length) ZDRHACEK_PAGE_CALL("write_speed_text");
void selectSpeedText(int from, int to) ZDRHACEK_PAGE_CALL("select_speed_text");
// The width of a text in the page's dialog font at `size` CSS pixels.
int textWidth(const char16_t* text, int length, double size) ZDRHACEK_PAGE_CALL("text_width");
void focusSpeedText() ZDRHACEK_PAGE_CALL("focus_speed_text");
void showScrollValue(int value) ZDRHACEK_PAGE_CALL("show_scroll_value");

// The game has ended: clock stopped, scene and menus gone, one line left.
void showEnded() ZDRHACEK_PAGE_CALL("show_ended");

} // namespace zdrhacek::web::page

#undef ZDRHACEK_PAGE_CALL
