// The page's side of page_bridge.h: each call goes to the page's object `Page` (web/page.js).
#include "web/page_bridge.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, zdrhacek_page_set_title, (const char* title), {
  Page.setTitle(UTF8ToString(title));
});
// HEAPU8 is indexed in bytes, hence the 4 per pixel: 16 x 16 pixels are 1024 bytes. slice() makes
// a copy, so the caller may free its buffer after the call.
EM_JS(void, zdrhacek_page_set_icon, (const void* rgba, int width, int height), {
  Page.setIcon(HEAPU8.slice(rgba, rgba + width * height * 4), width, height);
});
// UTF8ToString() reads up to the zero byte, so both texts must be terminated. It makes new
// JavaScript strings, and the C++ ones need to live only for the call.
EM_JS(void, zdrhacek_page_add_menu_item, (int index, const char* caption, const char* shortcut, int command, int menu), {
  Page.addMenuItem(index, UTF8ToString(caption), UTF8ToString(shortcut), command, menu);
});
EM_JS(void, zdrhacek_page_set_menu_caption, (int index, const char* caption), {
  Page.setMenuCaption(index, UTF8ToString(caption));
});
EM_JS(void, zdrhacek_page_request_paint, (), {
  Page.requestPaint();
});
EM_JS(void, zdrhacek_page_arm_clock, (int ms), {
  Page.clock.arm(ms);
});
EM_JS(void, zdrhacek_page_disarm_clock, (), {
  Page.clock.disarm();
});
// The await suspends the C++ caller while the browser's event loop runs on, so the page's exports
// can be called before this returns. Both texts are converted before the wait begins.
EM_ASYNC_JS(void, zdrhacek_page_message_box, (const char* text, int style, const char* title), {
  await Page.messageBox(UTF8ToString(text), style, UTF8ToString(title));
});
// The design is JSON in zero-terminated UTF-16; JSON.parse() throws on malformed text.
EM_JS(void, zdrhacek_page_create_speed_dialog, (const char16_t* design), {
  Page.speedDialog.create(JSON.parse(UTF16ToString(design)));
});
// While this waits, the dialog's own events come in through main.cpp's exports.
EM_ASYNC_JS(void, zdrhacek_page_run_speed_dialog, (), {
  await Page.speedDialog.run();
});
EM_JS(void, zdrhacek_page_close_speed_dialog, (), {
  Page.speedDialog.close();
});
EM_JS(void, zdrhacek_page_destroy_speed_dialog, (), {
  Page.speedDialog.destroy();
});
// The capacity counts UTF-16 units, not bytes, and a longer text is cut: with room for 4, "12345"
// stores "1234" and returns 4. No terminating zero is written, so the caller must go by the
// returned length.
EM_JS(int, zdrhacek_page_read_speed_text, (char16_t* buffer, int capacity), {
  const text = Page.speedDialog.text().slice(0, capacity);
  for (let i = 0; i < text.length; ++i)
    HEAPU16[(buffer >> 1) + i] = text.charCodeAt(i);
  return text.length;
});
// The length decides where the text ends, so no terminating zero is needed, and a length of 0
// passes an empty string. Units are copied singly; the two halves of a surrogate pair join up
// again in the string.
EM_JS(void, zdrhacek_page_write_speed_text, (const char16_t* text, int length), {
  let s = "";
  for (let i = 0; i < length; ++i)
    s += String.fromCharCode(HEAPU16[(text >> 1) + i]);
  Page.speedDialog.setText(s);
});
EM_JS(void, zdrhacek_page_select_speed_text, (int from, int to), {
  Page.speedDialog.select(from, to);
});
// The result goes back as an int, so a fraction would be cut off: 41.7 would arrive as 41.
EM_JS(int, zdrhacek_page_text_width, (const char16_t* text, int length, double size), {
  let s = "";
  for (let i = 0; i < length; ++i)
    s += String.fromCharCode(HEAPU16[(text >> 1) + i]);
  return Page.textWidth(s, size);
});
EM_JS(void, zdrhacek_page_focus_speed_text, (), {
  Page.speedDialog.focusText();
});
EM_JS(void, zdrhacek_page_show_scroll_value, (int value), {
  Page.speedDialog.showValue(value);
});
EM_JS(void, zdrhacek_page_show_ended, (), {
  Page.showEnded();
});
// clang-format on

namespace zdrhacek::web::page {

void setTitle(const char* title) {
    zdrhacek_page_set_title(title);
}
void setIcon(const std::uint32_t* rgba, int width, int height) {
    zdrhacek_page_set_icon(rgba, width, height);
}
void addMenuItem(int index, const char* caption, const char* shortcut, int command, int menu) {
    zdrhacek_page_add_menu_item(index, caption, shortcut, command, menu);
}
// The index must be the one the item was given in addMenuItem().
void setMenuCaption(int index, const char* caption) {
    zdrhacek_page_set_menu_caption(index, caption);
}
// No pixels go over here; the page fetches them later through zdrhacek_paint() and
// zdrhacek_frame().
void requestPaint() {
    zdrhacek_page_request_paint();
}
void armClock(int ms) {
    zdrhacek_page_arm_clock(ms);
}
void disarmClock() {
    zdrhacek_page_disarm_clock();
}
void messageBox(const char* text, int style, const char* title) {
    zdrhacek_page_message_box(text, style, title);
}
void createSpeedDialog(const char16_t* design) {
    zdrhacek_page_create_speed_dialog(design);
}
void runSpeedDialog() {
    zdrhacek_page_run_speed_dialog();
}
void closeSpeedDialog() {
    zdrhacek_page_close_speed_dialog();
}
void destroySpeedDialog() {
    zdrhacek_page_destroy_speed_dialog();
}
int readSpeedText(char16_t* buffer, int capacity) {
    return zdrhacek_page_read_speed_text(buffer, capacity);
}
void writeSpeedText(const char16_t* text, int length) {
    zdrhacek_page_write_speed_text(text, length);
}
void selectSpeedText(int from, int to) {
    zdrhacek_page_select_speed_text(from, to);
}
int textWidth(const char16_t* text, int length, double size) {
    return zdrhacek_page_text_width(text, length, size);
}
void focusSpeedText() {
    zdrhacek_page_focus_speed_text();
}
void showScrollValue(int value) {
    zdrhacek_page_show_scroll_value(value);
}
void showEnded() {
    zdrhacek_page_show_ended();
}

} // namespace zdrhacek::web::page
