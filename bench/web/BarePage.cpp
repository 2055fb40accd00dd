// The yardstick of the browser's start: a program built as the game is (emscripten, the same
// flags, the same page and page/library.js) that makes the game window's 64 controls through the
// page's calls directly and paints them, with no platform layer and no game. What the game's page
// takes beyond this page's start is the program's own (bench/web/startup.js).

#include "BareControls.h"
#include "PageCalls.h"
#include "SiteFaces.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int kWindow = 1;
// The frame the layout's size was drawn with, as the game's window leaves it out.
constexpr int kFrameWidth = 16, kFrameHeight = 39;

bool Display(const bare::Control& control)
{
    return std::string(control.face) == "Arial Black";
}

// The faces the game's window names for the layout's.
std::string Font(const bare::Control& control)
{
    const char* family = Display(control) ? "\"DejaVu Sans\"" : "\"DejaVu Sans Condensed\", \"DejaVu Sans\"";
    return std::string(Display(control) ? "900 " : control.bold ? "bold " : "") + std::to_string(control.fontHeight) +
           "px " + family + ", sans-serif";
}

// Where a label's baseline lies below its top, from the site's face as the game's window takes it.
int Ascent(const bare::Control& control)
{
    const std::string family = Display(control) ? "DejaVu Sans" : "DejaVu Sans Condensed";
    for (const webbackend::SiteFace& face : webbackend::kSiteFaces)
        if (face.family == family)
            return static_cast<int>(
                std::lround(static_cast<double>(face.ascent) * control.fontHeight / face.unitsPerEm));
    return -1;
}

// The file's lines as the game's memo shows them.
std::string TextFile()
{
    std::string text;
    if (std::FILE* file = std::fopen("File1.txt", "rb")) {
        char block[65536];
        std::size_t got = 0;
        while ((got = std::fread(block, 1, sizeof block, file)) > 0)
            text.append(block, got);
        std::fclose(file);
    }
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void web_paint(int window)
{
    web_canvas_fill(window, 0, 0, 4096, 4096, bare::kFormColour);
    for (const bare::Control& control : bare::kControls) {
        if (control.kind == bare::Kind::Shape)
            web_canvas_shape(window, control.circle ? 1 : 0, control.left, control.top, control.width, control.height,
                             1, 0x000000, 1, 1, control.brush);
        else if (control.kind == bare::Kind::Label)
            web_canvas_text(window, control.left, control.top, control.width, control.height, control.caption,
                            Font(control).c_str(), control.textColour, Ascent(control));
    }
}

EMSCRIPTEN_KEEPALIVE void web_tab(int, int) {}
EMSCRIPTEN_KEEPALIVE void web_pressed(int) {}
EMSCRIPTEN_KEEPALIVE void web_text_due(int) {}
}

int main()
{
    const std::string text = TextFile();
    web_window_new(kWindow, "Form1", "Form1", bare::kFormWidth - kFrameWidth, bare::kFormHeight - kFrameHeight,
                   bare::kFormColour);
    int width = 0, height = 0;
    int id = kWindow;
    for (const bare::Control& control : bare::kControls) {
        width = std::max(width, control.left + control.width);
        height = std::max(height, control.top + control.height);
        const int kind = control.kind == bare::Kind::Edit     ? pagecode::Edit
                         : control.kind == bare::Kind::Button ? pagecode::Button
                         : control.kind == bare::Kind::Memo   ? pagecode::Memo
                                                              : -1;
        if (kind < 0)
            continue;
        web_control_new(kWindow, ++id, kind, control.name, control.left, control.top, control.width, control.height,
                        Font(control).c_str(), control.textColour, 1, control.visible ? 1 : 0, 0, 1, 0, 0);
        web_control_set_text(id, kind == pagecode::Memo ? text.c_str() : control.caption);
    }
    web_window_extent(kWindow, width, height);
    web_window_show(kWindow, 1);
    web_run();
}
