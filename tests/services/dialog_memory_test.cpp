/*
 * Checks a list of dialog values that is kept as one comma-separated setting in the section
 * "Dialogs". Values go in through AddInt and AddString and are written by Save; another object
 * then calls Load and reads them by index. Save and Load return 0 on success and 1 when there was
 * nothing to write or read. A missing item quietly reads as a default, whereas an item that is no
 * integer also sets Failed, which holds until the next Load.
 */
#include "services/dialog_memory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "services/settings_store.h"
#include "tests/support/dib_builders.h"

namespace {

// GoogleTest builds a new fixture for each test, so dir_ exists before SetUp points the settings
// at it and no test reads a list stored by another.
class ResumeDialog : public ::testing::Test {
protected:
    void SetUp() override { SetSettingsLocation(dir_.path().string()); }

    // Writes the raw list without going through CResumeDialog, so a test can plant a text that
    // Save would not produce.
    static void Store(const std::string& name, const std::string& list) { WriteSetting(name, list, "Dialogs"); }
    static std::string Stored(const std::string& name) { return PeekSetting(name, "Dialogs"); }

    TempDir dir_;
};

TEST_F(ResumeDialog, SavedListReadsBackItemByItem)
{
    CResumeDialog out;
    out.AddInt(3);
    out.AddInt(10);
    out.AddInt(-2);
    EXPECT_EQ(out.Save("Sharp"), 0);
    EXPECT_EQ(Stored("Sharp"), "3,10,-2");

    CResumeDialog in;
    ASSERT_EQ(in.Load("Sharp"), 0);
    EXPECT_EQ(in.GetInt(0), 3);
    EXPECT_EQ(in.GetInt(1), 10);
    EXPECT_EQ(in.GetInt(2), -2);
    // An index outside the list, negative ones included, gives 0 without setting Failed.
    EXPECT_EQ(in.GetInt(3), 0);
    EXPECT_EQ(in.GetInt(-1), 0);
    EXPECT_EQ(in.GetString(1), "10");
    EXPECT_EQ(in.GetString(3), "");
    EXPECT_FALSE(in.Failed());
}

TEST_F(ResumeDialog, NothingStoredGivesZeroesAndWritesNothing)
{
    Store("Empty", "");
    for (const char* name : {"Missing", "Empty"}) {
        CResumeDialog memory;
        EXPECT_EQ(memory.Load(name), 1) << name;
        EXPECT_EQ(memory.GetInt(0), 0);
        EXPECT_EQ(memory.GetInt(0, 1, 9), 1);
        // With nothing loaded the text is "0" at whatever index is asked here, unlike the empty
        // text for a missing item of a loaded list.
        EXPECT_EQ(memory.GetString(0), "0");
        EXPECT_EQ(memory.GetString(7), "0");
        EXPECT_FALSE(memory.Failed());
    }
    // Load must not create the key it looked for. Storing "Empty" first made sure that there is a
    // settings file to search.
    EXPECT_EQ(ReadBytes(SettingsFilePath()).find("Missing"), std::string::npos);
}

TEST_F(ResumeDialog, ListWrittenByHandWithoutQuotesIsOneText)
{
    std::filesystem::create_directories(dir_ / "Ostrel");
    // Writing the file directly leaves the value unquoted; its commas must not make the settings
    // store cut the list short before Load splits it.
    WriteBytes(dir_ / "Ostrel/Pelvarin.ini", "[Dialogs]\nSharp=3,10,-2\n");
    CResumeDialog memory;
    ASSERT_EQ(memory.Load("Sharp"), 0);
    EXPECT_EQ(memory.GetInt(2), -2);
    EXPECT_EQ(memory.GetString(1), "10");
}

TEST_F(ResumeDialog, AddStringKeepsCommasExactly)
{
    CResumeDialog out;
    out.AddString("a,b");
    out.AddInt(7);
    ASSERT_EQ(out.Save("Text"), 0);
    // The comma inside the text is stored with a backslash before it, so the list still has two
    // items.
    EXPECT_EQ(Stored("Text"), "a\\,b,7");
    CResumeDialog back;
    ASSERT_EQ(back.Load("Text"), 0);
    EXPECT_EQ(back.GetString(0), "a,b");
    EXPECT_EQ(back.GetInt(1), 7);
    EXPECT_FALSE(back.Failed());

    // A leading empty text still takes its place in the list.
    CResumeDialog blank;
    blank.AddString("");
    blank.AddInt(5);
    ASSERT_EQ(blank.Save("Blank"), 0);
    CResumeDialog in;
    ASSERT_EQ(in.Load("Blank"), 0);
    EXPECT_EQ(in.GetString(0), "");
    EXPECT_EQ(in.GetInt(1), 5);
}

// Texts come back exactly, whatever commas and backslashes they hold, and the items after them
// keep their places (a folder "写真,2026" was remembered as "写真.2026", a folder that is not there).
TEST_F(ResumeDialog, TextsRoundTripExactly)
{
    // A text that ends in a backslash is the hard case: stored as it is, its backslash would join
    // the separator and read as an escaped comma, which would merge two items. The 42 after each
    // text shows whether later items have shifted.
    const char* const texts[] = {"/home/u/写真,2026", ",", "\\", "\\,", ",\\", "a,,b", "C:\\dir\\", "", "end\\"};
    CResumeDialog out;
    for (const char* t : texts) {
        out.AddString(t);
        out.AddInt(42);
    }
    ASSERT_EQ(out.Save("Texts"), 0);
    CResumeDialog in;
    ASSERT_EQ(in.Load("Texts"), 0);
    int index = 0;
    for (const char* t : texts) {
        EXPECT_EQ(in.GetString(index), t) << index;
        EXPECT_EQ(in.GetInt(index + 1), 42) << index;
        index += 2;
    }
    EXPECT_FALSE(in.Failed());
}

// Lists stored before texts were escaped read as they did: a lone backslash is a backslash.
TEST_F(ResumeDialog, OlderListsWithBackslashesReadAsBefore)
{
    // These backslashes stand before a letter, so they are not read as escapes.
    Store("Old", "C:\\photos\\x.bmp,3");
    CResumeDialog memory;
    ASSERT_EQ(memory.Load("Old"), 0);
    EXPECT_EQ(memory.GetString(0), "C:\\photos\\x.bmp");
    EXPECT_EQ(memory.GetInt(1), 3);
}

TEST_F(ResumeDialog, JapaneseTextSurvivesARoundTrip)
{
    CResumeDialog out;
    // No byte of a multi-byte UTF-8 character equals a comma, so the ASCII comma is the one
    // separator to escape here.
    out.AddString("日本語,テキスト");
    out.AddString("写真");
    ASSERT_EQ(out.Save("Moji"), 0);
    CResumeDialog in;
    ASSERT_EQ(in.Load("Moji"), 0);
    EXPECT_EQ(in.GetString(0), "日本語,テキスト");
    EXPECT_EQ(in.GetString(1), "写真");
}

TEST_F(ResumeDialog, SaveWithoutAddWritesNothing)
{
    Store("Sharp", "1,2");
    CResumeDialog memory;
    // Saving an empty object returns 1 and neither overwrites an existing list nor adds a new key.
    EXPECT_EQ(memory.Save("Sharp"), 1);
    EXPECT_EQ(memory.Save("Fresh"), 1);
    EXPECT_EQ(Stored("Sharp"), "1,2");
    EXPECT_EQ(ReadBytes(SettingsFilePath()).find("Fresh"), std::string::npos);
}

TEST_F(ResumeDialog, FailureIsStickyUntilTheNextLoad)
{
    Store("Broken", "5,x,7");
    CResumeDialog memory;
    ASSERT_EQ(memory.Load("Broken"), 0);
    EXPECT_EQ(memory.GetInt(0), 5);
    EXPECT_FALSE(memory.Failed());
    EXPECT_EQ(memory.GetInt(1), 0);
    EXPECT_TRUE(memory.Failed());
    // A good item still reads correctly after a bad one but does not clear the flag, so a caller
    // can read a whole list and ask Failed once at the end.
    EXPECT_EQ(memory.GetInt(2), 7);
    EXPECT_TRUE(memory.Failed());
    EXPECT_EQ(memory.GetString(1), "x"); // the text itself is still there

    Store("Good", "1");
    ASSERT_EQ(memory.Load("Good"), 0);
    EXPECT_FALSE(memory.Failed());
}

struct CorruptCase {
    const char* label;
    const char* list;
    int index;
};

// The base fixture takes no parameter, so WithParamInterface adds it while SetUp and Store are
// inherited.
class ResumeDialogCorruptTable : public ResumeDialog, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(ResumeDialogCorruptTable, ItemThatIsNoIntegerReadsZeroAndFails)
{
    Store("Item", GetParam().list);
    CResumeDialog memory;
    ASSERT_EQ(memory.Load("Item"), 0);
    EXPECT_EQ(memory.GetInt(GetParam().index), 0);
    EXPECT_TRUE(memory.Failed());
}

// An item must be an integer as a whole: "1.5" does not read as 1, nor "12px" as 12. "5," has an
// empty second item, which counts as bad and not as missing.
INSTANTIATE_TEST_SUITE_P(ResumeDialogCorrupt, ResumeDialogCorruptTable,
                         ::testing::Values(CorruptCase{"letters", "abc", 0}, CorruptCase{"empty_item", "5,,7", 1},
                                           CorruptCase{"trailing_separator", "5,", 1},
                                           CorruptCase{"fraction", "1.5", 0}, CorruptCase{"trailing_junk", "3,12px", 1},
                                           CorruptCase{"beyond_int", "99999999999", 0}, CorruptCase{"hex", "0x10", 0}),
                         [](const auto& row) { return std::string(row.param.label); });

TEST_F(ResumeDialog, ClampedGetIntKeepsHostileValuesInRange)
{
    Store("NewImage", "100000,-5,3");
    CResumeDialog memory;
    ASSERT_EQ(memory.Load("NewImage"), 0);
    // 100000 is cut to 9999 and -5 is raised to 0; clamping a valid integer is not a failure.
    EXPECT_EQ(memory.GetInt(0, 1, 9999), 9999);
    EXPECT_EQ(memory.GetInt(1, 0, 10), 0);
    EXPECT_EQ(memory.GetInt(2, 0, 10), 3);
    EXPECT_EQ(memory.GetInt(3, 1, 10), 1); // missing item: 0, then clamped
    EXPECT_FALSE(memory.Failed());
}

TEST_F(ResumeDialog, OnlyTheFirstHundredItemsAreSearched)
{
    CResumeDialog out;
    // This stores 101 items. Index 99 gives 100, but index 100 reads as missing although 101 was
    // stored there.
    for (int i = 0; i <= 100; ++i) out.AddInt(i + 1);
    ASSERT_EQ(out.Save("Many"), 0);
    CResumeDialog in;
    ASSERT_EQ(in.Load("Many"), 0);
    EXPECT_EQ(in.GetInt(0), 1);
    EXPECT_EQ(in.GetInt(99), 100);
    EXPECT_EQ(in.GetInt(100), 0);
    EXPECT_EQ(in.GetString(100), "");
    EXPECT_FALSE(in.Failed());
}

} // namespace
