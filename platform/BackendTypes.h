#pragma once

// For the platform's own sources: the game's colours and fonts as the backend takes them.

#include "Graphics.h"
#include "backend/Backend.h"

backend::Colour ToColour(TColor color);
backend::Font ToFont(const TFont& font);
// Fills in the face a desktop without the layout's faces paints `font` in, from its name, height
// and boldness.
void ResolveFace(backend::Font& font);
