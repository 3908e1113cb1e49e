// The date stamp window as a user meets it: today's date (or the photo's shooting date) written
// as 2027/01/04, the design values,
// the calendar dialog (OK takes its date, Cancel keeps the old one), a preview that follows the
// controls, OK laying the same stamp on the full picture as one undo step, Cancel changing
// nothing, and the command with its panel picture.

#include <algorithm>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QObject>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "widgets/PictureButton.h"
#include "compose/TDateInForm.h"
#include "compose/TDateSetForm.h"
#include "compose/compose_commands.h"
#include "compose/date_stamp_text.h"
#include "tests/support/test_exif.h"
#include "tests/support/test_profiles.h"
#include "tests/support/ui_fixture.h"

namespace {

// Opens the date stamp window on a picture held by the UI fixture, works its controls and compares
// the outcome with StampPicture called directly on a copy of the picture. Setup has to come before
// the controls are used, because it hands the window its image. Dialogs that a test opens from a
// click are answered by a function given to f_.Drive beforehand. The fixture, the image window and
// the untouched copy are renewed by init, so a test may stamp, replace or close the picture
// freely.
ImageBlock Photo(int w, int h)
{
    return MakeDib24(w, h, [](int x, int y) { return Rgb{x % 256, y % 256, 120}; });
}

// The window writes its date one way whatever the system's locale.
QString Short(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

} // namespace

class TDateInFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls init before each test method and cleanup after it, so neither is listed as a
    // test.
    void init()
    {
        f_.Init();
        f_.AnswerMessagesWith(QMessageBox::Ok);
        child_ = f_.Make(Photo(300, 200));
        // A separate copy, since the stamp is laid on child_->picture itself and the tests need
        // the earlier pixels to compare with.
        original_ = ImgKitCopy(child_->picture, "", "");
    }
    void cleanup() { f_.Cleanup(); }

    void opensWithTodayAndTheDesignValues()
    {
        TDateInForm form(&f_.Main());
        form.Setup(child_);
        QCOMPARE(form.windowTitle(), QStringLiteral("日付入れ"));
        QCOMPARE(form.stDate->text(), Short(QDate::currentDate()));
        QCOMPARE(form.ComboBox1->count(), 8);
        QCOMPARE(form.ComboBox1->itemText(0), QStringLiteral("+50%"));
        QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("標準"));
        QVERIFY(form.sbCol1->isChecked());
        QVERIFY(!form.CheckBox1->isChecked() && !form.CheckBox2->isChecked());
        QCOMPARE(form.cbFontName->currentText(), DefaultTextToolFamily(TextToolFontFamilies()));
        // With nothing typed in Edit1 the stamp is two spaces, the date and one closing space.
        // These spaces are part of the drawn text, so they count in the comparisons of pictures
        // below.
        QCOMPARE(form.StampText(), QStringLiteral("  ") + Short(QDate::currentDate()) + QStringLiteral(" "));
        QVERIFY(form.width() >= f_.Main().width());
    }

    // A photo with an EXIF shooting date opens on that date (the option is on by default); without
    // the option, or without the tag, on today's. The option is remembered.
    void opensWithThePhotosShootingDate()
    {
        // The tag has to be in the metadata before Setup, as the window is expected to show its
        // date straight afterwards.
        child_->metadata.exif = MakeExifWithDateTaken("2023:04:05 06:07:08");
        TDateInForm form(&f_.Main());
        form.Setup(child_);
        QVERIFY(form.cbExifDate->isChecked());
        QCOMPARE(form.stDate->text(), QStringLiteral("2023/04/05"));
        QCOMPARE(form.StampText(), QStringLiteral("  2023/04/05 "));
        QVERIFY(SamePixels(form.PreviewPicture(), StampPicture(original_, form.StampText(), form.Style())));
        // A click, unlike setting the state before opening, must act at once: the date changes and
        // the choice is stored as 0.
        form.cbExifDate->click();
        QCOMPARE(form.stDate->text(), Short(QDate::currentDate()));
        QCOMPARE(PeekSetting("ShootingDateFromExif"), std::string("0"));

        // A new window on the same photo can know of the choice through the stored setting alone.
        TDateInForm again(&f_.Main());
        again.Setup(child_);
        QVERIFY(!again.cbExifDate->isChecked());
        QCOMPARE(again.stDate->text(), Short(QDate::currentDate()));
        // Switches the option on again, so that the last window falls back to today for lack of a
        // tag and not because the option is off.
        again.cbExifDate->click();
        QCOMPARE(again.stDate->text(), QStringLiteral("2023/04/05"));

        child_->metadata.exif.clear();
        TDateInForm untagged(&f_.Main());
        untagged.Setup(child_);
        QCOMPARE(untagged.stDate->text(), Short(QDate::currentDate()));
        // Checks the shape of the date without Short, which would hide a fault shared by both
        // sides of the comparison above.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}$")).match(untagged.stDate->text()).hasMatch());
    }

    // The preview shows a wide-gamut picture as the image window does, in sRGB; the stamp itself
    // is laid on the stored values.
    void previewShowsATaggedPictureInSrgb()
    {
        const Rgb colour{200, 100, 50};
        // One colour throughout makes the expected value independent of position; 5,5 lies at the
        // top left, away from the stamp.
        f_.SetPicture(child_, MakeDib24(300, 200, colour));
        child_->metadata.icc = MakeAdobeRgbProfile();
        TDateInForm form(&f_.Main());
        form.Setup(child_);
        // Two pictures are told apart: PreviewPicture keeps the stored values, while the pixmap in
        // PreviewImage holds the colours converted for the screen.
        QCOMPARE(PixelAt(form.PreviewPicture(), 5, 5), colour);
        const QImage shown = form.PreviewImage->pixmap().toImage();
        const Rgb want = ReferenceToSrgb(child_->metadata.icc, colour);
        const QColor got = shown.pixelColor(5, 5);
        // One step of difference per channel is allowed, because the window and the reference may
        // round the conversion differently.
        QVERIFY2(std::abs(got.red() - want.r) <= 1 && std::abs(got.green() - want.g) <= 1 &&
                     std::abs(got.blue() - want.b) <= 1,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(got.red()).arg(got.green()).arg(got.blue())));
    }

    void previewFollowsTheControls()
    {
        TDateInForm form(&f_.Main());
        form.Setup(child_);
        // 300 x 200 fits the black panel: the preview is the picture at full size.
        QCOMPARE(form.PreviewSize(), QSize(300, 200));
        QVERIFY(SamePixels(form.PreviewPicture(), StampPicture(original_, form.StampText(), form.Style())));
        form.Edit1->setText(QStringLiteral("旅行"));
        form.ComboBox1->setCurrentIndex(0);
        form.sbCol3->click();
        form.CheckBox1->setChecked(true);
        form.CheckBox2->setChecked(true);
        const DateStampStyle s = form.Style();
        // The list runs from the largest size down, so its first entry, +50%, is step 5. The
        // colour index counts from 0, which makes the third button 2.
        QCOMPARE(s.step, 5);
        QCOMPARE(s.colourIndex, 2);
        QVERIFY(s.band && s.translucent);
        QVERIFY(form.StampText().startsWith(QStringLiteral("旅行  ")));
        // Compared again after the changes: a preview that was drawn once in Setup and not
        // refreshed would fail here.
        QVERIFY(SamePixels(form.PreviewPicture(), StampPicture(original_, form.StampText(), s)));
        // Band from 200 - 10 - 12 = 178: the translucent band over the picture's first pixel.
        const Rgb p = PixelAt(original_, 0, 178);
        // Half picture, half 253, rounded down. The pixel at 0,178 is 0,178,120, which gives
        // 126,215,186.
        QCOMPARE(PixelAt(form.PreviewPicture(), 0, 178), (Rgb{(p.r + 253) >> 1, (p.g + 253) >> 1, (p.b + 253) >> 1}));
    }

    void largePictureIsReducedIntoThePanel()
    {
        f_.SetPicture(child_, Photo(4000, 3000));
        TDateInForm form(&f_.Main());
        form.Setup(child_);
        const int fw = form.Panel2->width(), fh = form.Panel2->height();
        // The tighter side sets the scale and fractions are cut off. A panel of 500 x 600 would
        // give min(0.125, 0.2) = 0.125 and a preview of 500 x 375.
        const double r = std::min(fw / 4000.0, fh / 3000.0);
        const QSize expected(static_cast<int>(4000 * r), static_cast<int>(3000 * r));
        QCOMPARE(form.PreviewSize(), expected);
        ImageBlock reduced = NewDib(expected.width(), expected.height(), 24, 0);
        QVERIFY(ResampleAreaAverage(reduced, child_->picture));
        // The background is compared without the stamp, so this checks the reduction alone: it
        // must be the area average at exactly this size.
        QVERIFY(SamePixels(form.PreviewBackground(), reduced));
        // The preview is centred, with the spare space halved in whole pixels: 600 - 375 = 225
        // would leave 112 above.
        QCOMPARE(form.PreviewImage->geometry(),
                 QRect((fw - expected.width()) / 2, (fh - expected.height()) / 2, expected.width(), expected.height()));
    }

    void calendarOkTakesItsDateAndCancelKeepsIt()
    {
        TDateInForm form(&f_.Main());
        form.Setup(child_);
        const QDate picked(2007, 12, 31);
        // Given before the click, because SpeedButton1Click returns after the dialog has been
        // answered. An unexpected dialog is rejected, which leaves the old date and fails the
        // comparison below.
        f_.Drive([&](QDialog& dialog) {
            auto* calendar = qobject_cast<TDateSetForm*>(&dialog);
            if (!calendar) return int(QDialog::Rejected);
            if (calendar->windowTitle() != QStringLiteral("日付設定")) return int(QDialog::Rejected);
            calendar->MonthCalendar1->setSelectedDate(picked);
            calendar->Button1Click();
            return calendar->result();
        });
        form.SpeedButton1Click();
        QCOMPARE(form.stDate->text(), Short(picked));
        QCOMPARE(form.StampDateValue(), picked);
        QVERIFY(SamePixels(form.PreviewPicture(), StampPicture(original_, form.StampText(), form.Style())));

        QDate opened;
        f_.Drive([&](QDialog& dialog) {
            auto* calendar = qobject_cast<TDateSetForm*>(&dialog);
            opened = calendar->Date();
            // Another date is chosen before Cancel, so that there is something to throw away;
            // without it, a Cancel that took the date would go unnoticed.
            calendar->MonthCalendar1->setSelectedDate(QDate(2001, 1, 1));
            calendar->Button2Click();
            return calendar->result();
        });
        form.SpeedButton1Click();
        QCOMPARE(opened, picked); // the dialog opens on the date shown
        QCOMPARE(form.stDate->text(), Short(picked));
    }

    void okStampsTheFullPictureAsOneUndoStep()
    {
        f_.SetPicture(child_, Photo(1000, 800));
        // original_ still holds the 300 x 200 picture from init, so this test needs its own copy
        // of the larger one.
        const ImageBlock before = ImgKitCopy(child_->picture, "", "");
        TDateInForm form(&f_.Main());
        form.Setup(child_);
        form.ComboBox1->setCurrentIndex(0);
        form.CheckBox1->setChecked(true);
        form.Edit1->setText(QStringLiteral("記念"));
        // Text and style are read before OK closes the window, and then serve to build the
        // expected full-size picture.
        const QString text = form.StampText();
        const DateStampStyle style = form.Style();
        // Image2 is the picture that acts as the OK button, so a real mouse click tests its
        // connection as well.
        QTest::mouseClick(form.Image2, Qt::LeftButton);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(SamePixels(child_->picture, StampPicture(before, text, style)));
        // The '+50%' band: rows 712..759.
        QCOMPARE(PixelAt(child_->picture, 0, 712), Gray(253));
        // The row directly above the band must still be the photo.
        QCOMPARE(PixelAt(child_->picture, 0, 711), PixelAt(before, 0, 711));
        QCOMPARE(child_->UndoCount(), 1);
        QCOMPARE(f_.Bar().value(), 100);
        // A single undo has to bring back the whole picture, band and text together.
        child_->UndoLast();
        QVERIFY(SamePixels(child_->picture, before));
    }

    void outOfMemoryKeepsThePictureAndSaysSo()
    {
        TDateInForm form(&f_.Main());
        form.Setup(child_);
        form.CheckBox1->setChecked(true);
        // Earlier messages are dropped so that the count below covers what OK reports.
        f_.ClearMessages();
        // The limit is set after Setup and the checkbox, since the preview needs memory of its
        // own, and is put back to 0 before the checks so that it cannot disturb them or later
        // tests.
        ImgKitSetAllocationLimitForTesting(1024); // smaller than the copy the stamp is laid on
        form.bOKClick();
        ImgKitSetAllocationLimitForTesting(0);
        QVERIFY(SamePixels(child_->picture, original_));
        QCOMPARE(child_->UndoCount(), 0);
        QCOMPARE(f_.Messages().size(), 1);
        // A recorded message has a bar after its text, so including the bar makes sure the whole
        // text matches and not just its beginning.
        QVERIFY(f_.Messages().front().startsWith(QString::fromStdString(ImgKitOutOfMemoryMessage()) + '|'));
    }

    void cancelAndEscapeChangeNothing()
    {
        for (const bool escape : {false, true}) {
            TDateInForm form(&f_.Main());
            form.Setup(child_);
            // Changes the preview first, so that a stamp leaking from the preview into the picture
            // would show.
            form.CheckBox1->setChecked(true);
            // Escape is sent to the text field, not the window: a key pressed while typing must
            // still reach the dialog.
            if (escape) QTest::keyClick(form.Edit1, Qt::Key_Escape);
            else QTest::mouseClick(form.Image3, Qt::LeftButton);
            QCOMPARE(form.result(), int(QDialog::Rejected));
            QVERIFY(SamePixels(child_->picture, original_));
            QCOMPARE(child_->UndoCount(), 0);
        }
    }

    void commandMakesFullColourAndThePanelPictureOpensIt()
    {
        // Starts from an 8-bit grey picture, so that the 24 checked below can come from nothing
        // but the command.
        f_.SetPicture(child_, MakeDib8Gray(64, 48, [](int x, int) { return x; }));
        QStringList titles;
        bool panelOff = true;
        f_.Drive([&](QDialog& dialog) {
            titles << dialog.windowTitle();
            // Gathered over both openings: one dialog that finds the panel enabled turns the flag
            // false for good.
            panelOff = panelOff && !f_.Main().Panel4->isEnabled();
            return int(QDialog::Rejected);
        });
        compose_commands::DateInClick(f_.Main());
        // The dialog was rejected, yet the depth has changed: the command converts before it opens
        // the window, and Cancel does not take that back.
        QCOMPARE(child_->bitDepth, 24);
        PictureButton* button = f_.Main().PanelButton(QStringLiteral("Image39"));
        QVERIFY(button);
        QCOMPARE(button->Label(), QStringLiteral("日付入れ"));
        // The signal is emitted directly, which tests what the panel picture is connected to
        // without depending on where it lies on the screen.
        Q_EMIT button->Clicked(button);
        QCOMPARE(titles, (QStringList{QStringLiteral("日付入れ"), QStringLiteral("日付入れ")}));
        QVERIFY(panelOff);
        QVERIFY(f_.Main().Panel4->isEnabled());

        // Without an image window nothing opens.
        child_->closeWithoutAsking = true;
        child_->close();
        // Lets the closing finish, so that the command below finds no image window. child_ is not
        // used after this point.
        QCoreApplication::processEvents();
        compose_commands::DateInClick(f_.Main());
        // Still the two titles from before, so no third dialog was opened.
        QCOMPARE(titles.size(), 2);
    }

private:
    UiFixture f_;
    TMDIChild* child_ = nullptr;
    ImageBlock original_;
};

// Supplies main with a QApplication, which the widgets need, and runs the private slots. The moc
// file is included below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TDateInFormTest)
#include "TDateInForm_test.moc"
