/*
 * Turns colour numbers and colour names into values that can be painted or stored, and copies one
 * font's settings onto another. Both lookups work from fixed tables, so a result depends on the
 * argument alone.
 */
#include "Graphics.h"

#include <array>
#include <utility>

TRgb ColorToRGB(TColor color)
{
    // Tested on the whole top byte: 0xFF00000F is a system colour with index 15 and gives {240,
    // 240, 240}.
    if ((color & clSystemColor) == clSystemColor) {
        switch (color & 0xFF) {
        case 5: return {255, 255, 255};   // window background
        case 8: return {0, 0, 0};         // window text
        case 15: return {240, 240, 240};  // button face
        case 26: return {0, 102, 204};    // hot-tracked item
        default: return {0, 0, 0};
        }
    }
    // Red sits in the lowest byte, so 0x000080 gives {128, 0, 0}.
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
    // An unknown name leaves `color` untouched.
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
