#pragma once

// Layouts written for a test, kept at the sizes they are written with.

#include "BackendTypes.h"
#include "Graphics.h"

#include <string>

// The window font's text height on this desktop. A layout drawn for it is not scaled, so its
// places and sizes come out on the screen exactly as written.
inline int ActualTextHeight()
{
    return backend::Toolkit().MeasureText(ToFont(TFont()), {}).height;
}

// The layout with the form's TextHeight set to the actual one (inserted after the first line).
inline std::string Unscaled(const std::string& layout)
{
    const std::size_t firstLineEnd = layout.find('\n') + 1;
    return layout.substr(0, firstLineEnd) + "  TextHeight = " + std::to_string(ActualTextHeight()) + "\n" +
           layout.substr(firstLineEnd);
}
