// The main window's layout at the sizes a user gives it: the command panel's buttons never overlap
// and stay reachable, a large photo opens fitted, the guidance screen leaves its image windows
// whole, the open dialog starts in a folder that exists, and a scaled display shows 100 % as one
// picture pixel per device pixel within a frame the screen can hold.

#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

#include "app/GuideScreen.h"
#include "widgets/PictureButton.h"
#include "app/PictureView.h"
#include "app/TOptionForm.h"
#include "services/zoom_table.h"
#include "tests/support/ui_fixture.h"

namespace {

void Settle(TMainForm& m)
{
    m.centralWidget()->layout()->activate();
    QApplication::processEvents();
    QApplication::processEvents();
}

// The part of a panel widget the user sees, in the panel's coordinates: a button only within the
// scroll area's viewport.
QRect InPanel(TMainForm& m, QWidget* w)
{
    const QRect r(w->mapTo(m.Panel4, QPoint(0, 0)), w->size());
    if (w == m.PanelInfo) return r;
    auto* scroll = m.Panel4->findChild<QScrollArea*>(QStringLiteral("PanelScroll"));
    return r & QRect(scroll->viewport()->mapTo(m.Panel4, QPoint(0, 0)), scroll->viewport()->size());
}

} // namespace

class MainLayoutTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { f_.Init(); }
    void cleanup() { f_.Cleanup(); }

    void panelWidgetsNeitherOverlapNorLeaveThePanel()
    {
        TMainForm& m = f_.Main();
        f_.Make(MakeDib24(900, 600, Rgb{200, 100, 50})); // the info line has two lines of text
        auto* scroll = m.Panel4->findChild<QScrollArea*>(QStringLiteral("PanelScroll"));
        QVERIFY(scroll);
        const QList<QSize> frames = {{940, 668}, {1100, 760}, {940, 1000}, {1400, 1000}};
        for (ScreenLayout layout : {ScreenLayout::Start, ScreenLayout::Normal, ScreenLayout::Guide}) {
            for (const QSize& frame : frames) {
                m.SetScreen(layout);
                m.resize(frame);
                Settle(m);
                const QString where =
                    QStringLiteral("screen %1 at %2 x %3").arg(int(layout)).arg(frame.width()).arg(frame.height());
                QList<QWidget*> widgets;
                for (QWidget* b : m.Panel4->findChildren<PictureButton*>()) widgets.push_back(b);
                if (m.PanelInfo->isVisible()) widgets.push_back(m.PanelInfo);
                QCOMPARE(widgets.size() >= 37, true);
                const QWidget* content = scroll->widget();
                // No button is cut at the sides; the column scrolls when it is higher than its room.
                QVERIFY2(content->width() <= scroll->viewport()->width(), qPrintable(where));
                if (content->height() > scroll->viewport()->height())
                    QVERIFY2(scroll->verticalScrollBar()->isVisible() &&
                                 scroll->verticalScrollBar()->maximum() >=
                                     content->height() - scroll->viewport()->height(),
                             qPrintable(where));
                QVERIFY2(m.Panel4->rect().contains(scroll->geometry()), qPrintable(where));
                for (int i = 0; i < widgets.size(); ++i) {
                    QWidget* w = widgets[i];
                    if (w == m.PanelInfo) {
                        QVERIFY2(m.Panel4->rect().contains(w->geometry()), qPrintable(where));
                        QVERIFY2(!w->geometry().intersects(scroll->geometry()), qPrintable(where));
                        QVERIFY2(w->height() >= w->sizeHint().height(), qPrintable(where));
                    } else {
                        QVERIFY2(content->rect().contains(w->geometry()), qPrintable(where + w->objectName()));
                    }
                    for (int j = i + 1; j < widgets.size(); ++j)
                        QVERIFY2(!InPanel(m, w).intersects(InPanel(m, widgets[j])) &&
                                     (w == m.PanelInfo || widgets[j] == m.PanelInfo ||
                                      !w->geometry().intersects(widgets[j]->geometry())),
                                 qPrintable(where + QLatin1Char(' ') + w->objectName() + QLatin1Char('/') +
                                            widgets[j]->objectName()));
                }
                // The info line stays where the status bar does not show it.
                QCOMPARE(m.PanelInfo->isVisible(), layout != ScreenLayout::Normal);
                if (layout == ScreenLayout::Normal) QVERIFY(m.StatusBar->isVisible());
                // Nothing in the frame is squeezed below the height it needs.
                for (QWidget* w : m.centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    if (w->isVisible() && !w->isWindow())
                        QVERIFY2(w->height() >= w->minimumSizeHint().height(), qPrintable(where + w->objectName()));
            }
        }
    }

    // A photo larger than its window shows whole, at the fit step; zooming goes on from there to
    // the neighbouring steps. Smaller pictures, and every picture with the option off, open at 100 %.
    void aPhotoLargerThanItsWindowOpensFitted()
    {
        TMainForm& m = f_.Main();
        QCOMPARE(Settings().OpenLargeFitted, 1);
        QVERIFY(m.OpenImageFile(Picture("big.bmp", MakeDib24(1600, 1200, Rgb{10, 20, 30}))));
        TMDIChild* big = m.ActiveChild();
        QCOMPARE(big->zoomStep, kFitStep);
        const ZoomScale fit = big->Scale();
        QVERIFY(ScaleBelow(fit, StepScale(4)) && ScaleBelow(StepScale(5), fit)); // between 50 % and 33 %
        QCOMPARE(big->ScrollBox1->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(big->ScrollBox1->verticalScrollBar()->maximum(), 0);
        const QSize room = m.MDIClient->viewport()->size();
        QVERIFY(big->geometry().right() < room.width() && big->geometry().bottom() < room.height());
        m.UpdateMenuItems();
        QVERIFY(m.PanelInfo->text().contains(QStringLiteral("（全体）")));
        m.sbZoomInClick();
        QCOMPARE(big->zoomStep, 4);
        QVERIFY(m.OpenImageFile(Picture("big1.bmp", MakeDib24(1600, 1200, Rgb{10, 20, 30}))));
        QCOMPARE(m.ActiveChild()->zoomStep, kFitStep);
        m.sbZoomOutClick();
        QCOMPARE(m.ActiveChild()->zoomStep, 5);

        QVERIFY(m.OpenImageFile(Picture("small.bmp", MakeDib24(400, 300, Rgb{10, 20, 30}))));
        QCOMPARE(m.ActiveChild()->zoomStep, 2);

        Settings().OpenLargeFitted = 0;
        QVERIFY(m.OpenImageFile(Picture("big2.bmp", MakeDib24(1600, 1200, Rgb{10, 20, 30}))));
        QCOMPARE(m.ActiveChild()->zoomStep, 2);
        QVERIFY(m.ActiveChild()->ScrollBox1->horizontalScrollBar()->maximum() > 0);
    }

    void theOptionDialogKeepsTheOpenFittedChoice()
    {
        TOptionForm form(nullptr);
        form.FormShow();
        QVERIFY(form.cbOpenFitted->isChecked());
        form.cbOpenFitted->setChecked(false);
        form.bOKClick();
        QCOMPARE(Settings().OpenLargeFitted, 0);
        QCOMPARE(ReadSetting("OpenLargeFitted", ""), std::string("0"));
        TOptionForm again(nullptr);
        again.FormShow();
        QVERIFY(!again.cbOpenFitted->isChecked());
    }

    // The open dialog starts in a folder that exists: a remembered folder that is gone and a
    // pictures folder the account lacks give way to the home folder; the save dialog likewise.
    void fileDialogsStartInAFolderThatExists()
    {
        const QByteArray home = qgetenv("HOME");
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        const QString fakeHome = f_.Dir().filePath(QStringLiteral("home"));
        QDir().mkpath(fakeHome);
        qputenv("HOME", fakeHome.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (fakeHome + QStringLiteral("/.config")).toLocal8Bit());
        QStringList folders;
        SetFileAnswerer([&folders](const FileRequest& r) {
            folders.push_back(r.folder);
            return FileAnswer{};
        });
        TMainForm& m = f_.Main();
        m.FileOpenItemClick(); // nothing remembered, no Pictures folder
        WriteSetting("LastOpenPath", (fakeHome + QStringLiteral("/gone")).toStdString());
        m.FileOpenItemClick();
        QDir().mkpath(fakeHome + QStringLiteral("/Pictures"));
        WriteSetting("LastOpenPath", "");
        m.FileOpenItemClick();
        WriteSetting("LastOpenPath", f_.Dir().path().toStdString());
        m.FileOpenItemClick();
        TMDIChild* child = f_.Make(MakeDib24(20, 20, Rgb{1, 2, 3}));
        child->SetCaption(QStringLiteral("新規画像"));
        WriteSetting("LastSavePath", (fakeHome + QStringLiteral("/gone")).toStdString());
        m.SaveAs(child);
        SetFileAnswerer({});
        qputenv("HOME", home);
        if (config.isNull()) qunsetenv("XDG_CONFIG_HOME");
        else qputenv("XDG_CONFIG_HOME", config);
        QCOMPARE(folders,
                 QStringList({fakeHome, fakeHome, fakeHome + QStringLiteral("/Pictures"), f_.Dir().path(), fakeHome}));
    }

    // The guidance pages take room from the window area: an image window opened before stays
    // whole inside what is left, a fitted one still showing its whole picture.
    void theGuidanceScreenLeavesImageWindowsInsideTheArea()
    {
        TMainForm& m = f_.Main();
        for (const QSize& frame : {QSize(940, 668), QSize(1400, 1000)}) {
            m.resize(frame);
            m.SetScreen(ScreenLayout::Start);
            Settle(m);
            QVERIFY(m.OpenImageFile(
                Picture(frame.width() > 1000 ? "a2.bmp" : "a1.bmp", MakeDib24(700, 400, Rgb{9, 9, 9}))));
            TMDIChild* plain = m.ActiveChild();
            plain->move(20, 10);
            QVERIFY(m.OpenImageFile(
                Picture(frame.width() > 1000 ? "b2.bmp" : "b1.bmp", MakeDib24(3000, 2000, Rgb{9, 9, 9}))));
            TMDIChild* fitted = m.ActiveChild();
            QCOMPARE(fitted->zoomStep, kFitStep);
            for (ScreenLayout layout : {ScreenLayout::Guide, ScreenLayout::Normal, ScreenLayout::Guide}) {
                m.SetScreen(layout);
                Settle(m);
                const QRect area(QPoint(0, 0), m.MDIClient->viewport()->size());
                for (TMDIChild* child : {plain, fitted})
                    QVERIFY2(area.contains(child->geometry()), qPrintable(QStringLiteral("%1 x %2 screen %3")
                                                                              .arg(frame.width())
                                                                              .arg(frame.height())
                                                                              .arg(int(layout))));
                QCOMPARE(fitted->ScrollBox1->horizontalScrollBar()->maximum(), 0);
                QCOMPARE(fitted->ScrollBox1->verticalScrollBar()->maximum(), 0);
            }
            plain->closeWithoutAsking = true;
            fitted->closeWithoutAsking = true;
            plain->close();
            fitted->close();
            Settle(m);
        }
    }

    void deviceRatiosAndLogicalScales()
    {
        struct Case {
            double ratio;
            ZoomScale fraction;
        };
        for (const Case& c : {Case{1.0, {1, 1}}, Case{1.5, {3, 2}}, Case{1.25, {5, 4}}, Case{2.0, {2, 1}},
                              Case{1.75, {7, 4}}, Case{0.0, {1, 120}}}) {
            const ZoomScale r = DeviceRatioScale(c.ratio);
            QCOMPARE(r.num, c.fraction.num);
            QCOMPARE(r.den, c.fraction.den);
        }
        // 100 % at 1.5: a 6000-pixel side is 4000 logical pixels; 150 % is one logical pixel each.
        QCOMPARE(ScaledLength(6000, LogicalScale(StepScale(2), {3, 2})), 4000);
        const ZoomScale s150 = LogicalScale(StepScale(1), {3, 2});
        QCOMPARE(s150.num, 1);
        QCOMPARE(s150.den, 1);
        // A fit of a large picture stays exact and inside int.
        QCOMPARE(ScaledLength(30000, LogicalScale({1397, 30000}, {7, 4})), 1397 * 4 / 7);
    }

    // At a scale factor of 1.5 (run in a child process that sets it): 100 % is one picture pixel per
    // device pixel, painted sharp; fitting counts the device pixels; the least frame fits the screen.
    void aScaledDisplayShowsOnePicturePixelPerDevicePixel()
    {
        if (!qEnvironmentVariableIsSet("KUMIRONA_SCALED_CHILD")) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.5"));
            env.insert(QStringLiteral("KUMIRONA_SCALED_CHILD"), QStringLiteral("1"));
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("aScaledDisplayShowsOnePicturePixelPerDevicePixel")});
            QVERIFY(child.waitForStarted(10000));
            if (!child.waitForFinished(120000)) {
                child.kill();
                child.waitForFinished(5000);
                QFAIL("the scaled run did not end");
            }
            const QByteArray output = child.readAll();
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
            return;
        }
        TMainForm& m = f_.Main();
        QCOMPARE(m.devicePixelRatioF(), 1.5);
        const QRect work = m.screen()->availableGeometry();
        QVERIFY(m.minimumWidth() <= work.width() && m.minimumHeight() <= work.height());
        QVERIFY(m.width() <= work.width() && m.height() <= work.height());

        // A checkerboard of single pixels turns grey as soon as it is resampled.
        ImageBlock board = MakeDib24(300, 200, [](int x, int y) {
            return (x + y) % 2 ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
        });
        QVERIFY(m.OpenImageFile(Picture("board.bmp", std::move(board))));
        m.UpdateMenuItems();
        TMDIChild* child = m.ActiveChild();
        QCOMPARE(child->zoomStep, 2);
        QCOMPARE(child->Image->size(), QSize(200, 133));
        QVERIFY(m.PanelInfo->text().startsWith(QStringLiteral("表示 100%")));
        const QImage shown = child->Image->grab().toImage();
        QCOMPARE(shown.width(), 300);
        int wrong = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (QColor(shown.pixel(x, y)).lightness() != ((x + y) % 2 ? 255 : 0)) ++wrong;
        QCOMPARE(wrong, 0);

        // 150 % is one logical pixel per picture pixel; a large photo fits its device pixels.
        m.sbZoomInClick();
        QCOMPARE(child->Image->size(), QSize(300, 200));
        QVERIFY(m.OpenImageFile(Picture("big.bmp", MakeDib24(3000, 2000, Rgb{9, 9, 9}))));
        TMDIChild* big = m.ActiveChild();
        QCOMPARE(big->zoomStep, kFitStep);
        const QSize room = m.MDIClient->viewport()->size();
        QVERIFY(big->geometry().right() < room.width() && big->geometry().bottom() < room.height());
        QCOMPARE(big->ScrollBox1->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(big->ScrollBox1->verticalScrollBar()->maximum(), 0);
        // The whole window's width in device pixels, not 1.5 times fewer.
        QVERIFY(ScaledLength(3000, big->ShownScale()) > big->Image->width() * 14 / 10);
    }

private:
    QString Picture(const char* name, ImageBlock picture)
    {
        const QString file = f_.Dir().filePath(QString::fromLatin1(name));
        [&] { QVERIFY(ImgKitBmpFileSave(file.toStdString(), picture, "", "")); }();
        return file;
    }

    UiFixture f_;
};

QTEST_MAIN(MainLayoutTest)
#include "main_layout_test.moc"
