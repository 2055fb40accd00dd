// The core's painting on the window's canvas, each call one of the page's, and the CSS font and
// the site's face for the face the core resolved.

#include "WebBackend_p.h"

#include "PageCalls.h"
#include "SiteFaces.h"

#include <cmath>
#include <utility>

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

void WebCanvas::Text(const backend::Rect& box, const std::string& text, const backend::Font& font,
                     backend::Colour colour)
{
    const std::optional<FontLine> line = SiteLineOf(font);
    web_canvas_text(window_, box.left, box.top, box.width, box.height, text.c_str(), CssFont(font).c_str(),
                    Rgb(colour), line ? line->ascent : -1);
}

void WebCanvas::Shape(backend::ShapeKind kind, const backend::Rect& box, const backend::Pen& pen,
                      const backend::Brush& brush)
{
    web_canvas_shape(window_, kind == backend::ShapeKind::Ellipse ? 1 : 0, box.left, box.top, box.width, box.height, Flag(pen.visible),
                     Rgb(pen.colour), pen.width, Flag(brush.visible), Rgb(brush.colour));
}

namespace {

// A quoted family name: a quote or backslash in it must not end it.
std::string Quoted(const std::string& family)
{
    std::string quoted = "\"";
    for (const char c : family) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// How far a face of `weight` is from the `wanted` one, as a browser picks among a family's faces:
// a lower pair is nearer. Above 500 the heavier faces come first, below 400 the lighter ones, and
// in between the faces up to 500, then the lighter ones, then the heavier.
std::pair<int, int> WeightDistance(int weight, int wanted)
{
    if (wanted > 500)
        return weight >= wanted ? std::pair{0, weight - wanted} : std::pair{1, wanted - weight};
    if (wanted < 400)
        return weight <= wanted ? std::pair{0, wanted - weight} : std::pair{1, weight - wanted};
    if (weight >= wanted && weight <= 500)
        return {0, weight - wanted};
    return weight < wanted ? std::pair{1, wanted - weight} : std::pair{2, weight - wanted};
}

// The site's face nearest to the one the core resolved.
const SiteFace* SiteFaceOf(const backend::Font& font)
{
    const SiteFace* best = nullptr;
    for (const SiteFace& face : kSiteFaces) {
        if (face.family != font.family)
            continue;
        if (!best || WeightDistance(face.weight, font.weight) < WeightDistance(best->weight, font.weight))
            best = &face;
    }
    return best;
}

int ScaledRounded(int units, int pixels, int unitsPerEm)
{
    return static_cast<int>(std::lround(static_cast<double>(units) * pixels / unitsPerEm));
}

} // namespace

std::string CssFont(const backend::Font& font)
{
    std::string css;
    if (font.italic)
        css += "italic ";
    if (font.weight == 700)
        css += "bold ";
    else if (font.weight != 400)
        css += std::to_string(font.weight) + " ";
    css += std::to_string(font.pixels) + "px " + Quoted(font.family);
    if (!font.fallback.empty())
        css += ", " + Quoted(font.fallback);
    return css + ", sans-serif";
}

std::optional<FontLine> SiteLineOf(const backend::Font& font)
{
    const SiteFace* face = SiteFaceOf(font);
    if (!face)
        return std::nullopt;
    // Each rounded on its own, as the browsers round a face's ascent and descent on most systems.
    const int ascent = ScaledRounded(face->ascent, font.pixels, face->unitsPerEm);
    const int descent = ScaledRounded(face->descent, font.pixels, face->unitsPerEm);
    return FontLine{ascent, ascent + descent};
}

int Rgb(backend::Colour colour)
{
    return (colour.red << 16) | (colour.green << 8) | colour.blue;
}

} // namespace webbackend
