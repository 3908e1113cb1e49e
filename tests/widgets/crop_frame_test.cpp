// The crop frame's geometry on a 600 x 400 picture: a new box dragged open under each kind of
// aspect, the handle under the pointer, each handle dragged (past the opposite side too), the
// arrow keys, a change of aspect or of the picture's size, all within the picture.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "widgets/crop_frame.h"

// Lets gtest print the boxes of a failed comparison readably. It stands outside the unnamed
// namespace, beside CropBox, so that argument-dependent lookup finds it from within gtest.
std::ostream& operator<<(std::ostream& out, const CropBox& b)
{
    return out << "{" << b.x << "," << b.y << "," << b.w << "," << b.h << "}";
}

namespace {

constexpr int kW = 600, kH = 400;
// How far from a side the pointer may be and still take hold of it: with the right side at 400, x
// = 404 hits and 406 misses.
constexpr double kReach = 5;
// Leaves 100 free at the left, top and bottom and 200 at the right, so a box can move or grow
// before an edge stops it.
const CropBox kStart{100, 100, 300, 200};

// The box goes in before the aspect, so the aspect reshapes it: 1 : 1 turns the start box into
// {128, 78, 245, 245}, while 3 : 2 leaves its 300 x 200 as it is. 0, 0 means any shape.
CropFrame FrameWith(int aspectW, int aspectH, CropBox box = kStart)
{
    CropFrame f(kW, kH);
    f.SetBox(box);
    f.SetAspect(aspectW, aspectH);
    return f;
}

// One drag from (100, 100) to (toX, toY) and the box it should leave; an aspect of 0, 0 is free.
struct NewBoxCase {
    const char* name;
    int aspectW, aspectH;
    double toX, toY;
    CropBox expected;
};

class NewBox : public ::testing::TestWithParam<NewBoxCase> {};

// The frame has no box yet, so the press finds no handle and opens a new box. For 3 : 2 the width
// of 300 asks for a height of 200, more than the 150 dragged, so the width leads. For 2 : 3 it
// would ask for 450, but only 300 are left below y = 100, which gives 200 x 300.
TEST_P(NewBox, DraggedFromAPoint)
{
    const NewBoxCase& c = GetParam();
    CropFrame f(kW, kH);
    f.SetAspect(c.aspectW, c.aspectH);
    f.Press(100, 100, kReach);
    f.Drag(c.toX, c.toY);
    f.Release();
    EXPECT_EQ(f.Box(), c.expected);
}

// From (100, 100) to (400, 250): 300 x 150 asked for. With an aspect the side that asks for more
// leads, and a box that would leave the picture is held to the room there is.
INSTANTIATE_TEST_SUITE_P(
    Aspects, NewBox,
    ::testing::Values(NewBoxCase{"free", 0, 0, 400, 250, {100, 100, 300, 150}},
                      NewBoxCase{"three_two", 3, 2, 400, 250, {100, 100, 300, 200}},
                      NewBoxCase{"square", 1, 1, 400, 250, {100, 100, 300, 300}},
                      NewBoxCase{"sixteen_nine_rounds", 16, 9, 400, 250, {100, 100, 300, 169}}, // 168.75
                      NewBoxCase{"two_three_held_by_the_bottom", 2, 3, 400, 250, {100, 100, 200, 300}},
                      NewBoxCase{"backwards_turns_over", 0, 0, 20, 40, {20, 40, 80, 60}},
                      NewBoxCase{"beyond_the_picture", 0, 0, 700, 480, {100, 100, 500, 300}},
                      NewBoxCase{"fraction_of_a_pixel_rounds", 0, 0, 150.4, 130.6, {100, 100, 50, 31}}),
    [](const auto& i) { return std::string(i.param.name); });

// The frame starts with a box, so this also shows that a click away from it drops the old one.
TEST(NewBox, AClickWithoutADragLeavesNoBox)
{
    CropFrame f = FrameWith(0, 0);
    f.Press(50, 50, kReach); // outside the box: a new one starts
    f.Drag(50, 50);
    f.Release();
    EXPECT_FALSE(f.HasBox());
}

struct HandleCase {
    const char* name;
    double x, y;
    CropHandle expected;
};

class Handles : public ::testing::TestWithParam<HandleCase> {};

TEST_P(Handles, UnderThePointer)
{
    const HandleCase& c = GetParam();
    EXPECT_EQ(FrameWith(0, 0).HandleAt(c.x, c.y, kReach), c.expected);
}

// The sides lie at 100 and 400, the top at 100 and the bottom at 300. (403, 297) is within reach
// of both the right side and the bottom, and there the corner wins over either side.
INSTANTIATE_TEST_SUITE_P(Box, Handles,
                         ::testing::Values(HandleCase{"top_left", 100, 100, CropHandle::TopLeft},
                                           HandleCase{"top", 250, 98, CropHandle::Top},
                                           HandleCase{"top_right", 400, 100, CropHandle::TopRight},
                                           HandleCase{"right", 404, 200, CropHandle::Right},
                                           HandleCase{"bottom_right_within_reach", 403, 297, CropHandle::BottomRight},
                                           HandleCase{"bottom", 250, 300, CropHandle::Bottom},
                                           HandleCase{"bottom_left", 100, 300, CropHandle::BottomLeft},
                                           HandleCase{"left", 100, 200, CropHandle::Left},
                                           HandleCase{"inside", 250, 200, CropHandle::Inside},
                                           HandleCase{"outside", 50, 50, CropHandle::None},
                                           HandleCase{"beyond_reach_of_a_side", 406, 200, CropHandle::None}),
                         [](const auto& i) { return std::string(i.param.name); });

// The point is the top left corner of the start box, which would be a hit if there were a box.
TEST(Handles, NoneWithoutABox)
{
    EXPECT_EQ(CropFrame(kW, kH).HandleAt(100, 100, kReach), CropHandle::None);
}

// A press at (fromX, fromY), which must lie on the handle meant or inside the box as the aspect
// has shaped it, then a drag to (toX, toY).
struct DragCase {
    const char* name;
    int aspectW, aspectH;
    double fromX, fromY, toX, toY;
    CropBox expected;
};

class HandleDrag : public ::testing::TestWithParam<DragCase> {};

// A side follows only its own axis: the right side dragged to (450, 260) gives width 350 and
// ignores the 260. Dragged past the opposite side, the box turns over: the right side taken to 40
// leaves 40 to 100. With 3 : 2 a side grows the box about its centre line: width 360 needs height
// 240, so y becomes 200 - 120 = 80. A corner keeps the opposite corner fixed: 600 wide would need
// 400 of height, but 300 are left, so it stops at 450 x 300.
TEST_P(HandleDrag, FromTheBox)
{
    const DragCase& c = GetParam();
    CropFrame f = FrameWith(c.aspectW, c.aspectH);
    // Without a box the press would open a new one and the case would no longer test a handle.
    ASSERT_TRUE(f.HasBox());
    f.Press(c.fromX, c.fromY, kReach);
    f.Drag(c.toX, c.toY);
    f.Release();
    EXPECT_EQ(f.Box(), c.expected);
}

// The box {100, 100, 300, 200}: right side at 400, bottom at 300, centre (250, 200); as a square
// (1 : 1) it is {128, 78, 245, 245}.
INSTANTIATE_TEST_SUITE_P(
    Box, HandleDrag,
    ::testing::Values(
        DragCase{"right", 0, 0, 400, 200, 450, 260, {100, 100, 350, 200}},
        DragCase{"left", 0, 0, 100, 200, 50, 0, {50, 100, 350, 200}},
        DragCase{"top", 0, 0, 250, 100, 10, 60, {100, 60, 300, 240}},
        DragCase{"bottom_right", 0, 0, 400, 300, 500, 350, {100, 100, 400, 250}},
        DragCase{"top_left_past_the_far_corner", 0, 0, 100, 100, 450, 350, {400, 300, 50, 50}},
        DragCase{"right_past_the_left_side", 0, 0, 400, 200, 40, 200, {40, 100, 60, 200}},
        DragCase{"inside_moves_and_stops_at_the_edge", 0, 0, 250, 200, 600, 250, {300, 150, 300, 200}},
        DragCase{"inside_stops_at_the_top_left", 0, 0, 250, 200, 0, 0, {0, 0, 300, 200}},
        DragCase{"right_keeps_the_aspect_about_the_centre", 3, 2, 400, 200, 460, 200, {100, 80, 360, 240}},
        DragCase{"bottom_keeps_the_aspect_about_the_centre", 3, 2, 250, 300, 250, 360, {55, 100, 390, 260}},
        DragCase{"right_with_aspect_held_by_the_height", 1, 1, 373, 200, 600, 200, {128, 0, 400, 400}},
        DragCase{"corner_with_aspect", 3, 2, 400, 300, 700, 320, {100, 100, 450, 300}}),
    [](const auto& i) { return std::string(i.param.name); });

// The step (dx, dy) moves the box when resize is false and changes its width and height when it is
// true.
struct NudgeCase {
    const char* name;
    int aspectW, aspectH;
    int dx, dy;
    bool resize;
    CropBox expected;
};

class Nudges : public ::testing::TestWithParam<NudgeCase> {};

TEST_P(Nudges, ArrowKeys)
{
    const NudgeCase& c = GetParam();
    CropFrame f = FrameWith(c.aspectW, c.aspectH);
    f.Nudge(c.dx, c.dy, c.resize);
    EXPECT_EQ(f.Box(), c.expected);
}

// Resizing keeps the top left corner, with an aspect too: 3 wider makes 303 x 202, and 10 taller
// makes 315 x 210. A move stops at x = 600 - 300 = 300 with the size kept, and shrinking stops at
// 1 x 1.
INSTANTIATE_TEST_SUITE_P(Box, Nudges,
                         ::testing::Values(NudgeCase{"left_one", 0, 0, -1, 0, false, {99, 100, 300, 200}},
                                           NudgeCase{"down_ten", 0, 0, 0, 10, false, {100, 110, 300, 200}},
                                           NudgeCase{"held_at_the_right", 0, 0, 500, 0, false, {300, 100, 300, 200}},
                                           NudgeCase{"wider", 0, 0, 10, 0, true, {100, 100, 310, 200}},
                                           NudgeCase{"never_below_a_pixel", 0, 0, -1000, -1000, true, {100, 100, 1, 1}},
                                           NudgeCase{
                                               "never_past_the_picture", 0, 0, 1000, 1000, true, {100, 100, 500, 300}},
                                           NudgeCase{"wider_with_aspect", 3, 2, 3, 0, true, {100, 100, 303, 202}},
                                           NudgeCase{"taller_with_aspect", 3, 2, 0, 10, true, {100, 100, 315, 210}}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Aspect, ReshapesTheBoxAboutItsCentreKeepingItsArea)
{
    CropFrame f = FrameWith(0, 0);
    f.SetAspect(1, 1); // sqrt(60000) = 244.9
    // The corner is the centre less half the side: 250 - 122.5 = 127.5 and 200 - 122.5 = 77.5,
    // both rounded up.
    EXPECT_EQ(f.Box(), (CropBox{128, 78, 245, 245}));
    // The picture's own aspect, 600 : 400, is 3 : 2; the centre (250.5, 200.5) stays.
    f.SetAspect(kW, kH);
    // The aspect is kept in lowest terms, so 600 : 400 reads back as 3 : 2.
    EXPECT_EQ(f.AspectWidth(), 3);
    EXPECT_EQ(f.AspectHeight(), 2);
    // One pixel off the start box: the square's rounding moved the centre by half a pixel, and
    // 250.5 - 150 = 100.5 rounds up to 101.
    EXPECT_EQ(f.Box(), (CropBox{101, 101, 300, 200}));
    // A tall aspect on a box near the edge stays within the picture.
    CropFrame edge = FrameWith(0, 0, {0, 300, 600, 100});
    edge.SetAspect(9, 16);
    // Centred on y = 350 the box would reach past 400, so its top goes to 400 - 327 = 73.
    EXPECT_EQ(edge.Box(), (CropBox{208, 73, 184, 327})); // 183.7 x 327, pushed up from the bottom
}

// A box larger than the new picture is cut to its size and moved to the origin; one that still
// fits keeps its place and size.
TEST(PictureSize, ASmallerPictureTakesTheBoxBack)
{
    CropFrame f = FrameWith(0, 0);
    f.SetPictureSize(200, 150);
    EXPECT_EQ(f.Box(), (CropBox{0, 0, 200, 150}));
    CropFrame g = FrameWith(0, 0, {10, 10, 50, 40});
    g.SetPictureSize(200, 150);
    EXPECT_EQ(g.Box(), (CropBox{10, 10, 50, 40}));
}

TEST(Aspects, OfferTheCropWindowsRatiosAndThePicturesOwn)
{
    const auto& a = CropAspects();
    // Fatal, because the entries at 0 and 1 are read next.
    ASSERT_GE(a.size(), 11u);
    EXPECT_EQ(a[0].width, 0); // any shape first
    EXPECT_TRUE(a[1].picture);
    int found = 0;
    for (const CropAspect& x : a)
        if ((x.width == 4 && x.height == 3) || (x.width == 5 && x.height == 4) || (x.width == 3 && x.height == 2))
            ++found;
    // The three ratios may stand anywhere in the list.
    EXPECT_EQ(found, 3);
}

} // namespace
