// The crop window and its command: anchors, fixed sizes and the ratio rules as a user meets
// them, the outline on the preview, OK cutting exactly the rectangle, and sizes it refuses.

#include <algorithm>
#include <filesystem>

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QLineEdit>
#include <QObject>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "adjust/TCutForm.h"
#include "adjust/filter_commands.h"
#include "imagekit/imgkit.h"
#include "services/lossless_save.h"
#include "services/settings_store.h"
#include "widgets/RadioGroup.h"
#include "tests/support/ui_fixture.h"

namespace {

// Packs the pixel's own position into its colour, so a cropped pixel tells where it came from. The
// low bytes of x and y go to red and green, the rest to blue: (540, 430) gives 28, 174 and 2 * 16
// + 1 = 33. Within the picture sizes used here no two pixels share a colour, so a crop that is off
// by one pixel is noticed.
Rgb Colour(int x, int y)
{
    return {x % 256, y % 256, (x / 256) * 16 + y / 256};
}

// The colour function is evaluated from the top-left corner, so tests can name the expected source
// pixel with the same Colour() call.
ImageBlock Picture(int w, int h)
{
    return MakeDib24(w, h, Colour);
}

// Goes through real key events, so the form reacts to the empty field and to each prefix: "100"
// arrives as "", "1", "10", "100". Tests that need one single change use setText instead.
void Type(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

} // namespace

// Checks the crop dialog from its input fields through to the cut picture. A test builds a form on
// the fixture's main window, hands it the image window with Setup, works the controls, and
// compares Rect() or the picture afterwards. Setup has to come first, since the start size, the
// enabled choices and the preview depend on the picture. Accepting the form changes the image
// window itself, so its picture, size fields and undo count are checked there.
class TCutFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before every test function and every data row, so each starts with an
    // uncropped 640 x 480 picture and an empty undo list.
    void init()
    {
        f_.Init();
        f_.AnswerMessagesWith(QMessageBox::Ok);
        child_ = f_.Make(Picture(640, 480));
    }
    void cleanup() { f_.Cleanup(); }

    void bottomRightCropCutsTheCorner()
    {
        TCutForm form(&f_.Main());
        form.Setup(child_);
        // A fresh form stands on the free-size choice with the centre anchor, and the fields hold
        // the full picture size. The later expectations of centred rectangles rest on this start.
        QVERIFY(form.RadioButton3->isChecked());
        QVERIFY(form.SpeedButton5->isChecked());
        QCOMPARE(form.Edit1->text(), QStringLiteral("640"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("480"));
        Type(form.Edit1, QStringLiteral("100"));
        Type(form.Edit2, QStringLiteral("50"));
        // Button 9 is the bottom-right anchor, which puts the corner at 640 - 100 = 540 and 480 -
        // 50 = 430.
        QTest::mouseClick(form.SpeedButton9, Qt::LeftButton);
        const CropRect r = form.Rect();
        QCOMPARE(QRect(r.x, r.y, r.w, r.h), QRect(540, 430, 100, 50));
        // The preview is 200 x 150 at (310, 35): scale 312 thousandths.
        QCOMPARE(form.PreviewPosition(), QPoint(310, 35));
        // 200 / 640 gives the 312 thousandths. The corner is 540 * 312 / 1000 = 168 and 430 * 312
        // / 1000 = 134, truncated; the outline is one larger than the truncated 31 and 15, hence
        // 32 x 16.
        QCOMPARE(form.Shape->geometry(), QRect(310 + 168, 35 + 134, 32, 16));

        QTest::keyClick(&form, Qt::Key_Return);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(child_->picture.Width(), 100);
        QCOMPARE(child_->picture.Height(), 50);
        // The first and the last pixel together pin the cut: the last one is 540 + 99 = 639 and
        // 430 + 49 = 479, the corner of the source picture.
        QCOMPARE(PixelAt(child_->picture, 0, 0), Colour(540, 430));
        QCOMPARE(PixelAt(child_->picture, 99, 49), Colour(639, 479));
        // The image window keeps the width in a field of its own, which must follow the picture.
        QCOMPARE(child_->pictureWidth, 100);
        QCOMPARE(child_->UndoCount(), 1);
    }

    void aCropRefitsTheWindowToTheSmallerPicture()
    {
        // Taken before the crop, because accepting the form resizes the image window.
        const QSize before = child_->size();
        TCutForm form(&f_.Main());
        form.Setup(child_);
        Type(form.Edit1, QStringLiteral("120"));
        Type(form.Edit2, QStringLiteral("90"));
        QTest::keyClick(&form, Qt::Key_Return);
        QCOMPARE(child_->picture.Width(), 120);
        // The scroll area takes exactly the picture's size, so the smaller picture shows without
        // scroll bars or empty margin.
        QCOMPARE(child_->ScrollBox1->size(), QSize(120, 90));
        QVERIFY(child_->width() < before.width() && child_->height() < before.height());
        // The anchor buttons are big enough to hit.
        QVERIFY(form.SpeedButton1->width() >= 28 && form.SpeedButton1->height() >= 28);
    }

    // The anchors are numbered row by row from the top left, 1 to 9. The corners belong to a 101 x
    // 51 crop of 640 x 480: the free space is 539 and 429, and a centred side gets half of it,
    // truncated to 269 and 214. The odd sizes are there to fix that rounding.
    void anchorsPlaceTheRectangle_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<QPoint>("corner");
        QTest::newRow("top-left") << 1 << QPoint(0, 0);
        QTest::newRow("top-centre") << 2 << QPoint(269, 0);
        QTest::newRow("centre") << 5 << QPoint(269, 214);
        QTest::newRow("middle-right") << 6 << QPoint(539, 214);
        QTest::newRow("bottom-left") << 7 << QPoint(0, 429);
    }
    void anchorsPlaceTheRectangle()
    {
        QFETCH(int, anchor);
        QFETCH(QPoint, corner);
        TCutForm form(&f_.Main());
        form.Setup(child_);
        Type(form.Edit1, QStringLiteral("101"));
        Type(form.Edit2, QStringLiteral("51"));
        // The button is looked up by its Qt object name, so the form must name its buttons
        // SpeedButton1 and so on. A missing name would yield a null pointer here.
        QTest::mouseClick(form.findChild<QToolButton*>(QStringLiteral("SpeedButton%1").arg(anchor)), Qt::LeftButton);
        QCOMPARE(QPoint(form.Rect().x, form.Rect().y), corner);
    }

    void fixedSizesNeedARoomyPicture()
    {
        f_.SetPicture(child_, Picture(600, 400));
        {
            // The inner block destroys this form before the picture is exchanged; a form takes its
            // limits from the picture it was set up with.
            TCutForm form(&f_.Main());
            form.Setup(child_);
            QVERIFY(!form.RadioButton1->isEnabled());
            // Calls the handler directly, as a click on the disabled button would not reach it.
            // The group itself comes on, but each of its five sizes stays disabled because none
            // fits in 600 x 400.
            form.RadioButton1Click();
            QVERIFY(form.RadioGroup1->isEnabled());
            for (int i = 0; i < 5; ++i) QVERIFY(!form.RadioGroup1->ItemEnabled(i));
        }
        f_.SetPicture(child_, Picture(1100, 800));
        TCutForm form(&f_.Main());
        form.Setup(child_);
        QVERIFY(form.RadioButton1->isEnabled());
        QTest::mouseClick(form.RadioButton1, Qt::LeftButton);
        QVERIFY(form.RadioGroup1->isEnabled());
        QVERIFY(!form.RadioGroup2->isEnabled());
        QVERIFY(!form.Edit1->isEnabled());
        // In 1100 x 800 the first three sizes fit and the last two do not. Index 1, picked below,
        // is 800 x 600.
        const bool fits[5] = {true, true, true, false, false};
        for (int i = 0; i < 5; ++i) QCOMPARE(form.RadioGroup1->ItemEnabled(i), fits[i]);
        form.RadioGroup1->SetItemIndex(1);
        form.RadioGroup1Click();
        // The top-left anchor makes crop and source coordinates equal, so pixel (799, 599) must
        // keep its own colour. The centre anchor would shift it by 150 and 100.
        QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
        form.bOKClick();
        QCOMPARE(child_->picture.Width(), 800);
        QCOMPARE(child_->picture.Height(), 600);
        QCOMPARE(PixelAt(child_->picture, 799, 599), Colour(799, 599));
    }

    void fixedRatioRules()
    {
        TCutForm form(&f_.Main());
        form.Setup(child_);
        QTest::mouseClick(form.RadioButton2, Qt::LeftButton);
        QVERIFY(form.RadioGroup2->isEnabled());
        QVERIFY(!form.RadioGroup1->isEnabled());
        QVERIFY(form.Edit1->isEnabled());
        // The new ratio shows in the next edit: a width of 400 at 4:3 gives 400 * 3 / 4 = 300, and
        // below a height of 200 at 5:4 gives 200 * 5 / 4 = 250. The field just edited leads and
        // the other one follows.
        form.RadioGroup2->SetItemIndex(1); // 4:3
        Type(form.Edit1, QStringLiteral("400"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("300"));
        form.RadioGroup2->SetItemIndex(2); // 5:4
        Type(form.Edit2, QStringLiteral("200"));
        QCOMPARE(form.Edit1->text(), QStringLiteral("250"));
        // Entering the height field recomputes the height from the width.
        form.Edit2Enter();
        QCOMPARE(form.Edit2->text(), QStringLiteral("200"));
        form.Edit1->setText(QStringLiteral("500")); // height follows: 400
        QCOMPARE(form.Edit2->text(), QStringLiteral("400"));
        // The current ratio, and a width wider than the picture cut back to it.
        form.RadioGroup2->SetItemIndex(0);
        // Index 0 takes the picture's own ratio, 640 to 480. The width is limited to 640 first and
        // the height follows from the limited value, not from 9999.
        Type(form.Edit1, QStringLiteral("9999"));
        QCOMPARE(form.Edit1->text(), QStringLiteral("640"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("480"));
        Type(form.Edit2, QStringLiteral("240"));
        QCOMPARE(form.Edit1->text(), QStringLiteral("320"));
        // The anchor is still the centre one, so the corner is (640 - 320) / 2 = 160 and (480 -
        // 240) / 2 = 120.
        QCOMPARE(QRect(form.Rect().x, form.Rect().y, form.Rect().w, form.Rect().h), QRect(160, 120, 320, 240));
    }

    void emptyOrZeroSizeIsRefused_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::newRow("empty width") << QString() << QStringLiteral("50");
        QTest::newRow("zero height") << QStringLiteral("100") << QStringLiteral("0");
        QTest::newRow("negative width") << QStringLiteral("-4") << QStringLiteral("50");
        QTest::newRow("not a number") << QStringLiteral("abc") << QStringLiteral("50");
    }
    void emptyOrZeroSizeIsRefused()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        // A deep reference copy taken before the form opens, to prove that a refused size leaves
        // each pixel as it was.
        const ImageBlock original = ImgKitCopy(child_->picture, "", "");
        TCutForm form(&f_.Main());
        form.Setup(child_);
        // setText bypasses the checks a line edit can apply to typed keys, so texts such as "-4"
        // and "abc" reach the form's own test of the size.
        form.Edit1->setText(width);
        form.Edit2->setText(height);
        QTest::keyClick(&form, Qt::Key_Return);
        QCOMPARE(form.result(), 0); // stays open
        QVERIFY(SamePixels(child_->picture, original));
        QCOMPARE(child_->UndoCount(), 0);
    }

    void cancelAndTheCommand()
    {
        {
            TCutForm form(&f_.Main());
            form.Setup(child_);
            Type(form.Edit1, QStringLiteral("10"));
            QTest::keyClick(&form, Qt::Key_Escape);
            QCOMPARE(form.result(), int(QDialog::Rejected));
        }
        // Forgets the dialogs recorded so far, so that the list below holds only what the command
        // opens.
        f_.ClearShown();
        filter_commands::mSmallClick(f_.Main());
        QCOMPARE(f_.ShownNames(), QStringList{QStringLiteral("CutForm")});
        // The same image window was used for the Escape part, so these two checks cover both:
        // neither leaving the form by Escape nor the command's dialog may alter the picture.
        QCOMPARE(child_->picture.Width(), 640);
        QCOMPARE(child_->UndoCount(), 0);
    }

    // With the lossless option on, a JPEG's crop keeps its corner on the block grid, the window
    // says so, and the save afterwards moves the blocks; with it off the corner stays.
    void jpegCropCornerKeepsToTheBlockGrid()
    {
        const std::filesystem::path file = (f_.Dir().path() + QStringLiteral("/photo.jpg")).toStdString();
        QVERIFY(ImgKitJpegFileSave(file, Picture(100, 80), "", "", 90));
        // The option is set before the form's Setup, which decides there whether the note shows.
        // The file is loaded anew in each pass, so the second one does not see the first one's
        // crop.
        for (const int option : {1, 0}) {
            Settings().JpegLossless = option;
            PhotoMetadata meta;
            TMDIChild* child = f_.Make(LoadPictureWithMetadata(file, meta, true, "", ""));
            // Ties the open picture to its file. The grid read below and the lossless save at the
            // end both work from this state.
            BeginLosslessJpeg(child->losslessJpeg, file, child->picture, true);
            JpegBlockGrid grid;
            QVERIFY(LosslessCropGrid(child->losslessJpeg, grid));
            QVERIFY(grid.stepX >= 8 && grid.stepY >= 8);
            TCutForm form(&f_.Main());
            form.Setup(child);
            QCOMPARE(form.GridNote->isVisibleTo(&form), option == 1);
            // The horizontal and vertical steps can differ with the JPEG's chroma sampling; the
            // note names the larger one.
            if (option == 1)
                QCOMPARE(form.GridNote->text(), QStringLiteral("JPEG のブロック境界 (%1 ピクセル) に合わせます")
                                                    .arg(std::max(grid.stepX, grid.stepY)));
            Type(form.Edit1, QStringLiteral("50"));
            Type(form.Edit2, QStringLiteral("30"));
            const CropRect r = form.Rect(); // centred: 25, 25 before the grid
            QCOMPARE(r.w, 50);
            QCOMPARE(r.h, 30);
            if (option == 0) {
                QCOMPARE(r.x, 25);
                QCOMPARE(r.y, 25);
                continue;
            }
            // Grid lines lie at the origin plus multiples of the step, so the origin is taken off
            // before the remainder is tested.
            QCOMPARE((r.x - grid.originX) % grid.stepX, 0);
            QCOMPARE((r.y - grid.originY) % grid.stepY, 0);
            // The corner moves only left and up, by less than one step: with a step of 16 and
            // origin 0, 25 becomes 16. The size stays 50 x 30.
            QVERIFY(r.x <= 25 && r.x > 25 - grid.stepX);
            QVERIFY(r.y <= 25 && r.y > 25 - grid.stepY);
            form.bOKClick();
            QCOMPARE(child->picture.Width(), 50);
            QCOMPARE(child->picture.Height(), 30);
            const std::filesystem::path out = (f_.Dir().path() + QStringLiteral("/cut.jpg")).toStdString();
            // Saved is expected although 50 and 30 are no multiples of 8 and partial blocks are
            // set to Refuse; the crop's corner on the grid is what this save relies on.
            QCOMPARE(SaveLosslessJpeg(child->losslessJpeg, child->picture, meta, JpegPartialBlocks::Refuse,
                                      MetadataPolicy::Keep, out, kit::LinkAtTarget::Follow),
                     LosslessSave::Saved);
        }
    }

private:
    UiFixture f_;
    // Points to the window made in init; replaced there for each test.
    TMDIChild* child_ = nullptr;
};

QTEST_MAIN(TCutFormTest)
#include "TCutForm_test.moc"
