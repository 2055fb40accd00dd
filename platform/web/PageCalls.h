#pragma once

// What the backend asks of the page: the functions of page/library.js, linked in as the
// program's imports. Texts go as UTF-8; colours as 0xRRGGBB; a window or control by its number.

extern "C" {

// ---- the program ----
// The page's loop runs until the page goes: the program's stack is suspended meanwhile.
void web_run();
// A modal box over the window; returns once it is closed (the stack is suspended meanwhile).
void web_show_message(int error, const char* caption, const char* text);
// Returns once the files the page is still fetching for the working folder are there (the stack is
// suspended meanwhile).
void web_files_wait();
void web_beep();
// The address the program was loaded from, copied into `buffer` (`size` bytes with its end).
int web_program_path_length();
void web_program_path(char* buffer, int size);
void web_measure(const char* font, const char* text, int* width, int* height);

// ---- a window: a block of the page, its canvas, and what a screen reader finds there ----
void web_window_new(int window, const char* name, const char* caption, int width, int height, int background);
void web_window_delete(int window);
void web_window_caption(int window, const char* caption);
void web_window_extent(int window, int width, int height);
void web_window_invalidate(int window);
void web_window_show(int window, int show);
int web_window_showing(int window);
// 0: the client's width, 1: its height, 2: a horizontal scroll bar shows, 3: a vertical one.
int web_window_measure(int window, int what);
void web_window_keep_focus(int window);
void web_window_tab_order(int window, const int* controls, int count);

void web_canvas_fill(int window, int left, int top, int width, int height, int colour);
void web_canvas_shape(int window, int round, int left, int top, int width, int height, int penVisible, int pen,
                      int penWidth, int brushVisible, int brush);
void web_canvas_text(int window, int left, int top, int width, int height, const char* text, const char* font,
                     int colour);

// The painted items, described anew: `role` 0 label, 1 graphic, 2 table (its cells follow).
void web_access_clear(int window);
void web_access_item(int window, int role, const char* name, int left, int top, int width, int height, int visible,
                     int rows, int columns);
void web_access_cell(int window, int row, int column, const char* name, int left, int top, int width, int height,
                     int visible);
// The item at `item` (and `cell` in a table, or -1) is now called `name`: said once, politely.
void web_access_rename(int window, int item, int cell, const char* name);

// ---- a windowed control: 0 entry box, 1 button, 2 memo ----
void web_control_new(int window, int control, int kind, const char* name, int left, int top, int width, int height,
                     const char* font, int colour, int enabled, int visible, int readOnly, int wordWrap,
                     int horizontalBar, int verticalBar);
void web_control_delete(int control);
void web_control_bounds(int control, int left, int top, int width, int height);
void web_control_enabled(int control, int enabled);
void web_control_visible(int control, int visible);
void web_control_set_text(int control, const char* text);
int web_control_text_length(int control);
void web_control_text(int control, char* buffer, int size);
// Asks the page to hand the control's later text in on its loop's next turn.
void web_control_later(int control);
void web_control_focus(int control, int forTab);
int web_control_has_focus(int control);
void web_control_accessible_name(int control, const char* name);
}
