// kumirona-cli apply red-eye: a picture with a known red disc, corrected from the command line.

#include <gtest/gtest.h>

#include <string>

#include "imagekit/imgkit.h"
#include "tests/support/apply_cli_fixture.h"

namespace {

bool InDisc(int x, int y)
{
    return (x - 20) * (x - 20) + (y - 16) * (y - 16) <= 25;
}

class RedEyeCli : public ApplyCliFixture {
protected:
    void SetUp() override
    {
        // Two red discs: the left one inside the rectangle, the right one outside.
        picture_ = MakeDib24(64, 32, [](int x, int y) {
            if (InDisc(x, y) || InDisc(x - 30, y)) return Rgb{220, 50, 40};
            return Rgb{190, 150, 120}; // skin: red under 1.5 x the mean
        });
        ASSERT_TRUE(ImgKitBmpFileSave(In(), picture_, "", ""));
    }
};

} // namespace

TEST_F(RedEyeCli, OnlyTheRedDiscInsideTheRectangleDarkens)
{
    ASSERT_EQ(Apply("red-eye:x=8,y=4,width=24,height=24"), 0);
    const ImageBlock out = ImgKitFileLoad(Out(), "", "");
    ASSERT_TRUE(out);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            if (InDisc(x, y)) {
                EXPECT_EQ(PixelAt(out, x, y), (Rgb{45, 50, 40})) << x << "," << y;
            } else {
                ASSERT_EQ(PixelAt(out, x, y), PixelAt(picture_, x, y)) << x << "," << y;
            }
        }
}

TEST_F(RedEyeCli, KeysAndARectangleOutsideThePicture)
{
    std::string err;
    EXPECT_EQ(Apply("red-eye:x=8,y=4,width=24", &err), 2);
    EXPECT_NE(err.find("height"), std::string::npos) << err;
    EXPECT_EQ(Apply("red-eye:x=8,y=4,width=0,height=5"), 2);
    EXPECT_EQ(Apply("red-eye:x=100,y=4,width=10,height=10", &err), 1);
    EXPECT_NE(err.find("outside the 64 x 32 picture"), std::string::npos) << err;
}
