#pragma once

// For the platform's own sources: the game's colours and fonts as the backend takes them.

#include "Graphics.h"
#include "backend/Backend.h"

backend::Colour ToColour(TColor color);
backend::Font ToFont(const TFont& font);
// What a face the layout names stands for (backend::Face).
backend::Face FaceOf(const std::string& name);
