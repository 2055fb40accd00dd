// The core's painting on the window's canvas, each call one of the page's, and the CSS font a
// layout's font stands for.

#include "WebBackend_p.h"

#include "PageCalls.h"

namespace webbackend {

WebCanvas::WebCanvas(int window, backend::Rect bounds) : window_(window), bounds_(bounds) {}

backend::Rect WebCanvas::Bounds() const
{
    return bounds_;
}

void WebCanvas::FillRect(const backend::Rect& box, backend::Colour colour)
{
    web_canvas_fill(window_, box.left, box.top, box.width, box.height, Rgb(colour));
}

void WebCanvas::Rectangle(const backend::Rect& box, const backend::Pen& pen, const backend::Brush& brush)
{
    Shape(false, box, pen, brush);
}

void WebCanvas::Ellipse(const backend::Rect& box, const backend::Pen& pen, const backend::Brush& brush)
{
    Shape(true, box, pen, brush);
}

void WebCanvas::Text(const backend::Rect& box, const std::string& text, const backend::Font& font,
                     backend::Colour colour)
{
    web_canvas_text(window_, box.left, box.top, box.width, box.height, text.c_str(), CssFont(font).c_str(),
                    Rgb(colour));
}

void WebCanvas::Shape(bool round, const backend::Rect& box, const backend::Pen& pen, const backend::Brush& brush)
{
    web_canvas_shape(window_, round ? 1 : 0, box.left, box.top, box.width, box.height, Flag(pen.visible),
                     Rgb(pen.colour), pen.width, Flag(brush.visible), Rgb(brush.colour));
}

std::string CssFont(const backend::Font& font)
{
    // As on Linux.
    const bool display = font.face == backend::Face::Display;
    std::string family;
    if (font.face == backend::Face::Dialog)
        family = "\"DejaVu Sans Condensed\", \"DejaVu Sans\"";
    else if (display)
        family = "\"DejaVu Sans\"";
    else {
        // A quoted family name: a quote or backslash in it must not end it.
        family = "\"";
        for (const char c : font.name) {
            if (c == '"' || c == '\\')
                family += '\\';
            family += c;
        }
        family += "\"";
    }
    const int height = font.height < 0 ? -font.height : (font.height > 0 ? font.height : 11);
    std::string css;
    if (font.italic)
        css += "italic ";
    css += display ? "900 " : font.bold ? "bold " : "";
    return css + std::to_string(height) + "px " + family + ", sans-serif";
}

int Rgb(backend::Colour colour)
{
    return (colour.red << 16) | (colour.green << 8) | colour.blue;
}

} // namespace webbackend
