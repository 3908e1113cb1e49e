// The batch window and the quick retouch commands that open it: the set-up each command makes,
// the run over a list (results under their names, the closing message, the counts), the resize
// settings' warnings, abort between files, existing results, and a read-only output folder.

#include <filesystem>
#include <sys/stat.h>

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include "widgets/RadioGroup.h"
#include "browser/TBatchJobForm.h"
#include "browser/batch_commands.h"
#include "imagekit/imgkit.h"
#include "tests/browser/browser_support.h"
#include "tests/support/ui_fixture.h"

namespace fs = std::filesystem;

namespace {

// The whole picture has one colour, so a test may read a single pixel and take it for the entire
// result.
ImageBlock Flat(int w, int h, Rgb c)
{
    return MakeDib24(w, h, c);
}

// The path is handed to Qt as UTF-8, which is what lets the Japanese folder names compare equal to
// the text shown in the form.
QString Q(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

} // namespace

// Qt Test runs the slots on one object, so the members below outlive a single test and init has to
// set them up again before the next.
class TBatchJobFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A check that fails in here makes Qt Test skip the test that would follow, so no test runs on
    // a half-filled folder.
    void init()
    {
        f_.Init();
        f_.AnswerMessagesWith(QMessageBox::Ok);
        folder_ = fs::path(f_.Dir().path().toStdString()) / "photos";
        fs::create_directory(folder_);
        // Without this the names of the previous test would stay in the list, because the object
        // is shared by the tests.
        files_.clear();
        for (const char* name : {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"}) {
            // Size and colour enter the expected values further down: grey 100 in
            // colourCorrectionResult, 6 x 4 in resizeByHeight, the enlargement and the quarter
            // turn.
            QVERIFY(ImgKitBmpFileSave(folder_ / name, Flat(6, 4, Rgb{100, 100, 100}), "", "", 0));
            files_ << Q(folder_ / name);
        }
    }
    void cleanup()
    {
        // The picker set in otherOutputFolder refers to a local of that test. Cleanup also runs
        // after a failed check, so no such picker is left behind for the next test.
        SetFolderPicker({});
        f_.Cleanup();
    }

    // An empty list is turned away before a form is made, whatever the mode: ten calls give ten
    // messages and no dialog.
    void nothingSelectedOpensNoWindow()
    {
        for (int mode = 0; mode < 10; ++mode)
            QCOMPARE(OpenBatchJob(f_.Main(), {}, Q(folder_), mode), int(QDialog::Rejected));
        QCOMPARE(f_.Shown(), 0);
        QCOMPARE(f_.Messages().size(), 10);
        // A message is compared as its text, a bar and the title of the box.
        QCOMPARE(f_.Messages().front(), QStringLiteral("画像が選択されていません|Kumirona"));
    }

    // Every command sets the job name, both folders, the settings area and its own mode panel.
    void eachCommandSetsUpItsJob()
    {
        for (const QuickRetouchCommand& c : QuickRetouchCommands()) {
            // Set inside the handler and tested after the call, so a command that opens no window
            // fails here instead of passing with nothing compared.
            bool checked = false;
            f_.Drive([&](QDialog& d) {
                // The cast is not checked at run time; it holds as long as OpenBatchJob shows no
                // other kind of dialog.
                auto& form = static_cast<TBatchJobForm&>(d);
                checked = true;
                // A failing QCOMPARE executes a bare return, which a lambda returning int does not
                // accept. The inner lambda returns nothing, so a failure leaves just that one and
                // the dialog still gets its result.
                [&] {
                    QCOMPARE(form.windowTitle(), QStringLiteral("選択された画像の一括処理"));
                    QCOMPARE(form.JobName->text(), QString::fromUtf8(c.jobName));
                    QCOMPARE(form.Mode(), c.mode);
                    QCOMPARE(form.SourceFolder->text(), Q(folder_));
                    QCOMPARE(form.TergetFolder->text(), Q(folder_ / "レタッチ後"));
                    QCOMPARE(form.FileCount->text(), QStringLiteral("3"));
                    // Modes 0 and 1 have nothing to set and show a caption in place of a panel;
                    // the loop below therefore starts at 2.
                    QCOMPARE(form.PanelCaption->text(),
                             c.mode <= 1 ? QStringLiteral("設定項目はありません") : QString());
                    for (int m = 2; m <= 9; ++m) {
                        auto* panel = form.findChild<QFrame*>(QStringLiteral("Panel_Mode%1").arg(m));
                        QVERIFY(panel);
                        // isVisibleTo tells whether the panel would show along with the form, so
                        // the answer does not depend on the form being on the screen.
                        QCOMPARE(panel->isVisibleTo(&form), m == c.mode);
                    }
                    QVERIFY(form.OKButton->isEnabled());
                    QVERIFY(!form.AbortButton->isEnabled());
                }();
                return int(QDialog::Rejected);
            });
            OpenBatchJob(f_.Main(), files_.mid(0, 3), Q(folder_), c.mode);
            QVERIFY(checked);
            // A failure in the nested lambda is recorded but does not leave this function, so the
            // loop has to stop itself.
            if (QTest::currentTestFailed()) return;
        }
        // Names do not follow the mode numbers: mode 2 belongs to R1. Commands are therefore
        // looked up by mode.
        QVERIFY(QuickRetouchFor(2).mode == 2 && QString::fromUtf8(QuickRetouchFor(2).name) == QStringLiteral("R1"));
        // Cancelled every time: nothing written, no folder made.
        QVERIFY(!fs::exists(folder_ / "レタッチ後"));
    }

    // The form is built without SetupJob, so these are the values of the controls before a job
    // touches them. Other tests lean on them, for instance resizeByHeight on item 0 of
    // RadioGroup2.
    void defaultsOfTheModePanels()
    {
        TBatchJobForm form(nullptr);
        QCOMPARE(form.RadioGroup1->ItemIndex(), 0);
        QCOMPARE(form.RadioGroup2->ItemIndex(), 0);
        QCOMPARE(form.RadioGroup3->ItemIndex(), 0);
        for (RadioGroup* g : {form.RadioGroup4, form.RadioGroup5, form.RadioGroup6, form.RadioGroup7}) {
            QCOMPARE(g->ItemIndex(), 1);
            QCOMPARE(g->Count(), 4);
        }
        QCOMPARE(form.TrackBar1->minimum(), 1);
        QCOMPARE(form.TrackBar1->maximum(), 16);
        QCOMPARE(form.TrackBar1->value(), 8);
        for (QCheckBox* b : {form.CheckBox1, form.CheckBox2, form.CheckBox3, form.CheckBox4}) QVERIFY(!b->isChecked());
        for (QLineEdit* e : {form.Edit1, form.Edit2, form.Edit3, form.Edit4}) QVERIFY(e->text().isEmpty());
        // The position of a button is its meaning: item 3 of RadioGroup2 is the long side, the
        // same 3 that the resize warnings use as their way.
        QCOMPARE(form.RadioGroup1->Button(4)->text(), QStringLiteral("上下反転"));
        QCOMPARE(form.RadioGroup2->Button(3)->text(), QStringLiteral("縦横のうち長辺を指定寸法にする"));
    }

    // Saturation on three images of a folder without the output folder: made, three results
    // under their own names, the closing message, the window closed.
    void runWritesEveryResultIntoANewFolder()
    {
        // The handler presses OK itself. The run is finished when OKButtonClick returns, and
        // d.result() hands on the Accepted that the form has set.
        f_.Drive([](QDialog& d) {
            static_cast<TBatchJobForm&>(d).OKButtonClick();
            return d.result();
        });
        QCOMPARE(OpenBatchJob(f_.Main(), files_.mid(0, 3), Q(folder_), 7), int(QDialog::Accepted));
        const fs::path out = folder_ / "レタッチ後";
        QCOMPARE(FileCount(out), 3);
        for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) QVERIFY(fs::exists(out / name));
        QCOMPARE(f_.Messages(), QStringList{QStringLiteral("一括処理が終了しました|Kumirona")});
    }

    // The window's results are the batch job's: "赤み" at 16 shifts red 18, green -9, blue 0 per
    // cent, so grey 100 becomes red 100 + 155 x 18 / 100 = 127, green 100 - 100 x 9 / 100 = 91.
    void colourCorrectionResult()
    {
        TBatchJobForm form(nullptr);
        form.SetupJob(QStringLiteral("色補正"), Q(folder_), Q(folder_ / "out"), files_.mid(0, 1), 5);
        form.CheckBox3->setChecked(true);
        // 16 is the top of the slider's range of 1 to 16, and the percentages in the comment above
        // belong to this position.
        form.TrackBar1->setValue(16);
        form.OKButtonClick();
        const ImageBlock result = ImgKitFileLoad(folder_ / "out" / "a.bmp", "", "");
        QVERIFY(result);
        // 155 x 18 / 100 is 27.9 and is cut to 27, which gives 127; rounding would give 128. Blue
        // has a shift of 0 and stays at 100.
        QCOMPARE(PixelAt(result, 2, 2), (Rgb{127, 91, 100}));
        QCOMPARE(form.DoneCount->text(), QStringLiteral("1"));
        QCOMPARE(form.YetCount->text(), QString()); // "###": zero shows as nothing
        QVERIFY(form.DoingFileName->text().isEmpty());
    }

    void conversionNamesAndUnwritableExtensions()
    {
        QVERIFY(ImgKitPngFileSave(folder_ / "g.png", Flat(4, 4, Rgb{1, 2, 3}), "", "", 0));
        {
            TBatchJobForm form(nullptr);
            form.SetupJob(QStringLiteral("画像ファイル形式の変換"), Q(folder_), Q(folder_ / "out"),
                          {files_[0], Q(folder_ / "g.png")}, 4);
            // Item 2 is TIFF. Both sources, one BMP and one PNG, keep their base name and get the
            // extension .tif.
            form.RadioGroup3->SetItemIndex(2);
            form.OKButtonClick();
        }
        QVERIFY(fs::exists(folder_ / "out" / "a.tif"));
        QVERIFY(fs::exists(folder_ / "out" / "g.tif"));
        {
            TBatchJobForm form(nullptr);
            // Mode 0 keeps the source's name, so the result would have to be g.png. Converting to
            // PNG is another path, tried in newFormatsAndFailedSteps.
            form.SetupJob(QStringLiteral("輝度・コントラスト自動補正"), Q(folder_), Q(folder_ / "auto"),
                          {Q(folder_ / "g.png")}, 0);
            form.OKButtonClick();
        }
        // The folder is made even though no result reaches it, so it takes the count to show that
        // nothing was written.
        QVERIFY(fs::exists(folder_ / "auto"));
        QCOMPARE(FileCount(folder_ / "auto"), 0); // read, processed, and no writer for ".png"
    }

    // Each row fills a field that its way does not read. Going by these rows and the resize tests,
    // Edit1 is the height, Edit2 the width, Edit3 the long side and Edit4 the percentage. The
    // "both" row puts its text in Edit1 and has it replaced in the test.
    void resizeWarningsKeepTheWindowOpen_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("warning");
        QTest::newRow("height") << 0 << "Edit2"
                                << "縦の長さを指定してください";
        QTest::newRow("width") << 1 << "Edit1"
                               << "横の長さを指定してください";
        QTest::newRow("both") << 2 << "Edit1"
                              << "縦と横の長さを指定してください";
        QTest::newRow("long side") << 3 << "Edit4"
                                   << "長辺の寸法を指定してください";
        QTest::newRow("ratio") << 4 << "Edit3"
                               << "寸法比（％）を指定してください";
    }
    void resizeWarningsKeepTheWindowOpen()
    {
        QFETCH(int, way);
        QFETCH(QString, field);
        QFETCH(QString, warning);
        TBatchJobForm form(nullptr);
        form.SetupJob(QStringLiteral("画像の拡大・縮小"), Q(folder_), Q(folder_ / "out"), files_, 3);
        form.RadioGroup2->SetItemIndex(way);
        form.findChild<QLineEdit*>(field)->setText(QStringLiteral("480"));          // another way's field
        // For way 2 this replaces the 480 just entered, so the height reads as 0 and the width is
        // empty. For the other ways the field gets its own text back.
        form.Edit1->setText(way == 2 ? QStringLiteral("abc") : form.Edit1->text()); // no leading digits: 0
        form.OKButtonClick();
        QCOMPARE(f_.Messages(), QStringList{warning + QStringLiteral("|Kumirona")});
        QVERIFY(form.OKButton->isEnabled() && form.CancelButton->isEnabled() && form.Button1->isEnabled());
        QVERIFY(!form.AbortButton->isEnabled());
        // The settings are checked before the output folder is made, so a refused run leaves no
        // trace on the disk.
        QVERIFY(!fs::exists(folder_ / "out"));
        QCOMPARE(form.result(), 0); // still open
    }

    void resizeByHeight()
    {
        TBatchJobForm form(nullptr);
        // RadioGroup2 is left at item 0, which takes the height from Edit1 and derives the width
        // from the proportions of the picture.
        form.SetupJob(QStringLiteral("画像の拡大・縮小"), Q(folder_), Q(folder_ / "out"), files_.mid(0, 1), 3);
        form.Edit1->setText(QStringLiteral("2px")); // the leading number counts
        form.OKButtonClick();
        ImgKitFileInfo info;
        QVERIFY(ImgKitFileType(folder_ / "out" / "a.bmp", info));
        QCOMPARE(info.width, 3); // trunc(6 x 2 / 4)
        QCOMPARE(info.height, 2);
    }

    // Abort after the second of five images: two results, the message, 2 done and 3 left.
    void abortBetweenFiles()
    {
        TBatchJobForm form(nullptr);
        form.SetupJob(QStringLiteral("ガンマ補正"), Q(folder_), Q(folder_ / "out"), files_, 6);
        QVector<bool> abortEnabled;
        // The slot runs inside OKButtonClick, after an image is done and before the next one
        // starts. That makes it the place to look at the buttons during a run and to ask for the
        // abort.
        connect(&form, &TBatchJobForm::ImageDone, &form, [&](int index) {
            abortEnabled << (form.AbortButton->isEnabled() && !form.OKButton->isEnabled() &&
                             !form.CancelButton->isEnabled() && !form.Button1->isEnabled());
            // The index counts from 0, so 1 is the second image; the third is not begun.
            if (index == 1) form.AbortButtonClick();
        });
        form.OKButtonClick();
        QCOMPARE(FileCount(folder_ / "out"), 2);
        QVERIFY(fs::exists(folder_ / "out" / "a.bmp") && fs::exists(folder_ / "out" / "b.bmp"));
        QCOMPARE(f_.Messages(), QStringList{QStringLiteral("一括処理を中断しました|Kumirona")});
        QCOMPARE(form.DoneCount->text(), QStringLiteral("2"));
        QCOMPARE(form.YetCount->text(), QStringLiteral("3"));
        // Two entries also prove that the signal came twice and not a third time after the abort.
        QCOMPARE(abortEnabled, (QVector<bool>{true, true}));
        // An aborted run closes the window as a finished one does, unlike a resize warning, which
        // leaves the result at 0.
        QCOMPARE(form.result(), int(QDialog::Accepted));
    }

    // Results that exist already: one question with the count; No keeps them, Yes replaces them.
    void existingResultsAskOncePerRun()
    {
        const fs::path out = folder_ / "out";
        fs::create_directory(out);
        // Plain text under the names of two coming results: if it is still there afterwards, the
        // file was not replaced. c.bmp is left free.
        WriteBytes(out / "a.bmp", "mine");
        WriteBytes(out / "b.bmp", "mine too");
        f_.AnswerMessagesWith(QMessageBox::No);
        {
            TBatchJobForm form(nullptr);
            form.SetupJob(QStringLiteral("輝度調整"), Q(folder_), Q(out), files_.mid(0, 3), 8);
            form.OKButtonClick();
        }
        QCOMPARE(f_.Messages().size(), 2);
        // The question comes first and names the two files found; the closing message follows and
        // counts the same two as not processed.
        QVERIFY(f_.Messages()[0].contains(QStringLiteral(" 2 枚")));
        QVERIFY(
            f_.Messages()[1].startsWith(QStringLiteral("一括処理が終了しました\n処理しなかった画像が 2 枚あります")));
        QCOMPARE(ReadBytes(out / "a.bmp"), std::string("mine"));
        QCOMPARE(ReadBytes(out / "b.bmp"), std::string("mine too"));
        QVERIFY(fs::exists(out / "c.bmp"));

        f_.ClearMessages();
        f_.AnswerMessagesWith(QMessageBox::Yes);
        {
            TBatchJobForm form(nullptr);
            form.SetupJob(QStringLiteral("輝度調整"), Q(folder_), Q(out), files_.mid(0, 3), 8);
            form.OKButtonClick();
        }
        // Now three exist, because the first run wrote c.bmp.
        QVERIFY(f_.Messages()[0].contains(QStringLiteral(" 3 枚")));
        QCOMPARE(f_.Messages()[1], QStringLiteral("一括処理が終了しました|Kumirona"));
        // The file held the text "mine" before, so loading it as a picture shows that it was
        // replaced.
        QVERIFY(ImgKitFileLoad(out / "a.bmp", "", ""));
    }

    // A read-only output folder: every write fails, the message says so, nothing is lost.
    void readOnlyOutputFolderFailsCleanly()
    {
        const fs::path out = folder_ / "locked";
        fs::create_directory(out);
        // An existing file sends the run through the question as well, and shows that a
        // replacement that fails leaves the old contents alone.
        WriteBytes(out / "a.bmp", "keep me");
        ::chmod(out.c_str(), 0555);
        f_.AnswerMessagesWith(QMessageBox::Yes);
        {
            // Permission bits do not hold back root, so the run has to happen while this object
            // lives. The block ends before the folder is made writable again.
            PermissionsApply asUser;
            TBatchJobForm form(nullptr);
            form.SetupJob(QStringLiteral("コントラスト調整"), Q(folder_), Q(out), files_.mid(0, 2), 9);
            form.OKButtonClick();
        }
        ::chmod(out.c_str(), 0755);
        // The folder is writable again before the first check, because a failing check returns at
        // once and would leave a locked folder to the cleanup.
        QCOMPARE(f_.Messages().last(),
                 QStringLiteral("一括処理が終了しました\n保存できなかった画像が 2 枚あります|Kumirona"));
        QCOMPARE(FileCount(out), 1);
        QCOMPARE(ReadBytes(out / "a.bmp"), std::string("keep me"));
        QVERIFY(ImgKitFileLoad(folder_ / "b.bmp", "", ""));
    }

    // PNG, WebP and JPEG XL among the conversion's formats; a step that fails (here, out of memory while
    // enlarging) writes nothing, and a result saved without its metadata is written; both are
    // counted in the closing message.
    void newFormatsAndFailedSteps()
    {
        // Items 3, 4 and 5 are PNG, WebP and JPEG XL; the three results share a folder because
        // their extensions differ.
        for (int item : {3, 4, 5}) {
            TBatchJobForm form(nullptr);
            form.SetupJob(QStringLiteral("画像ファイル形式の変換"), Q(folder_), Q(folder_ / "conv"), files_.mid(0, 1),
                          4);
            form.RadioGroup3->SetItemIndex(item);
            form.OKButtonClick();
        }
        ImgKitFileInfo info;
        QVERIFY(ImgKitFileType(folder_ / "conv" / "a.png", info));
        QCOMPARE(info.format, std::string("PNG"));
        QVERIFY(ImgKitFileType(folder_ / "conv" / "a.webp", info));
        QCOMPARE(info.format, std::string("WebP"));
        QVERIFY(ImgKitFileType(folder_ / "conv" / "a.jxl", info));
        QCOMPARE(info.format, std::string("JPEG XL"));
        // The three conversions above have left their closing messages, and the comparison below
        // expects just one.
        f_.ClearMessages();
        {
            TBatchJobForm form(nullptr);
            form.SetupJob(QStringLiteral("画像の拡大・縮小"), Q(folder_), Q(folder_ / "big"), files_.mid(0, 2), 3);
            form.RadioGroup2->SetItemIndex(4);
            // Item 4 is the ratio, read from Edit4 in per cent: 1000 turns 6 x 4 into 60 x 40.
            form.Edit4->setText(QStringLiteral("1000"));
            // At three bytes a pixel the source takes 72 bytes plus row padding and the
            // enlargement 7200, so 4000 lies between the two.
            ImgKitSetAllocationLimitForTesting(4000); // reads 6 x 4, cannot make 60 x 40
            form.OKButtonClick();
            // The limit is not part of the form. Left in place, it would also hit the images made
            // after this block.
            ImgKitSetAllocationLimitForTesting(0);
        }
        QCOMPARE(f_.Messages(),
                 QStringList{QStringLiteral(
                     "一括処理が終了しました\n処理できなかったため保存しなかった画像が 2 枚あります|Kumirona")});
        QCOMPARE(FileCount(folder_ / "big"), 0);

        f_.ClearMessages();
        QVERIFY(WriteTiffWithOversizedXmp(folder_ / "tags.tif"));
        {
            TBatchJobForm form(nullptr);
            form.SetupJob(QStringLiteral("画像ファイル形式の変換"), Q(folder_), Q(folder_ / "tags"),
                          {files_[0], Q(folder_ / "tags.tif")}, 4);
            form.OKButtonClick();
        }
        // Two images are converted and one is counted: a.bmp carries no XMP that could be refused,
        // while tags.tif does. Both files are written all the same.
        QCOMPARE(f_.Messages(),
                 QStringList{QStringLiteral(
                     "一括処理が終了しました\n撮影情報を書き込めずに保存した画像が 1 枚あります|Kumirona")});
        QCOMPARE(FileCount(folder_ / "tags"), 2);
    }

    void otherOutputFolder()
    {
        TBatchJobForm form(nullptr);
        form.SetupJob(QStringLiteral("画像の回転・反転"), Q(folder_), Q(folder_ / "レタッチ後"), files_.mid(0, 1), 2);
        QString asked;
        SetFolderPicker([&](QWidget*, const QString& title) {
            asked = title;
            // An empty path is how the picker reports a cancelled choice.
            return QString();
        });
        form.Button1Click();
        QCOMPARE(asked, QStringLiteral("処理済画像の格納フォルダーの選択"));
        QCOMPARE(form.TergetFolder->text(), Q(folder_ / "レタッチ後")); // cancelled: kept
        SetFolderPicker([&](QWidget*, const QString&) { return Q(folder_ / "turned"); });
        form.Button1Click();
        QCOMPARE(form.TergetFolder->text(), Q(folder_ / "turned"));
        form.OKButtonClick();
        ImgKitFileInfo info;
        QVERIFY(ImgKitFileType(folder_ / "turned" / "a.bmp", info));
        // Item 0 of the rotation panel is a quarter turn, so 6 x 4 comes out as 4 x 6, in the
        // folder chosen last.
        QCOMPARE(info.width, 4);
        QCOMPARE(info.height, 6);
    }

private:
    UiFixture f_;
    // Source folder of the jobs; the tests put their output folders inside it.
    fs::path folder_;
    QStringList files_;
};

// Q_OBJECT is used in a source file here, so the generated .moc file has to be included below the
// class or the program does not link.
QTEST_MAIN(TBatchJobFormTest)
#include "TBatchJobForm_test.moc"
