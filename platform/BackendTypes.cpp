#include "BackendTypes.h"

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
