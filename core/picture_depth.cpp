/*
 * Looks up depth and greyness in two tables indexed by kind.
 */
#include "core/picture_depth.h"

PictureDepth DepthOfKind(int kind)
{
    static constexpr int kDepth[8] = {1, 4, 4, 8, 8, 24, 16, 32};
    // Kinds 3 and 4 are both 8-bit; only 4 is grey.
    static constexpr bool kGray[8] = {true, true, false, false, true, false, false, false};
    if (kind < 0 || kind >= 8) return {};
    return {kDepth[kind], kGray[kind]};
}
