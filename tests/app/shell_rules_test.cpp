// The shell's window-free rules: undo history, command enabling, save names, the hand-over
// payload and the zoom table.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/command_state.h"
#include "services/handover.h"
#include "services/save_name.h"
#include "services/undo_history.h"
#include "services/zoom_table.h"
#include "tests/support/dib_builders.h"

namespace {

// A picture whose single pixel records which edit made it.
ImageBlock State(int n)
{
    return MakeDib24(1, 1, Gray(n));
}
// Reads the number back from the red channel; in a gray pixel any channel would do. The number has
// to fit a colour byte, 0 to 255, and the tests here go no higher than 30.
int StateOf(const ImageBlock& b)
{
    return PixelAt(b, 0, 0).r;
}

} // namespace

TEST(UndoHistory, DepthFiveKeepsTheFiveNewestStates)
{
    UndoHistory h;
    ImageBlock picture = State(0);
    for (int edit = 1; edit <= 6; ++edit) {
        // A snapshot is taken before the edit and holds the picture as it was. Six edits push
        // states 0 to 5, and at depth 5 the sixth push drops state 0.
        h.TakeSnapshot(picture, 5);
        picture = State(edit);
    }
    EXPECT_EQ(h.UndoCount(), 5);
    std::vector<int> restored;
    // One undo more than there are steps. The sixth returns false and leaves the picture at state
    // 1, so the list gets five entries.
    for (int i = 0; i < 6; ++i) {
        if (h.Undo(picture, 5)) restored.push_back(StateOf(picture));
    }
    EXPECT_EQ(restored, (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_EQ(StateOf(picture), 1);
    EXPECT_EQ(h.Modifications(), 6); // undo leaves the count as it is
}

TEST(UndoHistory, RedoReturnsTheEditAndANewEditEmptiesRedo)
{
    UndoHistory h;
    ImageBlock picture = State(0);
    h.TakeSnapshot(picture, 5);
    picture = State(1);
    ASSERT_TRUE(h.Undo(picture, 5));
    EXPECT_EQ(StateOf(picture), 0);
    ASSERT_TRUE(h.Redo(picture, 5));
    EXPECT_EQ(StateOf(picture), 1);
    // Redo puts the step back on the undo stack, so it can be undone a second time just below.
    EXPECT_EQ(h.UndoCount(), 1);

    ASSERT_TRUE(h.Undo(picture, 5));
    EXPECT_EQ(h.RedoCount(), 1);
    // The new snapshot alone empties redo; the picture need not have changed yet.
    h.TakeSnapshot(picture, 5);
    EXPECT_EQ(h.RedoCount(), 0);
    EXPECT_FALSE(h.Redo(picture, 5));
}

TEST(UndoHistory, EditAndUndoStillCountAsAChange)
{
    UndoHistory h;
    ImageBlock picture = State(0);
    h.TakeSnapshot(picture, 5);
    picture = State(1);
    h.Undo(picture, 5);
    // The picture equals the opened one again, yet the count stays 1, because it follows snapshots
    // taken and not the contents. MarkSaved() sets it back to 0.
    EXPECT_EQ(h.Modifications(), 1);
    h.MarkSaved();
    EXPECT_EQ(h.Modifications(), 0);
}

TEST(UndoHistory, LoweringTheDepthTrimsAtTheNextPush)
{
    UndoHistory h;
    ImageBlock picture = State(0);
    for (int edit = 1; edit <= 9; ++edit) {
        h.TakeSnapshot(picture, 9);
        picture = State(edit);
    }
    EXPECT_EQ(h.UndoCount(), 9);
    // The depth comes with each call and is not stored, so a lower one takes effect at the next
    // push. The stack held states 0 to 8; pushing 9 at depth 3 leaves 9, 8 and 7.
    h.TakeSnapshot(picture, 3);
    ASSERT_EQ(h.UndoCount(), 3);
    // Slots count from 1 at the newest entry, so Slot(3) is the oldest of the three.
    EXPECT_EQ(StateOf(h.UndoEntries().Slot(1)), 9);
    EXPECT_EQ(StateOf(h.UndoEntries().Slot(3)), 7);
}

TEST(UndoHistory, DroppingOldestKeepsTheNewerStepsInOrderAndStampsGrow)
{
    UndoHistory h;
    ImageBlock picture = State(0);
    for (int edit = 1; edit <= 30; ++edit) { // deeper than the 0..9 choice
        h.TakeSnapshot(picture, 50);
        picture = State(edit);
    }
    ASSERT_EQ(h.UndoCount(), 30);
    // Index 1 is the newest step here too, so a larger stamp means a later snapshot.
    EXPECT_GT(h.UndoEntries().Stamp(1), h.UndoEntries().Stamp(30));
    h.Undo(picture, 50);
    // The thirty snapshots hold states 0 to 29. The undo took 29 into the picture and left 0 to
    // 28, so dropping the 27 oldest leaves 27 and 28. One redo step was there and five were to go:
    // the redo stack just ends up empty.
    h.DropOldest(27, 5); // more than the redo stack holds
    ASSERT_EQ(h.UndoCount(), 2);
    EXPECT_EQ(h.RedoCount(), 0);
    EXPECT_EQ(StateOf(h.UndoEntries().Slot(1)), 28);
    EXPECT_EQ(StateOf(h.UndoEntries().Slot(2)), 27);
    // Dropping steps touches the stacks only; the picture keeps the state the undo gave it.
    EXPECT_EQ(StateOf(picture), 29);
}

TEST(UndoHistory, DepthZeroKeepsNothingAndClearEmptiesBoth)
{
    UndoHistory h;
    ImageBlock picture = State(0);
    h.TakeSnapshot(picture, 0);
    // At depth 0 the snapshot is not kept, so the undo has nothing to return and must leave the
    // picture alone.
    EXPECT_EQ(h.UndoCount(), 0);
    EXPECT_FALSE(h.Undo(picture, 0));
    EXPECT_EQ(StateOf(picture), 0);

    h.TakeSnapshot(picture, 5);
    h.Undo(picture, 5);
    h.TakeSnapshot(picture, 5);
    h.Undo(picture, 5);
    // Each pair above pushes a step and undoes it, and the second push emptied redo, so one redo
    // step is waiting when Clear() runs.
    h.Clear();
    EXPECT_EQ(h.UndoCount(), 0);
    EXPECT_EQ(h.RedoCount(), 0);
}

// The listed history as "name" rows, the current one in [brackets], redo rows after "~", the
// saved one with "*".
std::vector<std::string> Listed(const UndoHistory& h)
{
    std::vector<std::string> out;
    for (const UndoHistoryRow& r : h.Rows()) {
        // The marks go on from the inside out: star, then brackets, then "~". A first row that is
        // the opened picture has no step behind it and is written "(opened)" instead of by name.
        std::string text = r.firstIsOrigin ? std::string("(opened)") : r.name;
        if (r.saved) text += "*";
        if (r.current) text = "[" + text + "]";
        if (r.redo) text = "~" + text;
        out.push_back(text);
    }
    return out;
}

// Three named edits of State(0) (pictures 1, 2, 3).
UndoHistory ThreeEdits(ImageBlock& picture, int depth = 5)
{
    UndoHistory h;
    picture = State(0);
    const char* names[] = {"gamma", "sharpen", "rotate"};
    for (int edit = 1; edit <= 3; ++edit) {
        // The name describes the edit that follows: "gamma" is stored with the picture of state 0
        // but names the row of state 1.
        h.TakeSnapshot(picture, depth, names[edit - 1]);
        picture = State(edit);
    }
    return h;
}

TEST(UndoHistoryNames, RowsNameEachStepAndFollowUndoAndRedo)
{
    ImageBlock picture;
    UndoHistory h = ThreeEdits(picture);
    // Three steps give four rows, since the state before the first step has a row too. That row
    // carries the star because nothing has been changed in it since opening.
    EXPECT_EQ(Listed(h), (std::vector<std::string>{"(opened)*", "gamma", "sharpen", "[rotate]"}));
    ASSERT_TRUE(h.Undo(picture, 5));
    ASSERT_TRUE(h.Undo(picture, 5));
    // Undo keeps the rows and their order; only the current mark moves, and the rows after it
    // become redo rows.
    EXPECT_EQ(Listed(h), (std::vector<std::string>{"(opened)*", "[gamma]", "~sharpen", "~rotate"}));
    ASSERT_TRUE(h.Redo(picture, 5));
    EXPECT_EQ(Listed(h), (std::vector<std::string>{"(opened)*", "gamma", "[sharpen]", "~rotate"}));
    EXPECT_EQ(StateOf(picture), 2);
    // A new edit after an undo replaces the steps redo would have brought back.
    h.Undo(picture, 5);
    h.TakeSnapshot(picture, 5, "blur");
    // The undo went back from "sharpen" to "gamma", so "blur" follows "gamma" and both later steps
    // are gone.
    EXPECT_EQ(Listed(h), (std::vector<std::string>{"(opened)*", "gamma", "[blur]"}));
}

TEST(UndoHistoryNames, GoToReachesAnyRowInOneCall)
{
    ImageBlock picture;
    UndoHistory h = ThreeEdits(picture);
    // The index is the row's place in Rows(), with 0 for the first one. Going from row 3 to row 0
    // is three undos in one, so three redo steps remain.
    ASSERT_TRUE(h.GoTo(picture, 0, 5));
    EXPECT_EQ(StateOf(picture), 0);
    EXPECT_EQ(h.RedoCount(), 3);
    // Redo rows count as well, so the last row can be reached from the first.
    ASSERT_TRUE(h.GoTo(picture, 3, 5));
    EXPECT_EQ(StateOf(picture), 3);
    EXPECT_EQ(Listed(h).back(), "[rotate]");
    ASSERT_TRUE(h.GoTo(picture, 1, 5));
    EXPECT_EQ(StateOf(picture), 1);
    // With four rows the valid indexes are 0 to 3. Both 4 and -1 are refused, and the picture
    // stays as it was.
    EXPECT_FALSE(h.GoTo(picture, 4, 5));
    EXPECT_FALSE(h.GoTo(picture, -1, 5));
    EXPECT_EQ(StateOf(picture), 1);
}

TEST(UndoHistoryNames, TheSavedStateIsMarkedWhereverItIs)
{
    ImageBlock picture;
    UndoHistory h = ThreeEdits(picture);
    h.Undo(picture, 5);
    h.MarkSaved(); // "sharpen" is on disk now
    h.Redo(picture, 5);
    // The star belongs to the state that was current at MarkSaved(), so redo moves the brackets on
    // to "rotate" and leaves the star on "sharpen". The opened picture has lost its star.
    EXPECT_EQ(Listed(h), (std::vector<std::string>{"(opened)", "gamma", "sharpen*", "[rotate]"}));
    h.GoTo(picture, 0, 5);
    EXPECT_EQ(Listed(h), (std::vector<std::string>{"[(opened)]", "~gamma", "~sharpen*", "~rotate"}));
    // A new edit drops the saved state with the redo steps: nothing listed is on disk.
    h.TakeSnapshot(picture, 5, "blur");
    EXPECT_EQ(Listed(h), (std::vector<std::string>{"(opened)", "[blur]"}));
    // A failed edit's snapshot taken back: the picture is its state again.
    h.TakeSnapshot(picture, 5, "failed");
    // Takes back the newest snapshot together with its row, so "blur" is current again as if
    // "failed" had never been tried.
    h.DropSnapshot();
    EXPECT_EQ(Listed(h), (std::vector<std::string>{"(opened)", "[blur]"}));
    // Adds no row and moves no mark; no row had a star to lose.
    h.MarkModified();
    EXPECT_EQ(Listed(h), (std::vector<std::string>{"(opened)", "[blur]"}));
}

TEST(UndoHistoryNames, DroppedOldStepsNameTheFirstRowAfterTheStepThatMadeIt)
{
    // By the memory budget, by a smaller depth, and by clearing: the first row is then not the
    // opened picture but the state the newest dropped step made.
    ImageBlock picture;
    UndoHistory budget = ThreeEdits(picture);
    // Drops the step that held state 0. The list now starts at state 1 and takes the name of the
    // step that made it, "gamma"; the star goes away with the opened picture.
    budget.DropOldest(1, 0);
    EXPECT_EQ(Listed(budget), (std::vector<std::string>{"gamma", "sharpen", "[rotate]"}));
    EXPECT_FALSE(budget.Rows().front().firstIsOrigin);

    // At depth 2 the third snapshot pushes out state 0, so the rows are the same as after the drop
    // above.
    UndoHistory depth = ThreeEdits(picture, 2);
    EXPECT_EQ(Listed(depth), (std::vector<std::string>{"gamma", "sharpen", "[rotate]"}));
    // Redo pushing onto a full undo stack drops its oldest too.
    depth.Undo(picture, 2);
    depth.Undo(picture, 2);
    EXPECT_EQ(Listed(depth), (std::vector<std::string>{"[gamma]", "~sharpen", "~rotate"}));
    // The undo stack is empty here, with both steps in redo. The new snapshot discards those and
    // stores state 1, whose row still knows its name "gamma".
    depth.TakeSnapshot(picture, 1, "blur");
    EXPECT_EQ(Listed(depth), (std::vector<std::string>{"gamma", "[blur]"}));

    // With depth 0 no step is kept, but the single row still bears the name of the last edit.
    UndoHistory none = ThreeEdits(picture, 0);
    EXPECT_EQ(Listed(none), (std::vector<std::string>{"[rotate]"}));

    UndoHistory cleared = ThreeEdits(picture);
    cleared.Undo(picture, 5);
    // The undo made "sharpen" the current state. Clear() removes the steps on both sides of it and
    // keeps that name for the one row left.
    cleared.Clear();
    EXPECT_EQ(Listed(cleared), (std::vector<std::string>{"[sharpen]"}));
}

// One picture kind with the results expected for it. The name becomes part of the test's name,
// where GoogleTest allows only letters, digits and underscores.
struct EnablingCase {
    const char* name;
    int bits;
    bool gray;
    // expected: mGray, auto corrections, mIncColor/tb14, mosaic+edges, emboss, mSharp
    bool grayCmd, autoCmd, incColour, mosaic, emboss, sharp;
};

// The plain tests further down use the same suite name without clashing: the cases from this class
// run as Depths/CommandEnabling, and the plain ones as CommandEnabling.
class CommandEnabling : public ::testing::TestWithParam<EnablingCase> {};

TEST_P(CommandEnabling, FollowsTheDepthRules)
{
    const EnablingCase& c = GetParam();
    CommandInputs in;
    // One window of a fixed size, so that the results differ only by depth and gray. The undo
    // count keeps its default, which is why Undo1 is expected off in each case.
    in.windowCount = 1;
    in.bitDepth = c.bits;
    in.gray = c.gray;
    in.width = 30;
    in.height = 20;
    const CommandStates s = ComputeCommandStates(in);
    // at() throws for a name that is not in the map, so a command left out of the table fails the
    // test instead of passing as disabled.
    EXPECT_EQ(s.enabled.at("mGray"), c.grayCmd);
    EXPECT_EQ(s.enabled.at("mAuto1"), c.autoCmd);
    EXPECT_EQ(s.enabled.at("sbAuto2"), c.autoCmd);
    EXPECT_EQ(s.enabled.at("mIncColor"), c.incColour);
    EXPECT_EQ(s.enabled.at("tb14"), c.incColour);
    EXPECT_EQ(s.enabled.at("mMozaic"), c.mosaic);
    EXPECT_EQ(s.enabled.at("mRoberts"), c.mosaic);
    EXPECT_EQ(s.enabled.at("mEmboss"), c.emboss);
    EXPECT_EQ(s.enabled.at("mSharp"), c.sharp);
    EXPECT_TRUE(s.enabled.at("SpeedButton23"));
    EXPECT_TRUE(s.enabled.at("FileSaveAsItem"));
    EXPECT_FALSE(s.enabled.at("Undo1"));
}

// Read by column: mGray is off for gray pictures, the auto corrections need at least 8 bits, and
// mIncColor is off only at 24. Mosaic and edges take 8-bit gray or 24 bits, emboss 8-bit gray
// alone, and mSharp 24 bits alone.
INSTANTIATE_TEST_SUITE_P(
    Depths, CommandEnabling,
    ::testing::Values(EnablingCase{"one_bit", 1, true, false, false, true, false, false, false},
                      EnablingCase{"four_bit_colour", 4, false, true, false, true, false, false, false},
                      EnablingCase{"eight_bit_gray", 8, true, false, true, true, true, true, false},
                      EnablingCase{"eight_bit_colour", 8, false, true, true, true, false, false, false},
                      EnablingCase{"full_colour", 24, false, true, true, false, true, false, true}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(CommandEnabling, WithoutAWindowOnlyTheClipboardRuleHolds)
{
    CommandInputs in;
    in.windowCount = 0;
    in.clipboardHasBitmap = true;
    const CommandStates s = ComputeCommandStates(in);
    for (const char* name : {"FileCloseItem", "FileSaveAsItem", "mCloseAll", "Disp100", "tb01", "tb29", "SpeedButton16",
                             "SpeedButton46", "sUndo", "mGousei", "sbGousei"})
        EXPECT_FALSE(s.enabled.at(name)) << name;
    EXPECT_TRUE(s.enabled.at("PasteItem"));
    EXPECT_TRUE(s.enabled.at("SpeedButton21"));
    EXPECT_TRUE(s.statusText.empty());
    EXPECT_FALSE(s.checkedZoom.has_value());
}

TEST(CommandEnabling, StatusUndoAndZoom)
{
    CommandInputs in;
    in.windowCount = 2;
    in.bitDepth = 24;
    in.width = 640;
    in.height = 480;
    in.undoCount = 1;
    in.zoomStep = 5;
    in.areaVisible = true;
    CommandStates s = ComputeCommandStates(in);
    EXPECT_EQ(s.statusText, " 画像情報：横[640]ピクセル, 縦[480]ピクセル, フルカラー");
    EXPECT_TRUE(s.enabled.at("mClearUndo"));
    // Zoom step 5 is the 33 % entry of the zoom table, counted from 0.
    EXPECT_EQ(*s.checkedZoom, "Disp33");
    EXPECT_TRUE(*s.areaChecked);
    EXPECT_FALSE(s.enabled.at("mGousei")); // no bitmap on the clipboard

    // The same inputs are used again, so size and zoom carry over. The text gives the number of
    // colours, 2 to the power 4 = 16, and the gray flag does not show in it.
    in.bitDepth = 4;
    in.gray = true;
    in.undoCount = 0;
    s = ComputeCommandStates(in);
    EXPECT_EQ(s.statusText, " 画像情報：横[640]ピクセル, 縦[480]ピクセル, [16]色");
    EXPECT_FALSE(s.enabled.at("Undo1"));
    EXPECT_FALSE(s.enabled.at("SpeedButton20"));
}

TEST(SaveName, ProposalsAndDateMark)
{
    const auto none = [](const std::string&) { return false; };
    const auto first = [](const std::string& base) { return base == "Image001"; };
    // The lookup is asked about the bare name, without the date mark: "Image001" is taken, so the
    // number goes up to 002, and the mark is put in front afterwards.
    EXPECT_EQ(ProposedSaveName("新規画像", "20240131", first), "[20240131]Image002");
    EXPECT_EQ(ProposedSaveName("新規画像", "20240131", none), "[20240131]Image001");
    EXPECT_EQ(ProposedSaveName("/photos/trip/beach.jpg", "20240131", none), "[20240131]beach");
    // An earlier date mark is replaced, not stacked; a bracket that is no date stays.
    EXPECT_EQ(ProposedSaveName("/p/[20230505]beach.jpg", "20240131", none), "[20240131]beach");
    // A date mark is eight digits in brackets. The x makes this one part of the name, so the new
    // mark goes before it.
    EXPECT_EQ(ApplyDateMark("[2023050x]a", "20240131"), "[20240131][2023050x]a");
}

TEST(SaveName, BaseNameExistsLooksAtEveryExtension)
{
    TempDir dir;
    // The file has an extension and the question has none, so the match is on the base name. The
    // proposal below then skips 001 because of this .png.
    WriteBytes(dir / "Image001.png", "x");
    EXPECT_TRUE(BaseNameExists(dir.path(), "Image001"));
    EXPECT_FALSE(BaseNameExists(dir.path(), "Image002"));
    EXPECT_EQ(
        ProposedSaveName("新規画像", "20240131", [&](const std::string& b) { return BaseNameExists(dir.path(), b); }),
        "[20240131]Image002");
}

TEST(SaveName, FilterIndexExtensionsAndWriters)
{
    // The second argument is the index to keep when the extension is not in the list: .gif with 2
    // stays 2, while .JPE gives 1 whatever was passed. Case does not matter.
    EXPECT_EQ(SaveFilterIndexFor("/a/x.JPE", 3), 1);
    EXPECT_EQ(SaveFilterIndexFor("/a/x.bmp", 1), 2);
    EXPECT_EQ(SaveFilterIndexFor("/a/x.TIFF", 1), 3);
    EXPECT_EQ(SaveFilterIndexFor("/a/x.gif", 2), 2);
    EXPECT_EQ(SaveFilterIndexFor("/a/x.PNG", 1), 4);
    EXPECT_EQ(SaveFilterIndexFor("/a/x.webp", 1), 5);
    EXPECT_EQ(WithFilterExtension("/a/photo", 4), "/a/photo.png");
    EXPECT_EQ(WithFilterExtension("/a/photo", 5), "/a/photo.webp");
    EXPECT_EQ(SaveAsFormat("/a/photo.WebP"), SaveFormat::Webp);
    EXPECT_EQ(OverwriteFormat("/a/x.png"), SaveFormat::Png);
    EXPECT_EQ(OverwriteFormat("/a/x.webp"), SaveFormat::Webp);
    EXPECT_EQ(SaveFilterIndexFor("/a/x.JXL", 1), 6);
    EXPECT_EQ(WithFilterExtension("/a/photo", 6), "/a/photo.jxl");
    EXPECT_EQ(SaveAsFormat("/a/photo.Jxl"), SaveFormat::Jxl);
    EXPECT_EQ(OverwriteFormat("/a/x.jxl"), SaveFormat::Jxl);
    EXPECT_EQ(WithFilterExtension("/a/photo", 2), "/a/photo.bmp");
    EXPECT_EQ(WithFilterExtension("/a/photo", 3), "/a/photo.tif");
    // A name that already ends in .jpe is left alone, even with the BMP filter chosen.
    EXPECT_EQ(WithFilterExtension("/a/photo.jpe", 2), "/a/photo.jpe");
    // .jpe selects the JPEG filter above, but as a name to write it has no format.
    EXPECT_EQ(SaveAsFormat("/a/photo.jpe"), SaveFormat::Unsupported);
    EXPECT_EQ(SaveAsFormat("/a/photo.JPEG"), SaveFormat::Jpeg);
    EXPECT_EQ(SaveAsFormat("/a/photo.tiff"), SaveFormat::Tiff);
    // The overwrite save looks at the last four characters only.
    EXPECT_EQ(OverwriteFormat("/a/x.jpe"), SaveFormat::Unsupported);
    EXPECT_EQ(OverwriteFormat("/a/x.JPEG"), SaveFormat::Jpeg);
    // The last four characters are "tiff", which match without a dot. For the three-letter
    // extensions the dot is one of the four, as in ".png".
    EXPECT_EQ(OverwriteFormat("/a/xtiff"), SaveFormat::Tiff);
    EXPECT_EQ(OverwriteFormat("新規画像"), SaveFormat::Unsupported);
    EXPECT_EQ(FolderOf("/photos/a.jpg"), "/photos");
    // A file directly under the root gives "/" and not an empty string.
    EXPECT_EQ(FolderOf("/a.jpg"), "/");
}

TEST(SaveName, JpegOverwriteNeedsFullColourOrGray256)
{
    EXPECT_EQ(CheckJpegOverwrite(24, false), JpegCheck::Ok);
    EXPECT_EQ(CheckJpegOverwrite(8, true), JpegCheck::Ok);
    // Which refusal comes back depends on the gray flag: colour pictures below 24 bits are told to
    // become full colour, gray ones below 8 bits to become gray 256.
    EXPECT_EQ(CheckJpegOverwrite(8, false), JpegCheck::NeedsFullColour);
    EXPECT_EQ(CheckJpegOverwrite(1, false), JpegCheck::NeedsFullColour);
    EXPECT_EQ(CheckJpegOverwrite(4, true), JpegCheck::NeedsGray256);
}

TEST(HandOver, NamesSurviveInOrderWithLineFeeds)
{
    // The line feed in the second name would split it if names were separated by lines. They end
    // in a NUL byte instead, which no path can contain.
    const std::vector<std::string> names{"/p/a.jpg", "/p/two\nlines.jpg", "/p/c d.bmp"};
    const auto decoded = DecodeHandOver(EncodeHandOver(names));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, names);
}

TEST(HandOver, GarbageOversizedAndRelativeNamesOpenNothing)
{
    EXPECT_FALSE(DecodeHandOver("hello\n/etc/passwd\n"));
    // The name lacks its closing NUL, so the whole payload is refused instead of opening a name
    // that may be incomplete.
    EXPECT_FALSE(DecodeHandOver(std::string(kHandOverMagic) + "/p/a.jpg")); // cut short
    std::string huge(kHandOverMagic);
    // The filler alone is as long as the limit, so the prefix and the closing NUL take the payload
    // beyond it.
    huge += std::string(kHandOverLimit, 'a');
    huge += '\0';
    EXPECT_FALSE(DecodeHandOver(huge));
    // The length is given because the text contains NUL bytes, at which a plain conversion would
    // stop. The 19 bytes are 7 + 1 for rel.jpg, 1 for an empty name, 8 + 1 for /abs.jpg, and the
    // literal's own final NUL. The relative and empty names are skipped and the absolute one is
    // kept.
    const auto mixed = DecodeHandOver(std::string(kHandOverMagic) + std::string("rel.jpg\0\0/abs.jpg\0", 19));
    ASSERT_TRUE(mixed);
    EXPECT_EQ(*mixed, std::vector<std::string>{"/abs.jpg"});
}

TEST(HandOver, NamesBeyondTheLimitAreLeftOut)
{
    std::vector<std::string> names;
    // Each name is a slash and 300 letters, 301 bytes, and takes 302 with its NUL.
    for (int i = 0; i < 100; ++i) names.push_back("/" + std::string(300, char('a' + i % 26)));
    const std::string payload = EncodeHandOver(names);
    EXPECT_LE(payload.size(), kHandOverLimit);
    const auto decoded = DecodeHandOver(payload);
    ASSERT_TRUE(decoded);
    // The whole names that fit after the prefix. This holds only while the limit has room for at
    // most 100 such names, or 30200 bytes; a higher limit needs a longer list here.
    EXPECT_EQ(decoded->size(), (kHandOverLimit - kHandOverMagic.size()) / 302);
    EXPECT_EQ(decoded->front(), names.front());
}

TEST(ZoomTable, LengthsMarkerSidesAndBack)
{
    // Results are cut, not rounded: 1001 at 150 % is 1501.5 and gives 1501. Step 5 is an exact
    // third, since 1001 / 3 gives 333 while 33 % would give 330.
    const int lengths[kZoomSteps] = {2002, 1501, 1001, 750, 500, 333, 250};
    const int sides[kZoomSteps] = {200, 150, 100, 75, 50, 33, 25};
    for (int step = 0; step < kZoomSteps; ++step) {
        EXPECT_EQ(ZoomLength(1001, step), lengths[step]) << step;
        EXPECT_EQ(MarkerSide(step), sides[step]) << step;
    }
    // The marker at picture origin (10, 20) is drawn at (20, 40) at 200 %.
    EXPECT_EQ(ZoomLength(10, 0), 20);
    EXPECT_EQ(ZoomLength(20, 0), 40);
    // The way back divides by the zoom and cuts as well: 21 / 2 gives 10, 10 / 1.5 gives 6, 10 /
    // 0.75 gives 13, and at 25 % 10 becomes 40.
    EXPECT_EQ(DisplayToPicture(21, 0), 10);
    EXPECT_EQ(DisplayToPicture(10, 1), 6);
    EXPECT_EQ(DisplayToPicture(10, 3), 13);
    EXPECT_EQ(DisplayToPicture(10, 6), 40);
}

TEST(ZoomTable, ThumbnailAndMarkerClamp)
{
    // The longer side becomes 200 and the other follows in proportion, cut to whole pixels: 200 *
    // 200 / 300 = 133.
    EXPECT_EQ(ThumbnailSize(300, 200).width, 200);
    EXPECT_EQ(ThumbnailSize(300, 200).height, 133);
    EXPECT_EQ(ThumbnailSize(200, 300).width, 133);
    EXPECT_EQ(ThumbnailSize(200, 300).height, 200);
    // 2 * 200 / 5000 would be cut to 0, so the short side is held at 1.
    EXPECT_EQ(ThumbnailSize(5000, 2).height, 1);
    // A 100-wide marker at 250 on a 400-wide picture stops flush with the right edge.
    EXPECT_EQ(ClampMarkerDelta(250, 100, 500, 400), 50);
    // Moving by -80 from 30 would end at -50, so the move stops at the left edge after -30. The
    // move of 20 below fits and is returned unchanged.
    EXPECT_EQ(ClampMarkerDelta(30, 100, -80, 400), -30);
    EXPECT_EQ(ClampMarkerDelta(30, 100, 20, 400), 20);
}
