#pragma once

// Colours, fonts, brushes and pens as the layout description and the game name them.

#include "Property.h"

#include <cstdint>
#include <string>

// 0x00BBGGRR for a plain colour. A system colour has its top byte set and the desktop's colour
// index in its low byte; it is turned into a plain colour only when painted.
using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clWhite = 0xFFFFFF;

inline constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clHotLight = clSystemColor | 26;

struct TRgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const TRgb&, const TRgb&) = default;
};

// The colour on the screen. This desktop has no colour scheme of the kind the layout names, so
// system colours take fixed equivalents: a blue for hot-tracked items, black text, white fields.
TRgb ColorToRGB(TColor color);

// The name a layout description uses for a colour ("clRed"), or false when there is none.
bool IdentToColor(const std::string& name, TColor& color);

enum class TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = std::uint8_t;  // a set of TFontStyle bits

inline constexpr int DEFAULT_CHARSET = 1;
inline constexpr int ANSI_CHARSET = 0;

class TFont {
public:
    Property<std::string> Name{"MS Sans Serif"};
    Property<int> Height{-11};  // negative: the character height in pixels
    Property<TColor> Color{clWindowText};
    Property<TFontStyles> Style{0};
    Property<int> Charset{DEFAULT_CHARSET};

    void Assign(const TFont& other);
};

enum class TBrushStyle { bsSolid, bsClear };
enum class TPenStyle { psSolid, psClear };

class TBrush {
public:
    Property<TColor> Color{clWhite};
    Property<TBrushStyle> Style{TBrushStyle::bsSolid};
};

class TPen {
public:
    Property<TColor> Color{clBlack};
    Property<int> Width{1};
    Property<TPenStyle> Style{TPenStyle::psSolid};
};
