// The ripple window: preview source and marker, OK as one undo step with the values remembered
// under "Wave", Cancel leaving picture, undo and memory alone, and the command's depth floor.

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QObject>
#include <QSlider>
#include <QTest>

#include "effects/TGlass.h"
#include "effects/TRotateAngle.h"
#include "effects/TUzu.h"
#include "effects/TWave.h"
#include "effects/distort.h"
#include "effects/distort_commands.h"
#include "tests/support/ui_fixture.h"

namespace {

// Checks the ripple window by calling RippleMap directly with the values the sliders should hold,
// on the reduced preview first and on the full picture after OK. Setup builds the preview and
// loads the memory; confirming writes the picture, one undo step and the memory together. The four
// distortion windows share the base DistortForm, so the layout and menu tests cover them all.
// Where a command opens a dialog itself, the fixture answers it and counts it.
ImageBlock Scene()
{
    return MakeDib24(300, 150, [](int x, int y) { return Rgb{(x * 7) % 256, (y * 5) % 256, (x + y) % 256}; });
}

} // namespace

class TWaveTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        f_.Init();
        f_.AnswerMessagesWith(QMessageBox::Ok);
        child_ = f_.Make(Scene());
        original_ = ImgKitCopy(child_->picture, "", "");
    }
    void cleanup() { f_.Cleanup(); }

    void previewIsTheMappedReducedPicture()
    {
        TWave form(&f_.Main());
        form.Setup(child_);
        // 300 by 150 is reduced by one factor, so the longer side becomes 100 and the shape is
        // kept.
        QCOMPARE(form.PreviewSource().Width(), 100);
        QCOMPARE(form.PreviewSource().Height(), 50);
        QCOMPARE(form.TrackBar->value(), 10);
        QCOMPARE(form.tbFreq->value(), 15);
        QCOMPARE(form.BackgroundColour(), 0u);
        // The last four arguments are TrackBar, tbFreq, tbX and tbY at their design values; the
        // centre is given in percent, so 50, 50 is the middle at any size.
        QVERIFY(SameBytes(form.WorkingCopy(), RippleMap(form.PreviewSource(), 0, 10, 15, 50, 50)));
        // Image centred in the 150 x 150 Shape at (8, 8); the marker 8 up and left of the centre.
        QCOMPARE(form.Image->geometry(), QRect(8 + 25, 8 + 50, 100, 50));
        form.tbX->setValue(0);
        form.tbY->setValue(100);
        // The picture begins at (33, 58). tbX at 0 keeps the left edge, tbY at 100 adds the full
        // height of 50, and the 8 taken off centres the 17-pixel marker on that point.
        QCOMPARE(form.CenterShape->geometry(), QRect(33 - 8, 58 - 8 + 50, 17, 17));
        QVERIFY(SameBytes(form.WorkingCopy(), RippleMap(form.PreviewSource(), 0, 10, 15, 0, 100)));
    }

    void noControlCoversAnotherInAnyDistortionWindow()
    {
        TWave wave(&f_.Main());
        TUzu uzu(&f_.Main());
        TGlass glass(&f_.Main());
        TRotateAngle rotate(&f_.Main());
        for (DistortForm* form : std::initializer_list<DistortForm*>{&wave, &uzu, &glass, &rotate}) {
            form->Setup(child_);
            std::vector<QWidget*> controls;
            for (QWidget* w : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                // The windows are never shown, so isVisible() would be false for every control and
                // the test would pass with nothing collected. isVisibleTo() tells whether a
                // control would appear.
                if (!w->isVisibleTo(form)) continue;
                const auto* label = qobject_cast<QLabel*>(w);
                // Only controls and labels with text are gathered, because the marker is meant to
                // lie over the preview picture.
                if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSlider*>(w) ||
                    qobject_cast<QGroupBox*>(w) || (label && !label->text().isEmpty()))
                    controls.push_back(w);
            }
            for (std::size_t a = 0; a < controls.size(); ++a) {
                // A control must also lie fully inside the window, or it would be cut off without
                // overlapping anything.
                QVERIFY2(form->rect().contains(controls[a]->geometry()),
                         qPrintable(form->windowTitle() + " " + controls[a]->objectName()));
                // Starting at a + 1 compares each pair once and never a control with itself.
                // Controls that merely touch share no pixel and pass.
                for (std::size_t b = a + 1; b < controls.size(); ++b)
                    QVERIFY2(!controls[a]->geometry().intersects(controls[b]->geometry()),
                             qPrintable(form->windowTitle() + ": " + controls[a]->objectName() + " / " +
                                        controls[b]->objectName()));
            }
        }
    }

    void okIsOneUndoStepAndRemembers()
    {
        TWave form(&f_.Main());
        form.Setup(child_);
        form.TrackBar->setValue(13);
        form.tbFreq->setValue(11);
        form.tbX->setValue(20);
        form.SetBackgroundColour(0x00102030);
        QTest::keyClick(&form, Qt::Key_Return);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // The centre is in percent, so the 20 and 50 set on the preview fit the full picture
        // unchanged.
        QVERIFY(SameBytes(child_->picture, RippleMap(original_, 0x00102030, 13, 11, 20, 50)));
        QCOMPARE(child_->UndoCount(), 1);
        // 1056816 is 0x00102030 in decimal; the last 50 is tbY, which was not moved.
        QCOMPARE(Memory("Wave"), QStringLiteral("1056816,13,11,20,50"));
        QVERIFY(!form.PreviewSource()); // both previews freed
        // A single undo has to bring back the whole original, which also shows that OK left no
        // half-done step.
        child_->UndoLast();
        QVERIFY(SamePixels(child_->picture, original_));

        TWave again(&f_.Main());
        again.Setup(child_);
        QCOMPARE(again.TrackBar->value(), 13);
        QCOMPARE(again.tbX->value(), 20);
        QCOMPARE(again.BackgroundColour(), 0x00102030u);
    }

    void cancelLeavesEverything()
    {
        TWave form(&f_.Main());
        form.Setup(child_);
        form.TrackBar->setValue(5);
        form.SetBackgroundColour(0xFF);
        // The key goes to a slider, so it must travel on to the dialog to cancel it.
        QTest::keyClick(form.tbFreq, Qt::Key_Escape);
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QVERIFY(SamePixels(child_->picture, original_));
        QCOMPARE(child_->UndoCount(), 0);
        QCOMPARE(Memory("Wave"), QString());
    }

    void unreadableMemoryKeepsDesignValues()
    {
        // Two of the five values are absent and one is no number.
        SetMemory("Wave", "12,x,11");
        TWave form(&f_.Main());
        form.Setup(child_);
        QCOMPARE(form.TrackBar->value(), 10);
        // The 12 could be read as a colour but is not used: a damaged entry is dropped whole,
        // never applied in part.
        QCOMPARE(form.BackgroundColour(), 0u);
    }

    void commandNeedsSixteenBits()
    {
        distort_commands::mNamiClick(f_.Main());
        QCOMPARE(f_.Shown(), 1);
        // The window count stays at 1 after this, so the 8-bit picture is refused before any
        // window opens.
        f_.SetPicture(child_, MakeDib8Gray(20, 20, [](int x, int) { return x; }));
        distort_commands::mNamiClick(f_.Main());
        QCOMPARE(f_.Shown(), 1);
        QCOMPARE(child_->UndoCount(), 0);
    }

    void menuItemsAndToolButtonsOpenTheirWindows()
    {
        QStringList titles;
        // Rejecting each dialog leaves the picture alone and lets the next command open its own
        // window.
        f_.Drive([&](QDialog& dialog) {
            titles << dialog.windowTitle();
            return int(QDialog::Rejected);
        });
        for (const char* name : {"mNami", "mUzu", "mGlass", "mRotateEx"}) {
            QAction* item = f_.Main().Action(QLatin1String(name));
            QVERIFY(item);
            item->trigger();
        }
        // The buttons are listed in the same order as the menu items, so the titles must be the
        // same four twice over.
        for (const char* name : {"SpeedButton44", "SpeedButton45", "SpeedButton46", "SpeedButton24"}) {
            QAbstractButton* button = f_.Main().ToolButton(QLatin1String(name));
            QVERIFY(button);
            button->click();
        }
        const QStringList four = {QStringLiteral("波状フィルタ"), QStringLiteral("渦巻フィルタ"),
                                  QStringLiteral("透かしガラスフィルタ"), QStringLiteral("任意角度での回転")};
        QCOMPARE(titles, four + four);
        QCOMPARE(f_.Main().Action(QStringLiteral("mNami"))->text(), QStringLiteral("波紋(&W)"));
        QCOMPARE(f_.Main().Action(QStringLiteral("S3"))->text(), QStringLiteral("絵画・イラスト調画像の作成(&S)"));
    }

private:
    UiFixture f_;
    TMDIChild* child_ = nullptr;
    ImageBlock original_;
};

QTEST_MAIN(TWaveTest)
#include "TWave_test.moc"
