#pragma once

// What the backend asks of the page: the functions of page/library.js, linked in as the
// program's imports (and page/media-library.js's, for the media players' devices). Texts go as
// UTF-8; colours as 0xRRGGBB; a window, control or media device by its number; what a call asks
// for or makes by one of the codes below, which library.js names alike in WebPage.codes
// (tests/web/page_codes.test.js holds the two lists to each other).

namespace pagecode {

// What web_window_measure reads.
enum Measure : int {
    ClientWidth = 0,   // the client's width
    ClientHeight = 1,  // its height
    HorzScrollBar = 2, // 1 when a horizontal scroll bar shows
    VertScrollBar = 3, // 1 when a vertical one shows
    CanvasWidth = 4,   // the painted surface's width, in the layout's pixels
    CanvasHeight = 5,  // its height
};

// The painted item web_access_item describes.
enum AccessRole : int {
    Label = 0,
    Graphic = 1,
    Table = 2, // its cells follow, each by web_access_cell
};

// The windowed control web_control_new makes.
enum ControlKind : int {
    Edit = 0,
    Button = 1,
    Memo = 2,
};

} // namespace pagecode

extern "C" {

// The program as a whole. The calls stand in the groups library.js keeps them in.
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

// A window: a block of the page, its canvas, and what a screen reader finds there.
void web_window_new(int window, const char* name, const char* caption, int width, int height, int background);
void web_window_delete(int window);
void web_window_caption(int window, const char* caption);
void web_window_extent(int window, int width, int height);
void web_window_invalidate(int window);
void web_window_show(int window, int show);
// `what` is a pagecode::Measure.
int web_window_measure(int window, int what);
void web_window_keep_focus(int window);
void web_window_tab_order(int window, const int* controls, int count);

void web_canvas_fill(int window, int left, int top, int width, int height, int colour);
void web_canvas_shape(int window, int round, int left, int top, int width, int height, int penVisible, int pen,
                      int penWidth, int brushVisible, int brush);
// The text's baseline lies `ascent` pixels below `top`; -1: the font's ascent as the browser has it.
void web_canvas_text(int window, int left, int top, int width, int height, const char* text, const char* font,
                     int colour, int ascent);

// Asks the page to have the painted items described (web_describe) once the window's first frame
// is on the screen.
void web_access_soon(int window);
// The painted items, described anew, each of a pagecode::AccessRole.
void web_access_clear(int window);
void web_access_item(int window, int role, const char* name, int left, int top, int width, int height, int visible,
                     int rows, int columns);
void web_access_cell(int window, int row, int column, const char* name, int left, int top, int width, int height,
                     int visible);
// The item at `item` (and `cell` in a table, or -1) is now called `name`: said once, politely.
void web_access_rename(int window, int item, int cell, const char* name);

// A windowed control, of a pagecode::ControlKind.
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

// A media player's device, in page/media-library.js.
// Opens `size` bytes of the file `fileName` in device `id`, closing what it had open; returns
// once the page knows (the stack is suspended meanwhile). -1: open; else the length of the
// failure's text, which comes next.
int web_media_open(int id, const char* fileName, const char* bytes, int size);
void web_media_failure(char* buffer, int size);
void web_media_play(int id);
void web_media_close(int id);
// The device goes: what it has open closes.
void web_media_forget(int id);
void web_media_warm_up();
}
