#pragma once

// The media players' devices in the page.

#include "backend/Backend.h"

#include <memory>

namespace webbackend {

std::unique_ptr<backend::MediaDevice> NewWebMediaDevice();
// Readies what the first sound needs, in steps the page's loop takes; returns at once.
void WarmUpWebMedia();

} // namespace webbackend
