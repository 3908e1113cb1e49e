// The sharpen window and its command: Enter and OK apply the same filter to the full picture,
// Cancel changes nothing, the settings come back from "Sharp", and the command applies them
// without the window when it has a sender.

#include <QObject>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "adjust/TSharpenForm.h"
#include "adjust/filter_commands.h"
#include "adjust/sharpen.h"
#include "widgets/RadioGroup.h"
#include "tests/support/ui_fixture.h"

namespace {

// The squares and the different factors make neighbouring pixels differ by changing amounts, so
// sharpening has contrast to work on across the picture.
ImageBlock Texture(int w, int h)
{
    return MakeDib24(w, h, [](int x, int y) {
        return Rgb{(x * 37 + y * 11) % 256, (x * x + y * 5) % 256, (x * 3 + y * y) % 256};
    });
}

// Gives the expected picture by calling Sharpen directly. Target and source are separate copies,
// so pixels already sharpened are not read again and the caller's picture is left alone.
ImageBlock Sharpened(const ImageBlock& source, int type, int strength)
{
    ImageBlock out = ImgKitCopy(source, "", "");
    ImageBlock src = ImgKitCopy(source, "", "");
    TMDIB d(out), s(src);
    Sharpen(d, s, type, strength);
    return out;
}

} // namespace

class TSharpenFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        f_.Init();
        f_.AnswerMessagesWith(QMessageBox::Ok);
        child_ = f_.Make(Texture(48, 32));
        original_ = ImgKitCopy(child_->picture, "", "");
    }
    void cleanup() { f_.Cleanup(); }

    // Runs the same settings once through Enter and once through a click on OK. Both must give the
    // same picture and store the same text, so neither way may skip a step.
    void enterAndOkApplyTheSameFilter()
    {
        for (const bool byEnter : {true, false}) {
            // Puts the original back before each round, as the second would otherwise sharpen an
            // already sharpened picture. It adds no undo step: the count after the loop is 2, one
            // per round.
            f_.SetPicture(child_, ImgKitCopy(original_, "", ""));
            TSharpenForm form(&f_.Main());
            form.Setup(child_);
            form.RadioGroup->SetItemIndex(1);
            form.RadioGroupClick();
            form.findChild<QSlider*>(QStringLiteral("TrackBar"))->setValue(90);
            if (byEnter) QTest::keyClick(&form, Qt::Key_Return);
            else QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("bOK")), Qt::LeftButton);
            QCOMPARE(form.result(), int(QDialog::Accepted));
            QVERIFY(SamePixels(child_->picture, Sharpened(original_, 1, 90)));
            QCOMPARE(Memory("Sharp"), QStringLiteral("1,90"));
        }
        QCOMPARE(child_->UndoCount(), 2);
        child_->UndoLast();
        child_->UndoLast();
        QVERIFY(SamePixels(child_->picture, original_));
    }

    void outOfMemoryKeepsThePictureAndSaysSo()
    {
        TSharpenForm form(&f_.Main());
        form.Setup(child_);
        f_.ClearMessages();
        // The picture has 48 x 32 pixels of 3 bytes, 4608 bytes in all, so a working copy cannot
        // fit in 1024.
        ImgKitSetAllocationLimitForTesting(1024); // smaller than the picture's working copy
        form.bOKClick();
        // The limit is lifted before the first check, because a failing QVERIFY leaves the
        // function at once and would carry the limit over into the following tests.
        ImgKitSetAllocationLimitForTesting(0);
        QVERIFY(SamePixels(child_->picture, original_));
        QCOMPARE(child_->UndoCount(), 0);
        QCOMPARE(f_.Messages().size(), 1);
        QVERIFY(f_.Messages().front().startsWith(QString::fromStdString(ImgKitOutOfMemoryMessage()) + '|'));
        // The settings are not stored when the filter fails, just as after a cancel.
        QCOMPARE(Memory("Sharp"), QString());
    }

    void previewFollowsAndCancelLeavesPictureAndUndo()
    {
        TSharpenForm form(&f_.Main());
        form.Setup(child_);
        QVERIFY(SamePixels(form.ShownPreview(), Sharpened(form.SourcePreview(), 0, 50)));
        // Moves the slider through 17 values and ends at 90. The preview must then equal one
        // single pass over the source preview, so it is computed afresh each time and does not
        // pile up.
        for (int v = 10; v <= 90; v += 5) form.TrackBar->setValue(v);
        form.RadioGroup->SetItemIndex(2);
        form.RadioGroupClick();
        QVERIFY(SamePixels(form.ShownPreview(), Sharpened(form.SourcePreview(), 2, 90)));
        QTest::keyClick(&form, Qt::Key_Escape);
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(SamePixels(child_->picture, original_));
        QCOMPARE(child_->UndoCount(), 0);
        QCOMPARE(Memory("Sharp"), QString());
    }

    // Covers a missing entry, a valid one and two bad ones. Values out of range are pulled to the
    // nearest end, 7 to 2 and 500 to 90. When one part is unreadable both are dropped: "a,30"
    // gives 50 and not 30.
    void rememberedSettingsComeBack_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("strength");
        QTest::newRow("nothing stored") << QString() << 0 << 50;
        QTest::newRow("stored") << QStringLiteral("2,30") << 2 << 30;
        QTest::newRow("out of range") << QStringLiteral("7,500") << 2 << 90;
        QTest::newRow("unreadable") << QStringLiteral("a,30") << 0 << 50;
    }
    void rememberedSettingsComeBack()
    {
        QFETCH(QString, stored);
        QFETCH(int, type);
        QFETCH(int, strength);
        // For the first row nothing is written at all, so that Setup meets a missing entry and not
        // an empty one.
        if (!stored.isEmpty()) SetMemory("Sharp", stored.toUtf8().constData());
        TSharpenForm form(&f_.Main());
        form.Setup(child_);
        QCOMPARE(form.RadioGroup->ItemIndex(), type);
        QCOMPARE(form.TrackBar->value(), strength);
    }

    void commandWithSenderAppliesRememberedSettingsWithoutWindow()
    {
        SetMemory("Sharp", "1,70");
        // A plain QObject is enough: the command only needs a sender that is not null to skip the
        // window, whatever kind it is. The next test passes null and gets the window.
        QObject menuItem;
        f_.ClearShown();
        filter_commands::mSharpClick(f_.Main(), &menuItem);
        QCOMPARE(f_.ShownNames(), QStringList());
        QVERIFY(SamePixels(child_->picture, Sharpened(original_, 1, 70)));
        QCOMPARE(child_->UndoCount(), 1);
        QVERIFY(f_.Main().Panel4->isEnabled());
    }

    void commandWithoutSenderShowsTheWindow()
    {
        f_.ClearShown();
        filter_commands::mSharpClick(f_.Main(), nullptr);
        QCOMPARE(f_.ShownNames(), QStringList{QStringLiteral("SharpenForm")});
        QVERIFY(SamePixels(child_->picture, original_));
        QCOMPARE(child_->UndoCount(), 0);
        QVERIFY(f_.Main().Panel4->isEnabled());
    }

    // The command converts an 8-bit picture to 24 bits before it sharpens, where the median
    // command refuses it.
    void palettePictureIsMadeFullColourFirst()
    {
        f_.SetPicture(child_, MakeDib8Gray(20, 12, [](int x, int y) { return (x * 29 + y * 53) % 256; }));
        QObject menuItem;
        filter_commands::mSharpClick(f_.Main(), &menuItem);
        QCOMPARE(child_->bitDepth, 24);
        QCOMPARE(child_->picture.BitCount(), 24);
        // Two steps are undone because the conversion and the filter are recorded separately. Only
        // after both is the picture back at 8 bits.
        child_->UndoLast();
        child_->UndoLast();
        QCOMPARE(child_->picture.BitCount(), 8);
    }

    void noImageWindowDoesNothing()
    {
        // Skips the question about saving, which would otherwise have to be answered during close.
        // The pending events are then processed, so the main window has dealt with the closing
        // before the commands run.
        child_->closeWithoutAsking = true;
        child_->close();
        QApplication::processEvents();
        f_.ClearShown();
        QObject menuItem;
        // Both forms of the command are tried, since one goes straight to the filter and the other
        // opens the window; each must cope with having no picture.
        filter_commands::mSharpClick(f_.Main(), &menuItem);
        filter_commands::mSharpClick(f_.Main(), nullptr);
        QCOMPARE(f_.ShownNames(), QStringList());
        // The old pointer refers to the closed window, so it is replaced by whatever the main
        // window now reports as active.
        child_ = f_.Main().ActiveChild();
    }

private:
    UiFixture f_;
    TMDIChild* child_ = nullptr;
    ImageBlock original_;
};

QTEST_MAIN(TSharpenFormTest)
#include "TSharpenForm_test.moc"
