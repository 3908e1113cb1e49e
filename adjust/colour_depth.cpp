/*
 * Holds the depth rules as pure functions over constant tables, with no state kept between calls.
 * Items from the windows are clamped first, so a remembered value out of range still picks a valid
 * entry; the depth tests decide what the commands accept.
 */
#include "adjust/colour_depth.h"

#include <algorithm>

namespace {

constexpr int kBlackWhite = 2;

constexpr QuickRotation kQuickRotations[] = {
    {"tb01", 1},    {"tb02", 2},    {"tb03", 0},    {"tb04", 4},    {"tb05", 3},
    {"Image27", 1}, {"Image26", 2}, {"Image23", 4}, {"Image24", 3},
};

} // namespace

DitherChoices DitherChoicesFor(int bitDepth, int count, int method, int palette)
{
    DitherChoices c;
    c.count = std::clamp(count, 0, 2);
    c.method = std::clamp(method, 0, 1);
    c.palette = std::clamp(palette, 0, 1);
    switch (bitDepth) {
    case 1:
        c.countGroup = false;
        // Returning here skips the line after the switch, which would switch both groups on again
        // for a count of 0 or 1.
        c.methodGroup = c.paletteGroup = false;
        return c;
    case 4:
        c.countItems = {false, false, true};
        c.count = kBlackWhite;
        break;
    case 8:
        c.countItems[0] = false;
        if (c.count == 0) c.count = 1;
        break;
    default: break;
    }
    c.methodGroup = c.paletteGroup = c.count != kBlackWhite;
    return c;
}

DitherCall DitherCallFor(int count, int method, int palette)
{
    static constexpr int kBits[] = {8, 4, 1};
    // The method flag is the reverse of its item: items 1, 1, 0 give 4 bits, fixed palette 1,
    // error diffusion 1.
    return {kBits[std::clamp(count, 0, 2)], palette == 1 ? 1 : 0, method == 0 ? 1 : 0};
}

std::array<bool, 3> ColourIncreaseItems(int bitDepth)
{
    switch (bitDepth) {
    case 1: return {true, true, true};
    case 4: return {true, true, false};
    case 8: return {true, false, false};
    default: return {false, false, false};
    }
}

int ColourIncreaseBits(int item)
{
    static constexpr int kBits[] = {24, 8, 4};
    return kBits[std::clamp(item, 0, 2)];
}

std::span<const QuickRotation> QuickRotations()
{
    return kQuickRotations;
}

bool GrayscaleAccepted(int bitDepth, bool gray)
{
    return bitDepth >= 4 && !gray;
}

bool EdgeEffectAccepted(int bitDepth, bool gray)
{
    return bitDepth >= 8 || (bitDepth >= 4 && gray);
}

bool EmbossAccepted(int bitDepth, bool gray)
{
    return bitDepth >= 8 && gray;
}
