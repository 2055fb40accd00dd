#pragma once

#include <cstdint>

// True when the player (1 or 2) has four pieces in an unbroken line on the board: vertical,
// horizontal or diagonal. Only reads the board.
bool FindFour(std::uint8_t player);
