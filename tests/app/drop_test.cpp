// Files dropped onto the main frame, driven by synthesised drag-enter and drop events with file
// URLs as the desktop sends them: what is accepted, what opens, in which order, and the messages
// for an empty file, a missing one and addresses that are not local files.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "tests/support/ui_fixture.h"

class DropTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        f_.Init();
        f_.AnswerMessagesWith(QMessageBox::Ok);
    }
    void cleanup() { f_.Cleanup(); }

    void onlyFileListsAreAccepted()
    {
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(Picture("a.bmp"))});
        QVERIFY(Enter(files));
        QMimeData text;
        text.setText(QStringLiteral("/tmp/a.bmp"));
        QVERIFY(!Enter(text));
    }

    void droppedFilesOpenInTheirOrder()
    {
        // A Japanese name with a space and a percent sign arrives percent-encoded.
        const QString a = Picture("写真 100%.bmp"), b = Picture("b.bmp");
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
        QVERIFY(Drop(data));
        QCOMPARE(Captions(), (QStringList{a, b}));
        QVERIFY(f_.Messages().isEmpty());
    }

    void aZeroByteFileIsRefusedWithItsMessage()
    {
        const QString empty = f_.Dir().filePath(QStringLiteral("empty.jpg"));
        WriteBytes(empty.toStdString(), "");
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(empty), QUrl::fromLocalFile(Picture("after.bmp"))});
        QVERIFY(Drop(data));
        QVERIFY(f_.Main().Children().isEmpty()); // the drop stops at the empty file
        QCOMPARE(f_.Messages(), QStringList{QStringLiteral("サイズが０のファイルは読み込みできません。|確認")});
        QVERIFY(f_.Main().Panel4->isEnabled());
    }

    void aMissingFileIsReportedAndTheOthersOpen()
    {
        const QString gone = f_.Dir().filePath(QStringLiteral("gone.bmp"));
        const QString here = Picture("here.bmp");
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(gone), QUrl::fromLocalFile(here)});
        QVERIFY(Drop(data));
        QCOMPARE(Captions(), QStringList{here});
        QCOMPARE(f_.Messages().size(), 1);
        QVERIFY2(f_.Messages().constFirst().contains(QStringLiteral("gone.bmp")),
                 qPrintable(f_.Messages().constFirst()));
    }

    void addressesThatAreNotLocalFilesAreLeftOut()
    {
        const QString here = Picture("local.bmp");
        QMimeData data;
        data.setUrls({QUrl(QStringLiteral("https://example.com/x.jpg")), QUrl(QStringLiteral("file://otherhost/x.bmp")),
                      QUrl::fromLocalFile(here)});
        QVERIFY(Drop(data));
        QCOMPARE(Captions(), QStringList{here});
        QVERIFY(f_.Messages().isEmpty());
    }

private:
    QString Picture(const char* name)
    {
        const QString file = f_.Dir().filePath(QString::fromUtf8(name));
        [&] { QVERIFY(ImgKitBmpFileSave(file.toStdString(), MakeDib24(5, 4, Gray(60)), "", "")); }();
        return file;
    }

    bool Enter(const QMimeData& data)
    {
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(false);
        QApplication::sendEvent(&f_.Main(), &enter);
        return enter.isAccepted();
    }

    // As the desktop does: the drop follows an accepted enter.
    bool Drop(const QMimeData& data)
    {
        if (!Enter(data)) return false;
        QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        drop.setAccepted(false);
        QApplication::sendEvent(&f_.Main(), &drop);
        return drop.isAccepted();
    }

    QStringList Captions()
    {
        QStringList names;
        for (TMDIChild* child : f_.Main().Children()) names.push_back(child->Caption());
        return names;
    }

    UiFixture f_;
};

QTEST_MAIN(DropTest)
#include "drop_test.moc"
