// The rename rule dialog and serial renaming: defaults and the preview, the dialog memory
// "RenameRule", refused common parts, the renames with their thumbnails, taken names reported
// and skipped with nothing lost, and Cancel.

#include <filesystem>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QTest>

#include "widgets/RadioGroup.h"
#include "browser/TRenameRule.h"
#include "browser/batch_commands.h"
#include "tests/browser/browser_support.h"
#include "tests/support/ui_fixture.h"

namespace fs = std::filesystem;

namespace {

// fromStdString reads its bytes as UTF-8, so the path's narrow form has to be UTF-8 for names
// outside ASCII to survive.
QString Q(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

} // namespace

// The tests work either on the dialog alone or through SerialRename, which opens the dialog itself
// and is steered by the callback given to Drive.
class TRenameRuleTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        f_.Init();
        // Message boxes are answered at once, so refusals and reports do not stop the run; their
        // texts can still be read from Messages.
        f_.AnswerMessagesWith(QMessageBox::Ok);
        folder_ = fs::path(f_.Dir().path().toStdString()) / "photos";
        thumbs_ = fs::path(f_.Dir().path().toStdString()) / "cache";
        fs::create_directory(folder_);
        fs::create_directory(thumbs_);
        // The test object is shared by all slots, so without clearing, the lists would grow by
        // three paths with each test.
        images_.clear();
        thumbnails_.clear();
        for (const char* name : {"p.jpg", "q.JPG", "r.bmp"}) {
            // Each file contains its own original name, so after a rename the content shows which
            // image ended up under which name.
            WriteBytes(folder_ / name, std::string("image ") + name);
            // The thumbnail takes the image's name without its extension: q.JPG goes with q.sam.
            // Both lists are filled in step, so one index means one pair.
            const fs::path thumb = thumbs_ / (fs::path(name).stem().string() + ".sam");
            WriteBytes(thumb, std::string("thumb ") + name);
            images_ << Q(folder_ / name);
            thumbnails_ << Q(thumb);
        }
    }
    void cleanup() { f_.Cleanup(); }

    void defaultsAndPreview()
    {
        TRenameRule dialog(nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("連番ルール"));
        QCOMPARE(dialog.Edit->text(), QStringLiteral("ImageFile"));
        QCOMPARE(dialog.RadioGroup->ItemIndex(), 2);
        QCOMPARE(dialog.RadioGroup->Count(), 4);
        QCOMPARE(dialog.Edit1->text(), QStringLiteral("1"));
        dialog.SetFirstImage(Q(folder_ / "q.JPG"));
        // Index 2 pads the number to three digits, and the extension keeps the capitals of the
        // first image.
        QVERIFY(dialog.Preview->text().endsWith(QStringLiteral("ImageFile001.JPG")));
        dialog.Edit1->setText(QStringLiteral("998"));
        dialog.RadioGroup->SetItemIndex(0);
        // After the digits are changed the preview is asked for explicitly; the change of the
        // common part below shows up without such a call.
        dialog.UpdatePreview();
        // With index 0 the number 998 is still written in full: the digits set a least width and
        // cut nothing off.
        QVERIFY(dialog.Preview->text().endsWith(QStringLiteral("ImageFile998.JPG")));
        dialog.Edit->setText(QStringLiteral("a/b"));
        QCOMPARE(dialog.Preview->text(), QStringLiteral("共通部分に「/」は使えません"));
    }

    void fieldsShowTheFirstNames()
    {
        TRenameRule dialog(nullptr);
        dialog.SetImages(images_);
        // {name} stands for each image's old name without extension, so p, q and r keep their
        // names in front of the running number.
        dialog.Edit->setText(QStringLiteral("{name}_"));
        QCOMPARE(dialog.Preview->text(),
                 QStringLiteral("最初の画像の新しい名前: p_001.jpg\n続く名前: q_002.JPG、r_003.bmp"));
        dialog.Edit->setText(QStringLiteral("{size}_"));
        QVERIFY(dialog.Preview->text().contains(QStringLiteral("「{size}」は使えません")));
        dialog.Button1Click();
        QCOMPARE(dialog.result(), 0);
    }

    void refusedCommonPartKeepsTheDialogOpen()
    {
        TRenameRule dialog(nullptr);
        // This text begins with a dot and also contains a slash; the message expected is the one
        // for the slash, so that rule is tested first.
        dialog.Edit->setText(QStringLiteral("../x"));
        dialog.Button1Click();
        QCOMPARE(f_.Messages(), QStringList{QStringLiteral("共通部分に「/」は使えません|Kumirona")});
        QCOMPARE(dialog.result(), 0);
        // A refused rule is not remembered either, so the next dialog does not open with it.
        QVERIFY(Memory("RenameRule").isEmpty());
        // ".." would make hidden files.
        f_.ClearMessages();
        dialog.Edit->setText(QStringLiteral(".."));
        dialog.Button1Click();
        QCOMPARE(f_.Messages(),
                 QStringList{QStringLiteral("共通部分を「.」で始めると隠しファイルになるため使えません|Kumirona")});
        QCOMPARE(dialog.result(), 0);
    }

    void memoryIsStoredByEitherButtonAndLoaded()
    {
        {
            TRenameRule dialog(nullptr);
            dialog.Edit->setText(QStringLiteral("旅行"));
            dialog.RadioGroup->SetItemIndex(1);
            dialog.Edit1->setText(QStringLiteral("7"));
            // Escape rejects the dialog, yet the values are stored all the same.
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        // The memory holds the common part, the index of the digits and the start number,
        // separated by commas.
        QCOMPARE(Memory("RenameRule"), QStringLiteral("旅行,1,7"));
        TRenameRule again(nullptr);
        QCOMPARE(again.Edit->text(), QStringLiteral("旅行"));
        QCOMPARE(again.RadioGroup->ItemIndex(), 1);
        QCOMPARE(again.Edit1->text(), QStringLiteral("7"));
        again.Edit1->setText(QStringLiteral("8"));
        QTest::keyClick(again.Edit1, Qt::Key_Return);
        QCOMPARE(again.result(), int(QDialog::Accepted));
        QCOMPARE(Memory("RenameRule"), QStringLiteral("旅行,1,8"));
        // Index 9 is beyond the four choices, so loading brings it down to the last one, 3.
        SetMemory("RenameRule", "x,9,1");
        TRenameRule clamped(nullptr);
        QCOMPARE(clamped.RadioGroup->ItemIndex(), 3);
    }

    // Start 998 with 3 digits: ImageFile998, ImageFile999, ImageFile1000, extensions kept, each
    // thumbnail following its image in its own folder.
    void serialRenameWithThumbnails()
    {
        // Only the start number is set; the common part and the three digits come from the
        // dialog's defaults.
        f_.Drive([](QDialog& d) {
            auto& dialog = static_cast<TRenameRule&>(d);
            dialog.Edit1->setText(QStringLiteral("998"));
            dialog.Button1Click();
            return d.result();
        });
        QVERIFY(SerialRename(f_.Main(), images_, thumbnails_, Q(folder_)));
        QCOMPARE(f_.ShownNames(), QStringList{QStringLiteral("RenameRule")});
        QCOMPARE(ReadBytes(folder_ / "ImageFile998.jpg"), std::string("image p.jpg"));
        QCOMPARE(ReadBytes(folder_ / "ImageFile999.JPG"), std::string("image q.JPG"));
        QCOMPARE(ReadBytes(folder_ / "ImageFile1000.bmp"), std::string("image r.bmp"));
        QCOMPARE(ReadBytes(thumbs_ / "ImageFile1000.sam"), std::string("thumb r.bmp"));
        // Three files in each folder, as before, means that no old name and no temporary file is
        // left over.
        QCOMPARE(FileCount(folder_), 3);
        QCOMPARE(FileCount(thumbs_), 3);
        QVERIFY(f_.Messages().isEmpty());
    }

    // A taken name is reported once and skipped; no file is replaced or lost.
    void takenNameIsReportedAndSkipped()
    {
        // q.JPG is second in the list and would get exactly this name.
        WriteBytes(folder_ / "ImageFile002.JPG", "someone else's");
        f_.Drive([](QDialog& d) {
            static_cast<TRenameRule&>(d).Button1Click();
            return d.result();
        });
        // A skipped image does not make the whole call fail: it still returns true.
        QVERIFY(SerialRename(f_.Main(), images_, thumbnails_, Q(folder_)));
        QCOMPARE(ReadBytes(folder_ / "ImageFile002.JPG"), std::string("someone else's"));
        QCOMPARE(ReadBytes(folder_ / "q.JPG"), std::string("image q.JPG"));
        // The thumbnail stays under its old name too, or it would no longer match its image.
        QCOMPARE(ReadBytes(thumbs_ / "q.sam"), std::string("thumb q.JPG"));
        // The skipped image uses up its number, so r.bmp becomes 003 and not 002.
        QVERIFY(fs::exists(folder_ / "ImageFile001.jpg") && fs::exists(folder_ / "ImageFile003.bmp"));
        QCOMPARE(f_.Messages().size(), 1);
        QVERIFY(f_.Messages()[0].contains(QStringLiteral("1 枚")));
        QVERIFY(f_.Messages()[0].contains(QStringLiteral("ImageFile002.JPG")));
    }

    void cancelAndNothingSelected()
    {
        // With an empty list the call ends with a message before the dialog is opened, hence the
        // count of 0 shown below.
        QVERIFY(!SerialRename(f_.Main(), {}, {}, Q(folder_)));
        QCOMPARE(f_.Messages(), QStringList{QStringLiteral("画像が選択されていません|Kumirona")});
        QCOMPARE(f_.Shown(), 0);
        QVERIFY(!SerialRename(f_.Main(), images_, thumbnails_, Q(folder_))); // the drive cancels
        QCOMPARE(f_.Shown(), 1);
        QVERIFY(fs::exists(folder_ / "p.jpg") && fs::exists(folder_ / "q.JPG") && fs::exists(folder_ / "r.bmp"));
    }

private:
    UiFixture f_;
    fs::path folder_, thumbs_;
    // Parallel lists: the thumbnail at an index belongs to the image at the same index.
    QStringList images_, thumbnails_;
};

QTEST_MAIN(TRenameRuleTest)
#include "TRenameRule_test.moc"
