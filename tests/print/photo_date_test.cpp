// The shooting date read from EXIF DateTimeOriginal, in both byte orders, and what is refused;
// the print window's date text from it or from today.

#include <gtest/gtest.h>

#include "services/settings_store.h"
#include "print/photo_date.h"
#include "print/shooting_date.h"
#include "tests/support/dib_builders.h"
#include "tests/support/test_exif.h"

namespace {

// Feeds EXIF blocks built in memory to ExifShootingDate, which gives a calendar date or nothing,
// then checks how PrintDateText falls back to today's date when the photo has none or its use is
// switched off. The option itself is kept in the settings, here in a temporary directory.
TEST(PhotoDate, DateTimeOriginalOfBothByteOrders)
{
    for (bool big : {false, true}) {
        const std::optional<CalendarDate> d = ExifShootingDate(MakeExifWithDateTaken("2023:04:05 06:07:08", big));
        ASSERT_TRUE(d) << big;
        EXPECT_EQ(*d, (CalendarDate{2023, 4, 5}));
    }
    EXPECT_EQ(ExifShootingDate(MakeExifWithDateTaken("2024:02:29 00:00:00")), (CalendarDate{2024, 2, 29}));
}

TEST(PhotoDate, MissingBlankAndImpossibleDatesGiveNothing)
{
    // 2023 is no leap year, so its 29 February is refused just as month 13 is; 1899:12:31 is a
    // real day, refused for its year; the last three fail by their form.
    const char* refused[] = {"    :  :     :  :  ",
                             "0000:00:00 00:00:00",
                             "2023:02:29 10:00:00",
                             "2023:13:01 10:00:00",
                             "1899:12:31 23:59:59",
                             "2023-04-05 06:07:08",
                             "2023:4:5",
                             ""};
    for (const char* text : refused) EXPECT_FALSE(ExifShootingDate(MakeExifWithDateTaken(text))) << text;
    EXPECT_FALSE(ExifShootingDate({}));
    std::vector<std::uint8_t> cut = MakeExifWithDateTaken("2023:04:05 06:07:08");
    cut.resize(50); // the text runs past the block's end
    EXPECT_FALSE(ExifShootingDate(cut));
    std::vector<std::uint8_t> noPointer = MakeExifWithDateTaken("2023:04:05 06:07:08");
    // Offset 10 follows the 8-byte TIFF header and the 2-byte entry count, so it is the first byte
    // of the entry's tag.
    noPointer[10] = 0x10; // IFD0's one entry is another tag
    EXPECT_FALSE(ExifShootingDate(noPointer));
}

class PhotoDateSetting : public ::testing::Test {
protected:
    void SetUp() override { SetSettingsLocation((dir_ / "settings").string()); }
    TempDir dir_;
};

TEST_F(PhotoDateSetting, PrintDateTakesThePhotosDateWhenAllowed)
{
    EXPECT_TRUE(UseExifShootingDate()); // on by default
    const std::vector<std::uint8_t> exif = MakeExifWithDateTaken("2023:04:05 06:07:08");
    TOstrel_Date today;
    ASSERT_TRUE(today.SetToday());
    EXPECT_EQ(PrintDateText(exif, true), "2023.04.05");
    // The setting is still on here, so it is the second argument that brings today's date.
    EXPECT_EQ(PrintDateText(exif, false), today.text);
    EXPECT_EQ(PrintDateText({}, true), today.text);
    SetUseExifShootingDate(false);
    EXPECT_FALSE(UseExifShootingDate());
    EXPECT_EQ(PeekSetting("ShootingDateFromExif"), "0");
}

} // namespace
