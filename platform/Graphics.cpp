#include "Graphics.h"
#include "BackendTypes.h"

#include <array>
#include <utility>

TRgb ColorToRGB(TColor color)
{
    if ((color & clSystemColor) == clSystemColor) {
        switch (color & 0xFF) {
        case 5: return {255, 255, 255};   // window background
        case 8: return {0, 0, 0};         // window text
        case 15: return {240, 240, 240};  // button face
        case 26: return {0, 102, 204};    // hot-tracked item
        default: return {0, 0, 0};
        }
    }
    return {static_cast<std::uint8_t>(color & 0xFF), static_cast<std::uint8_t>((color >> 8) & 0xFF),
            static_cast<std::uint8_t>((color >> 16) & 0xFF)};
}

bool IdentToColor(const std::string& name, TColor& color)
{
    static const std::array<std::pair<const char*, TColor>, 10> names{{
        {"clBlack", clBlack},
        {"clMaroon", clMaroon},
        {"clRed", clRed},
        {"clLime", clLime},
        {"clYellow", clYellow},
        {"clWhite", clWhite},
        {"clWindow", clWindow},
        {"clWindowText", clWindowText},
        {"clBtnFace", clBtnFace},
        {"clHotLight", clHotLight},
    }};
    for (const auto& [ident, value] : names) {
        if (name == ident) {
            color = value;
            return true;
        }
    }
    return false;
}

void TFont::Assign(const TFont& other)
{
    Name = other.Name.Get();
    Height = other.Height.Get();
    Color = other.Color.Get();
    Style = other.Style.Get();
    Charset = other.Charset.Get();
}

backend::Colour ToColour(TColor color)
{
    const TRgb rgb = ColorToRGB(color);
    return {rgb.red, rgb.green, rgb.blue};
}

backend::Face FaceOf(const std::string& name)
{
    if (name == "MS Sans Serif")
        return backend::Face::Dialog;
    if (name == "Arial Black")
        return backend::Face::Display;
    return backend::Face::Named;
}

backend::Font ToFont(const TFont& font)
{
    const TFontStyles style = font.Style;
    auto has = [style](TFontStyle bit) { return (style & static_cast<TFontStyles>(bit)) != 0; };
    backend::Font result;
    result.name = font.Name;
    result.face = FaceOf(result.name);
    result.height = font.Height;
    result.charset = font.Charset;
    result.bold = has(TFontStyle::fsBold);
    result.italic = has(TFontStyle::fsItalic);
    result.underline = has(TFontStyle::fsUnderline);
    result.strikeOut = has(TFontStyle::fsStrikeOut);
    return result;
}
