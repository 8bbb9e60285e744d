// What the C++ half asks of the page: one definition for each call that
// web/page_bridge.h declares, under its C symbol. Each hands over to the page's
// object `Page` (the other scripts in this folder).
mergeInto(LibraryManager.library, {
  zdrhacek_page_set_title: function (title) {
    Page.mainWindow.setTitle(UTF8ToString(title));
  },
  zdrhacek_page_set_icon: function (rgba, width, height) {
    Page.mainWindow.setIcon(HEAPU8.slice(rgba, rgba + width * height * 4), width, height);
  },
  zdrhacek_page_add_menu_item: function (index, caption, shortcut, command, menu) {
    Page.menuBar.addItem(index, UTF8ToString(caption), UTF8ToString(shortcut), command, menu);
  },
  zdrhacek_page_set_menu_caption: function (index, caption) {
    Page.menuBar.setCaption(index, UTF8ToString(caption));
  },
  zdrhacek_page_request_paint: function () {
    Page.scene.requestPaint();
  },
  zdrhacek_page_arm_clock: function (ms) {
    Page.clock.arm(ms);
  },
  zdrhacek_page_disarm_clock: function () {
    Page.clock.disarm();
  },
  // Modal: the C++ call waits (Asyncify) until the player has dismissed the box.
  zdrhacek_page_message_box__deps: ["$Asyncify"],
  zdrhacek_page_message_box: function (text, style, title) {
    return Asyncify.handleAsync(() => Page.messageBoxes.show(UTF8ToString(text), style, UTF8ToString(title)));
  },
  zdrhacek_page_main_window_frame: function (rect) {
    HEAP32.set(Page.modalWindows.ownerFrame(), rect >> 2);
  },
  zdrhacek_page_create_speed_dialog: function (design) {
    Page.speedDialog.create(JSON.parse(UTF16ToString(design)));
  },
  zdrhacek_page_speed_dialog_size: function (size) {
    HEAP32.set(Page.speedDialog.frameSize(), size >> 2);
  },
  zdrhacek_page_run_speed_dialog__deps: ["$Asyncify"],
  zdrhacek_page_run_speed_dialog: function (left, top) {
    return Asyncify.handleAsync(() => Page.speedDialog.run(left, top));
  },
  zdrhacek_page_close_speed_dialog: function () {
    Page.speedDialog.close();
  },
  zdrhacek_page_destroy_speed_dialog: function () {
    Page.speedDialog.destroy();
  },
  zdrhacek_page_read_speed_text: function (buffer, capacity) {
    const text = Page.speedDialog.text().slice(0, capacity);
    for (let i = 0; i < text.length; ++i) HEAPU16[(buffer >> 1) + i] = text.charCodeAt(i);
    return text.length;
  },
  zdrhacek_page_write_speed_text: function (text, length) {
    Page.speedDialog.setText(String.fromCharCode.apply(null, HEAPU16.subarray(text >> 1, (text >> 1) + length)));
  },
  zdrhacek_page_select_speed_text: function (from, to) {
    Page.speedDialog.select(from, to);
  },
  zdrhacek_page_text_width: function (text, length, size) {
    return Page.speedDialog.textWidth(String.fromCharCode.apply(null, HEAPU16.subarray(text >> 1, (text >> 1) + length)), size);
  },
  zdrhacek_page_focus_speed_text: function () {
    Page.speedDialog.focusText();
  },
  zdrhacek_page_show_scroll_value: function (value) {
    Page.speedDialog.showValue(value);
  },
  zdrhacek_page_show_ended: function () {
    Page.mainWindow.showEnded();
  },
});
