// Copy, paste as a new picture, clearing the clipboard and its effect on the paste commands, the
// pictures other programs exchange (PNG and BMP, 16 bits made 24), and the new coloured sheet.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QMimeData>
#include <QTest>

#include "app/TNewImgForm.h"
#include "app/clipboard_commands.h"
#include "app/clipboard_transfer.h"
#include "tests/support/ui_fixture.h"

namespace {

// Low byte first, as BMP headers and 5-5-5 pixels are stored: 0x7C00 becomes the bytes 00 7C.
// Anything above the low 16 bits is dropped.
QByteArray Le16(int v)
{
    return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char((v >> 8) & 0xFF));
}
// Sends the low half ahead of the high half, so 40 becomes 28 00 00 00 and 65536 becomes 00 00 01
// 00.
QByteArray Le32(std::uint32_t v)
{
    return Le16(int(v & 0xFFFF)) + Le16(int(v >> 16));
}

// A BMP file of a width x height picture at 16 (5-5-5) or 24 bits; rows from the bottom.
QByteArray Bmp(int width, int height, int bits, const QByteArray& pixels, std::uint32_t declaredWidth = 0)
{
    // A non-zero declaredWidth replaces the width in the header alone; the pixel bytes and the
    // stored image size stay those of the bytes passed in. That is how a header can claim more
    // than the data holds. The fields add up to the 40 bytes that the first one states.
    QByteArray info = Le32(40) + Le32(declaredWidth ? declaredWidth : std::uint32_t(width)) +
                      Le32(std::uint32_t(height)) + Le16(1) + Le16(bits) + Le32(0) +
                      Le32(std::uint32_t(pixels.size())) + Le32(0) + Le32(0) + Le32(0) + Le32(0);
    // The pixels start at 14 + 40 = 54, directly after the two headers. There is no colour table,
    // so the helper suits only depths without a palette. A 2 x 1 picture at 16 bits comes to 14 +
    // 40 + 4 = 58 bytes.
    return QByteArray("BM") + Le32(std::uint32_t(14 + info.size() + pixels.size())) + Le32(0) + Le32(14 + 40) + info +
           pixels;
}

void OfferFromAnotherProgram(const QString& format, const QByteArray& bytes)
{
    // Not deleted here, because setMimeData hands the object over to the clipboard.
    auto* data = new QMimeData;
    data->setData(format, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace

// Each test runs between init and cleanup, which give it a fixture of its own and an empty
// clipboard. A slot ending in _data supplies the rows for the test of the same name. The tests
// reach the program as a user would, through commands, tool buttons and dialogs, and then look at
// the windows, pictures, messages and remembered values that result.
class ClipboardCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // The fixture comes first, since the wait below asks its main window whether a picture is
        // held.
        f_.Init();
        QGuiApplication::clipboard()->clear();
        // A compositor tells of the change when the clipboard has reached it.
        QTRY_VERIFY(!f_.Main().ClipboardHasPicture());
    }
    void cleanup()
    {
        // The clipboard outlives the fixture, so it is emptied separately; otherwise what one test
        // copied would still be there afterwards.
        f_.Cleanup();
        QGuiApplication::clipboard()->clear();
    }

    void copyThenPasteGivesTheSamePicture_data()
    {
        // The column's name and type must match the QFETCH in the test, which runs once for each
        // row.
        QTest::addColumn<int>("bits");
        QTest::newRow("24 bits") << 24;
        QTest::newRow("8-bit grey") << 8;
        QTest::newRow("4-bit colour") << 4;
    }
    void copyThenPasteGivesTheSamePicture()
    {
        QFETCH(int, bits);
        // The width of 13 makes rows need padding at all three depths: 39 bytes become 40 at 24
        // bits, 13 become 16 at 8 bits, and 7 become 8 at 4 bits. The values stay in range too:
        // the greys end at 12 * 19 + 6 = 234 and the indices are kept below 16.
        ImageBlock picture = bits == 24 ? MakeRamp(13, 7)
                             : bits == 8
                                 ? MakeDib8Gray(13, 7, [](int x, int y) { return x * 19 + y; })
                                 : MakeDibIndexed(13, 7, 4, ColourTable16(), [](int x, int y) { return (x + y) % 16; });
        // The copy has to be made before the next line, which moves the picture into the window
        // and leaves nothing here to compare with.
        ImageBlock original = ImgKitCopy(picture, "", "");
        f_.Make(std::move(picture));
        f_.Main().RunCommand(QStringLiteral("CopyItem"));
        // Lets pending events through, so that the commands have heard of the new clipboard
        // contents before their state is read.
        QCoreApplication::processEvents();
        // The clipboard owns this object, and the pointer holds only until something else is put
        // there. It is read again after the paste, so nothing in between may copy.
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data->hasFormat(QStringLiteral("image/png")));
        QVERIFY(data->hasFormat(QStringLiteral("image/bmp")));
        QVERIFY(f_.Main().Action(QStringLiteral("PasteItem"))->isEnabled());
        QCOMPARE(f_.Main().Children().size(), 1); // AutoPaste is 0
        f_.Main().RunCommand(QStringLiteral("PasteItem"));
        QCOMPARE(f_.Main().Children().size(), 2);
        TMDIChild* pasted = f_.Main().ActiveChild();
        QCOMPARE(pasted->Caption(), QStringLiteral("新規画像"));
        QCOMPARE(pasted->zoomStep, 2);
        // The paste must keep the depth of the source: 4 and 8 bits are not raised to 24 on the
        // way.
        QCOMPARE(pasted->bitDepth, bits);
        QVERIFY(SamePixels(pasted->picture, original));
        // What another program reads as BMP is the same picture too.
        const QByteArray bmp = data->data(QStringLiteral("image/bmp"));
        // The bytes go through the program's own BMP reader, and the named array above keeps them
        // alive while it reads.
        QVERIFY(SamePixels(ImgKitMemoryLoad(bmp.constData(), std::size_t(bmp.size()), "", ""), original));
    }

    void autoPasteGivesASecondWindow()
    {
        // Has to be set before the copy is triggered. PasteItem is not run in this test, so the
        // second window can come only from the copy itself.
        Settings().AutoPaste = 1;
        ImageBlock original = MakeRamp(9, 5);
        // The window gets a copy of the block, which leaves the original free for the comparison
        // at the end.
        f_.Make(ImgKitCopy(original, "", ""));
        f_.Main().Action(QStringLiteral("CopyItem"))->trigger();
        QCOMPARE(f_.Main().Children().size(), 2);
        QCOMPARE(f_.Main().ActiveChild()->Caption(), QStringLiteral("新規画像"));
        QVERIFY(SamePixels(f_.Main().ActiveChild()->picture, original));
    }

    void sixteenBitPicturesFromElsewherePasteAs24Bits()
    {
        // 2 x 1: pure red (5-5-5) and a middle grey; one row padded to four bytes.
        OfferFromAnotherProgram(QStringLiteral("image/bmp"), Bmp(2, 1, 16, Le16(0x7C00) + Le16(0x4210)));
        QCoreApplication::processEvents();
        QVERIFY(f_.Main().Action(QStringLiteral("PasteItem"))->isEnabled()); // no image window needed
        f_.Main().Image3Click();
        // Goes through the tool button rather than RunCommand, so the button's link to the paste
        // command is tested as well.
        f_.Main().ToolButton(QStringLiteral("PasteBtn"))->click();
        TMDIChild* pasted = f_.Main().ActiveChild();
        QVERIFY(pasted);
        QCOMPARE(pasted->bitDepth, 24);
        // 0x7C00 has 31 in the red field and 0 in the others; 31 widens to (31 << 3) | (31 >> 2) =
        // 248 | 7 = 255. 0x4210 has 16 in all three fields, which makes it a grey.
        QCOMPARE(PixelAt(pasted->picture, 0, 0), (Rgb{255, 0, 0}));
        QCOMPARE(PixelAt(pasted->picture, 1, 0), Gray(132)); // 16 of 31: (16 << 3) | (16 >> 2)
    }

    void thirtyTwoBitQtImagesPasteAs24Bits()
    {
        // Offered as a QImage instead of BMP or PNG bytes. All its pixels share one colour with
        // three different channels, so a swap of red and blue would show at the pixel checked.
        QImage image(3, 2, QImage::Format_ARGB32);
        image.fill(QColor(10, 200, 30));
        QGuiApplication::clipboard()->setImage(image);
        QCoreApplication::processEvents();
        f_.Main().RunCommand(QStringLiteral("PasteItem"));
        QVERIFY(f_.Main().ActiveChild());
        QCOMPARE(f_.Main().ActiveChild()->bitDepth, 24);
        QCOMPARE(PixelAt(f_.Main().ActiveChild()->picture, 2, 1), (Rgb{10, 200, 30}));
    }

    void absurdSizesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bmp");
        // The header claims 100000 pixels across, while the data is a single row of four bytes.
        QTest::newRow("wide as 100000") << Bmp(1, 1, 24, QByteArray(4, '\0'), 100000);
        // Starts at the info header, without the 14 bytes of a file header: 16 bytes of fields and
        // 24 zeros make its 40. At 24 bits the claimed size is 65536 * 65536 * 3 = 12,884,901,888
        // bytes, more than 32 bits can count.
        QTest::newRow("bare header 65536 square")
            << (Le32(40) + Le32(65536) + Le32(65536) + Le16(1) + Le16(24) + QByteArray(24, '\0'));
    }
    void absurdSizesAreRefused()
    {
        QFETCH(QByteArray, bmp);
        OfferFromAnotherProgram(QStringLiteral("image/bmp"), bmp);
        QCoreApplication::processEvents();
        f_.Main().RunCommand(QStringLiteral("PasteItem"));
        // A refusal leaves no empty window behind. The list below is compared whole, so exactly
        // one message is allowed; each entry is the text, a bar and the title.
        QCOMPARE(f_.Main().Children().size(), 0);
        QCOMPARE(f_.Messages(), QStringList{QStringLiteral("読込めないデータ形式です|Kumirona")});
    }

    void clearingTheClipboardDisablesPaste()
    {
        TMainForm& m = f_.Main();
        // The clipboard is still empty from init, so both checks that follow set the starting
        // point: nothing to paste and nothing to clear.
        m.Image3Click();
        QVERIFY(!m.Action(QStringLiteral("PasteItem"))->isEnabled());
        QVERIFY(!m.ToolButton(QStringLiteral("SpeedButton21"))->isEnabled());
        // One letter is no PNG, yet the commands must come on: they go by the format on offer,
        // without decoding the data.
        OfferFromAnotherProgram(QStringLiteral("image/png"), QByteArray("x"));
        QCoreApplication::processEvents();
        for (const char* name : {"PasteItem", "mClearClipboard"})
            QVERIFY2(m.Action(QString::fromLatin1(name))->isEnabled(), name);
        for (const char* name : {"PasteBtn", "SpeedButton21"})
            QVERIFY2(m.ToolButton(QString::fromLatin1(name))->isEnabled(), name);
        QVERIFY(!m.Action(QStringLiteral("mGousei"))->isEnabled()); // needs an image window
        m.Action(QStringLiteral("mClearClipboard"))->trigger();
        // Waits, because news of the cleared clipboard may come later. Once the command is off its
        // button must be off too, so that one is checked without waiting.
        QTRY_VERIFY(!m.Action(QStringLiteral("PasteItem"))->isEnabled());
        QVERIFY(!m.ToolButton(QStringLiteral("PasteBtn"))->isEnabled());
        // Text is no picture.
        QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
        QCoreApplication::processEvents();
        QVERIFY(!m.Action(QStringLiteral("PasteItem"))->isEnabled());
    }

    void pasteAsNewForOtherTools()
    {
        // A 32-bit block, a depth that the new window must not keep: it is expected to hold 24
        // bits.
        ImageBlock picture = MakeRaw(4, 3, 32, [](int x, int y) { return std::uint32_t(x * 40 + y); });
        TMDIChild* child = PasteAsNew(f_.Main(), std::move(picture));
        QVERIFY(child);
        QCOMPARE(child->bitDepth, 24);
        // An empty block gives a null result and no window, so the count below is still the one
        // from the first call.
        QVERIFY(!PasteAsNew(f_.Main(), ImageBlock()));
        QCOMPARE(f_.Main().Children().size(), 1);
    }

    void newSheetRefusesAnEmptySize()
    {
        // Built directly and never shown. With nothing remembered under NewImage it starts at 640
        // x 480 in white.
        TNewImgForm form(&f_.Main());
        QCOMPARE(form.Edit1->text(), QStringLiteral("640"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("480"));
        QCOMPARE(form.Colour(), 0xFFFFFFu);
        // Zero, nothing, no number and a negative number must all be refused. Return in the edit
        // field stands for the user's confirmation, and each refusal adds one message, which makes
        // the four counted below.
        for (const char* width : {"0", "", "abc", "-5"}) {
            form.Edit1->setText(QString::fromLatin1(width));
            QTest::keyClick(form.Edit1, Qt::Key_Return);
            QVERIFY2(form.result() != QDialog::Accepted, width);
        }
        QCOMPARE(f_.Messages().size(), 4);
        QCOMPARE(f_.Messages().front(), QStringLiteral("画像サイズを指定してください|"));
        // A refused size must not be remembered, or the next form would open with it.
        QCOMPARE(Memory("NewImage"), QString());
    }

    void newSheetIsColouredAndRemembered()
    {
        // The callback stands in for the user when a dialog is run, so it has to be in place
        // before FileNewItem. Its return value is the dialog's result. The cast is unchecked and
        // relies on the new-sheet form being the dialog that this command opens.
        f_.Drive([](QDialog& dialog) {
            auto& form = static_cast<TNewImgForm&>(dialog);
            form.Edit1->setText(QStringLiteral("5"));
            form.Edit2->setText(QStringLiteral("3"));
            form.SetColour(0x00336699); // red 0x99, green 0x66, blue 0x33
            form.Button1Click();
            return form.result();
        });
        f_.Main().RunCommand(QStringLiteral("FileNewItem"));
        TMDIChild* child = f_.Main().ActiveChild();
        QVERIFY(child);
        QCOMPARE(child->Caption(), QStringLiteral("新規画像"));
        QCOMPARE(child->bitDepth, 24);
        QCOMPARE(child->pictureWidth, 5);
        QCOMPARE(child->pictureHeight, 3);
        QCOMPARE(PixelAt(child->picture, 4, 2), (Rgb{0x99, 0x66, 0x33}));
        // Width, height, colour as a decimal number, then the tile switch. 0x336699 is 51 * 65536
        // + 102 * 256 + 153 = 3368601.
        QCOMPARE(Memory("NewImage"), QStringLiteral("5,3,3368601,0,"));
        // A second form reads the remembered values while it is being built, so they can be
        // checked without running it.
        TNewImgForm again(&f_.Main());
        QCOMPARE(again.Edit1->text(), QStringLiteral("5"));
        QCOMPARE(again.Colour(), 0x00336699u);
    }

    void rememberedValuesAreClamped()
    {
        // Each number is brought into range by itself: 100000 falls to 65535, -4 rises to 1, and
        // 99999999 falls to 0xFFFFFF, which is 16777215. The 5 counts as a ticked box.
        SetMemory("NewImage", "100000,-4,99999999,5,/x.bmp");
        TNewImgForm form(&f_.Main());
        QCOMPARE(form.Edit1->text(), QStringLiteral("65535"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("1"));
        QCOMPARE(form.Colour(), 0xFFFFFFu);
        QVERIFY(form.cbUmekomi->isChecked());
        // Too big for a picture: refused like an empty size.
        form.Edit2->setText(QStringLiteral("65535"));
        // Each side alone is within the limit of 65535, so the refusal is of the two together:
        // 4,294,836,225 pixels.
        form.Button1Click();
        QVERIFY(form.result() != QDialog::Accepted);
        QCOMPARE(f_.Messages().size(), 1);
    }

    void newSheetIsTiled()
    {
        // 100 x 100 tiled with 30 x 40: 4 columns and 3 rows, the last ones clipped.
        const auto tileColour = [](int x, int y) { return Rgb{x * 8, y * 6, 7}; };
        const std::string tileFile = (f_.Dir().path() + QStringLiteral("/tile.bmp")).toStdString();
        // Within the tile x * 8 reaches 232 and y * 6 reaches 234, so no two of its pixels share a
        // colour and a tile placed one pixel off would be noticed.
        QVERIFY(ImgKitBmpFileSave(tileFile, MakeDib24(30, 40, tileColour), "", ""));
        f_.Drive([&tileFile](QDialog& dialog) {
            auto& form = static_cast<TNewImgForm&>(dialog);
            form.Edit1->setText(QStringLiteral("100"));
            form.Edit2->setText(QStringLiteral("100"));
            form.cbUmekomi->setChecked(true);
            form.UmekomiFile->setText(QString::fromStdString(tileFile));
            form.Button1Click();
            return form.result();
        });
        f_.Main().RunCommand(QStringLiteral("FileNewItem"));
        const ImageBlock& sheet = f_.Main().ActiveChild()->picture;
        // The points are the first tile's opposite corners, the first pixel of the second column,
        // and pixels in later tiles. (95, 85) lies in the clipped fourth column and third row and
        // must match tile pixel (5, 5); (99, 99) must match (9, 19).
        for (const auto& [x, y] :
             std::vector<std::pair<int, int>>{{0, 0}, {29, 39}, {30, 0}, {95, 85}, {99, 99}, {61, 41}})
            QCOMPARE(PixelAt(sheet, x, y), tileColour(x % 30, y % 40));
        QVERIFY(f_.Messages().isEmpty());
    }

    void aMissingTileLeavesThePlainSheet()
    {
        f_.Drive([this](QDialog& dialog) {
            auto& form = static_cast<TNewImgForm&>(dialog);
            form.Edit1->setText(QStringLiteral("4"));
            form.Edit2->setText(QStringLiteral("4"));
            form.cbUmekomi->setChecked(true);
            // Nothing has written this file, so the form accepts the name and the tile is found
            // missing only afterwards.
            form.UmekomiFile->setText(f_.Dir().path() + QStringLiteral("/none.bmp"));
            form.Button1Click();
            return form.result();
        });
        f_.Main().RunCommand(QStringLiteral("FileNewItem"));
        QCOMPARE(f_.Messages(), QStringList{QStringLiteral("画像が見つからないので埋込みは行いません|Kumirona")});
        // The sheet is still made after the message, in the form's default white.
        QCOMPARE(PixelAt(f_.Main().ActiveChild()->picture, 3, 3), Gray(255));
    }

    void cancelMakesNoSheet()
    {
        f_.Main().RunCommand(QStringLiteral("FileNewItem")); // the stand-in cancels
        // Shows that the dialog did come up, so the missing window is due to the cancel and not to
        // a command that never ran.
        QCOMPARE(f_.ShownNames(), QStringList{QStringLiteral("NewImgForm")});
        QCOMPARE(f_.Main().Children().size(), 0);
    }

private:
    UiFixture f_;
};

QTEST_MAIN(ClipboardCommandsTest)
#include "clipboard_commands_test.moc"
