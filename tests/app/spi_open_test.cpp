// The open command on pictures only an import plug-in reads: the sample plug-in's file opens as a
// 24-bit picture, a lying plug-in gives the usual message, and a plug-in folder chosen in the
// option dialog is used at once.

#include <sys/stat.h>

#include <filesystem>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "app/TOptionForm.h"
#include "tests/plugins/liar.h"
#include "tests/support/ui_fixture.h"

namespace {

namespace fs = std::filesystem;

// These two folders decide which plug-ins a slot can see: the first is used as it stands, while
// liar.spi is copied out of the second into a folder of its own.
const fs::path kSamplePlugins = KUMIRONA_SAMPLE_PLUGINS;
const fs::path kTestPlugins = KUMIRONA_TEST_PLUGINS;

} // namespace

// Qt Test runs init before and cleanup after each slot, so f_ is set up anew every time. A slot
// points SusiePluginPath at a folder, puts an input file into the fixture's directory with Write
// and opens it through the main window.
class SpiOpenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { f_.Init(); }
    void cleanup() { f_.Cleanup(); }

    void samplePictureOpensAsTwentyFourBits()
    {
        Settings().SusiePluginPath = kSamplePlugins.string();
        // The text form holds 3 by 1 pixels. The last one, 7 8 9, has three different channels, so
        // swapping red and blue on the way from the plug-in would fail the check below.
        const QString file = Write("photo.ppm", "P3\n3 1\n255\n255 0 0  0 128 0  7 8 9\n");
        QVERIFY(f_.Main().OpenImageFile(file));
        QCOMPARE(f_.Main().Children().size(), 1);
        TMDIChild* child = f_.Main().ActiveChild();
        QCOMPARE(child->Caption(), file);
        QCOMPARE(child->bitDepth, 24);
        QCOMPARE(child->picture.BitCount(), 24);
        QCOMPARE(child->pictureWidth, 3);
        QCOMPARE(child->pictureHeight, 1);
        QCOMPARE(PixelAt(child->picture, 1, 0), (Rgb{0, 128, 0}));
        QCOMPARE(PixelAt(child->picture, 2, 0), (Rgb{7, 8, 9}));
        QVERIFY(!f_.Main().FileMess->isVisible());
        QVERIFY(f_.Messages().isEmpty());
    }

    void lyingPluginGivesTheUsualMessage()
    {
        const QString plugins = f_.Dir().filePath(QStringLiteral("liar"));
        fs::create_directory(plugins.toStdString());
        ::chmod(plugins.toLocal8Bit().constData(), 0700);
        // The plug-in is alone in its folder, so no other one there can answer for huge.lie first.
        fs::copy_file(kTestPlugins / "liar.spi", plugins.toStdString() + "/liar.spi");
        Settings().SusiePluginPath = plugins.toStdString();

        LiarAnswer lie;
        // Even at one byte a pixel, 100000 x 100000 would need 10,000,000,000 bytes, against the
        // 64 stated for the pixel data.
        lie.infoWidth = lie.biWidth = 100000;
        lie.infoHeight = lie.biHeight = 100000;
        lie.infoBytes = 40;
        lie.bitsBytes = 64;
        std::string bytes = "LIAR";
        // The struct goes into the file as raw memory, so whatever reads it must share its layout,
        // padding and byte order.
        bytes.append(reinterpret_cast<const char*>(&lie), sizeof lie);
        QVERIFY(!f_.Main().OpenImageFile(Write("huge.lie", bytes)));
        // The retrying check runs the event loop until it holds or times out, so a child window
        // that is removed a little later still passes.
        QTRY_VERIFY(f_.Main().Children().isEmpty());
        QCOMPARE(f_.Messages(), QStringList{QStringLiteral("読込めないデータ形式です|Kumirona")});
        QVERIFY(!f_.Main().FileMess->isVisible());
    }

    void folderChosenInTheOptionsIsUsedAtOnce()
    {
        const QString file = Write("later.pgm", std::string("P5\n1 1\n255\n") + '\x50');
        const QString empty = f_.Dir().filePath(QStringLiteral("empty"));
        fs::create_directory(empty.toStdString());
        Settings().SusiePluginPath = empty.toStdString();
        // This failure shows that the file cannot be opened without a plug-in, so the success at
        // the end must come from the newly chosen folder.
        QVERIFY(!f_.Main().OpenImageFile(file));
        QTRY_VERIFY(f_.Main().Children().isEmpty());

        TOptionForm form(&f_.Main());
        form.FormShow();
        // The plug-in page no longer says its setting waits for the next start.
        for (const QLabel* label : form.findChildren<QLabel*>())
            QVERIFY(!label->text().contains(QStringLiteral("次回起動時")));
        form.edSusieFolder->setText(QString::fromStdString(kSamplePlugins.string()));
        form.bOKClick();
        QVERIFY(f_.Main().OpenImageFile(file));
        QCOMPARE(PixelAt(f_.Main().ActiveChild()->picture, 0, 0), Gray(0x50));
    }

private:
    QString Write(const char* name, const std::string& bytes)
    {
        const QString file = f_.Dir().filePath(QString::fromUtf8(name));
        WriteBytes(file.toStdString(), bytes);
        return file;
    }

    UiFixture f_;
};

QTEST_MAIN(SpiOpenTest)
#include "spi_open_test.moc"
