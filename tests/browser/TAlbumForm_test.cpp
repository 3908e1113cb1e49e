// The catalogue window: its defaults, the two warnings, the page and thumbnails it writes from
// thumbnails beside the images, from the cache folder (archive storage) and newly made ones, the
// page opened with the desktop's handler, and a folder the page cannot be written to.

#include <filesystem>
#include <sys/stat.h>

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "browser/TAlbumForm.h"
#include "browser/batch_commands.h"
#include "browser/browser_settings.h"
#include "browser/thumbnail_store.h"
#include "tests/browser/browser_support.h"
#include "tests/support/ui_fixture.h"

namespace fs = std::filesystem;

namespace {

QString Q(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

} // namespace

// Drives the real dialog against pictures in a temporary folder. Message boxes, the folder picker
// and the page opener are replaced by hooks, so a test can answer them and check afterwards what
// was asked, shown or opened.
class TAlbumFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test slot. The three pictures are landscape, portrait and
    // square; one has an upper-case extension and one has markup characters in its name, which the
    // page must escape.
    void init()
    {
        f_.Init();
        f_.AnswerMessagesWith(QMessageBox::Ok);
        BrowserOptions() = BrowserSettings{};
        root_ = fs::path(f_.Dir().path().toStdString());
        folder_ = root_ / "photos";
        fs::create_directory(folder_);
        WriteJpegPicture(folder_ / "IMG_1.JPG", 640, 480);
        WriteJpegPicture(folder_ / "IMG_2.jpg", 480, 640);
        WriteJpegPicture(folder_ / "<b>.jpg", 300, 300);
        opened_.clear();
        // Records the file even when it reports failure. openable_ is read at the time of the
        // call, so a test can change it after this point.
        SetPageOpener([this](const QString& file) {
            opened_ << file;
            return openable_;
        });
    }
    // Runs after a failed test too. The folder pickers set by the tests capture local variables by
    // reference, so they must be dropped before another test could call them.
    void cleanup()
    {
        SetPageOpener({});
        SetFolderPicker({});
        BrowserOptions() = BrowserSettings{};
        f_.Cleanup();
    }

    void defaults()
    {
        TAlbumForm form(nullptr);
        form.Setup(Q(folder_), QString(), nullptr);
        QCOMPARE(form.windowTitle(), QStringLiteral("画像カタログの作成"));
        QCOMPARE(form.StaticText1->text(), Q(folder_));
        QVERIFY(form.eFileName->text().isEmpty() && form.eTitle->text().isEmpty());
        QCOMPARE(form.Edit1->value(), 5);
        QCOMPARE(form.Edit1->minimum(), 1);
        QCOMPARE(form.Edit1->maximum(), 99);
        QCOMPARE(form.Edit2->text(), QStringLiteral("100"));
        QVERIFY(!form.Edit2->isEnabled()); // RemakeSN 0
        QVERIFY(form.RadioButton1->isChecked());
        QVERIFY(!form.CheckBox1->isEnabled());
        form.RadioButton2->setChecked(true);
        QVERIFY(form.CheckBox1->isEnabled());
        form.RadioButton1->setChecked(true);
        QVERIFY(!form.CheckBox1->isEnabled());
        // The option has to be set before the window is built: this second form is never given a
        // Setup() call, yet its size field must already be enabled.
        BrowserOptions().RemakeSN = 1;
        TAlbumForm remake(nullptr);
        QVERIFY(remake.Edit2->isEnabled());
    }

    void warningsKeepTheWindowOpen()
    {
        TAlbumForm form(nullptr);
        form.Setup(Q(folder_), QString(), nullptr);
        form.Button1Click();
        QCOMPARE(f_.Messages(), QStringList{QStringLiteral("カタログのファイル名が指定されていません|Kumirona")});
        // An empty string stands for a cancelled picker.
        QString asked;
        SetFolderPicker([&](QWidget*, const QString& title) {
            asked = title;
            return QString();
        });
        // Without this click the page would go to the picture folder, as other tests here show.
        // The empty answer replaces that default, which is what brings up the second warning.
        form.SpeedButton1Click();
        QCOMPARE(asked, QStringLiteral("画像カタログの格納フォルダ"));
        form.eFileName->setText(QStringLiteral("album"));
        // Drops the first warning so that the next comparison sees only the one about the folder.
        f_.ClearMessages();
        form.Button1Click();
        QCOMPARE(f_.Messages(), QStringList{QStringLiteral("格納先のフォルダが指定されていません|Kumirona")});
        QCOMPARE(form.result(), 0);
        QVERIFY(opened_.isEmpty());
    }

    // Per-image storage: the thumbnails beside the images are copied under their catalogue names
    // into another folder; the page is album.html and is opened.
    void madeThumbnailsBesideTheImages()
    {
        // IMG_2.jpg deliberately gets no thumbnail. With RemakeSN at 0 the window does not make
        // one, so that picture must be missing from the catalogue.
        for (const char* name : {"IMG_1.JPG", "<b>.jpg"})
            QVERIFY(
                WriteThumbnailFile(ThumbnailPathBeside(folder_ / name), MakeThumbnailPicture(folder_ / name), false));
        const fs::path out = root_ / "site";
        fs::create_directory(out);
        TAlbumForm form(nullptr);
        form.Setup(Q(folder_), QString(), nullptr);
        SetFolderPicker([&](QWidget*, const QString&) { return Q(out); });
        form.SpeedButton1Click();
        // The typed extension is replaced, so the page is expected as album.html.
        form.eFileName->setText(QStringLiteral("album.txt"));
        form.eTitle->setText(QStringLiteral("Trip & Co"));
        form.RadioButton2->setChecked(true);
        form.CheckBox1->setChecked(true);
        // Return in the title field must do the same as clicking the button, so this test does not
        // call Button1Click() itself.
        QTest::keyClick(form.eTitle, Qt::Key_Return);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(opened_, QStringList{Q(out / "album.html")});
        // The catalogue name is thumb_ plus the picture's name with a lower-case .jpg, so
        // IMG_1.JPG becomes thumb_IMG_1.jpg.
        QVERIFY(fs::exists(out / "thumb_IMG_1.jpg") && fs::exists(out / "thumb_<b>.jpg"));
        QVERIFY(!fs::exists(out / "thumb_IMG_2.jpg")); // no thumbnail: dropped
        const std::string page = ReadBytes(out / "album.html");
        QVERIFY(page.find("<strong>Trip &amp; Co</strong>") != std::string::npos);
        QVERIFY(page.find("<a href=\"IMG_1.JPG\">") != std::string::npos);
        QVERIFY(page.find("&lt;b&gt;.jpg") != std::string::npos);
        // The raw name may not appear anywhere in the page, so attributes that hold the file name
        // have to be escaped as well as the visible text.
        QVERIFY(page.find("<b>") == std::string::npos);
        QCOMPARE(Count(page, "<img "), 2);
        QVERIFY(f_.Messages().isEmpty());
    }

    // Archive storage: the thumbnails the build unpacked into the cache folder give a full
    // catalogue with the window's defaults.
    void cachedThumbnailsWithArchiveStorage()
    {
        const fs::path cache = root_ / "cache";
        fs::create_directory(cache);
        for (const char* name : {"IMG_1.JPG", "IMG_2.jpg", "<b>.jpg"})
            QVERIFY(WriteThumbnailFile(ThumbnailPathIn(cache, folder_ / name), MakeThumbnailPicture(folder_ / name),
                                       false));
        BrowserOptions().ThumbSave = 1;
        TAlbumForm form(nullptr);
        // The second argument names the cache folder holding the thumbnails. No folder is picked
        // afterwards, so the page and the copies land beside the pictures.
        form.Setup(Q(folder_), Q(cache), nullptr);
        form.eFileName->setText(QStringLiteral("index"));
        form.Button1Click();
        QCOMPARE(opened_, QStringList{Q(folder_ / "index.html")});
        for (const char* name : {"thumb_IMG_1.jpg", "thumb_IMG_2.jpg", "thumb_<b>.jpg"})
            QVERIFY(fs::exists(folder_ / name));
        const std::string page = ReadBytes(folder_ / "index.html");
        QCOMPARE(Count(page, "<img "), 3);
        // The three pictures fit in the default five columns, so one pair of rows is enough.
        QCOMPARE(Count(page, "<tr>"), 2); // one image row and one name row
        // The window's default choices write no links, unlike the test above, which selects
        // RadioButton2 and CheckBox1.
        QVERIFY(page.find("href") == std::string::npos);
    }

    // RemakeSN 1: new thumbnails of side S, one progress step each.
    void newThumbnailsOfTheGivenSide()
    {
        BrowserOptions().RemakeSN = 1;
        TAlbumForm form(nullptr);
        form.Setup(Q(folder_), QString(), f_.Main().WaitMessage());
        form.eFileName->setText(QStringLiteral("new"));
        form.Edit1->setValue(2);
        form.Button1Click();
        // An unreadable file gives an invalid size of -1 by -1, so the comparison fails with a
        // clear value.
        const auto size = [&](const char* name) {
            ImgKitFileInfo info;
            return ImgKitFileType(folder_ / name, info) ? QSize(info.width, info.height) : QSize();
        };
        // The longer side becomes the default 100 and the other keeps the ratio: 640 x 480 gives
        // 480 * 100 / 640 = 75. The portrait picture is the same with the sides swapped.
        QCOMPARE(size("thumb_IMG_1.jpg"), QSize(100, 75));
        QCOMPARE(size("thumb_IMG_2.jpg"), QSize(75, 100));
        QCOMPARE(size("thumb_<b>.jpg"), QSize(100, 100));
        QCOMPARE(f_.Bar().maximum(), 3);
        const std::string page = ReadBytes(folder_ / "new.html");
        // Each line of pictures is followed by a line of names, so two lines of pictures make four
        // table rows.
        QCOMPARE(Count(page, "<tr>"), 4); // 2 + 1 images in two columns
    }

    // The folder can be listed but not written to. The window must stay open, report the failure
    // once, leave no thumbnails behind and not call the page opener.
    void unwritablePageIsReported()
    {
        const fs::path locked = root_ / "locked";
        fs::create_directory(locked);
        ::chmod(locked.c_str(), 0555);
        {
            PermissionsApply asUser;
            TAlbumForm form(nullptr);
            form.Setup(Q(folder_), QString(), nullptr);
            SetFolderPicker([&](QWidget*, const QString&) { return Q(locked); });
            form.SpeedButton1Click();
            form.eFileName->setText(QStringLiteral("album"));
            form.Button1Click();
            QCOMPARE(form.result(), 0);
        }
        ::chmod(locked.c_str(), 0755);
        QCOMPARE(f_.Messages(), QStringList{QStringLiteral("ＨＴＭＬファイルを作成できません|Kumirona")});
        QVERIFY(opened_.isEmpty());
        QCOMPARE(FileCount(locked), 0);
    }

    // The page is written but no handler starts: the user is told, and the window closes.
    void pageThatCannotBeOpenedIsReported()
    {
        openable_ = false;
        TAlbumForm form(nullptr);
        form.Setup(Q(folder_), QString(), nullptr);
        form.eFileName->setText(QStringLiteral("album"));
        form.Button1Click();
        // Restored before the checks because a failing QCOMPARE returns from the test at once, and
        // init() does not reset this flag for the tests that follow.
        openable_ = true;
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(fs::exists(folder_ / "album.html"));
        QCOMPARE(f_.Messages(), QStringList{QStringLiteral("ＨＴＭＬファイルを開けません|Kumirona")});
    }

    // Goes through the command instead of building the form. The callback has to be in place
    // before MakeAlbum() shows the dialog; it fills in the name and clicks, and MakeAlbum() must
    // return the dialog's accepted result.
    void makeAlbumCommandUsesTheStorage()
    {
        BrowserOptions().ThumbSave = 0;
        WriteThumbnailFile(ThumbnailPathBeside(folder_ / "IMG_1.JPG"), MakeThumbnailPicture(folder_ / "IMG_1.JPG"),
                           false);
        f_.Drive([](QDialog& d) {
            auto& form = static_cast<TAlbumForm&>(d);
            form.eFileName->setText(QStringLiteral("c"));
            form.Button1Click();
            return d.result();
        });
        QCOMPARE(MakeAlbum(f_.Main(), Q(folder_)), int(QDialog::Accepted));
        QCOMPARE(f_.ShownNames(), QStringList{QStringLiteral("AlbumForm")});
        QCOMPARE(opened_, QStringList{Q(folder_ / "c.html")});
        QVERIFY(fs::exists(folder_ / "thumb_IMG_1.jpg"));
    }

private:
    // The folders live under the fixture's temporary directory, and opened_ lists the pages handed
    // to the opener since init().
    UiFixture f_;
    fs::path root_, folder_;
    QStringList opened_;
    bool openable_ = true;
};

// Supplies main() with the Qt application that the widgets need. The generated moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TAlbumFormTest)
#include "TAlbumForm_test.moc"
