// The main window: frame size, drops, the close question during exit, the file commands, the
// command enabling as the windows see it, the command panel, and the single-instance hand-over.

#include <QAbstractButton>
#include <QDate>
#include <QDeadlineTimer>
#include <QMdiArea>
#include <QMenu>
#include <QSpinBox>
#include <QStatusBar>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QScreen>
#include <QStandardPaths>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "widgets/PictureButton.h"
#include "widgets/RadioGroup.h"
#include "app/TMDIChild.h"
#include "app/TMainForm.h"
#include "app/TOptionForm.h"
#include "app/TfWaitMess.h"
#include "app/message_box.h"
#include "services/recent_files.h"
#include "services/settings_store.h"
#include "app/single_instance.h"
#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"
#include "tests/support/handover_watch.h"
#include "tests/support/ui_fixture.h"

// Drives the main window through its public commands and entry points, and judges it by open
// windows, recorded messages, settings and files on disk. Qt Test runs each private slot between
// init and cleanup, which bring the shared fixture up and down, so a test must not count on
// windows or answers left by another. Nothing waits for a user: message boxes, file dialogs and
// modal windows get scripted answers, and a message is recorded as its text, a bar and its title.
// Picture, NewPicture, Captions and RunSecondStart prepare input and collect results; results that
// arrive through the event loop are polled.
class TMainFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Sets the defaults a test starts from: message boxes are answered with OK, and file dialogs
    // come back without a name, which counts as cancelled. A test that needs another answer
    // replaces these itself, after this has run.
    void init()
    {
        f_.Init();
        f_.AnswerMessagesWith(QMessageBox::Ok);
        SetFileAnswerer([](const FileRequest&) { return FileAnswer{}; });
    }
    // The answerers set by the tests capture their local variables by reference, so the last one
    // is dropped here before anything could call it with those variables gone.
    void cleanup()
    {
        f_.Cleanup();
        SetFileAnswerer({});
    }

    // Asks for 500 x 400 and expects the frame to stay at 940 x 668 or more. The bars and the menu
    // are hidden at the start; other tests bring the speed bar up with Image3Click.
    void frameStartsAtTheMinimumAndRefusesLess()
    {
        QCOMPARE(f_.Main().minimumSize(), QSize(940, 668));
        f_.Main().resize(500, 400);
        QVERIFY(f_.Main().width() >= 940 && f_.Main().height() >= 668);
        QCOMPARE(f_.Main().Panel4->width(), 204);
        QVERIFY(f_.Main().SpeedPanel->isHidden());
        QVERIFY(f_.Main().ToolPanel->isHidden());
        QVERIFY(f_.Main().StatusBar->isHidden());
        QVERIFY(f_.Main().menuWidget() == nullptr || f_.Main().menuWidget()->isHidden());
        QCOMPARE(f_.Main().windowTitle(), QStringLiteral("Kumirona"));
        // The stored folder must end with a slash.
        QCOMPARE(Q(ReadSetting("SetupPath", "")).endsWith(QLatin1Char('/')), true);
    }

    // Builds a real message box and reads its button texts, so it covers the loaded translation
    // and not just the presence of its file. Without the installed qtbase_ja.qm the texts could
    // not change, hence the skip.
    void qtsOwnButtonsSpeakJapanese()
    {
        if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ja.qm")))
            QSKIP("Qt's Japanese translations are not installed");
        // The save question and the file dialogs use Qt's standard texts.
        QMessageBox box(QMessageBox::Question, QStringLiteral("x"), QStringLiteral("y"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));
        QVERIFY(!box.button(QMessageBox::Yes)->text().contains(QStringLiteral("Yes")));
        QVERIFY(!box.button(QMessageBox::No)->text().contains(QStringLiteral("No")));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:").contains(QStringLiteral("Look")), false);
    }

    // Takes two pictures of the same wait message, one with the main window enabled and one with
    // it disabled, and compares them pixel by pixel. No progress is made between the two, so a
    // difference can come only from the enabled state.
    void waitMessageLooksTheSameWhileTheMainWindowIsDisabled()
    {
        // Noise removal disables the main window while it works; its wait message must still read
        // as a live window, not greyed out.
        TfWaitMess* wait = f_.Main().WaitMessage();
        wait->Open(QStringLiteral("画像処理実行中"), 10);
        wait->Advance(5);
        const QImage enabled = wait->grab().toImage();
        f_.Main().setEnabled(false);
        const QImage disabled = wait->grab().toImage();
        // Enabled again before the checks, because a failing QVERIFY returns at once and would
        // leave the window disabled.
        f_.Main().setEnabled(true);
        wait->Finish();
        QVERIFY(!enabled.isNull());
        QVERIFY(disabled == enabled);
    }

    // An empty file at the head of a drop ends the whole drop: the good picture behind it is not
    // opened and there is one message. The second drop shows that the refusal leaves nothing
    // behind, as both names then open in the order given.
    void dropWithAnEmptyFileFirstOpensNothing()
    {
        const QString good = Picture("good.bmp", MakeDib24(6, 4, Gray(9)));
        const QString empty = f_.Dir().filePath(QStringLiteral("empty.jpg"));
        WriteBytes(empty.toStdString(), "");
        f_.Main().FormDropFiles({empty, good});
        QVERIFY(f_.Main().Children().isEmpty());
        QCOMPARE(f_.Messages(), QStringList{QStringLiteral("サイズが０のファイルは読み込みできません。|確認")});
        // The side panel is disabled while a command runs, so the refused drop must have enabled
        // it again.
        QVERIFY(f_.Main().Panel4->isEnabled());

        const QString second = Picture("second.bmp", MakeDib24(3, 3, Gray(1)));
        f_.Main().FormDropFiles({good, second});
        QCOMPARE(Captions(), (QStringList{good, second}));
    }

    void unreadableFileLeavesNoWindow()
    {
        const QString bad = f_.Dir().filePath(QStringLiteral("bad.jpg"));
        WriteBytes(bad.toStdString(), "this is not a picture");
        QVERIFY(!f_.Main().OpenImageFile(bad));
        // Polled because the window made for the failed open may go away only once the event loop
        // runs.
        QTRY_VERIFY(f_.Main().Children().isEmpty());
        QCOMPARE(f_.Messages(), QStringList{QStringLiteral("読込めないデータ形式です|Kumirona")});
    }

    // A JPEG that ends too early still counts as opened: the call returns true, the window keeps
    // the full 48 x 64 size, and the user is told once. The uneven pattern gives the file plenty
    // of picture data, so that half of its bytes cannot hold the bottom row.
    void cutShortJpegOpensWithWhatDecodesAndSaysSo()
    {
        const QString full = f_.Dir().filePath(QStringLiteral("full.jpg"));
        const ImageBlock picture = MakeDib24(48, 64, [](int x, int y) {
            return Rgb{(x * 37 + y * 91) & 255, (x * x + y * 13) & 255, (x * y * 7) & 255};
        });
        QVERIFY(ImgKitJpegFileSave(full.toStdString(), picture, "", "", 95));
        const std::string bytes = ReadBytes(full.toStdString());
        const QString cut = f_.Dir().filePath(QStringLiteral("cut.jpg"));
        // Cutting by bytes keeps the headers, which stand at the front, and loses the end of the
        // picture data.
        WriteBytes(cut.toStdString(), bytes.substr(0, bytes.size() / 2));
        QVERIFY(f_.Main().OpenImageFile(cut));
        QCOMPARE(f_.Messages(),
                 QStringList{QStringLiteral(
                     "ファイルが壊れているか、途中までしかありません。読み込めた部分を表示します。|Kumirona")});
        TMDIChild* child = f_.Main().ActiveChild();
        QVERIFY(child);
        QCOMPARE(child->Caption(), cut);
        QCOMPARE(child->picture.Width(), 48);
        QCOMPARE(child->picture.Height(), 64);
        // Row 63 is the last of 64 and lies past the cut.
        QCOMPARE(PixelAt(child->picture, 10, 63), Gray(128)); // what the file lacks is grey
        // A whole file opens without a word.
        f_.ClearMessages();
        QVERIFY(f_.Main().OpenImageFile(full));
        QVERIFY(f_.Messages().isEmpty());
    }

    // Saves a small progressive JPEG, changes the size in its frame header and expects the open to
    // fail with the image library's own out-of-memory text, and not with the message for
    // unreadable data.
    void pictureBeyondTheDecodeBudgetIsToldAsOutOfMemory()
    {
        // A progressive file whose frame claims 12000 x 12000: 864 MB to decode, over the 512 MiB default.
        const QString file = f_.Dir().filePath(QStringLiteral("claims.jpg"));
        // The encoding is a setting of the whole library, so it is kept and put back right after
        // the one save that needs a progressive file.
        const ImgKitJpegEncoding saved = ImgKitCurrentJpegEncoding();
        ImgKitSetJpegEncoding({false, true});
        QVERIFY(ImgKitJpegFileSave(file.toStdString(), MakeDib24(16, 16, Gray(100)), "", "", 90));
        ImgKitSetJpegEncoding(saved);
        std::string bytes = ReadBytes(file.toStdString());
        // FF C2 is the marker that starts a progressive frame. Finding it also proves that the
        // save above did write a progressive file.
        const std::size_t frame = bytes.find("\xFF\xC2");
        QVERIFY(frame != std::string::npos);
        // After the two marker bytes come two length bytes and one precision byte, so height and
        // width start at offset 5, two bytes each with the high byte first. 0x2EE0 is 12000, and
        // 12000 x 12000 pixels at six bytes each make the 864 MB.
        bytes.replace(frame + 5, 4, std::string("\x2E\xE0\x2E\xE0", 4));
        WriteBytes(file.toStdString(), bytes);
        QVERIFY(!f_.Main().OpenImageFile(file));
        QTRY_VERIFY(f_.Main().Children().isEmpty());
        QCOMPARE(f_.Messages(),
                 QStringList{QString::fromStdString(ImgKitOutOfMemoryMessage()) + QStringLiteral("|Kumirona")});
    }

    // Picks through the open dialog a file that already has a window. The count must stay at two,
    // the window of a.bmp must come to the front, and the folder of the chosen file must be stored
    // for the next dialog.
    void openingAnOpenFileOnlyActivatesItAndRemembersTheFolder()
    {
        const QString a = Picture("a.bmp", MakeDib24(6, 4, Gray(9)));
        const QString b = Picture("b.bmp", MakeDib24(6, 4, Gray(9)));
        QVERIFY(f_.Main().OpenImageFile(a));
        QVERIFY(f_.Main().OpenImageFile(b));
        // Runs at the moment the dialog would be on screen, which is the one time the disabled
        // side panel can be seen. A save request would get an empty name, so only an open request
        // can lead to a.bmp.
        SetFileAnswerer([&](const FileRequest& r) {
            panelWasEnabled_ = f_.Main().Panel4->isEnabled();
            return FileAnswer{r.save ? QString() : a};
        });
        f_.Main().FileOpenItemClick();
        QCOMPARE(f_.Main().Children().size(), 2);
        QCOMPARE(f_.Main().ActiveChild()->Caption(), a);
        QVERIFY(!panelWasEnabled_);
        QVERIFY(f_.Main().Panel4->isEnabled());
        QCOMPARE(Q(ReadSetting("LastOpenPath", "")), f_.Dir().path());
    }

    // Follows the history from two opens to its clearing. The list keeps a file that has since
    // been deleted, but its menu item is greyed, and choosing an item opens the picture.
    void recentFilesListOpenedPicturesNewestFirstGreyMissingAndClear()
    {
        const QString a = Picture("a.bmp", MakeDib24(6, 4, Gray(9)));
        const QString b = Picture("b.bmp", MakeDib24(6, 4, Gray(9)));
        QVERIFY(f_.Main().OpenImageFile(a));
        QVERIFY(f_.Main().OpenImageFile(b));
        QCOMPARE(ReadRecentFiles(), (std::vector<std::string>{b.toStdString(), a.toStdString()}));
        // The desktop's list, in the test's own data folder.
        QFile xbel(f_.Dir().path() + QStringLiteral("/data/recently-used.xbel"));
        QVERIFY(xbel.open(QIODevice::ReadOnly));
        QVERIFY(xbel.readAll().contains(QUrl::fromLocalFile(b).toEncoded()));
        // With the windows closed, the item triggered below has to open b.bmp anew; otherwise it
        // would merely activate the window still there.
        f_.Main().CloseAllLoop();
        QVERIFY(QFile::remove(a));
        auto* menu = f_.Main().findChild<QMenu*>(QStringLiteral("mRecentFiles"));
        QVERIFY(menu);
        // The items are filled in when the menu is about to show. The menu is never popped up
        // here, so the signal is sent by hand, and again after each change to the history.
        Q_EMIT menu->aboutToShow();
        const QList<QAction*> items = menu->actions();
        QCOMPARE(items.size(), 4); // b, a, a separator, the clearing item
        QVERIFY(items[0]->isEnabled());
        QVERIFY(!items[1]->isEnabled());
        items[0]->trigger();
        QCOMPARE(f_.Main().Children().size(), 1);
        QCOMPARE(f_.Main().ActiveChild()->Caption(), b);
        Q_EMIT menu->aboutToShow();
        // Looked up again after the menu was refreshed, and not taken from the earlier list of
        // actions.
        QAction* clear = menu->findChild<QAction*>(QStringLiteral("mClearRecentFiles"));
        QVERIFY(clear && clear->isEnabled());
        QCOMPARE(clear->text(), QStringLiteral("履歴を消去"));
        clear->trigger();
        QVERIFY(ReadRecentFiles().empty());
        Q_EMIT menu->aboutToShow();
        // With an empty history only the clearing item is left, and it is disabled since there is
        // nothing to clear.
        QCOMPARE(menu->actions().size(), 1);
        QVERIFY(!menu->actions()[0]->isEnabled());
    }

    void eachNewWindowCascadesFromTheTopLeftAtAUsableSize()
    {
        // Pictures larger than the window area: each new window must start one step lower and
        // further right than the one before, not be squeezed into a free corner of the area.
        const QSize room = f_.Main().MDIClient->viewport()->size();
        QVERIFY(f_.Main().OpenImageFile(Picture("first.bmp", MakeDib24(1200, 900, Gray(9)))));
        QVERIFY(f_.Main().OpenImageFile(Picture("second.bmp", MakeDib24(1200, 900, Gray(9)))));
        QVERIFY(f_.Main().OpenImageFile(Picture("third.bmp", MakeDib24(1200, 900, Gray(9)))));
        const QList<TMDIChild*> children = f_.Main().Children();
        QCOMPARE(children.size(), 3);
        QCOMPARE(children.at(0)->pos(), QPoint(0, 0));
        const QPoint step = children.at(1)->pos();
        QVERIFY(step.x() > 0 && step.x() == step.y());
        // The step itself is not fixed, only that it stays the same: if the second window stands
        // at (30, 30), the third must stand at (60, 60).
        QCOMPARE(children.at(2)->pos(), 2 * step);
        for (TMDIChild* child : children) {
            QVERIFY(child->width() > room.width() / 2);
            QVERIFY(child->height() > room.height() / 2);
            // QRect's right and bottom are the last pixel inside, x + width - 1, so being less
            // than the room's size means the window fits completely.
            QVERIFY(child->geometry().right() < room.width() && child->geometry().bottom() < room.height());
        }
    }

    void sixteenBitFilesOpenAsFullColour()
    {
        ImageBlock sixteen = ImgKitConvertColor(MakeDib24(4, 4, Gray(80)), 24, 0, 0, "", "");
        // A 16-bit BMP written by hand: header, 5-5-5 pixels.
        const QString file = f_.Dir().filePath(QStringLiteral("sixteen.bmp"));
        std::string bytes;
        // Appends the low n bytes of v, least significant first, as BMP stores its numbers:
        // put(0x4D42, 2) gives 0x42 0x4D, the letters BM.
        const auto put = [&bytes](std::uint32_t v, int n) {
            for (int i = 0; i < n; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        // The first four calls make the 14-byte file header, ending with the offset of the pixels,
        // 14 + 40 = 54. The next eleven make the 40-byte info header: its own size, width 2,
        // height 2, one plane, 16 bits, no compression, the data size and four zero fields.
        put(0x4D42, 2);
        put(14 + 40 + 16, 4);
        put(0, 4);
        put(54, 4);
        put(40, 4);
        put(2, 4);
        put(2, 4);
        put(1, 2);
        put(16, 2);
        put(0, 4);
        put(16, 4);
        put(0, 4);
        put(0, 4);
        put(0, 4);
        put(0, 4);
        for (int i = 0; i < 4; ++i) put(0x7C00, 2), put(0x001F, 2); // red, blue; rows padded to 4 bytes
        // Two rows of two pixels at two bytes each need 8 bytes, and a row of 4 bytes is already
        // padded.
        WriteBytes(file.toStdString(), bytes.substr(0, 54 + 8));
        QVERIFY(f_.Main().OpenImageFile(file));
        // The window keeps the depth beside the picture block, so both have to say 24 after the
        // conversion on opening.
        QCOMPARE(f_.Main().ActiveChild()->bitDepth, 24);
        QCOMPARE(f_.Main().ActiveChild()->picture.BitCount(), 24);
    }

    // Closes the main window with three pictures open, of which only the second is changed. Cancel
    // must stop the exit, keep that window with its change, and leave the main window visible; a
    // second close answered with No then goes through.
    void cancelDuringExitKeepsTheProgramAndTheRest()
    {
        for (const char* name : {"one.bmp", "two.bmp", "three.bmp"})
            f_.Main().OpenImageFile(Picture(name, MakeDib24(5, 5, Gray(3))));
        TMDIChild* changed = f_.Main().Children().at(1);
        // Taking an undo snapshot is what counts as a change here: it raises Modifications to 1
        // without any pixel being altered.
        changed->TakeUndoSnapshot();
        f_.AnswerMessagesWith(QMessageBox::Cancel);
        QVERIFY(!f_.Main().close());
        QTRY_VERIFY(!f_.Main().Children().contains(nullptr));
        QVERIFY(f_.Main().Children().contains(changed));
        QCOMPARE(changed->history.Modifications(), 1);
        QVERIFY(f_.Main().isVisible());
        // One question for three windows: the unchanged pictures are not asked about.
        QCOMPARE(f_.Messages().size(), 1);
        QVERIFY(f_.Messages().first().startsWith(QStringLiteral("画像は変更されています。保存しますか？|")));
        // This entry is written when the exit really takes place, so it must still be absent after
        // the cancelled one and present after the second close.
        QVERIFY(ReadBytes(SettingsFilePath()).find("ImageBrowser") == std::string::npos);

        f_.AnswerMessagesWith(QMessageBox::No);
        QVERIFY(f_.Main().close());
        QVERIFY(ReadBytes(SettingsFilePath()).find("ImageBrowser") != std::string::npos);
    }

    // The folder holds Image001.jpg, so the next free number is 002. The existing file counts
    // although its name has no date in front, and the proposal carries no extension.
    void saveAsProposesTheNextImageNumberWithTheDate()
    {
        WriteBytes((f_.Dir().filePath(QStringLiteral("Image001.jpg"))).toStdString(), "x");
        WriteSetting("LastSavePath", f_.Dir().path().toStdString());
        TMDIChild* child = NewPicture(MakeDib24(4, 4, Gray(5)));
        FileRequest seen;
        SetFileAnswerer([&](const FileRequest& r) {
            seen = r;
            // The empty answer cancels the dialog: this test looks at what was asked and saves
            // nothing.
            return FileAnswer{};
        });
        f_.Main().SaveAs(child);
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        // The date is today's, as eight digits in square brackets before the name. A run that
        // crosses midnight between the two calls would see different days.
        QCOMPARE(seen.proposedName, f_.Dir().filePath(QStringLiteral("[%1]Image002").arg(today)));
        QCOMPARE(seen.folder, f_.Dir().path());
        QCOMPARE(seen.filterIndex, 1);
    }

    // The name is typed without an extension and the second filter is chosen, so .bmp is added.
    // After the save the window takes the full new name, counts as unchanged, and the folder is
    // remembered for the next save.
    void saveAsWithTheBmpFilterAddsItsExtension()
    {
        TMDIChild* child = NewPicture(MakeDib24(4, 4, Gray(5)));
        child->TakeUndoSnapshot();
        const QString typed = f_.Dir().filePath(QStringLiteral("photo"));
        SetFileAnswerer([&](const FileRequest&) { return FileAnswer{typed, 2}; });
        f_.Main().SaveAs(child);
        QCOMPARE(child->Caption(), typed + QStringLiteral(".bmp"));
        QCOMPARE(child->history.Modifications(), 0);
        QCOMPARE(Q(ReadSetting("LastSavePath", "")), f_.Dir().path());
        ImgKitFileInfo info;
        QVERIFY(ImgKitFileType((typed + QStringLiteral(".bmp")).toStdString(), info));
        QCOMPARE(QString::fromStdString(info.format), QStringLiteral("BMP"));
        QVERIFY(f_.Messages().isEmpty());
    }

    // An unchanged JPEG saved as JPEG XL is carried losslessly; once edited, its pixels are saved.
    void unchangedJpegSavedAsJpegXlIsCarried()
    {
        const QString jpeg = f_.Dir().filePath(QStringLiteral("p.jpg"));
        QVERIFY(ImgKitJpegFileSave(jpeg.toStdString(), MakeDib24(12, 8, Rgb{200, 90, 20}), "", "", 90));
        QVERIFY(f_.Main().OpenImageFile(jpeg));
        TMDIChild* child = f_.Main().ActiveChild();
        QVERIFY(child);
        const QString carried = f_.Dir().filePath(QStringLiteral("p.jxl"));
        SetFileAnswerer([&](const FileRequest&) { return FileAnswer{carried, 6}; });
        QVERIFY(f_.Main().SaveAs(child));
        const std::string back = f_.Dir().filePath(QStringLiteral("back.jpg")).toStdString();
        // 1 means that the original JPEG could be rebuilt from the JPEG XL file. The next check
        // wants it back byte for byte, which decoding and encoding again would not give.
        QCOMPARE(ImgKitJxlFileToJpeg(carried.toStdString(), back), 1);
        QCOMPARE(ReadBytes(back), ReadBytes(jpeg.toStdString()));

        // An edited JPEG is saved from its pixels.
        const QString other = f_.Dir().filePath(QStringLiteral("r.jpg"));
        QVERIFY(ImgKitJpegFileSave(other.toStdString(), MakeDib24(12, 8, Rgb{20, 90, 200}), "", "", 90));
        QVERIFY(f_.Main().OpenImageFile(other));
        child = f_.Main().ActiveChild();
        QCOMPARE(child->Caption(), other);
        // The snapshot marks the picture as changed. That alone must stop the file from being
        // carried over, even though the pixels are the same as before.
        QVERIFY(child->TakeUndoSnapshot());
        const QString edited = f_.Dir().filePath(QStringLiteral("q.jxl"));
        SetFileAnswerer([&](const FileRequest&) { return FileAnswer{edited, 6}; });
        QVERIFY(f_.Main().SaveAs(child));
        // 0 means that the file holds no JPEG to rebuild. The earlier back.jpg is still on disk,
        // so it is the return value that counts here and not the file.
        QCOMPARE(ImgKitJxlFileToJpeg(edited.toStdString(), back), 0);
        ImgKitFileInfo info;
        QVERIFY(ImgKitFileType(edited.toStdString(), info));
        QCOMPARE(QString::fromStdString(info.format), QStringLiteral("JPEG XL"));
    }

    // A .jpe file can be opened but not written. The plain save therefore turns to the save-as
    // dialog, and when the answer is again a .jpe name, it is refused with a message and no file
    // appears.
    void jpeGoesToSaveAsWhichRefusesIt()
    {
        const QString file = f_.Dir().filePath(QStringLiteral("a.jpe"));
        QVERIFY(ImgKitJpegFileSave(file.toStdString(), MakeDib24(8, 8, Gray(100)), "", "", 90));
        QVERIFY(f_.Main().OpenImageFile(file));
        bool askedSaveAs = false;
        SetFileAnswerer([&](const FileRequest& r) {
            askedSaveAs = r.save;
            return FileAnswer{f_.Dir().filePath(QStringLiteral("b.jpe")), 1};
        });
        f_.Main().FileSaveItemClick();
        QVERIFY(askedSaveAs);
        QCOMPARE(f_.Messages(), QStringList{QStringLiteral("ファイル名拡張子が未対応のため保存できません|Kumirona")});
        QVERIFY(!QFile::exists(f_.Dir().filePath(QStringLiteral("b.jpe"))));
    }

    // The same 256-colour picture meets two rules: overwriting its JPEG is refused and leaves the
    // file as it was, while save-as turns the picture into full colour and writes it.
    void jpegOverwriteRefusesA256ColourPictureSaveAsConvertsIt()
    {
        const QString file = f_.Dir().filePath(QStringLiteral("x.jpg"));
        WriteBytes(file.toStdString(), "original");
        TMDIChild* child = f_.Main().CreateImageWindow(file);
        // The picture is put straight into the window, so the image information and the display
        // have to be refreshed by hand before a command relies on them.
        child->picture = MakeDibIndexed(4, 4, 8, {{255, 0, 0}, {0, 255, 0}}, [](int x, int) { return x & 1; });
        child->RefreshImageInfo();
        child->RefreshDisplay();
        f_.Main().FileSaveItemClick();
        // The order matters as well: the overwrite question comes first, and the refusal follows
        // after it was answered with OK.
        QCOMPARE(f_.Messages(), (QStringList{QStringLiteral("上書保存されます。よろしいですか？|Kumirona"),
                                             QStringLiteral("JPEG保存にはフルカラー画像が必要です|Kumirona")}));
        // The file was filled with plain text, so any write to it, even a partial one, would show
        // here.
        QCOMPARE(ReadBytes(file.toStdString()), std::string("original"));

        f_.ClearMessages();
        SetFileAnswerer([&](const FileRequest&) { return FileAnswer{file, 1}; });
        // Presses the dialog's own OK button and returns the result this leaves, so the dialog's
        // normal way of accepting is part of the test.
        f_.Drive([](QDialog& quality) { // the quality of this save, as the option dialog gives it
            quality.findChild<QPushButton*>(QStringLiteral("bOK"))->click();
            return quality.result();
        });
        f_.Main().FileSaveAsItemClick();
        QCOMPARE(f_.ShownNames(), QStringList{QStringLiteral("SaveQualityForm")});
        QCOMPARE(f_.Messages(), QStringList{QStringLiteral(
                                    "同じ名前の画像が存在します。上書保存されますがよろしいですか？|Kumirona")});
        QCOMPARE(child->bitDepth, 24);
        // The conversion to full colour is one undo step, so the user can return to the 256-colour
        // picture.
        QCOMPARE(child->UndoCount(), 1);
        ImgKitFileInfo info;
        QVERIFY(ImgKitFileType(file.toStdString(), info));
        QCOMPARE(QString::fromStdString(info.format), QStringLiteral("JPEG"));
    }

    // Reload and delete work on the file behind a window. A new picture has none, so both refuse
    // with the same message and the window stays.
    void reloadAndDeleteNeedASavedPicture()
    {
        NewPicture(MakeDib24(4, 4, Gray(5)));
        f_.Main().mReloadClick();
        f_.Main().mDeleteFileClick();
        QCOMPARE(f_.Messages(), (QStringList{QStringLiteral("この画像はまだ保存されていません|Kumirona"),
                                             QStringLiteral("この画像はまだ保存されていません|Kumirona")}));
        QTRY_VERIFY(f_.Main().Children().size() == 1);

        const QString file = Picture("r.bmp", MakeDib24(4, 4, Gray(5)));
        // The .sam file beside the picture is its thumbnail, and deleting the picture has to take
        // it along.
        WriteBytes((f_.Dir().filePath(QStringLiteral("r.sam"))).toStdString(), "thumb");
        f_.Main().OpenImageFile(file);
        TMDIChild* before = f_.Main().ActiveChild();
        before->TakeUndoSnapshot();
        f_.ClearMessages();
        f_.Main().mReloadClick();
        QCOMPARE(f_.Messages(), QStringList{QStringLiteral("編集中の画像は破棄されます。\nよろしいですか？|Kumirona")});
        // One unsaved picture and one reloaded one: the reload replaces the old window by a new
        // one, so the count comes back to two. The pointer taken before must not be followed from
        // here on, only compared.
        QTRY_COMPARE(f_.Main().Children().size(), 2);
        QVERIFY(f_.Main().ActiveChild() != before);
        QCOMPARE(f_.Main().ActiveChild()->history.Modifications(), 0);

        f_.ClearMessages();
        f_.Main().mDeleteFileClick();
        QVERIFY(!QFile::exists(file));
        QVERIFY(!QFile::exists(f_.Dir().filePath(QStringLiteral("r.sam"))));
        QCOMPARE(f_.Messages().last(), QStringLiteral("画像ファイルを削除しました|Kumirona"));
        // Deleting the file does not close its window; the picture stays open for the user.
        QCOMPARE(f_.Main().Children().size(), 2);

        // A file that cannot be deleted (a folder now stands at its name) is reported as such, and
        // its thumbnail stays.
        const QString stuck = Picture("s.bmp", MakeDib24(4, 4, Gray(5)));
        WriteBytes((f_.Dir().filePath(QStringLiteral("s.sam"))).toStdString(), "thumb");
        f_.Main().OpenImageFile(stuck);
        // The picture was opened first, while it was still a file. With a folder of the same name
        // in its place, the later delete command is bound to fail.
        QVERIFY(QFile::remove(stuck) && QDir().mkdir(stuck));
        f_.ClearMessages();
        f_.Main().mDeleteFileClick();
        QVERIFY(QFileInfo(stuck).isDir());
        QVERIFY(QFile::exists(f_.Dir().filePath(QStringLiteral("s.sam"))));
        // Only the start is compared, since more text follows the line break.
        QVERIFY(f_.Messages().last().startsWith(QStringLiteral("画像ファイルを削除できませんでした\n")));
    }

    // Goes through the active picture's possible states: no window, 8-bit grey, two colours and
    // full colour. For each it compares menu items, tool buttons, panel pictures or the status
    // text with what that depth permits.
    void commandStatesFollowTheActiveWindow()
    {
        QVERIFY(!f_.Main().Action(QStringLiteral("FileSaveAsItem"))->isEnabled());
        QVERIFY(!f_.Main().ToolButton(QStringLiteral("tb01"))->isEnabled());
        QCOMPARE(f_.Main().StatusText(), QString());
        // Opening a file needs no picture, so its panel button is live from the start, while the
        // sharpening one is not.
        QVERIFY(f_.Main().PanelButton(QStringLiteral("Image29"))->Live());
        QVERIFY(!f_.Main().PanelButton(QStringLiteral("Image10"))->Live());

        NewPicture(MakeDib8Gray(30, 20, [](int x, int) { return x; }));
        QVERIFY(f_.Main().Action(QStringLiteral("mEmboss"))->isEnabled());
        // The picture is already grey, so the conversion to grey has nothing to do and is
        // disabled.
        QVERIFY(!f_.Main().Action(QStringLiteral("mGray"))->isEnabled());
        QVERIFY(!f_.Main().Action(QStringLiteral("mSharp"))->isEnabled());
        QCOMPARE(f_.Main().StatusText(), QStringLiteral(" 画像情報：横[30]ピクセル, 縦[20]ピクセル, [256]色"));
        QVERIFY(f_.Main().PanelButton(QStringLiteral("Image10"))->Live());

        TMDIChild* mono =
            NewPicture(MakeDibIndexed(8, 8, 1, {{0, 0, 0}, {255, 255, 255}}, [](int x, int) { return x & 1; }));
        QVERIFY(!f_.Main().Action(QStringLiteral("mGray"))->isEnabled());
        QVERIFY(!f_.Main().Action(QStringLiteral("mAuto1"))->isEnabled());
        QVERIFY(f_.Main().ToolButton(QStringLiteral("tb14"))->isEnabled());

        NewPicture(MakeDib24(12, 10, Gray(5)));
        QVERIFY(!f_.Main().Action(QStringLiteral("mEmboss"))->isEnabled());
        QVERIFY(f_.Main().Action(QStringLiteral("mMozaic"))->isEnabled());
        QVERIFY(f_.Main().StatusText().endsWith(QStringLiteral("フルカラー")));

        // Switching windows recomputes the states.
        f_.Main().MDIClient->setActiveSubWindow(mono);
        QVERIFY(!f_.Main().Action(QStringLiteral("mMozaic"))->isEnabled());
        QCOMPARE(f_.Main().StatusText(), QStringLiteral(" 画像情報：横[8]ピクセル, 縦[8]ピクセル, [2]色"));
    }

    // While another top-level window has the focus (the browser, another program) the area has
    // no active window; the commands still work on the current picture.
    void commandsRunWhileAnotherWindowIsActive()
    {
        TMDIChild* child = NewPicture(MakeDib24(8, 8, [](int x, int y) { return Rgb{x * 30, y * 30, 90}; }));
        QWidget other;
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // The event is sent by hand so that the area drops its active window without a second
        // program being needed.
        QEvent away(QEvent::ApplicationDeactivate); // as when another program takes the focus
        QCoreApplication::sendEvent(qApp, &away);
        // The area reports no window while ActiveChild still gives the picture. A command that
        // asked the area directly would find nothing to work on here.
        QCOMPARE(f_.Main().MDIClient->activeSubWindow(), nullptr);
        QCOMPARE(f_.Main().ActiveChild(), child);
        QVERIFY(f_.Main().Action(QStringLiteral("mSharp"))->isEnabled());
        f_.Main().Action(QStringLiteral("mSharp"))->trigger();
        QCOMPARE(child->UndoCount(), 1);
    }

    // Without a picture the sharpening button ignores the press altogether, whereas the open
    // button goes down, runs its command on release and comes up again.
    void panelButtonsWithoutAWindow()
    {
        PictureButton* sharpen = f_.Main().PanelButton(QStringLiteral("Image10"));
        QTest::mousePress(sharpen, Qt::LeftButton);
        QVERIFY(!sharpen->Pressed());
        PictureButton* open = f_.Main().PanelButton(QStringLiteral("Image29"));
        QCOMPARE(open->toolTip(), QStringLiteral("画像を読み込みます"));
        QTest::mousePress(open, Qt::LeftButton);
        QVERIFY(open->Pressed());
        QTest::mouseRelease(open, Qt::LeftButton); // runs the open command; the dialog is cancelled
        QVERIFY(!open->Pressed());
        QVERIFY(f_.Main().Panel4->isEnabled());
        QCOMPARE(f_.Main().findChildren<PictureButton*>().size(), 37);
    }

    void optionAndVersionWindowsOpenThroughShowModal()
    {
        // Starts at -1, which is no page, so the last check also fails if the option window never
        // appeared. The version window fails the cast below and leaves the value alone.
        int page = -1;
        f_.Drive([&](QDialog& dialog) {
            if (auto* options = qobject_cast<TOptionForm*>(&dialog)) page = options->PageControl1->currentIndex();
            return int(QDialog::Rejected);
        });
        f_.Main().Action(QStringLiteral("mOption"))->trigger();
        f_.Main().Action(QStringLiteral("HelpAboutItem"))->trigger();
        QCOMPARE(f_.ShownNames(), (QStringList{QStringLiteral("OptionForm"), QStringLiteral("AboutBox")}));
        QCOMPARE(page, 0);
    }

    // The menu comes from the layout and the tools' tables: a tool's item keeps its place,
    // caption and shortcut, and the layout's items for tools still to come stay where they were.
    void menuItemsKeepTheirPlacesAndCaptions()
    {
        // Lists the object names of a menu's items in their order, so that a misplaced, missing or
        // additional item shows up as a difference.
        const auto names = [this](const char* menu) {
            QStringList list;
            for (QAction* a : f_.Main().findChild<QMenu*>(QString::fromLatin1(menu))->actions())
                list.push_back(a->objectName());
            return list;
        };
        QCOMPARE(names("mFilter"), (QStringList{QStringLiteral("mSoften"), QStringLiteral("mSharp"),
                                                QStringLiteral("mMedian"), QStringLiteral("mBX"), QStringLiteral("mBY"),
                                                QStringLiteral("mSpSoften1"), QStringLiteral("mSpSoften2")}));
        QCOMPARE(names("mColor").first(), QStringLiteral("mYUV"));
        QCOMPARE(names("mColor").last(), QStringLiteral("mReverse"));
        QCOMPARE(f_.Main().Action(QStringLiteral("mSharp"))->text(), QStringLiteral("シャープ化(&E)"));
        QCOMPARE(f_.Main().Action(QStringLiteral("mLitening"))->text(), QStringLiteral("照明効果(&L)"));
        QCOMPARE(f_.Main().Action(QStringLiteral("FileSaveAsItem"))->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+R")));
        // The item holds its place in the list above but is not shown to the user.
        QVERIFY(!f_.Main().Action(QStringLiteral("mBX"))->isVisible());
    }

    // A panel picture's click runs its command with the picture as the sender (the quick step);
    // its right press opens the full window; the menu item and the tool button run the same command.
    void panelToolRowAndMenuRunTheTablesCommands()
    {
        TMDIChild* child = NewPicture(MakeDib24(8, 8, [](int x, int y) { return Rgb{x * 30, y * 30, 90}; }));
        PictureButton* sharpen = f_.Main().PanelButton(QStringLiteral("Image10"));
        QTest::mousePress(sharpen, Qt::LeftButton);
        QTest::mouseRelease(sharpen, Qt::LeftButton);
        QCOMPARE(child->UndoCount(), 1); // applied at once, no window
        // The left click must not open a window, and the right click must not add an undo step of
        // its own: the count goes from 1 to 2 only with the menu action that follows.
        QCOMPARE(f_.Shown(), 0);
        QTest::mousePress(sharpen, Qt::RightButton);
        QTest::mouseRelease(sharpen, Qt::RightButton);
        f_.Main().Action(QStringLiteral("mSharp"))->trigger(); // the action is a sender: applied at once
        QCOMPARE(child->UndoCount(), 2);
        f_.Main().Image3Click(); // the speed bar works once the normal screen shows it
        qobject_cast<QAbstractButton*>(f_.Main().ToolButton(QStringLiteral("SpeedButton9")))->click();
        QCOMPARE(child->UndoCount(), 3);
        f_.Main().Action(QStringLiteral("mMedian"))->trigger();
        // Two windows for five commands: the right press on the sharpening picture and the median
        // item. The panel click, the menu action and the speed button applied the sharpening
        // directly.
        QCOMPARE(f_.ShownNames(), (QStringList{QStringLiteral("SharpenForm"), QStringLiteral("MedianForm")}));
        QVERIFY(f_.Main().Panel4->isEnabled());
    }

    // The option window holds two limits for the undo history, and the larger one rules: 3 against
    // 5 keeps 5 steps, 9 against 5 keeps 9, and 30 against 9 keeps 30. Each loop takes more
    // snapshots than the limit, so the count shows where the history was cut off and not how many
    // were taken.
    void optionDialogDepthRulesTheUndoHistory()
    {
        TMDIChild* child = NewPicture(MakeDib24(4, 4, Gray(5)));
        WriteSetting("UndoDepth", "9");
        TOptionForm form(&f_.Main());
        form.FormShow();
        QCOMPARE(form.rgUndo->ItemIndex(), 5);
        form.rgUndo->SetItemIndex(3);
        form.bOKClick();
        for (int i = 0; i < 6; ++i) child->TakeUndoSnapshot();
        QCOMPARE(child->UndoCount(), 5); // UndoSteps (at least 5) is the larger
        // Shown again so that the controls are loaded from the stored settings, as on the user's
        // next visit, before one of them is changed.
        form.FormShow();
        QCOMPARE(form.seUndoSteps->value(), 5);
        form.rgUndo->SetItemIndex(9);
        form.bOKClick();
        for (int i = 0; i < 12; ++i) child->TakeUndoSnapshot();
        QCOMPARE(child->UndoCount(), 9);
        form.FormShow();
        form.seUndoSteps->setValue(30);
        form.bOKClick();
        for (int i = 0; i < 40; ++i) child->TakeUndoSnapshot();
        QCOMPARE(child->UndoCount(), 30);
        QCOMPARE(ReadSetting("UndoSteps", ""), std::string("30"));
    }

    // Runs the real program as a second process against a server living in this one. The name of
    // the server lies in the test's own folder, so a copy of the program already running on the
    // machine is not addressed.
    void secondStartHandsOverThreeNamesInOrder()
    {
        const QString server = f_.Dir().filePath(QStringLiteral("instance"));
        InstanceServer instance;
        QVERIFY(instance.Listen(server));
        connect(&instance, &InstanceServer::FilesHandedOver, &f_.Main(), &TMainForm::OpenHandedOverFiles);
        HandOverWatch watch(instance);
        // The order c, a, b is on purpose: sorting the names on the way would be noticed.
        const QStringList names{Picture("c.bmp", MakeDib24(3, 3, Gray(1))), Picture("a.bmp", MakeDib24(3, 3, Gray(2))),
                                Picture("b.bmp", MakeDib24(3, 3, Gray(3)))};
        // Exit code 1 is how the second start reports that another instance is there and that it
        // ended without opening a window itself.
        QCOMPARE(RunSecondStart(server, names), 1);
        QTRY_COMPARE_WITH_TIMEOUT(Captions(), names, 10000);

        // Without names the first instance is left alone.
        QCOMPARE(RunSecondStart(server, {}), 1);
        // Waits until the second connection has been dealt with. Without this the comparison below
        // could pass simply because it ran too early.
        QTRY_VERIFY_WITH_TIMEOUT(watch.Done(2), 10000);
        QCOMPARE(Captions(), names);
    }

    // Sends two malformed messages straight to the socket and expects no names to arrive, then a
    // proper one to show that the server goes on listening.
    void garbageAndOversizedHandOversOpenNothing()
    {
        const QString server = f_.Dir().filePath(QStringLiteral("instance"));
        InstanceServer instance;
        QVERIFY(instance.Listen(server));
        int arrivals = 0;
        connect(&instance, &InstanceServer::FilesHandedOver, this, [&](const QStringList&) { ++arrivals; });
        HandOverWatch watch(instance);
        const QString file = Picture("g.bmp", MakeDib24(3, 3, Gray(1)));
        // The first message names a real file but has the wrong beginning. The second has the
        // right one, where length 14 takes in the zero byte behind the 13 letters, but its name of
        // 20000 characters is too long.
        for (const QByteArray& payload : {QByteArray("garbage\n") + file.toUtf8() + '\n',
                                          QByteArray("KUMIRONA-OPEN", 14) + QByteArray(20000, 'a') + '\0'}) {
            QLocalSocket socket;
            socket.connectToServer(server);
            QVERIFY(socket.waitForConnected(2000));
            socket.write(payload);
            socket.flush();
            // The server may hang up before it has read everything, so a closed connection ends
            // the wait just as well as an empty send buffer.
            QTRY_VERIFY_WITH_TIMEOUT(socket.bytesToWrite() == 0 || socket.state() == QLocalSocket::UnconnectedState,
                                     10000);
            socket.disconnectFromServer();
        }
        // Both connections must be finished before the count of arrivals means anything.
        QTRY_VERIFY_WITH_TIMEOUT(watch.Done(2), 10000);
        QCOMPARE(arrivals, 0);
        // A well-formed one still works afterwards.
        QVERIFY(HandToRunningInstance(server, {file}));
        QTRY_COMPARE(arrivals, 1);
    }

    // A failed open leaves the window that was active as the one the next command edits; a
    // closed window hands over to the one used before it, and the status text follows at once.
    void activationAfterAFailedOpenAndAfterAClose()
    {
        // The widths 11, 12 and 13 differ so that the status text tells which of the pictures is
        // active.
        const QString a = Picture("a.bmp", MakeDib24(11, 4, Gray(9)));
        const QString b = Picture("b.bmp", MakeDib24(12, 4, Gray(9)));
        const QString c = Picture("c.bmp", MakeDib24(13, 4, Gray(9)));
        for (const QString& name : {a, b, c}) QVERIFY(f_.Main().OpenImageFile(name));
        const QList<TMDIChild*> w = f_.Main().Children();
        f_.Main().MDIClient->setActiveSubWindow(w[0]);
        const QString bad = f_.Dir().filePath(QStringLiteral("bad.jpg"));
        WriteBytes(bad.toStdString(), "this is not a picture");
        QVERIFY(!f_.Main().OpenImageFile(bad));
        // Checked without waiting, because the next command may follow at once and would otherwise
        // edit the wrong picture.
        QCOMPARE(f_.Main().ActiveChild(), w[0]);
        // The same through the open command.
        SetFileAnswerer([&](const FileRequest&) { return FileAnswer{bad}; });
        f_.Main().FileOpenItemClick();
        QCOMPARE(f_.Main().ActiveChild(), w[0]);
        // The window of a failed open may vanish a little later, so the count is polled while the
        // active window above is not.
        QTRY_COMPARE(f_.Main().Children().size(), 3);

        // Makes c.bmp the window used just before b.bmp. Closing b.bmp must then lead to c.bmp,
        // although a.bmp was active earlier and was opened first.
        f_.Main().MDIClient->setActiveSubWindow(w[2]);
        f_.Main().MDIClient->setActiveSubWindow(w[1]);
        f_.Main().FileCloseItemClick();
        QCOMPARE(f_.Main().ActiveChild(), w[2]); // not the first-opened a.bmp
        QVERIFY(f_.Main().StatusText().contains(QStringLiteral("横[13]")));
    }

    // Names handed over or dropped while a command runs wait for it, then open in order.
    void handOversAndDropsWaitForTheRunningCommand()
    {
        const QString first = Picture("first.bmp", MakeDib24(5, 5, Gray(1)));
        const QString dropped = Picture("dropped.bmp", MakeDib24(5, 5, Gray(2)));
        const QString second = Picture("second.bmp", MakeDib24(5, 5, Gray(3)));
        TMDIChild* editing = f_.Make(MakeDib24(6, 6, Gray(4)));
        {
            // Stands for a running command as long as the block lasts; its end lets the waiting
            // names through.
            PanelDisabledScope command(&f_.Main());
            f_.Main().OpenHandedOverFiles({first});
            f_.Main().FormDropFiles({dropped});
            f_.Main().OpenHandedOverFiles({second});
            // The pending names are tried again every 100 ms: none of the first tries opens one.
            QVERIFY(!QTest::qWaitFor([&] { return f_.Main().Children().size() != 1; }, 300));
            QCOMPARE(f_.Main().Children().size(), 1);
            QCOMPARE(f_.Main().ActiveChild(), editing);
        }
        QTRY_COMPARE(f_.Main().Children().size(), 4);
        // The first caption belongs to the picture being edited. The remaining three show that
        // drops and hand-overs share one queue and keep the order in which they came.
        QCOMPARE(Captions().mid(1), (QStringList{first, dropped, second}));
    }

    // Names that differ by case are different files; the same file by another path is not.
    void alreadyOpenComparesCanonicalPathsExactly()
    {
        // The two names differ only in case, so this part needs a file system that tells them
        // apart.
        const QString upper = Picture("X.bmp", MakeDib24(5, 5, Gray(1)));
        const QString lower = Picture("x.bmp", MakeDib24(5, 5, Gray(2)));
        QVERIFY(f_.Main().OpenImageFile(upper));
        QVERIFY(f_.Main().OpenImageFile(lower));
        QCOMPARE(Captions(), (QStringList{upper, lower}));
        // The link has a name of its own but leads to X.bmp, so opening it has to activate the
        // window of that picture and add none.
        QVERIFY(QFile::link(upper, f_.Dir().filePath(QStringLiteral("link.bmp"))));
        // The first path goes through a folder named sub, which need not exist for the test to go
        // on: if that open fails, the second spelling is tried.
        QVERIFY(f_.Main().OpenImageFile(f_.Dir().filePath(QStringLiteral("sub/../link.bmp"))) ||
                f_.Main().OpenImageFile(f_.Dir().filePath(QStringLiteral("./link.bmp"))));
        QCOMPARE(f_.Main().Children().size(), 2);
        QCOMPARE(f_.Main().ActiveChild()->Caption(), upper);

        // A name relative to the working folder becomes absolute, so a drop of it later only
        // activates it.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(f_.Dir().path());
        const QString rel = Picture("rel.bmp", MakeDib24(5, 5, Gray(3)));
        QVERIFY(f_.Main().OpenImageFile(QStringLiteral("rel.bmp")));
        // The working folder belongs to the whole process, so it is put back before the remaining
        // checks.
        QDir::setCurrent(previous);
        QCOMPARE(f_.Main().ActiveChild()->Caption(), rel);
        f_.Main().FormDropFiles({rel});
        QCOMPARE(f_.Main().Children().size(), 3);
    }

    // A missing file gets the open command's own message from every entry point.
    void aMissingFileIsReportedAsMissingEverywhere()
    {
        // The same missing file is given to the open call, to a drop and to a hand-over. Each of
        // them must add one message, three in total, and none may leave a window.
        const QString missing = f_.Dir().filePath(QStringLiteral("gone.jpg"));
        const QString expected = QStringLiteral("指定されたファイルは存在しません。|確認");
        QVERIFY(!f_.Main().OpenImageFile(missing));
        f_.Main().FormDropFiles({missing});
        f_.Main().OpenHandedOverFiles({missing});
        QCOMPARE(f_.Messages().size(), 3);
        for (const QString& m : f_.Messages())
            QVERIFY2(m.startsWith(QStringLiteral("指定されたファイルは存在しません。")), qPrintable(m));
        QCOMPARE(f_.Messages().first(), expected);
        QVERIFY(f_.Main().Children().isEmpty());
    }

    void openDialogListsEveryReadableFormatAndStartsInThePicturesFolder()
    {
        FileRequest seen;
        SetFileAnswerer([&](const FileRequest& r) {
            seen = r;
            return FileAnswer{};
        });
        f_.Main().FileOpenItemClick();
        // The pictures folder when the account has one, else the home folder.
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        // No folder has been stored yet, so the dialog starts from the account's own folders.
        // Further down LastOpenPath is set, and then it takes precedence.
        QCOMPARE(seen.folder, QFileInfo(pictures).isDir() ? pictures : QDir::homePath());
        // Qt separates the filters by two semicolons. The first one is what the user sees at the
        // start, so it has to cover the readable formats together, and the last one admits any
        // file.
        const QString first = seen.filter.split(QStringLiteral(";;")).first();
        QVERIFY(first.startsWith(QStringLiteral("画像ファイル (")));
        for (const char* pattern : {"*.jpg", "*.jpeg", "*.jpe", "*.bmp", "*.tif", "*.tiff", "*.png", "*.gif"})
            QVERIFY2(first.contains(QLatin1String(pattern)), pattern);
        QVERIFY(seen.filter.endsWith(QStringLiteral(";;全てのファイル (*)")));
        WriteSetting("LastOpenPath", f_.Dir().path().toStdString());
        f_.Main().FileOpenItemClick();
        QCOMPARE(seen.folder, f_.Dir().path());
    }

    // Uses the same header layout as the 16-bit test, with 32 bits per pixel. Two rows of two
    // 4-byte pixels are 16 bytes, so the file is 14 + 40 + 16 = 70 bytes long.
    void thirtyTwoBitFilesOpenAsFullColour()
    {
        const QString file = f_.Dir().filePath(QStringLiteral("thirty-two.bmp"));
        std::string bytes;
        const auto put = [&bytes](std::uint32_t v, int n) {
            for (int i = 0; i < n; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        put(0x4D42, 2);
        put(14 + 40 + 16, 4);
        put(0, 4);
        put(54, 4);
        put(40, 4);
        put(2, 4);
        put(2, 4);
        put(1, 2);
        put(32, 2);
        put(0, 4);
        put(16, 4);
        put(0, 4);
        put(0, 4);
        put(0, 4);
        put(0, 4);
        // Written low byte first this becomes 00 00 FF 00: blue, green, red and an unused byte.
        // Mixing up the order would turn the picture blue, which the last check would notice.
        for (int i = 0; i < 4; ++i) put(0x00FF0000, 4); // red
        WriteBytes(file.toStdString(), bytes);
        QVERIFY(f_.Main().OpenImageFile(file));
        QCOMPARE(f_.Main().ActiveChild()->picture.BitCount(), 24);
        QCOMPARE(f_.Main().ActiveChild()->bitDepth, 24);
        QCOMPARE(PixelAt(f_.Main().ActiveChild()->picture, 1, 1), (Rgb{255, 0, 0}));
    }

    // A file dialog starts with the default size, and a size the user gave it is used for the next
    // one. A stored value that makes no sense must fall back to the default.
    void fileDialogsGetARoomyDefaultSizeAndRememberTheirs()
    {
        {
            QFileDialog dialog(&f_.Main());
            PrepareFileDialog(dialog);
            QCOMPARE(dialog.size(), kDefaultFileDialogSize);
            // The size can be set and read back only on Qt's own dialog, not on the one the
            // desktop provides.
            QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
            dialog.resize(1000, 640);
            RememberFileDialog(dialog);
        }
        QFileDialog again(&f_.Main());
        PrepareFileDialog(again);
        QCOMPARE(again.size(), QSize(1000, 640));
        WriteSetting("FileDialog", "5,99999", "Dialogs"); // nonsense is not used
        QFileDialog third(&f_.Main());
        PrepareFileDialog(third);
        QCOMPARE(third.size(), kDefaultFileDialogSize);
    }

    // Tiles, cascades, steps through, minimizes and arranges three windows, and judges each
    // command by the geometry or by the active window that results.
    void windowCommandsArrangeAndSwitchTheWindows()
    {
        for (const char* name : {"w1.bmp", "w2.bmp", "w3.bmp"})
            f_.Main().OpenImageFile(Picture(name, MakeDib24(300, 200, Gray(3))));
        const QList<TMDIChild*> w = f_.Main().Children();
        const QSize room = f_.Main().MDIClient->viewport()->size();
        f_.Main().WindowTileItemClick();
        // Grows into the rectangle around the windows seen so far. It starts out null, which
        // intersects nothing, so the first window passes.
        QRect covered;
        for (TMDIChild* child : w) {
            QVERIFY(!child->geometry().intersects(covered)); // side by side
            covered |= child->geometry();
            QVERIFY(QRect(QPoint(0, 0), room).contains(child->geometry()));
        }
        f_.Main().WindowCascadeItemClick();
        QVERIFY(w[1]->pos().x() > w[0]->pos().x() && w[1]->pos().y() > w[0]->pos().y()); // one step lower and right

        f_.Main().MDIClient->setActiveSubWindow(w[0]);
        f_.Main().SpeedButton16Click();
        QCOMPARE(f_.Main().ActiveChild(), w[1]);
        f_.Main().SpeedButton17Click();
        QCOMPARE(f_.Main().ActiveChild(), w[0]);
        // Stepping back from the first window wraps around to the last.
        f_.Main().SpeedButton17Click();
        QCOMPARE(f_.Main().ActiveChild(), w[2]);

        f_.Main().WindowMinimizeItemClick();
        for (TMDIChild* child : w) QVERIFY(child->isMinimized());
        f_.Main().WindowArrangeItemClick();
        QCOMPARE(w[0]->y(), w[1]->y());
        QVERIFY(w[1]->x() >= w[0]->x() + w[0]->width());
        // The bottom of a QRect is its last row inside, so one more gives the height of the
        // viewport: the minimized windows sit on its lower edge.
        QCOMPARE(w[0]->geometry().bottom() + 1, f_.Main().MDIClient->viewport()->height());
    }

    // Compares the place of the frame with the middle of the free screen area, then has its
    // position and size written out and looks for them in the settings file.
    void frameIsCentredAndItsPlaceIsWrittenAtTheEnd()
    {
        QScreen* screen = f_.Main().screen();
        QVERIFY(screen);
        const QRect work = screen->availableGeometry();
        const QRect frame = f_.Main().frameGeometry();
        if (CompositorPlacesWindows()) QSKIP("the compositor places the frame");
        // The frame's outer size counts here, borders included. With 1920 free pixels and a frame
        // of 940 the left edge is at 490; with only 800 it would be -70, and the limit of 0 keeps
        // the edge on the screen.
        QCOMPARE(f_.Main().x(), std::max(0, work.x() + (work.width() - frame.width()) / 2));
        QCOMPARE(f_.Main().y(), std::max(0, work.y() + (work.height() - frame.height()) / 2));
        f_.Main().FormDestroy();
        QCOMPARE(Q(PeekSetting("UIMode")), QStringLiteral("NORMAL"));
        QCOMPARE(Q(PeekSetting("WPX")), QString::number(f_.Main().x()));
        QCOMPARE(Q(PeekSetting("WPY")), QString::number(f_.Main().y()));
        QCOMPARE(Q(PeekSetting("WPW")), QString::number(f_.Main().width()));
        QCOMPARE(Q(PeekSetting("WPH")), QString::number(f_.Main().height()));
        QVERIFY(ReadBytes(SettingsFilePath()).find("WPW") != std::string::npos); // on disk, not just in memory
    }

    void clipboardChangesEnableThePasteCommands()
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        clipboard->setImage(image);
        // Called directly so that the checks need not wait for the clipboard's own signal.
        f_.Main().ClipboardChanged();
        QVERIFY(f_.Main().Action(QStringLiteral("PasteItem"))->isEnabled());
        QVERIFY(f_.Main().Action(QStringLiteral("mClearClipboard"))->isEnabled());
        QVERIFY(!f_.Main().Action(QStringLiteral("mGousei"))->isEnabled()); // no picture to paste into
        f_.Make(MakeDib24(4, 4, Gray(1)));
        f_.Main().ClipboardChanged();
        // The composite paste, once its tool is there, needs a picture to paste into.
        if (f_.Main().HasCommand(QStringLiteral("mGousei")))
            QVERIFY(f_.Main().Action(QStringLiteral("mGousei"))->isEnabled());
        QVERIFY(f_.Main().Action(QStringLiteral("PasteItem"))->isEnabled());
        clipboard->setText(QStringLiteral("no picture"));
        f_.Main().ClipboardChanged();
        for (const char* name : {"PasteItem", "mClearClipboard", "mGousei"})
            QVERIFY2(!f_.Main().Action(QString::fromLatin1(name))->isEnabled(), name);
        // Asks for the button's state relative to its panel, so that a disabled window further up
        // cannot make the check pass.
        QVERIFY(!f_.Main().ToolButton(QStringLiteral("PasteBtn"))->isEnabledTo(f_.Main().SpeedPanel));
        clipboard->clear();
    }

private:
    static QString Q(const std::string& s) { return QString::fromStdString(s); }

    // Writes the picture as a BMP into the test's folder and returns its full path, which is also
    // the caption the window will have.
    QString Picture(const char* name, ImageBlock picture)
    {
        const QString file = f_.Dir().filePath(QString::fromLatin1(name));
        // QVERIFY returns without a value when it fails, which does not compile in a function with
        // a result, so it sits in a lambda. A failed save is recorded, but the path is still
        // returned.
        [&] { QVERIFY(ImgKitBmpFileSave(file.toStdString(), picture, "", "")); }();
        return file;
    }

    // Makes a window for a picture that has no file behind it. The picture arrives after the
    // window was created, so the command states are computed once more at the end.
    TMDIChild* NewPicture(ImageBlock picture)
    {
        TMDIChild* child = f_.Main().CreateImageWindow(QStringLiteral("新規画像"));
        f_.SetPicture(child, std::move(picture));
        f_.Main().UpdateMenuItems();
        return child;
    }

    // Gives the captions in the order of Children(), which is how the tests check that files were
    // opened in the right sequence.
    QStringList Captions()
    {
        QStringList captions;
        for (TMDIChild* child : f_.Main().Children()) captions.push_back(child->Caption());
        return captions;
    }

    // Returns the exit code of the second process, -1 if it did not start within 5 seconds, or -2
    // if it was still running after 20. The server of the first instance lives in this thread, so
    // a blocking wait would leave the second process without an answer.
    int RunSecondStart(const QString& server, const QStringList& names)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KUMIRONA_INSTANCE_NAME"), server);
        // A settings folder of its own keeps the second process from writing into the settings
        // that the running test reads.
        env.insert(QStringLiteral("KUMIRONA_SETTINGS_DIR"), f_.Dir().filePath(QStringLiteral("second")));
        // The second process then needs no display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(KUMIRONA_GUI), names);
        if (!process.waitForStarted(5000)) return -1;
        // The first instance must keep serving while the second runs: wait with the event loop going.
        QDeadlineTimer deadline(20000);
        while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) QTest::qWait(20);
        return process.state() == QProcess::NotRunning ? process.exitCode() : -2;
    }

    UiFixture f_;
    // Starts as true so that the check for a disabled panel fails if the file dialog was never
    // asked for.
    bool panelWasEnabled_ = true;
};

// Supplies main(), which runs the slots in the order of their declaration. The class is declared
// in a source file, so its moc output has to be included after it.
QTEST_MAIN(TMainFormTest)
#include "TMainForm_test.moc"
