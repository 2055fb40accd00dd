// The canvas the core paints on, on a GDI device context, and the core's colours, fonts and boxes
// in the system's terms.

#include "Win32Backend_p.h"
#include "WideText.h"

#include <algorithm>
#include <cwchar>
#include <map>
#include <tuple>

namespace win32backend {

COLORREF ToColorRef(backend::Colour colour)
{
    return RGB(colour.red, colour.green, colour.blue);
}

RECT ToRECT(const backend::Rect& box)
{
    return {box.left, box.top, box.left + box.width, box.top + box.height};
}

HFONT FontFor(const backend::Font& font)
{
    using Key = std::tuple<std::string, int, int, bool, bool, bool, bool>;
    static std::map<Key, HFONT> fonts;
    const Key key{font.name, font.height, font.charset, font.bold, font.italic, font.underline, font.strikeOut};
    if (const auto found = fonts.find(key); found != fonts.end())
        return found->second;
    LOGFONTW description{};
    description.lfHeight = font.height;
    description.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    description.lfItalic = font.italic;
    description.lfUnderline = font.underline;
    description.lfStrikeOut = font.strikeOut;
    description.lfCharSet = static_cast<BYTE>(font.charset);
    const std::wstring face = Widen(font.name);
    std::wcsncpy(description.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    const HFONT created = CreateFontIndirectW(&description);
    fonts.emplace(key, created);
    return created;
}

Win32Canvas::Win32Canvas(HDC dc, backend::Rect bounds) : dc_(dc), bounds_(bounds)
{
    SetBkMode(dc_, TRANSPARENT);
}

backend::Rect Win32Canvas::Bounds() const
{
    return bounds_;
}

void Win32Canvas::FillRect(const backend::Rect& box, backend::Colour colour)
{
    const RECT area = ToRECT(box);
    SetDCBrushColor(dc_, ToColorRef(colour));
    ::FillRect(dc_, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void Win32Canvas::Text(const backend::Rect& box, const std::string& text, const backend::Font& font,
                       backend::Colour colour)
{
    const std::wstring wide = Widen(text);
    RECT area = ToRECT(box);
    const HGDIOBJ previous = SelectObject(dc_, FontFor(font));
    SetTextColor(dc_, ToColorRef(colour));
    // No prefix: an ampersand in a caption is shown, not taken as a mnemonic.
    DrawTextW(dc_, wide.c_str(), static_cast<int>(wide.size()), &area, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc_, previous);
}

void Win32Canvas::Shape(backend::ShapeKind kind, const backend::Rect& box, const backend::Pen& pen,
                        const backend::Brush& brush)
{
    // An inside-frame pen keeps a wide outline within the box, as a one-pixel one is.
    HPEN own = pen.visible ? CreatePen(PS_INSIDEFRAME, std::max(pen.width, 1), ToColorRef(pen.colour)) : nullptr;
    const HGDIOBJ oldPen = SelectObject(dc_, own ? static_cast<HGDIOBJ>(own) : GetStockObject(NULL_PEN));
    SetDCBrushColor(dc_, ToColorRef(brush.colour));
    const HGDIOBJ oldBrush = SelectObject(dc_, GetStockObject(brush.visible ? DC_BRUSH : NULL_BRUSH));
    // Without an outline the fill stops one pixel short on the right and at the bottom.
    const int grow = own ? 0 : 1;
    const auto draw = kind == backend::ShapeKind::Ellipse ? ::Ellipse : ::Rectangle;
    draw(dc_, box.left, box.top, box.left + box.width + grow, box.top + box.height + grow);
    SelectObject(dc_, oldBrush);
    SelectObject(dc_, oldPen);
    if (own)
        DeleteObject(own);
}

} // namespace win32backend
