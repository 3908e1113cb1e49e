// The print window: settings read (clamped) at setup and written on close whatever closed it,
// paired fields, the date buttons, the preview painted as the page prints, and OK printing one
// page to a PDF file through the printer dialog.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include "print/TPrintForm.h"
#include "print/page_paint.h"
#include "print/shooting_date.h"
#include "tests/support/test_exif.h"
#include "tests/support/ui_fixture.h"

// Drives the print window through its own widgets and slots, over a main window and one picture
// window that init makes anew for each test. Some tests build TPrintForm directly, call Setup with
// that child and then touch its fields; the printing tests trigger the main window's mPrint action
// and let the handler given to Drive operate the dialogs as they open. Settings are the shared
// state: a test writes them before Setup reads them and peeks at them once the window is closed.
class TPrintFormTest : public QObject {
    Q_OBJECT
private:
    UiFixture f_;
    TMDIChild* child_ = nullptr;

private Q_SLOTS:
    // Qt Test runs init before each slot and cleanup after it. The preview test depends on this
    // picture: it is found on the page by its pure red, and its 3:2 shape fixes its height once
    // the width is known.
    void init()
    {
        f_.Init();
        f_.AnswerMessagesWith(QMessageBox::Ok);
        child_ = f_.Make(MakeDib24(300, 200, Rgb{255, 0, 0}));
    }
    void cleanup() { f_.Cleanup(); }

    void setupReadsClampedSettingsAndCloseWritesThem()
    {
        // Written before Setup, which reads them: 9 is above the last style and comes back as tab
        // 3, 5 is below the least size factor and comes back as 30.
        WriteSetting("PrintStyle", "9", "Print");
        WriteSetting("SizeFactor", "5", "Print");
        WriteSetting("Photographer", "山田", "Print");
        TPrintForm form(&f_.Main());
        form.Setup(child_);
        QCOMPARE(form.PageControl->currentIndex(), 3);
        QCOMPARE(form.TrackBar->value(), 30);
        QCOMPARE(form.Edit8->text(), QStringLiteral("山田"));
        QCOMPARE(form.Edit9->text(), QStringLiteral("/tmp/made.bmp"));
        QVERIFY(!form.findChild<QComboBox*>(QStringLiteral("ComboBox"))->isVisibleTo(&form));
        form.PageControl->setCurrentIndex(1);
        form.TrackBar->setValue(64);
        form.Edit8->setText(QStringLiteral("佐藤")); // on the fourth tab, then Cancel
        form.Button2Click();
        QCOMPARE(PeekSetting("PrintStyle", "Print"), std::string("1"));
        QCOMPARE(PeekSetting("SizeFactor", "Print"), std::string("64"));
        QCOMPARE(PeekSetting("Photographer", "Print"), std::string("佐藤"));
    }

    // The date field holds the photo's EXIF shooting date when it has one and the option is on
    // (the default), else today's; the option is remembered.
    void dateFieldTakesThePhotosShootingDate()
    {
        TOstrel_Date today;
        today.SetToday();
        child_->metadata.exif = MakeExifWithDateTaken("2023:04:05 06:07:08");
        {
            TPrintForm form(&f_.Main());
            form.Setup(child_);
            QVERIFY(form.cbExifDate->isChecked());
            QCOMPARE(form.Edit3->text(), QStringLiteral("2023.04.05"));
            QCOMPARE(form.Edit7->text(), QStringLiteral("2023.04.05"));
            // click() runs the box's handler as a user's click would, so the date field must
            // change to today while the window is still open.
            form.cbExifDate->click();
            QCOMPARE(form.Edit3->text(), QString::fromStdString(today.text));
            form.Button2Click();
        }
        QCOMPARE(PeekSetting("ShootingDateFromExif"), std::string("0"));
        // A second window shows that the option came from the settings and not from the first
        // form, whose scope has ended. The photo still has its EXIF date, yet today is shown.
        TPrintForm again(&f_.Main());
        again.Setup(child_);
        QVERIFY(!again.cbExifDate->isChecked());
        QCOMPARE(again.Edit3->text(), QString::fromStdString(today.text));
    }

    void pairedFieldsAndDateButtons()
    {
        TPrintForm form(&f_.Main());
        form.Setup(child_);
        TOstrel_Date today;
        today.SetToday();
        QCOMPARE(form.Edit3->text(), QString::fromStdString(today.text));
        form.Edit2->setText(QStringLiteral("標題"));
        QCOMPARE(form.Edit1->text(), QStringLiteral("標題"));
        // The text is mirrored as typed, not rewritten as 2004.02.29; the padded form appears once
        // a date button has stepped the field.
        form.Edit7->setText(QStringLiteral("2004.2.29"));
        QCOMPARE(form.Edit3->text(), QStringLiteral("2004.2.29"));
        // One day forward from 29 February gives 1 March. The two steps back that follow pass
        // 02.29 and stop at 02.28, so the leap day is crossed in both directions.
        form.SpeedButton5Click();
        QCOMPARE(form.Edit3->text(), QStringLiteral("2004.03.01")); // the printed date is Edit3's
        form.SpeedButton2Click();
        form.SpeedButton2Click();
        QCOMPARE(form.Edit7->text(), QStringLiteral("2004.02.28"));
        form.Edit3->setText(QStringLiteral("いつか"));
        form.SpeedButton3Click(); // not a date: left alone
        QCOMPARE(form.Edit3->text(), QStringLiteral("いつか"));
        QCOMPARE(form.Texts().date, std::string("いつか"));
    }

    void previewIsThePageAsPrinted()
    {
        TPrintForm form(&f_.Main());
        form.Setup(child_);
        form.PageControl->setCurrentIndex(2);
        form.TrackBar->setValue(50);
        const QImage page = form.PreviewPage();
        QVERIFY(!page.isNull());
        QVERIFY(page.width() <= 265 && page.height() <= 361);
        // The red picture is half the page width wide and centred.
        int left = -1, right = -1;
        // The picture's top is at 10/26 of the height left over, so 10/26 of the whole height lies
        // inside it. On a page of 255 x 361 the picture is 127 x 84 with its top at (361 - 84) *
        // 10 / 26 = 106, and row 138 + 5 = 143 crosses it.
        const int y = page.height() * 10 / 26 + 5;
        for (int x = 0; x < page.width(); ++x)
            if (qRed(page.pixel(x, y)) > 200 && qGreen(page.pixel(x, y)) < 80) {
                if (left < 0) left = x;
                right = x;
            }
        QVERIFY(std::abs((right - left + 1) - page.width() / 2) <= 2);
        QVERIFY(std::abs(left - page.width() / 4) <= 2);
        QVERIFY(!form.Panel1->pixmap().isNull());
    }

    void okPrintsOnePageThroughThePrinterDialog()
    {
        const QString pdf = f_.Dir().path() + QStringLiteral("/page.pdf");
        // The handler is entered a second time while still inside the first call: Return presses
        // OK, which opens the printer dialog from within keyClick, and the last line accepts that
        // one. When keyClick returns, the print window has its result, and that is handed back.
        f_.Drive([&](QDialog& dialog) {
            if (dialog.objectName() == QStringLiteral("TPrintForm")) {
                auto& form = static_cast<TPrintForm&>(dialog);
                form.Printer()->setOutputFormat(QPrinter::PdfFormat);
                form.Printer()->setOutputFileName(pdf);
                form.PageControl->setCurrentIndex(1);
                form.Edit1->setText(QStringLiteral("春の旅行"));
                QTest::keyClick(&form, Qt::Key_Return);
                return form.result();
            }
            return int(QDialog::Accepted); // the printer dialog
        });
        f_.Main().Action(QStringLiteral("mPrint"))->trigger();
        QCOMPARE(f_.ShownNames(), (QStringList{QStringLiteral("TPrintForm"), QStringLiteral("PrintDialog")}));
        QVERIFY(QFile::exists(pdf));
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(20000));
        QVERIFY(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("春の旅行")));
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished(20000));
        // The newline after the 1 keeps a count such as 10 from matching.
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QStringLiteral("Pages:           1\n")));
    }

    void cancelledPrinterDialogPrintsNothing()
    {
        const QString pdf = f_.Dir().path() + QStringLiteral("/none.pdf");
        f_.Drive([&](QDialog& dialog) {
            if (dialog.objectName() == QStringLiteral("TPrintForm")) {
                auto& form = static_cast<TPrintForm&>(dialog);
                form.Printer()->setOutputFormat(QPrinter::PdfFormat);
                form.Printer()->setOutputFileName(pdf);
                form.Button1Click();
                return form.result();
            }
            return int(QDialog::Rejected);
        });
        f_.Main().Action(QStringLiteral("mPrint"))->trigger();
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(PeekSetting("PrintStyle", "Print"), std::string("0"));
    }

    void noImageWindowDoesNothing()
    {
        // With this flag the close is not held up by a question; processEvents then runs what the
        // close has queued before the print action is triggered.
        child_->closeWithoutAsking = true;
        child_->close();
        QCoreApplication::processEvents();
        f_.Main().Action(QStringLiteral("mPrint"))->trigger();
        QCOMPARE(f_.Shown(), 0);
    }
};

// A Q_OBJECT class declared in a .cpp file needs its moc output included below it, or the program
// does not link.
QTEST_MAIN(TPrintFormTest)
#include "TPrintForm_test.moc"
