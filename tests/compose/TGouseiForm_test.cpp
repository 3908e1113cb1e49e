// The composite paste window: preparing from the clipboard, the alignment view and the paste
// position, OK as one undo step with the remembered values, keying, text colours handed over.

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QClipboard>
#include <QSlider>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/PictureView.h"
#include "widgets/RadioGroup.h"
#include "app/clipboard_transfer.h"
#include "browser/TFullScreenView.h"
#include "compose/TGouseiForm.h"
#include "tests/support/ui_fixture.h"

// Drives the composite window from two sides. Some tests build the form themselves and call
// Prepare with a base window and a picture; others put a picture on the clipboard, run "mGousei"
// and answer the dialog through the fixture's Drive. Either way bOKClick ends the path, and the
// outcome is read from the child's picture and undo count. Handlers such as rbZentaiClick are
// called directly after the control is set, so most tests need no visible window.
class TGouseiFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        f_.Init();
        // The clipboard belongs to the application and not to the fixture, so a picture left on it
        // would reach the next test and make the command open a window there.
        QGuiApplication::clipboard()->clear();
    }
    void cleanup()
    {
        f_.Cleanup();
        QGuiApplication::clipboard()->clear();
    }

    void withoutAClipboardPictureNothingIsShown()
    {
        // A base picture is open, so the empty clipboard is the one thing that keeps the command
        // from showing its window.
        f_.Make(MakeDib24(10, 10, Gray(50)));
        f_.Main().RunCommand(QStringLiteral("mGousei"));
        QCOMPARE(f_.Shown(), 0);
    }

    // The full-screen preview takes the activation; the window takes it back when the preview
    // closes, so the first Enter after a preview is OK and not lost.
    void firstEnterAfterAPreviewIsOk()
    {
        TMDIChild* child = f_.Make(MakeDib24(40, 30, Gray(50)));
        TGouseiForm form(&f_.Main());
        QVERIFY(form.Prepare(child, MakeDib24(8, 8, Gray(9))));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The runner stands in for running a modal dialog. A dialog other than the full-screen
        // view is rejected at once, while the view really runs its own event loop.
        SetModalRunner([](QDialog& d) {
            auto* view = qobject_cast<TFullScreenView*>(&d);
            if (!view) return int(QDialog::Rejected);
            // exec() blocks, so the closing click is queued beforehand and delivered from inside
            // the view's loop.
            QTimer::singleShot(0, view, [view] { QTest::mouseClick(view->Image, Qt::LeftButton, {}, QPoint(5, 5)); });
            QTimer::singleShot(5000, view, [view] { view->reject(); }); // never waits longer
            return view->exec();
        });
        QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
        if (CompositorPlacesWindows()) QSKIP("the compositor decides which window has the keys");
        // Activation comes back through the window system some time after the preview closes, so
        // it is polled for up to two seconds.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(&form), 2000);
        // -1 is neither Rejected nor Accepted, so the check below can only be met by what the key
        // press does.
        form.setResult(-1);
        // focusWidget() is null when no widget has the focus; the key then goes to the form
        // itself.
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : &form, Qt::Key_Return);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(child->UndoCount(), 1);
    }

    void fitViewCentringAndArrowsSetThePosition()
    {
        TMDIChild* child = f_.Make(MakeDib24(200, 100, Gray(50)));
        TGouseiForm form(&f_.Main());
        QVERIFY(form.Prepare(child, MakeDib24(50, 40, Gray(9))));
        // The fitted view scales by 336 / 200 = 1.68, and 100 * 1.68 gives the height of 168.
        QCOMPARE(form.Image1->size(), QSize(336, 168));
        QCOMPARE(form.Image2->size(), QSize(84, 67)); // trunc(50 * 1.68) x trunc(40 * 1.68)
        QCOMPARE(form.Image2->pos(), QPoint(0, 0));
        QCOMPARE(QPoint(form.PasteX(), form.PasteY()), QPoint(0, 0));
        form.SpeedButton2Click();
        // Centred in view pixels: (336 - 84) / 2 = 126 and (168 - 67) / 2 = 50.5, cut to 50.
        QCOMPARE(form.Image2->pos(), QPoint(126, 50));
        QCOMPARE(QPoint(form.PasteX(), form.PasteY()), QPoint(75, 29)); // trunc(126 / 1.68), trunc(50 / 1.68)
        // setChecked emits no clicked signal, so the handler has to be called by hand to switch to
        // actual size.
        form.rbJissun->setChecked(true);
        form.rbZentaiClick();
        QCOMPARE(form.Image1->size(), QSize(200, 100));
        QCOMPARE(form.Image2->size(), QSize(50, 40));
        // At actual size one view pixel is one picture pixel: x goes from 75 to 74.
        form.MoveBy(-1, 0);
        QCOMPARE(QPoint(form.PasteX(), form.PasteY()), QPoint(74, 29));
    }

    void dragPlacesThePastedPicture()
    {
        TMDIChild* child = f_.Make(MakeDib24(40, 30, Gray(50)));
        TGouseiForm form(&f_.Main());
        QVERIFY(form.Prepare(child, MakeDib24(10, 10, Gray(9))));
        form.rbJissun->setChecked(true);
        form.rbZentaiClick();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mousePress(form.Image2, Qt::LeftButton, {}, QPoint(2, 2));
        // The grip point is (2, 2), so a pointer at (9, 5) shifts the picture by (7, 3). At actual
        // size that is also the paste position.
        QTest::mouseMove(form.Image2, QPoint(9, 5));
        // The picture moved under the pointer: the pointer is over the grip point again.
        QTest::mouseRelease(form.Image2, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(QPoint(form.PasteX(), form.PasteY()), QPoint(7, 3));
    }

    void okReplacesTheCoveredPartAsOneUndoStep()
    {
        // Base 8-bit grey: the result is a 24-bit picture.
        TMDIChild* child = f_.Make(MakeDib8Gray(6, 5, [](int x, int) { return x * 10; }));
        QGuiApplication::clipboard()->clear();
        // The picture must be on the clipboard before ClipboardChanged tells the main window to
        // look at it, and both must precede the command.
        ImgKitSetToClipBrd(&f_.Main(), MakeDib24(3, 3, Rgb{200, 100, 0}));
        f_.Main().ClipboardChanged();
        // The callback takes the place of the user: it gets the dialog the command opens, and its
        // return value is the dialog's result.
        f_.Drive([](QDialog& dialog) {
            auto& form = static_cast<TGouseiForm&>(dialog);
            form.TrackBar->setValue(0); // the pasted picture replaces the base
            form.rbJissun->setChecked(true);
            form.rbZentaiClick();
            form.MoveBy(4, 3); // partly outside: columns 4..5, rows 3..4
            form.bOKClick();
            return form.result();
        });
        f_.Main().RunCommand(QStringLiteral("mGousei"));
        QCOMPARE(f_.ShownNames(), QStringList{QStringLiteral("GouseiForm")});
        QCOMPARE(child->bitDepth, 24);
        QCOMPARE(child->UndoCount(), 1);
        QCOMPARE(PixelAt(child->picture, 4, 3), (Rgb{200, 100, 0}));
        QCOMPARE(PixelAt(child->picture, 5, 4), (Rgb{200, 100, 0}));
        // The pixels just left of and just above the pasted corner keep the base value of x * 10,
        // so an offset wrong by one would show here.
        QCOMPARE(PixelAt(child->picture, 3, 3), Gray(30));
        QCOMPARE(PixelAt(child->picture, 4, 2), Gray(40));
        QCOMPARE(Memory("Gousei"), QStringLiteral("0,0,0,1"));
    }

    void largerPastedPictureOnlyTheOverlapCounts()
    {
        TMDIChild* child = f_.Make(MakeDib24(4, 3, Gray(100)));
        TGouseiForm form(&f_.Main());
        QVERIFY(form.Prepare(child, MakeDib24(3000, 2000, Gray(20))));
        form.TrackBar->setValue(50);
        form.bOKClick();
        // (3, 2) is the last pixel of the base, so the blend has reached the far corner of the
        // overlap.
        QCOMPARE(PixelAt(child->picture, 3, 2), Gray(60)); // (50 * 100 + 50 * 20) / 100
        QCOMPARE(child->picture.Width(), 4);
    }

    void keyColourAndTextColoursHandedOver()
    {
        TMDIChild* child = f_.Make(MakeDib24(5, 5, Gray(100)));
        // Taken before OK, because OK changes the child's picture in place of the old one.
        const ImageBlock original = ImgKitCopy(child->picture, "", "");
        // The remembered values have to be stored before the form is built and prepared, since
        // Image2 is expected to be keyed straight after Prepare.
        SetMemory("Gousei", "3,0,1,0");
        TGouseiForm form(&f_.Main());
        QVERIFY(form.Prepare(child, MakeDib24(5, 5, Gray(255))));
        QVERIFY(form.Image2->Keyed());
        QVERIFY(form.GouseiHouhou->isEnabled()); // not text yet
        TextColours colours;
        // For text the key check box is set and the method goes to index 0 and is locked, whatever
        // was remembered.
        form.SetTextColours(true, colours);
        QVERIFY(form.CheckBox->isChecked() && form.CheckBox->isEnabled());
        QCOMPARE(form.GouseiHouhou->ItemIndex(), 0);
        QVERIFY(!form.GouseiHouhou->isEnabled());
        form.bOKClick(); // every pasted pixel is the key colour
        QVERIFY(SamePixels(child->picture, original));
        // OK counts as an undo step even when no pixel has changed.
        QCOMPARE(child->UndoCount(), 1);
    }

private:
    UiFixture f_;
};

QTEST_MAIN(TGouseiFormTest)
#include "TGouseiForm_test.moc"
