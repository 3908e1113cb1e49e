// The main window: frame size, drops, the close question during exit, the file commands, the
// command enabling as the windows see it, the command panel, and the single-instance hand-over.

#include <QAbstractButton>
#include <QDate>
#include <QDeadlineTimer>
#include <QMdiArea>
#include <QStatusBar>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/PictureButton.h"
#include "app/RadioGroup.h"
#include "app/TMDIChild.h"
#include "app/TMainForm.h"
#include "app/TOptionForm.h"
#include "app/TfWaitMess.h"
#include "app/message_box.h"
#include "app/settings_store.h"
#include "app/single_instance.h"
#include "imagekit/imgkit.h"
#include "tests/support/dib_builders.h"

class TMainFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        SetSettingsLocation((dir_->path() + QStringLiteral("/settings")).toStdString());
        Settings() = GlobalSettings{};
        messages_.clear();
        answer_ = QMessageBox::Ok;
        SetMessageAnswerer([this](const MessageRequest& r) {
            messages_.push_back(r.text + QLatin1Char('|') + r.caption);
            return answer_;
        });
        SetFileAnswerer([](const FileRequest&) { return FileAnswer{}; });
        form_ = std::make_unique<TMainForm>();
        form_->show();
    }
    void cleanup()
    {
        form_.reset();
        SetMessageAnswerer({});
        SetFileAnswerer({});
    }

    void frameStartsAtTheMinimumAndRefusesLess()
    {
        QCOMPARE(form_->minimumSize(), QSize(940, 668));
        form_->resize(500, 400);
        QVERIFY(form_->width() >= 940 && form_->height() >= 668);
        QCOMPARE(form_->Panel4->width(), 204);
        QVERIFY(form_->SpeedPanel->isHidden());
        QVERIFY(form_->ToolPanel->isHidden());
        QVERIFY(form_->StatusBar->isHidden());
        QVERIFY(form_->menuWidget() == nullptr || form_->menuWidget()->isHidden());
        QCOMPARE(form_->windowTitle(), QStringLiteral("Kumirona"));
        QCOMPARE(Q(ReadSetting("SetupPath", "")).endsWith(QLatin1Char('/')), true);
    }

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

    void waitMessageLooksTheSameWhileTheMainWindowIsDisabled()
    {
        // Noise removal disables the main window while it works; its wait message must still read
        // as a live window, not greyed out.
        TfWaitMess* wait = form_->WaitMessage();
        wait->Open(QStringLiteral("画像処理実行中"), 10);
        wait->Advance(5);
        const QImage enabled = wait->grab().toImage();
        form_->setEnabled(false);
        const QImage disabled = wait->grab().toImage();
        form_->setEnabled(true);
        wait->Finish();
        QVERIFY(!enabled.isNull());
        QVERIFY(disabled == enabled);
    }

    void dropWithAnEmptyFileFirstOpensNothing()
    {
        const QString good = Picture("good.bmp", MakeDib24(6, 4, Gray(9)));
        const QString empty = dir_->filePath(QStringLiteral("empty.jpg"));
        WriteBytes(empty.toStdString(), "");
        form_->FormDropFiles({empty, good});
        QVERIFY(form_->Children().isEmpty());
        QCOMPARE(messages_, QStringList{QStringLiteral("サイズが０のファイルは読み込みできません。|確認")});
        QVERIFY(form_->Panel4->isEnabled());

        const QString second = Picture("second.bmp", MakeDib24(3, 3, Gray(1)));
        form_->FormDropFiles({good, second});
        QCOMPARE(Captions(), (QStringList{good, second}));
    }

    void unreadableFileLeavesNoWindow()
    {
        const QString bad = dir_->filePath(QStringLiteral("bad.jpg"));
        WriteBytes(bad.toStdString(), "this is not a picture");
        QVERIFY(!form_->OpenImageFile(bad));
        QTRY_VERIFY(form_->Children().isEmpty());
        QCOMPARE(messages_, QStringList{QStringLiteral("読込めないデータ形式です|Kumirona")});
    }

    void openingAnOpenFileOnlyActivatesItAndRemembersTheFolder()
    {
        const QString a = Picture("a.bmp", MakeDib24(6, 4, Gray(9)));
        const QString b = Picture("b.bmp", MakeDib24(6, 4, Gray(9)));
        QVERIFY(form_->OpenImageFile(a));
        QVERIFY(form_->OpenImageFile(b));
        SetFileAnswerer([&](const FileRequest& r) {
            panelWasEnabled_ = form_->Panel4->isEnabled();
            return FileAnswer{r.save ? QString() : a};
        });
        form_->FileOpenItemClick();
        QCOMPARE(form_->Children().size(), 2);
        QCOMPARE(form_->ActiveChild()->Caption(), a);
        QVERIFY(!panelWasEnabled_);
        QVERIFY(form_->Panel4->isEnabled());
        QCOMPARE(Q(ReadSetting("LastOpenPath", "")), dir_->path());
    }

    void eachNewWindowCascadesFromTheTopLeftAtAUsableSize()
    {
        // Pictures larger than the window area: each new window must start one step lower and
        // further right than the one before, not be squeezed into a free corner of the area.
        const QSize room = form_->MDIClient->viewport()->size();
        QVERIFY(form_->OpenImageFile(Picture("first.bmp", MakeDib24(1200, 900, Gray(9)))));
        QVERIFY(form_->OpenImageFile(Picture("second.bmp", MakeDib24(1200, 900, Gray(9)))));
        QVERIFY(form_->OpenImageFile(Picture("third.bmp", MakeDib24(1200, 900, Gray(9)))));
        const QList<TMDIChild*> children = form_->Children();
        QCOMPARE(children.size(), 3);
        QCOMPARE(children.at(0)->pos(), QPoint(0, 0));
        const QPoint step = children.at(1)->pos();
        QVERIFY(step.x() > 0 && step.x() == step.y());
        QCOMPARE(children.at(2)->pos(), 2 * step);
        for (TMDIChild* child : children) {
            QVERIFY(child->width() > room.width() / 2);
            QVERIFY(child->height() > room.height() / 2);
            QVERIFY(child->geometry().right() < room.width() && child->geometry().bottom() < room.height());
        }
    }

    void sixteenBitFilesOpenAsFullColour()
    {
        ImageBlock sixteen = ImgKitConvertColor(MakeDib24(4, 4, Gray(80)), 24, 0, 0, "", "");
        // A 16-bit BMP written by hand: header, 5-5-5 pixels.
        const QString file = dir_->filePath(QStringLiteral("sixteen.bmp"));
        std::string bytes;
        const auto put = [&bytes](std::uint32_t v, int n) {
            for (int i = 0; i < n; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        put(0x4D42, 2); put(14 + 40 + 16, 4); put(0, 4); put(54, 4);
        put(40, 4); put(2, 4); put(2, 4); put(1, 2); put(16, 2); put(0, 4); put(16, 4); put(0, 4); put(0, 4);
        put(0, 4); put(0, 4);
        for (int i = 0; i < 4; ++i) put(0x7C00, 2), put(0x001F, 2); // red, blue; rows padded to 4 bytes
        WriteBytes(file.toStdString(), bytes.substr(0, 54 + 8));
        QVERIFY(form_->OpenImageFile(file));
        QCOMPARE(form_->ActiveChild()->bitDepth, 24);
        QCOMPARE(form_->ActiveChild()->picture.BitCount(), 24);
    }

    void cancelDuringExitKeepsTheProgramAndTheRest()
    {
        for (const char* name : {"one.bmp", "two.bmp", "three.bmp"}) form_->OpenImageFile(Picture(name, MakeDib24(5, 5, Gray(3))));
        TMDIChild* changed = form_->Children().at(1);
        changed->TakeUndoSnapshot();
        answer_ = QMessageBox::Cancel;
        QVERIFY(!form_->close());
        QTRY_VERIFY(!form_->Children().contains(nullptr));
        QVERIFY(form_->Children().contains(changed));
        QCOMPARE(changed->history.Modifications(), 1);
        QVERIFY(form_->isVisible());
        QCOMPARE(messages_.size(), 1);
        QVERIFY(messages_.first().startsWith(QStringLiteral("画像は変更されています。保存しますか？|")));
        QVERIFY(ReadBytes(SettingsFilePath()).find("ImageBrowser") == std::string::npos);

        answer_ = QMessageBox::No;
        QVERIFY(form_->close());
        QVERIFY(ReadBytes(SettingsFilePath()).find("ImageBrowser") != std::string::npos);
    }

    void saveAsProposesTheNextImageNumberWithTheDate()
    {
        WriteBytes((dir_->filePath(QStringLiteral("Image001.jpg"))).toStdString(), "x");
        WriteSetting("LastSavePath", dir_->path().toStdString());
        TMDIChild* child = NewPicture(MakeDib24(4, 4, Gray(5)));
        FileRequest seen;
        SetFileAnswerer([&](const FileRequest& r) {
            seen = r;
            return FileAnswer{};
        });
        form_->SaveAs(child);
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        QCOMPARE(seen.proposedName, dir_->filePath(QStringLiteral("[%1]Image002").arg(today)));
        QCOMPARE(seen.folder, dir_->path());
        QCOMPARE(seen.filterIndex, 1);
    }

    void saveAsWithTheBmpFilterAddsItsExtension()
    {
        TMDIChild* child = NewPicture(MakeDib24(4, 4, Gray(5)));
        child->TakeUndoSnapshot();
        const QString typed = dir_->filePath(QStringLiteral("photo"));
        SetFileAnswerer([&](const FileRequest&) { return FileAnswer{typed, 2}; });
        form_->SaveAs(child);
        QCOMPARE(child->Caption(), typed + QStringLiteral(".bmp"));
        QCOMPARE(child->history.Modifications(), 0);
        QCOMPARE(Q(ReadSetting("LastSavePath", "")), dir_->path());
        ImgKitFileInfo info;
        QVERIFY(ImgKitFileType((typed + QStringLiteral(".bmp")).toStdString(), info));
        QCOMPARE(QString::fromStdString(info.format), QStringLiteral("BMP"));
        QVERIFY(messages_.isEmpty());
    }

    void jpeGoesToSaveAsWhichRefusesIt()
    {
        const QString file = dir_->filePath(QStringLiteral("a.jpe"));
        QVERIFY(ImgKitJpegFileSave(file.toStdString(), MakeDib24(8, 8, Gray(100)), "", "", 90));
        QVERIFY(form_->OpenImageFile(file));
        bool askedSaveAs = false;
        SetFileAnswerer([&](const FileRequest& r) {
            askedSaveAs = r.save;
            return FileAnswer{dir_->filePath(QStringLiteral("b.jpe")), 1};
        });
        form_->FileSaveItemClick();
        QVERIFY(askedSaveAs);
        QCOMPARE(messages_, QStringList{QStringLiteral("ファイル名拡張子が未対応のため保存できません|Kumirona")});
        QVERIFY(!QFile::exists(dir_->filePath(QStringLiteral("b.jpe"))));
    }

    void jpegOverwriteRefusesA256ColourPictureSaveAsConvertsIt()
    {
        const QString file = dir_->filePath(QStringLiteral("x.jpg"));
        WriteBytes(file.toStdString(), "original");
        TMDIChild* child = form_->CreateImageWindow(file);
        child->picture = MakeDibIndexed(4, 4, 8, {{255, 0, 0}, {0, 255, 0}}, [](int x, int) { return x & 1; });
        child->RefreshImageInfo();
        child->RefreshDisplay();
        form_->FileSaveItemClick();
        QCOMPARE(messages_, (QStringList{QStringLiteral("上書保存されます。よろしいですか？|Kumirona"),
                                          QStringLiteral("JPEG保存にはフルカラー画像が必要です|Kumirona")}));
        QCOMPARE(ReadBytes(file.toStdString()), std::string("original"));

        messages_.clear();
        SetFileAnswerer([&](const FileRequest&) { return FileAnswer{file, 1}; });
        form_->FileSaveAsItemClick();
        QCOMPARE(messages_, QStringList{QStringLiteral("同じ名前の画像が存在します。上書保存されますがよろしいですか？|Kumirona")});
        QCOMPARE(child->bitDepth, 24);
        QCOMPARE(child->UndoCount(), 1);
        ImgKitFileInfo info;
        QVERIFY(ImgKitFileType(file.toStdString(), info));
        QCOMPARE(QString::fromStdString(info.format), QStringLiteral("JPEG"));
    }

    void reloadAndDeleteNeedASavedPicture()
    {
        NewPicture(MakeDib24(4, 4, Gray(5)));
        form_->mReloadClick();
        form_->mDeleteFileClick();
        QCOMPARE(messages_, (QStringList{QStringLiteral("この画像はまだ保存されていません|Kumirona"),
                                          QStringLiteral("この画像はまだ保存されていません|Kumirona")}));
        QTRY_VERIFY(form_->Children().size() == 1);

        const QString file = Picture("r.bmp", MakeDib24(4, 4, Gray(5)));
        WriteBytes((dir_->filePath(QStringLiteral("r.sam"))).toStdString(), "thumb");
        form_->OpenImageFile(file);
        TMDIChild* before = form_->ActiveChild();
        before->TakeUndoSnapshot();
        messages_.clear();
        form_->mReloadClick();
        QCOMPARE(messages_, QStringList{QStringLiteral("編集中の画像は破棄されます。\nよろしいですか？|Kumirona")});
        QTRY_COMPARE(form_->Children().size(), 2);
        QVERIFY(form_->ActiveChild() != before);
        QCOMPARE(form_->ActiveChild()->history.Modifications(), 0);

        messages_.clear();
        form_->mDeleteFileClick();
        QVERIFY(!QFile::exists(file));
        QVERIFY(!QFile::exists(dir_->filePath(QStringLiteral("r.sam"))));
        QCOMPARE(messages_.last(), QStringLiteral("画像ファイルを削除しました|Kumirona"));
        QCOMPARE(form_->Children().size(), 2);
    }

    void commandStatesFollowTheActiveWindow()
    {
        QVERIFY(!form_->Action(QStringLiteral("FileSaveAsItem"))->isEnabled());
        QVERIFY(!form_->ToolButton(QStringLiteral("tb01"))->isEnabled());
        QCOMPARE(form_->StatusText(), QString());
        QVERIFY(form_->PanelButton(QStringLiteral("Image29"))->Live());
        QVERIFY(!form_->PanelButton(QStringLiteral("Image10"))->Live());

        NewPicture(MakeDib8Gray(30, 20, [](int x, int) { return x; }));
        QVERIFY(form_->Action(QStringLiteral("mEmboss"))->isEnabled());
        QVERIFY(!form_->Action(QStringLiteral("mGray"))->isEnabled());
        QVERIFY(!form_->Action(QStringLiteral("mSharp"))->isEnabled());
        QCOMPARE(form_->StatusText(), QStringLiteral(" 画像情報：横[30]ピクセル, 縦[20]ピクセル, [256]色"));
        QVERIFY(form_->PanelButton(QStringLiteral("Image10"))->Live());

        TMDIChild* mono = NewPicture(MakeDibIndexed(8, 8, 1, {{0, 0, 0}, {255, 255, 255}}, [](int x, int) { return x & 1; }));
        QVERIFY(!form_->Action(QStringLiteral("mGray"))->isEnabled());
        QVERIFY(!form_->Action(QStringLiteral("mAuto1"))->isEnabled());
        QVERIFY(form_->ToolButton(QStringLiteral("tb14"))->isEnabled());

        NewPicture(MakeDib24(12, 10, Gray(5)));
        QVERIFY(!form_->Action(QStringLiteral("mEmboss"))->isEnabled());
        QVERIFY(form_->Action(QStringLiteral("mMozaic"))->isEnabled());
        QVERIFY(form_->StatusText().endsWith(QStringLiteral("フルカラー")));

        // Switching windows recomputes the states.
        form_->MDIClient->setActiveSubWindow(mono);
        QVERIFY(!form_->Action(QStringLiteral("mMozaic"))->isEnabled());
        QCOMPARE(form_->StatusText(), QStringLiteral(" 画像情報：横[8]ピクセル, 縦[8]ピクセル, [2]色"));
    }

    void panelButtonsWithoutAWindow()
    {
        PictureButton* sharpen = form_->PanelButton(QStringLiteral("Image10"));
        QTest::mousePress(sharpen, Qt::LeftButton);
        QVERIFY(!sharpen->Pressed());
        PictureButton* open = form_->PanelButton(QStringLiteral("Image29"));
        QCOMPARE(open->toolTip(), QStringLiteral("画像を読み込みます"));
        QTest::mousePress(open, Qt::LeftButton);
        QVERIFY(open->Pressed());
        QTest::mouseRelease(open, Qt::LeftButton); // runs the open command; the dialog is cancelled
        QVERIFY(!open->Pressed());
        QVERIFY(form_->Panel4->isEnabled());
        QCOMPARE(form_->findChildren<PictureButton*>().size(), 36);
    }

    void optionDialogDepthRulesTheUndoHistory()
    {
        TMDIChild* child = NewPicture(MakeDib24(4, 4, Gray(5)));
        WriteSetting("UndoDepth", "9");
        TOptionForm form(form_.get());
        form.FormShow();
        QCOMPARE(form.rgUndo->ItemIndex(), 5);
        form.rgUndo->SetItemIndex(3);
        form.bOKClick();
        for (int i = 0; i < 6; ++i) child->TakeUndoSnapshot();
        QCOMPARE(child->UndoCount(), 3);
    }

    void secondStartHandsOverThreeNamesInOrder()
    {
        const QString server = dir_->filePath(QStringLiteral("instance"));
        InstanceServer instance;
        QVERIFY(instance.Listen(server));
        connect(&instance, &InstanceServer::FilesHandedOver, form_.get(), &TMainForm::OpenHandedOverFiles);
        const QStringList names{Picture("c.bmp", MakeDib24(3, 3, Gray(1))), Picture("a.bmp", MakeDib24(3, 3, Gray(2))),
                                Picture("b.bmp", MakeDib24(3, 3, Gray(3)))};
        QCOMPARE(RunSecondStart(server, names), 1);
        QTRY_COMPARE_WITH_TIMEOUT(Captions(), names, 10000);

        // Without names the first instance is left alone.
        QCOMPARE(RunSecondStart(server, {}), 1);
        QTest::qWait(200);
        QCOMPARE(Captions(), names);
    }

    void garbageAndOversizedHandOversOpenNothing()
    {
        const QString server = dir_->filePath(QStringLiteral("instance"));
        InstanceServer instance;
        QVERIFY(instance.Listen(server));
        int arrivals = 0;
        connect(&instance, &InstanceServer::FilesHandedOver, this, [&](const QStringList&) { ++arrivals; });
        const QString file = Picture("g.bmp", MakeDib24(3, 3, Gray(1)));
        for (const QByteArray& payload : {QByteArray("garbage\n") + file.toUtf8() + '\n',
                                          QByteArray("KUMIRONA-OPEN", 14) + QByteArray(20000, 'a') + '\0'}) {
            QLocalSocket socket;
            socket.connectToServer(server);
            QVERIFY(socket.waitForConnected(2000));
            socket.write(payload);
            socket.flush();
            QTest::qWait(100);
            socket.disconnectFromServer();
        }
        QTest::qWait(300);
        QCOMPARE(arrivals, 0);
        // A well-formed one still works afterwards.
        QVERIFY(HandToRunningInstance(server, {file}));
        QTRY_COMPARE(arrivals, 1);
    }

private:
    static QString Q(const std::string& s) { return QString::fromStdString(s); }

    QString Picture(const char* name, ImageBlock picture)
    {
        const QString file = dir_->filePath(QString::fromLatin1(name));
        [&] { QVERIFY(ImgKitBmpFileSave(file.toStdString(), picture, "", "")); }();
        return file;
    }

    TMDIChild* NewPicture(ImageBlock picture)
    {
        TMDIChild* child = form_->CreateImageWindow(QStringLiteral("新規画像"));
        child->picture = std::move(picture);
        child->RefreshImageInfo();
        child->RefreshDisplay();
        child->RebuildPreviewImage();
        form_->UpdateMenuItems();
        return child;
    }

    QStringList Captions() const
    {
        QStringList captions;
        for (TMDIChild* child : form_->Children()) captions.push_back(child->Caption());
        return captions;
    }

    int RunSecondStart(const QString& server, const QStringList& names)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KUMIRONA_INSTANCE_NAME"), server);
        env.insert(QStringLiteral("KUMIRONA_SETTINGS_DIR"), dir_->filePath(QStringLiteral("second")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(KUMIRONA_GUI), names);
        if (!process.waitForStarted(5000)) return -1;
        // The first instance must keep serving while the second runs: wait with the event loop going.
        QDeadlineTimer deadline(20000);
        while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) QTest::qWait(20);
        return process.state() == QProcess::NotRunning ? process.exitCode() : -2;
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TMainForm> form_;
    QStringList messages_;
    QMessageBox::StandardButton answer_ = QMessageBox::Ok;
    bool panelWasEnabled_ = true;
};

QTEST_MAIN(TMainFormTest)
#include "TMainForm_test.moc"
