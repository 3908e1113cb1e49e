/*
 * Drives the options dialog as a user would and checks what it leaves behind. A typical test seeds
 * the settings store, builds the form, calls FormShow() to load the controls, changes them, and
 * ends with bOKClick() or Escape. Results are then checked in two places that can differ: the
 * in-memory Settings() and the stored strings. Both outlive the form, so init() resets them
 * between tests.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "widgets/RadioGroup.h"
#include "app/TOptionForm.h"
#include "services/settings_store.h"
#include "imagekit/raw_decode.h"

// Qt Test runs each private slot here as a test, except init(), which it calls before every one of
// them.
class TOptionFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A fresh folder and a default GlobalSettings keep one test's values from reaching the next.
    // Assigning dir_ deletes the previous folder, so the settings location has to be moved to the
    // new one right after.
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        SetSettingsLocation(dir_->path().toStdString());
        SetProgramFolder("/opt/kumirona/");
        Settings() = GlobalSettings{};
    }

    // The stored 9 comes up as 5 both in the radio group and in memory. The limit belongs to
    // loading: okWritesEveryControlBack picks 7 in the group and gets 7 stored.
    void storedUndoDepthShowsAsFive()
    {
        WriteSetting("UndoDepth", "9");
        TOptionForm form(nullptr);
        form.FormShow();
        QCOMPARE(form.rgUndo->ItemIndex(), 5);
        QCOMPARE(Settings().UndoDepth, 5);
    }

    void okWritesEveryControlBack()
    {
        TOptionForm form(nullptr);
        form.FormShow();
        form.tbJpegQuality->setValue(55);
        form.rgUndo->SetItemIndex(7);
        form.seUndoSteps->setValue(40);
        form.cbColor->setChecked(true);
        // setChecked() does not emit clicked, so the click handler is called by hand. The slider
        // is set afterwards because a handler of this kind may reset it, as cbGMClick() does with
        // its own slider.
        form.cbColorClick();
        form.tbIPR->setValue(-12);
        form.edSusieFolder->setText(QStringLiteral("/tmp/プラグイン"));
        form.bOKClick();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(Settings().UndoDepth, 7);
        QCOMPARE(ReadSetting("UndoDepth", ""), std::string("7"));
        QCOMPARE(ReadSetting("UndoSteps", ""), std::string("40"));
        QCOMPARE(ReadSetting("JpegQuality", ""), std::string("55"));
        QCOMPARE(ReadSetting("ColorInIppatsu", ""), std::string("1"));
        QCOMPARE(ReadSetting("ColorInIppatsuR", ""), std::string("-12"));
        QCOMPARE(ReadSetting("SusiePluginPath", ""), std::string("/tmp/プラグイン"));
    }

    // The language is shown as stored (a bad value clamped) and written back on OK.
    void languageChoiceIsStored()
    {
        // Three entries give indexes 0 to 2, so the stored 7 is clamped to 2.
        WriteSetting("Language", "7");
        TOptionForm form(nullptr);
        form.FormShow();
        auto* box = form.findChild<QComboBox*>(QStringLiteral("cbLanguage"));
        // findChild() returns null when no child has that object name, so this stops the test
        // before box is dereferenced.
        QVERIFY(box);
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->itemText(0), QStringLiteral("自動"));
        QCOMPARE(box->itemText(2), QStringLiteral("English"));
        QCOMPARE(box->currentIndex(), 2);
        box->setCurrentIndex(1);
        form.bOKClick();
        QCOMPARE(ReadSetting("Language", ""), std::string("1"));
    }

    // The raw page: shown from the settings, written back and handed to the kit on OK.
    void rawPageIsRememberedAndApplied()
    {
        WriteSetting("RawBrightness", "150");
        WriteSetting("RawWhiteBalance", "2");
        TOptionForm form(nullptr);
        form.FormShow();
        // indexOf() needs the page widget itself, so the check box must stay a direct child of its
        // page. With another widget between them it would return -1 and the tab text would be
        // empty.
        QCOMPARE(form.PageControl1->tabText(form.PageControl1->indexOf(form.cbRawHalfSize->parentWidget())),
                 QStringLiteral("RAW 現像"));
        QCOMPARE(form.tbRawBright->value(), 150);
        QCOMPARE(form.rgRawWhiteBalance->ItemIndex(), 2);
        // RawHighlight was not seeded, so 0 is its default.
        QCOMPARE(form.rgRawHighlight->ItemIndex(), 0);
        form.rgRawWhiteBalance->SetItemIndex(1);
        form.rgRawHighlight->SetItemIndex(2);
        form.tbRawBright->setValue(80);
        form.cbRawHalfSize->setChecked(true);
        form.bOKClick();
        QCOMPARE(ReadSetting("RawWhiteBalance", ""), std::string("1"));
        QCOMPARE(ReadSetting("RawHighlight", ""), std::string("2"));
        QCOMPARE(ReadSetting("RawBrightness", ""), std::string("80"));
        QCOMPARE(ReadSetting("RawHalfSize", ""), std::string("1"));
        const ImgKitRawOptions o = ImgKitCurrentRawOptions();
        QCOMPARE(o.whiteBalance, 1);
        QCOMPARE(o.highlight, 2);
        QCOMPARE(o.brightness, 80);
        QVERIFY(o.halfSize);
        // init() does not reset the kit's options, so the defaults are put back here for later
        // tests.
        ImgKitSetRawOptions({});
    }

    // Lossless JPEG turns are on by default; trimming is offered only with them, and both are kept.
    void losslessJpegBoxes()
    {
        TOptionForm form(nullptr);
        form.FormShow();
        QVERIFY(form.cbJpegLossless->isChecked());
        QVERIFY(!form.cbJpegLosslessTrim->isChecked());
        QVERIFY(form.cbJpegLosslessTrim->isEnabled());
        QCOMPARE(form.cbJpegLossless->text(), QStringLiteral("JPEG を無劣化で回転・反転・切り抜き"));
        form.cbJpegLosslessTrim->setChecked(true);
        form.cbJpegLossless->setChecked(false);
        // Switching lossless off disables the trim box but leaves its tick, which is why "1" is
        // still stored for it below.
        QVERIFY(!form.cbJpegLosslessTrim->isEnabled());
        form.bOKClick();
        QCOMPARE(ReadSetting("JpegLossless", ""), std::string("0"));
        QCOMPARE(ReadSetting("JpegLosslessTrim", ""), std::string("1"));
        QCOMPARE(Settings().JpegLossless, 0);
    }

    // The wallpaper page shows and keeps the command the wallpaper message sends the user to.
    void wallpaperPageHoldsTheWallpaperCommand()
    {
        WriteSetting("WallpaperCommand", "feh --bg-center %f");
        TOptionForm form(nullptr);
        form.FormShow();
        auto* edit = form.findChild<QLineEdit*>(QStringLiteral("edWallpaperCommand"));
        QVERIFY(edit);
        QCOMPARE(form.PageControl1->tabText(form.PageControl1->indexOf(edit->parentWidget())),
                 QStringLiteral("壁紙作成"));
        QCOMPARE(edit->text(), QStringLiteral("feh --bg-center %f"));
        // The outer spaces must be trimmed on saving, while the inner space, the quotes and %f
        // stay as typed.
        edit->setText(QStringLiteral("  my-setter \"%f\"  "));
        form.bOKClick();
        QCOMPARE(PeekSetting("WallpaperCommand"), std::string("my-setter \"%f\""));
    }

    // With nothing stored, the edit shows the program folder set in init(). Saving that must leave
    // the setting empty, so that the default can follow the program folder instead of being fixed
    // to one path.
    void defaultPluginFolderIsShownAndStaysTheDefault()
    {
        TOptionForm form(nullptr);
        form.FormShow();
        QCOMPARE(form.edSusieFolder->text(), QStringLiteral("/opt/kumirona/"));
        form.bOKClick();
        QCOMPARE(PeekSetting("SusiePluginPath"), std::string()); // not the folder it stands for
        TOptionForm again(nullptr);
        again.FormShow();
        again.edSusieFolder->setText(QStringLiteral("/tmp/プラグイン"));
        again.SpeedButton6Click(); // "リセット"
        again.bOKClick();
        QCOMPARE(PeekSetting("SusiePluginPath"), std::string());
    }

    void cancelRestoresTheKeptValues()
    {
        WriteSetting("JpegQuality", "80");
        TOptionForm form(nullptr);
        form.FormShow();
        QCOMPARE(form.stJpegQuality->text(), QStringLiteral("80"));
        form.tbJpegQuality->setValue(40);
        form.tbAutoParam->setValue(20);
        // Values that changed while the dialog was open (a command reading its controls, say)
        // go back to what they were when it opened.
        Settings().JpegQuality = 40;
        Settings().AutoScaleParam = 20;
        Settings().Disp8BitSupportsPalette = 1;
        // The dialog itself writes nothing until OK; Escape runs Cancel.
        QTest::keyClick(&form, Qt::Key_Escape);
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QCOMPARE(Settings().JpegQuality, 80);
        // Neither this value nor the palette flag was seeded, so 5 and 0 are the defaults in force
        // when the dialog opened.
        QCOMPARE(Settings().AutoScaleParam, 5);
        QCOMPARE(Settings().Disp8BitSupportsPalette, 0);
        QCOMPARE(ReadSetting("JpegQuality", ""), std::string("80"));
    }

    // The undo depths read 0 to 9 from left to right in one row.
    void undoDepthsRunInReadingOrder()
    {
        TOptionForm form(nullptr);
        form.FormShow();
        // Hidden widgets may not have their final geometry, so the undo page is made current and
        // the form shown before positions are compared.
        form.PageControl1->setCurrentIndex(4);
        form.show();
        for (int i = 1; i < form.rgUndo->Count(); ++i) {
            QCOMPARE(form.rgUndo->Button(i)->y(), form.rgUndo->Button(0)->y());
            QVERIFY(form.rgUndo->Button(i)->x() > form.rgUndo->Button(i - 1)->x());
        }
        // The JPEG quality's number sits right beside its slider.
        form.PageControl1->setCurrentIndex(0);
        // Both x() values are relative to the parent, so they compare only while slider and number
        // share one. A slider at 10 with width 200 and a number at 230 leave a gap of 20.
        QVERIFY(form.stJpegQuality->x() - (form.tbJpegQuality->x() + form.tbJpegQuality->width()) < 40);
    }

    void checkBoxesGovernTheirTrackBars()
    {
        WriteSetting("GammaInIppatsu", "1");
        WriteSetting("GammaInIppatsuParam", "150");
        TOptionForm form(nullptr);
        form.FormShow();
        QVERIFY(form.tbIPGM->isEnabled());
        QCOMPARE(form.tbIPGM->value(), 150); // the stored position wins over the reset
        // Nothing was stored for this slider's check box, so it starts unticked and the slider
        // disabled.
        QVERIFY(!form.tbIPR->isEnabled());
        form.cbGM->setChecked(false);
        form.cbGMClick();
        QVERIFY(!form.tbIPGM->isEnabled());
        form.cbGM->setChecked(true);
        form.cbGMClick();
        // Ticking the box again resets the slider to 100, dropping the loaded 150.
        QCOMPARE(form.tbIPGM->value(), 100);
        QCOMPARE(form.stIPGM->text(), QStringLiteral("100"));
    }

    void quickButtonsAndReset()
    {
        TOptionForm form(nullptr);
        form.FormShow();
        QTest::mouseClick(form.findChild<QWidget*>(QStringLiteral("SpeedButton1")), Qt::LeftButton);
        QCOMPARE(form.tbJpegQuality->value(), 50);
        QTest::mouseClick(form.findChild<QWidget*>(QStringLiteral("SpeedButton3")), Qt::LeftButton);
        QCOMPARE(form.tbJpegQuality->value(), 90);
        // The edit already shows the default folder, so it is emptied first to prove that the
        // reset fills it.
        form.edSusieFolder->clear();
        form.SpeedButton6Click();
        QCOMPARE(form.edSusieFolder->text(), QStringLiteral("/opt/kumirona/"));
    }

    // A number out of range and text that is no number must both end in a usable position: 5000
    // becomes 100, and "abc" becomes 1.
    void corruptStoredValuesAreClamped()
    {
        WriteSetting("JpegQuality", "5000");
        WriteSetting("IppatsuAContrast", "abc");
        TOptionForm form(nullptr);
        form.FormShow();
        QCOMPARE(form.tbJpegQuality->value(), 100);
        QCOMPARE(form.tbIP1->value(), 1);
    }

private:
    // Held by pointer so that init() can replace it; QTemporaryDir removes its folder when
    // destroyed.
    std::unique_ptr<QTemporaryDir> dir_;
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TOptionFormTest)
#include "TOptionForm_test.moc"
