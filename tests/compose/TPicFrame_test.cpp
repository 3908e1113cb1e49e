// The photo-frame and speech-bubble windows as a user meets them: templates from the data
// folders with paging, a template that will not load, the marker over the preview, and OK laying
// the template on the full picture exactly as the composition does.

#include <cstdlib>

#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "app/compare_preview.h"
#include "widgets/PictureButton.h"
#include "compose/TBubble.h"
#include "compose/TPicFrame.h"
#include "compose/compose_commands.h"
#include "compose/template_compose.h"
#include "compose/template_file.h"
#include "tests/support/ui_fixture.h"

namespace {

// A template of w x h: an opaque red rim one pixel wide around a half-transparent blue middle.
std::unique_ptr<CDIB32> Artwork(int w, int h)
{
    // The four bytes of a pixel are blue, green, red and alpha. The rim has alpha 255 and replaces
    // what lies under it; the middle has alpha 100, so the picture shows through and errors in
    // blending change the result.
    auto t = std::make_unique<CDIB32>();
    t->CreateBlank(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = t->PixelAt(x, y);
            const bool rim = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            p[0] = rim ? 0 : 200;
            p[1] = 0;
            p[2] = rim ? 255 : 0;
            p[3] = rim ? 255 : 100;
        }
    return t;
}

// Neighbouring pixels differ in red or green, so a template laid one pixel off gives a different
// picture. The values wrap at 256: column 300 has red 44.
ImageBlock Photo(int w, int h)
{
    return MakeDib24(w, h, [](int x, int y) { return Rgb{x % 256, y % 256, 90}; });
}

// Presses, moves and releases in the widget's own coordinates. The move event is built by hand so
// that it names the left button as held while no button changes, as in a real drag; sendEvent
// delivers it before the release.
void Drag(QWidget* widget, QPoint from, QPoint to)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), widget->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     {});
    QCoreApplication::sendEvent(widget, &move);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

} // namespace

// Runs the photo-frame and speech-bubble windows against template folders made afresh for each
// test. Write fills the folders first; then Setup ties a form to the child, ShowTemplates lists
// what is there, SlotClick loads one and bOKClick composes it. The expected picture is computed
// from a copy taken before OK by calling the composition functions directly, with marker offsets
// converted from preview to picture scale by ScaleOffset. Templates must therefore be written
// before ShowTemplates, and a replaced picture set before Setup.
class TPicFrameTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // New folders for each test, so templates written by one are not listed in another. The
        // environment variables point the program at them and are set before the fixture starts
        // the main window.
        data_ = std::make_unique<QTemporaryDir>();
        user_ = std::make_unique<QTemporaryDir>();
        ::setenv("KUMIRONA_DATA_DIR", data_->path().toLocal8Bit().constData(), 1);
        ::setenv("XDG_DATA_HOME", user_->path().toLocal8Bit().constData(), 1);
        f_.Init();
        // Message boxes are answered without a user, and their text is kept as "text|title" for
        // the tests to compare.
        f_.AnswerMessagesWith(QMessageBox::Ok);
        child_ = f_.Make(Photo(600, 400));
    }
    void cleanup()
    {
        f_.Cleanup();
        ::unsetenv("KUMIRONA_DATA_DIR");
        ::unsetenv("XDG_DATA_HOME");
    }

    void noTemplatesSaysSoAndOffersNoOk()
    {
        TPicFrame frame(&f_.Main());
        frame.Setup(child_);
        frame.ShowTemplates();
        QCOMPARE(f_.Messages(),
                 QStringList{QStringLiteral("枠画像が存在しないので本機能はご利用いただけません|写真枠作成")});
        QVERIFY(!frame.Image10->isEnabled());
        // Called past the disabled button on purpose: the handler itself must do nothing without a
        // template.
        frame.bOKClick();
        QCOMPARE(child_->UndoCount(), 0);

        TBubble bubble(&f_.Main());
        bubble.Setup(child_);
        bubble.ShowTemplates();
        QCOMPARE(f_.Messages().last(),
                 QStringLiteral("吹き出し画像が存在しないので本機能はご利用いただけません|吹き出し挿入"));
        // The bubble window has no box for choosing between picture and frame size; that choice
        // belongs to the photo frame.
        QVERIFY(!bubble.findChild<QComboBox*>(QStringLiteral("ComboBox1")));
        QCOMPARE(bubble.UpDown1->maximum(), 300);
    }

    void sixTemplatesPageAsFivePlusOne()
    {
        // Written out of order, so the labels below also show that the list is sorted by name.
        const char* names[] = {"f", "b", "a", "e", "d", "c"};
        for (const char* n : names) Write("frame", n, 8, 6, true);
        // A user folder that exists but is empty must not change the count of 6.
        std::filesystem::create_directories(std::filesystem::path(user_->path().toStdString()) / "kumirona/frame");
        TPicFrame form(&f_.Main());
        form.Setup(child_);
        form.ShowTemplates();
        QCOMPARE(form.TemplateCount(), 6);
        QCOMPARE(form.StaticText1->text(), QStringLiteral("a"));
        QCOMPARE(form.StaticText9->text(), QStringLiteral("e"));
        form.Image5Click(); // already at the start
        QCOMPARE(form.FirstIndex(), 0);
        // Paging moves by five: the first index becomes 5, leaving "f" in the first slot and the
        // other slots blank.
        form.Image7Click();
        QCOMPARE(form.StaticText1->text(), QStringLiteral("f"));
        QCOMPARE(form.StaticText2->text(), QString());
        form.Image7Click(); // nothing further
        QCOMPARE(form.FirstIndex(), 5);
        // Slot 1 on this page means index 5 + 1 = 6, while the last template has index 5.
        form.SlotClick(1); // beyond the list
        QVERIFY(!form.TemplateLoaded());
        form.Image5Click();
        QCOMPARE(form.StaticText1->text(), QStringLiteral("a"));
    }

    void allFiveSlotsAndBothPagingButtonsFitTheWindow()
    {
        // The window takes the main window's size; at the design 940 x 668 the column is lower than
        // five full-size slots.
        f_.Main().resize(940, 668);
        // Six templates fill all five slots and leave one for the next page, so the column is
        // tested at its fullest.
        for (const char* n : {"a", "b", "c", "d", "e", "f"}) Write("frame", n, 8, 6, true);
        TPicFrame form(&f_.Main());
        form.Setup(child_);
        form.ShowTemplates();
        const QRect column = form.Panel1->rect();
        QLabel* const slots[] = {form.Image1, form.Image2, form.Image3, form.Image13, form.Image14};
        QLabel* const labels[] = {form.StaticText1, form.StaticText2, form.StaticText3, form.StaticText8,
                                  form.StaticText9};
        // Carries the lowest edge used so far down the column. Each slot must start below it and
        // its label then becomes the new edge, so an overlap anywhere fails.
        int below = form.Image5->geometry().bottom();
        for (int k = 0; k < 5; ++k) {
            QVERIFY2(slots[k]->geometry().top() > below, qPrintable(QString::number(k)));
            QVERIFY(column.contains(labels[k]->geometry()));
            // The thumbnails are 20 x 20 on disk, so equal sizes mean that they were scaled to the
            // slot.
            QCOMPARE(slots[k]->pixmap().size(), slots[k]->size());
            below = labels[k]->geometry().bottom();
        }
        // The second paging button comes after the fifth label and must still lie inside the
        // column.
        QVERIFY(form.Image7->geometry().top() > below);
        QVERIFY(column.contains(form.Image7->geometry()));
        QCOMPARE(form.StaticText9->text(), QStringLiteral("e"));
    }

    void userTemplatesFollowTheInstalledOnesAndWorkWithoutThumbnail()
    {
        Write("frame", "installed", 8, 6, true);
        const std::filesystem::path user = std::filesystem::path(user_->path().toStdString()) / "kumirona/frame";
        std::filesystem::create_directories(user);
        // Only the .dfi file is saved, without the .dft thumbnail that Write would add.
        QVERIFY(SaveTemplate(user / "mine.dfi", *Artwork(8, 6)));
        TPicFrame form(&f_.Main());
        form.Setup(child_);
        form.ShowTemplates();
        QCOMPARE(form.StaticText1->text(), QStringLiteral("installed"));
        QCOMPARE(form.StaticText2->text(), QString()); // no thumbnail: blank, still usable
        form.SlotClick(1);
        QVERIFY(form.TemplateLoaded());
        QVERIFY(form.Image10->isEnabled());
    }

    void okAtZeroFramesTheWholePicture()
    {
        Write("frame", "rim", 30, 20, true);
        // OK changes the child's picture, so the starting point for the expected result has to be
        // copied first.
        const ImageBlock original = ImgKitCopy(child_->picture, "", "");
        TPicFrame form(&f_.Main());
        form.Setup(child_);
        form.ShowTemplates();
        form.SlotClick(0);
        QVERIFY(!form.TestImage->isHidden());
        QCOMPARE(form.MarkerSize(), form.PreviewSize()); // S = 0, stretched: the preview's size
        form.bOKClick();
        const auto t = Artwork(30, 20);
        // At S = 0 the 30 x 20 template is stretched over the full 600 x 400 picture at offset 0.
        QVERIFY(SamePixels(child_->picture, ComposeOnPicture(original, *t, {600, 400}, 0, 0)));
        // A check that does not lean on ComposeOnPicture: the opaque rim makes the corner pure
        // red.
        QCOMPARE(PixelAt(child_->picture, 0, 0), (Rgb{255, 0, 0}));
        QCOMPARE(child_->UndoCount(), 1);
    }

    void cropToFrameWithTheMarkerDraggedLeftAndUp()
    {
        Write("frame", "rim", 30, 30, true);
        const ImageBlock original = ImgKitCopy(child_->picture, "", "");
        TPicFrame form(&f_.Main());
        form.Setup(child_);
        form.ShowTemplates();
        form.SlotClick(0);
        // Switching the proportions loads the template again, so it must still count as loaded
        // afterwards.
        form.ComboBox2->setCurrentIndex(1); // keep proportions: reloads the template
        QVERIFY(form.TemplateLoaded());
        form.ComboBox1->setCurrentIndex(1); // crop to the frame
        form.UpDown1->setValue(-50);
        // The outline around the marker is 7 pixels larger than the marker image in both
        // directions.
        QCOMPARE(form.Shape1->geometry().size(), form.TestImage->size() + QSize(7, 7));
        const int pw = form.PreviewSize().width();
        // Negative offsets push the marker over the left and top edges, so part of the frame has
        // no picture under it.
        form.MoveMarker({-pw / 10, -5});
        QCOMPARE(form.StaticText5->text(), QString::number(-pw / 10));
        form.bOKClick();
        // At S = -50 in proportion on 600 x 400: 200 x 200.
        QCOMPARE(child_->picture.Width(), 200);
        QCOMPARE(child_->picture.Height(), 200);
        // Preview offsets are scaled up to the picture. In a preview 300 pixels wide, -30 becomes
        // -30 * 600 / 300 = -60.
        const int x = ScaleOffset(-pw / 10, 600, pw), y = ScaleOffset(-5, 400, form.PreviewSize().height());
        QVERIFY(SamePixels(child_->picture, ComposeOnFrameCanvas(original, *Artwork(30, 30), {200, 200}, x, y)));
    }

    // "元画像と比較": the reduced picture left of the divider, the template on it right; the
    // marker is still dragged through the split, which takes only presses on its divider.
    void comparisonSplitsThePreviewAndTheMarkerStillDrags()
    {
        Write("frame", "rim", 30, 20, true);
        // Stored before the form is built, so the window opens with the comparison switched on.
        SetMemory("Compare", "1");
        TPicFrame form(&f_.Main());
        form.Setup(child_);
        form.ShowTemplates();
        form.SlotClick(0);
        form.UpDown1->setValue(-50); // a marker smaller than the preview
        auto* split = form.findChild<ComparePreview*>(QStringLiteral("ComparePreview"));
        QVERIFY(split && form.Comparing());
        QCOMPARE(split->geometry(), form.ImagePreview->geometry());
        QVERIFY(form.ComparedBefore() != form.ComparedAfter());
        QCOMPARE(form.ComparedAfter().size(), split->size());

        const QPoint start = form.MarkerOffset();
        // TestImage and the split are placed in the same parent, so subtracting the positions
        // gives a point in the split's own coordinates, 3 pixels inside the marker.
        const QPoint on = form.TestImage->pos() - split->pos() + QPoint(3, 3);
        // A press too near the divider would move the divider and not the marker, so the grip
        // point must keep clear of it.
        QVERIFY(std::abs(on.x() - split->DividerX()) > 10);
        Drag(split, on, on + QPoint(-10, 8));
        QCOMPARE(form.MarkerOffset(), start + QPoint(-10, 8));
        const int x = split->DividerX();
        // The press is 2 pixels beside the divider, near the bottom edge. The divider ends exactly
        // under the pointer at x - 30, and the marker stays where it was.
        Drag(split, QPoint(x + 2, split->height() - 4), QPoint(x - 30, split->height() - 4));
        QCOMPARE(split->DividerX(), x - 30);
        QCOMPARE(form.MarkerOffset(), start + QPoint(-10, 8));
    }

    void unreadableTemplateIsReportedAndOkStaysOff()
    {
        Write("frame", "good", 8, 8, true);
        // "zz" sorts after "good", so the file that cannot be loaded sits in slot 1.
        WriteBytes(std::filesystem::path(data_->path().toStdString()) / "frame/zz.dfi", "\x05\x00\x00\x00");
        TPicFrame form(&f_.Main());
        form.Setup(child_);
        form.ShowTemplates();
        // A good template is loaded first, so the failure has something to undo: the loaded state,
        // the enabled OK and the visible marker must all go.
        form.SlotClick(0);
        QVERIFY(form.Image10->isEnabled());
        form.SlotClick(1);
        QCOMPARE(f_.Messages().last(), QStringLiteral("フレーム画像の読み込みに失敗しました。|エラー"));
        QVERIFY(!form.TemplateLoaded());
        QVERIFY(!form.Image10->isEnabled());
        QVERIFY(form.TestImage->isHidden());
    }

    void frameThatWouldBeEmptyIsRefused()
    {
        // Half of a 1 x 1 picture is less than one pixel, so the frame would have no area. OK must
        // report this and leave the picture and its undo steps alone.
        f_.SetPicture(child_, Photo(1, 1));
        Write("frame", "rim", 8, 8, true);
        TPicFrame form(&f_.Main());
        form.Setup(child_);
        form.ShowTemplates();
        form.SlotClick(0);
        form.UpDown1->setValue(-50);
        form.bOKClick();
        QCOMPARE(f_.Messages().last(), QStringLiteral("写真枠が小さくなりすぎるため作成できません。|写真枠作成"));
        QCOMPARE(child_->UndoCount(), 0);
    }

    void bubbleIsAThirdOfTheSquarePicture()
    {
        f_.SetPicture(child_, Photo(300, 300));
        Write("bubble", "round", 40, 40, true);
        const ImageBlock original = ImgKitCopy(child_->picture, "", "");
        TBubble form(&f_.Main());
        form.Setup(child_);
        form.ShowTemplates();
        form.SlotClick(0);
        // The marker takes a third of the preview, which stands for 300 / 3 = 100 pixels in the
        // picture, the size given to ComposeOnPicture below.
        QCOMPARE(form.MarkerSize(), form.PreviewSize() / 3);
        form.MoveMarker({20, 30});
        form.bOKClick();
        const QSize p = form.PreviewSize();
        // The marker was moved in preview pixels, and each axis is converted with its own ratio of
        // picture to preview.
        const int x = ScaleOffset(20, 300, p.width()), y = ScaleOffset(30, 300, p.height());
        QVERIFY(SamePixels(child_->picture, ComposeOnPicture(original, *Artwork(40, 40), {100, 100}, x, y)));
    }

    void commandMakesFullColourThenOpensTheWindow()
    {
        f_.SetPicture(child_, MakeDib8Gray(40, 30, [](int x, int) { return x; }));
        QCOMPARE(child_->bitDepth, 8);
        QString opened;
        // Returning 0 closes the window without OK, so the 24 bits checked afterwards come from
        // the command and not from a composition.
        f_.Drive([&](QDialog& dialog) {
            opened = dialog.windowTitle();
            return 0;
        });
        compose_commands::PicFrameClick(f_.Main(), nullptr);
        QCOMPARE(opened, QStringLiteral("写真枠"));
        QCOMPARE(child_->bitDepth, 24);
        // The picture already has 24 bits by now, so this call only has to open the other window.
        compose_commands::BubbleClick(f_.Main(), nullptr);
        QCOMPARE(opened, QStringLiteral("吹き出しの挿入"));
    }

    void panelPicturesOpenTheirWindows()
    {
        QStringList opened;
        bool panelOff = true;
        f_.Drive([&](QDialog& dialog) {
            opened << dialog.windowTitle();
            // Stays true only if the panel was disabled during each dialog. It starts as true, so
            // the list of two titles is what proves that the callback ran.
            panelOff = panelOff && !f_.Main().Panel4->isEnabled();
            return 0;
        });
        for (const char* name : {"Image37", "Image8"}) {
            PictureButton* button = f_.Main().PanelButton(QLatin1String(name));
            QVERIFY(button);
            // The signal is emitted directly in place of a mouse click; the whole dialog runs
            // inside this statement.
            Q_EMIT button->Clicked(button);
        }
        QCOMPARE(opened, (QStringList{QStringLiteral("写真枠"), QStringLiteral("吹き出しの挿入")}));
        QVERIFY(panelOff);
        // The panel must be usable again once both windows have closed.
        QVERIFY(f_.Main().Panel4->isEnabled());
    }

private:
    // Puts a template into the installed folder of the given kind, with a grey thumbnail of the
    // same base name if asked. A failed QVERIFY here marks the test as failed but returns only
    // from this helper, so the calling test runs on.
    void Write(const char* kind, const char* name, int w, int h, bool thumbnail)
    {
        const std::filesystem::path folder = std::filesystem::path(data_->path().toStdString()) / kind;
        std::filesystem::create_directories(folder);
        QVERIFY(SaveTemplate(folder / (std::string(name) + ".dfi"), *Artwork(w, h)));
        if (thumbnail)
            QVERIFY(ImgKitBmpFileSave(folder / (std::string(name) + ".dft"), MakeDib24(20, 20, Gray(80)), "", ""));
    }

    UiFixture f_;
    TMDIChild* child_ = nullptr;
    // Each init replaces both; a QTemporaryDir deletes its folder when it is destroyed.
    std::unique_ptr<QTemporaryDir> data_, user_;
};

QTEST_MAIN(TPicFrameTest)
#include "TPicFrame_test.moc"
