#include "Graphics.h"
#include "QtPeers.h"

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

QColor ToQColor(TColor color)
{
    const TRgb rgb = ColorToRGB(color);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

QFont ToQFont(const TFont& font)
{
    // The window's faces are not on this desktop. The condensed sans face stands in for the
    // dialog face: at 11 pixels its text is 13 high, as the layout was drawn for, so the layout
    // keeps its pixel sizes; the heaviest sans face here stands in for the display face.
    const std::string name = font.Name;
    const bool display = name == "Arial Black";
    QString family = ToQString(name);
    if (name == "MS Sans Serif")
        family = QStringLiteral("DejaVu Sans Condensed");
    else if (display)
        family = QStringLiteral("DejaVu Sans");

    QFont result(family);
    const int height = font.Height;
    result.setPixelSize(height < 0 ? -height : (height > 0 ? height : 11));
    result.setBold(font.Bold() || display);
    if (display)
        result.setWeight(QFont::Black);
    result.setItalic((font.Style.Get() & static_cast<TFontStyles>(TFontStyle::fsItalic)) != 0);
    result.setUnderline((font.Style.Get() & static_cast<TFontStyles>(TFontStyle::fsUnderline)) != 0);
    result.setStrikeOut((font.Style.Get() & static_cast<TFontStyles>(TFontStyle::fsStrikeOut)) != 0);
    return result;
}

QString ToQString(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string FromQString(const QString& text)
{
    return text.toStdString();
}
