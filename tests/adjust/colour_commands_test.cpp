// The one-step colour commands: grayscale, sepia as one undo step, negative, full colour and the
// colour increase window, and the depths emboss and the edge extractions accept.

#include <QProgressBar>
#include <QAction>
#include <QTest>

#include "adjust/TCIncForm.h"
#include "adjust/colour_commands.h"
#include "widgets/RadioGroup.h"
#include "app/TfWaitMess.h"
#include "services/settings_store.h"
#include "tests/support/test_exif.h"
#include "tests/support/ui_fixture.h"

namespace {

// At 10 x 8 the channels stay in range without wrapping: red reaches 225, green 210, and blue runs
// from 200 down to 110.
ImageBlock Colour24()
{
    return MakeDib24(10, 8, [](int x, int y) { return Rgb{x * 25, y * 30, 200 - x * 10}; });
}

// For sizes where the ramps pass 255, so they wrap: at x = 63 red is 441 % 256 = 185.
ImageBlock Colour24Sized(int w, int h)
{
    return MakeDib24(w, h, [](int x, int y) { return Rgb{(x * 7) % 256, (y * 5) % 256, 90}; });
}

// Each of the 256 palette entries is a different colour; entry 100 is {100, 44, 155}. The largest
// index used is 9 * 25 + 7 * 3 = 246.
ImageBlock Colour8()
{
    std::vector<Rgb> table;
    for (int i = 0; i < 256; ++i) table.push_back({i, (i * 3) % 256, 255 - i});
    return MakeDibIndexed(10, 8, 8, table, [](int x, int y) { return (x * 25 + y * 3) % 256; });
}

ImageBlock Grey8()
{
    return MakeDib8Gray(10, 8, [](int x, int y) { return x * 20 + y; });
}

ImageBlock Grey4()
{
    return MakeDibIndexed(10, 8, 4, GreyTable16(), [](int x, int y) { return (x * 3 + y * 5) % 16; });
}

// Uses the same indices as Grey4 with another table, so when a command treats the two differently,
// the palette alone is the reason.
ImageBlock Colour4()
{
    return MakeDibIndexed(10, 8, 4, ColourTable16(), [](int x, int y) { return (x * 3 + y * 5) % 16; });
}

// Turns the kind names in the data tables into pictures. Any name not listed, "4 colour" included,
// gives Colour4, so a new kind needs its own line here.
ImageBlock Picture(const QString& kind)
{
    if (kind == QLatin1String("24")) return Colour24();
    if (kind == QLatin1String("8 colour")) return Colour8();
    if (kind == QLatin1String("8 grey")) return Grey8();
    if (kind == QLatin1String("4 grey")) return Grey4();
    return Colour4();
}

} // namespace

class ColourCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { f_.Init(); }
    void cleanup() { f_.Cleanup(); }

    // The command is given only the main window and works on the active picture, which is the one
    // made last. Hence each picture is made just before its own call.
    void grayscaleLeavesGreyAndOneBitPicturesAlone()
    {
        TMDIChild* grey = f_.Make(Grey8());
        colour_commands::mGrayClick(f_.Main());
        QVERIFY(SamePixels(grey->picture, Grey8()));
        QCOMPARE(grey->UndoCount(), 0);
        QCOMPARE(grey->history.Modifications(), 0);

        // The palette is red and blue, not grey, so it is the one-bit depth that makes the command
        // leave this picture alone.
        TMDIChild* mono =
            f_.Make(MakeDibIndexed(8, 4, 1, {{255, 0, 0}, {0, 0, 255}}, [](int x, int) { return x % 2; }));
        colour_commands::mGrayClick(f_.Main());
        QCOMPARE(mono->UndoCount(), 0);
        QCOMPARE(mono->bitDepth, 1);

        TMDIChild* colour = f_.Make(Colour24());
        colour_commands::mGrayClick(f_.Main());
        QVERIFY(SamePixels(colour->picture, ImgKitSetGray(Colour24(), "", "")));
        QVERIFY(colour->gray);
        QCOMPARE(colour->bitDepth, 8);
        QCOMPARE(colour->UndoCount(), 1);
    }

    void sepiaIsFullColourAndOneUndoStep_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("8-bit colour") << "8 colour";
        QTest::newRow("24-bit") << "24";
        QTest::newRow("4-bit grey") << "4 grey";
    }
    // Starts from an indexed colour, a full-colour and a 4-bit grey picture; all must end at 24
    // bits and return to their own depth on undo.
    void sepiaIsFullColourAndOneUndoStep()
    {
        QFETCH(QString, kind);
        TMDIChild* child = f_.Make(Picture(kind));
        const int depth = child->bitDepth;
        colour_commands::mSepiaClick(f_.Main());

        // Repeats the steps with the kit: full colour, grey, then red up and blue down by 30.
        // Going grey drops the depth to 8 bits, so a second conversion is needed to end at 24.
        ImageBlock expected = ImgKitSetGray(ImgKitConvertColor(Picture(kind), 24, 0, 0, "", ""), "", "");
        ImgKitRGB(expected, "", "", 30, 0, -30);
        expected = ImgKitConvertColor(std::move(expected), 24, 0, 0, "", "");
        QCOMPARE(child->bitDepth, 24);
        QCOMPARE(child->picture.BitCount(), 24);
        QVERIFY(SamePixels(child->picture, expected));
        // A check that does not rely on the kit's result: a sepia tone has red above green above
        // blue. This pixel is a mid tone in the 24-bit picture ({125,120,150} before), away from
        // the ends where clipping could make channels equal.
        const Rgb mid = PixelAt(child->picture, 5, 4);
        QVERIFY(mid.r > mid.g && mid.g > mid.b);
        QCOMPARE(child->UndoCount(), 1);

        TfWaitMess* wait = f_.Main().WaitMessage();
        QVERIFY(!wait->isVisible());
        QCOMPARE(wait->ProgressBar->maximum(), 130);
        // The bar must have reached its maximum, and the panel below must be enabled again once
        // the command has ended.
        QCOMPARE(wait->ProgressBar->value(), 130);
        QVERIFY(f_.Main().Panel4->isEnabled());

        // A single undo has to take back all the stages, restoring the original depth as well as
        // the pixels.
        f_.Main().Undo1Click();
        QVERIFY(SamePixels(child->picture, Picture(kind)));
        QCOMPARE(child->bitDepth, depth);
        QCOMPARE(child->UndoCount(), 0);
    }

    void negativeInvertsWithOneUndoStep()
    {
        TMDIChild* child = f_.Make(Colour24());
        colour_commands::mReverseClick(f_.Main());
        const Rgb before = PixelAt(Colour24(), 3, 2);
        // Pixel (3,2) starts as {75,60,170} and must become {180,195,85}.
        QCOMPARE(PixelAt(child->picture, 3, 2), (Rgb{255 - before.r, 255 - before.g, 255 - before.b}));
        QCOMPARE(child->UndoCount(), 1);
    }

    void fullColourConvertsPalettePicturesOnly()
    {
        TMDIChild* eight = f_.Make(Colour8());
        colour_commands::tb14Click(f_.Main());
        QCOMPARE(eight->bitDepth, 24);
        // The depths now differ, so this compares the colours shown rather than the stored
        // indices: conversion must not shift any colour.
        QVERIFY(SamePixels(eight->picture, Colour8()));
        QCOMPARE(eight->UndoCount(), 1);
        QCOMPARE(f_.Shown(), 0);

        TMDIChild* full = f_.Make(Colour24());
        colour_commands::tb14Click(f_.Main());
        QCOMPARE(full->UndoCount(), 0);
    }

    // The items run from deepest to shallowest: 24, 8 and 4 bits. One is enabled only if it is
    // deeper than the picture, so a 4-bit picture can go to 24 or 8 but not to 4.
    void colourIncreaseOffersOnlyDeeperTargets_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<QList<bool>>("enabled");
        QTest::newRow("1 bit") << 1 << QList<bool>{true, true, true};
        QTest::newRow("4 bits") << 4 << QList<bool>{true, true, false};
        QTest::newRow("8 bits") << 8 << QList<bool>{true, false, false};
        QTest::newRow("24 bits") << 24 << QList<bool>{false, false, false};
    }
    void colourIncreaseOffersOnlyDeeperTargets()
    {
        QFETCH(int, bits);
        QFETCH(QList<bool>, enabled);
        ImageBlock picture = bits == 1 ? MakeDibIndexed(6, 4, 1, {Gray(0), Gray(255)}, [](int x, int) { return x % 2; })
                             : bits == 4 ? Colour4()
                             : bits == 8 ? Colour8()
                                         : Colour24();
        TCIncForm form(&f_.Main());
        form.Setup(f_.Make(std::move(picture)));
        QCOMPARE(form.windowTitle(), QStringLiteral("色数増加"));
        // Item 0 is selected at every depth, even for a 24-bit picture, where it is disabled like
        // the others.
        QCOMPARE(form.RadioGroup1->ItemIndex(), 0);
        for (int i = 0; i < 3; ++i) QCOMPARE(form.RadioGroup1->ItemEnabled(i), enabled[i]);
    }

    void colourIncreaseWindowConvertsToTheChosenDepth()
    {
        TMDIChild* child = f_.Make(Colour4());
        f_.Drive([](QDialog& dialog) {
            auto& form = dynamic_cast<TCIncForm&>(dialog);
            // Item 1 is the 8-bit target, which a 4-bit picture may choose.
            form.RadioGroup1->SetItemIndex(1);
            form.bOKClick();
            return dialog.result();
        });
        colour_commands::mIncColorClick(f_.Main());
        QCOMPARE(f_.Shown(), 1);
        QCOMPARE(child->bitDepth, 8);
        QVERIFY(SamePixels(child->picture, Colour4()));
        QCOMPARE(child->UndoCount(), 1);
    }

    // Emboss runs on 8-bit grey only. The edge filters refuse a 4-bit colour picture but accept a
    // 4-bit grey one, so for them both depth and palette count.
    void embossAndEdgesTakeTheirDepths_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("runs");
        QTest::newRow("emboss 24") << "emboss"
                                   << "24" << false;
        QTest::newRow("emboss 8 colour") << "emboss"
                                         << "8 colour" << false;
        QTest::newRow("emboss 4 grey") << "emboss"
                                       << "4 grey" << false;
        QTest::newRow("emboss 8 grey") << "emboss"
                                       << "8 grey" << true;
        QTest::newRow("roberts 4 grey") << "roberts"
                                        << "4 grey" << true;
        QTest::newRow("roberts 4 colour") << "roberts"
                                          << "4 colour" << false;
        QTest::newRow("roberts 8 colour") << "roberts"
                                          << "8 colour" << true;
        QTest::newRow("laplacian 4 grey") << "laplacian"
                                          << "4 grey" << true;
        QTest::newRow("laplacian 4 colour") << "laplacian"
                                            << "4 colour" << false;
        QTest::newRow("laplacian 24") << "laplacian"
                                      << "24" << true;
    }
    void embossAndEdgesTakeTheirDepths()
    {
        QFETCH(QString, command);
        QFETCH(QString, kind);
        QFETCH(bool, runs);
        TMDIChild* child = f_.Make(Picture(kind));
        // The kit's result is worked out for each row but used only where the command should run;
        // a refused row is compared with the untouched picture.
        ImageBlock expected = Picture(kind);
        if (command == QLatin1String("emboss")) {
            colour_commands::mEmbossClick(f_.Main());
            ImgKitEmboss(expected, "", "");
        } else if (command == QLatin1String("roberts")) {
            colour_commands::mRobertsClick(f_.Main());
            ImgKitFilter(expected, "", "", ImgKitEdgeFilter::Roberts);
        } else {
            colour_commands::mLapratianClick(f_.Main());
            ImgKitFilter(expected, "", "", ImgKitEdgeFilter::Laplacian);
        }
        QCOMPARE(child->UndoCount(), runs ? 1 : 0);
        const ImageBlock original = Picture(kind);
        QVERIFY(SamePixels(child->picture, runs ? expected : original));
        // Without this, a filter that changed nothing would match the kit's equally unchanged
        // result.
        if (runs) QVERIFY(!SamePixels(child->picture, original));
    }

    // Greyed on a colour photo, the item says why.
    void embossSaysItNeedsAGrey8BitPicture()
    {
        f_.Make(MakeDib24(8, 8, Gray(90)));
        QAction* item = f_.Main().Action(QStringLiteral("mEmboss"));
        QVERIFY(!item->isEnabled());
        // Both texts are checked, since the status bar and the tooltip each have to give the
        // reason.
        for (const QString& hint : {item->statusTip(), item->toolTip()}) {
            QVERIFY2(hint.contains(QStringLiteral("グレー256色")) && hint.contains(QStringLiteral("8ビット")),
                     qPrintable(hint));
        }
    }

    // A JPEG shown as stored (orientation 6): the command turns the file upright on its blocks and
    // shows it again; one that cannot be turned without loss is kept and the user told why; a
    // changed picture greys the command.
    void applyOrientationTurnsTheFileAndShowsIt()
    {
        // With this off, a picture opens as its pixels are stored, so a.jpg shows 64 wide despite
        // its orientation of 6.
        Settings().FollowOrientation = 0;
        PhotoMetadata meta;
        meta.exif = MakeExifWithDateTaken("2024:05:01 10:00:00");
        meta.orientation = 6;
        const std::filesystem::path dir = f_.Dir().path().toStdString();
        // Both sides of 64 x 48 are multiples of 16, so the JPEG consists of whole blocks and can
        // be turned without loss.
        QVERIFY(SavePictureWithMetadata(dir / "a.jpg", Colour24Sized(64, 48), meta, PictureFileFormat::Jpeg, 90,
                                        MetadataPolicy::Keep, "", ""));
        // 61 and 45 are not multiples of 8, so the right and bottom blocks are only partly filled
        // and a lossless turn is impossible.
        QVERIFY(SavePictureWithMetadata(dir / "b.jpg", Colour24Sized(61, 45), meta, PictureFileFormat::Jpeg, 90,
                                        MetadataPolicy::Keep, "", ""));
        const QString a = QString::fromStdString((dir / "a.jpg").string());
        QVERIFY(f_.Main().OpenImageFile(a));
        QCOMPARE(f_.Main().ActiveChild()->picture.Width(), 64);
        // The menu state is refreshed by hand here and after each later change, before the action
        // is used or its enabled state is read.
        f_.Main().UpdateMenuItems();
        QAction* action = f_.Main().Action(QStringLiteral("mApplyOrientation"));
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("回転情報を適用(&O)"));
        QVERIFY(action->isEnabled());
        f_.ClearMessages();
        action->trigger();
        QCOMPARE(f_.Messages(), QStringList());
        ImgKitFileInfo info;
        // Read from the file, not the window: the sides have changed places, and the orientation
        // tag must be back to 1, or a viewer that follows it would turn the picture a second time.
        QVERIFY(ImgKitFileType(dir / "a.jpg", info));
        QCOMPARE(info.width, 48);
        QCOMPARE(info.height, 64);
        QCOMPARE(ExifOrientation(ReadPhotoMetadata(dir / "a.jpg").exif), 1);
        // Fetched again after the command, which shows the file anew. There must still be one
        // window, with the same caption and the turned size.
        TMDIChild* shown = f_.Main().ActiveChild();
        QVERIFY(shown);
        QCOMPARE(f_.Main().Children().size(), 1);
        QCOMPARE(shown->Caption(), a);
        QCOMPARE(shown->picture.Width(), 48);
        QCOMPARE(shown->picture.Height(), 64);

        QVERIFY(f_.Main().OpenImageFile(QString::fromStdString((dir / "b.jpg").string())));
        // Taken before the command runs, so the later comparison proves the refused file is byte
        // for byte the same.
        const std::string kept = ReadBytes(dir / "b.jpg");
        f_.Main().UpdateMenuItems();
        action->trigger();
        QCOMPARE(f_.Messages().size(), 1);
        QVERIFY(f_.Messages()[0].startsWith(QStringLiteral("ファイルはそのままです: ")));
        QCOMPARE(ReadBytes(dir / "b.jpg"), kept);

        // Any unsaved edit will do; the negative marks b.jpg's window as modified, and the next
        // refresh must then disable the action.
        colour_commands::mReverseClick(f_.Main(), nullptr);
        QVERIFY(f_.Main().ActiveChild()->Modified());
        f_.Main().UpdateMenuItems();
        QVERIFY(!action->isEnabled());
    }

private:
    UiFixture f_;
};

QTEST_MAIN(ColourCommandsTest)
#include "colour_commands_test.moc"
