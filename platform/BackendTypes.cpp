#include "BackendTypes.h"

#include <algorithm>
#include <utility>

backend::Colour ToColour(TColor color)
{
    const TRgb rgb = ColorToRGB(color);
    return {rgb.red, rgb.green, rgb.blue};
}

backend::Size backend::WindowParams::DrawnInside() const
{
    return {std::max(frame.width - DesignFrameWidth, 1), std::max(frame.height - DesignFrameHeight, 1)};
}

backend::ScrollBars backend::ScrollBarsFor(Size extent, Size room, Size bar)
{
    ScrollBars bars{extent.width > room.width, extent.height > room.height};
    if (bars.vertical && !bars.horizontal)
        bars.horizontal = extent.width > room.width - bar.width;
    if (bars.horizontal && !bars.vertical)
        bars.vertical = extent.height > room.height - bar.height;
    return bars;
}

int backend::ScrollToShow(int now, int from, int to, int room)
{
    return from < now || to - from > room ? from : std::max(now, to - room);
}

bool backend::LaterTasks::Add(std::function<void()> task)
{
    tasks_.push_back(std::move(task));
    return tasks_.size() == 1;
}

void backend::LaterTasks::Run()
{
    for (const std::function<void()>& task : std::exchange(tasks_, {}))
        task();
}

void ResolveFace(backend::Font& font)
{
    // The layout's dialog face is drawn for its pixel sizes, which a condensed sans face keeps: at
    // 11 pixels its text is 13 high, as the layout was drawn for. Its display face is the heaviest
    // sans face. Any other face is taken by its name.
    const bool dialog = font.name == "MS Sans Serif", display = font.name == "Arial Black";
    font.family = dialog ? "DejaVu Sans Condensed" : display ? "DejaVu Sans" : font.name;
    font.fallback = dialog ? "DejaVu Sans" : "";
    font.weight = display ? 900 : font.bold ? 700 : 400;
    font.pixels = font.height < 0 ? -font.height : (font.height > 0 ? font.height : 11);
}

backend::Font ToFont(const TFont& font)
{
    const TFontStyles style = font.Style;
    auto has = [style](TFontStyle bit) { return (style & static_cast<TFontStyles>(bit)) != 0; };
    backend::Font result;
    result.name = font.Name;
    result.height = font.Height;
    result.charset = font.Charset;
    result.bold = has(TFontStyle::fsBold);
    result.italic = has(TFontStyle::fsItalic);
    result.underline = has(TFontStyle::fsUnderline);
    result.strikeOut = has(TFontStyle::fsStrikeOut);
    ResolveFace(result);
    return result;
}
