#pragma once
// Noise and texture on a 24-bit picture, in place. Random draws come from one generator per row
// seeded from (seed, row), so the same seed gives the same picture on every machine and with any
// thread count. Other depths are left as they are. Progress: one step per row; rows in parallel.

#include <cstdint>

#include "base/Progress.h"
#include "core/TMDIB.h"

// kind 0 random noise (each byte + strength * (-10..9)), 1 brightness noise (each pixel
// + strength * (-5..4)), 2 white noise (+10c for a draw c < strength), 3 black noise (-10c);
// strength 2..6.
void AddNoise(TMDIB& picture, int kind, int strength, std::uint64_t seed, Progress& progress = NoProgress());

// Periodic texture: every byte of a pixel gets + or - 5 * strength (strength 2..6) by the pattern
// at column x and stored row r (counted from the bottom row). pattern 0 diagonal stripes, 1
// vertical, 2 horizontal (period 4), 3 small silk (4), 4 large silk (5), 5 cloth diagonal (6, each
// byte left alone with chance 1/20, drawn from seed).
void Texture(TMDIB& picture, int pattern, int strength, std::uint64_t seed, Progress& progress = NoProgress());

// The sign (+1, -1 or 0) that patterns 0 to 5 give column x of stored row r (before pattern 5's
// random skip). x, r >= 0.
int TextureSign(int pattern, int x, int r);
