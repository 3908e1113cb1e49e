/*
 * Checks the trip of the browser's settings between the settings store and BrowserSettings, with
 * the store moved to a fresh temporary folder for each test. PeekSetting looks at the stored text,
 * while LoadBrowserSettings gives the parsed values. Between them they cover defaults written on
 * first load, bad values brought into range, and a save read back.
 */
#include "browser/browser_settings.h"

#include <gtest/gtest.h>

#include "services/settings_store.h"
#include "browser/folder_listing.h"
#include "tests/support/dib_builders.h"

namespace {

class BrowserSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { SetSettingsLocation(dir_.path().string()); }
    void TearDown() override { SetSettingsLocation(""); }
    TempDir dir_;
};

TEST_F(BrowserSettingsTest, FirstLoadWritesEveryDefault)
{
    const BrowserSettings s = LoadBrowserSettings();
    EXPECT_EQ(s, BrowserSettings{});
    EXPECT_EQ(s.ThumbSave, 1);
    for (const char* name : {"DeleteMethod", "DoubleClick", "AutoClose", "RemakeSN", "FullScrHQ", "SlideShowHQ"})
        EXPECT_EQ(PeekSetting(name, "Browser"), "0") << name;
    EXPECT_EQ(PeekSetting("ThumbSave", "Browser"), "1");
    EXPECT_EQ(PeekSetting("AutoThumbnail", "Browser"), "1");
    EXPECT_EQ(BrowserOptions(), s);
}

TEST_F(BrowserSettingsTest, ValuesClampedOnLoad)
{
    // 7 loads as 1 and -3 as 0, while 2 is still within range for AutoClose.
    WriteSetting("DeleteMethod", "7", "Browser");
    WriteSetting("AutoClose", "2", "Browser");
    WriteSetting("DoubleClick", "-3", "Browser");
    // Text that is no number loads as 0, not as the default of 1.
    WriteSetting("ThumbSave", "abc", "Browser");
    WriteSetting("EnableFile", "gif , png", "Browser");
    const BrowserSettings s = LoadBrowserSettings();
    EXPECT_EQ(s.DeleteMethod, 1);
    EXPECT_EQ(s.AutoClose, 2);
    EXPECT_EQ(s.DoubleClick, 0);
    EXPECT_EQ(s.ThumbSave, 0);
    EXPECT_EQ(s.EnableFile, "gif , png");
    EXPECT_TRUE(IsListedImageName(s.EnableFile, "a.GIF"));
    EXPECT_TRUE(IsListedImageName(s.EnableFile, "b.png"));
}

TEST_F(BrowserSettingsTest, SaveAndLoadAgain)
{
    BrowserSettings s;
    s.RemakeSN = 1;
    s.SlideShowHQ = 1;
    s.ThumbSave = 0;
    s.EnableFile = "PCX";
    s.AutoThumbnail = 0;
    SaveBrowserSettings(s);
    EXPECT_EQ(PeekSetting("ThumbSave", "Browser"), "0");
    EXPECT_EQ(PeekSetting("AutoThumbnail", "Browser"), "0");
    // Puts the options in memory back to defaults, so the saved values have to come from the
    // store.
    BrowserOptions() = BrowserSettings{};
    EXPECT_EQ(LoadBrowserSettings(), s);
}

} // namespace
