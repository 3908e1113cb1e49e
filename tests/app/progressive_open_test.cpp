// The two-step open of a large JPEG: the reduced picture painted first and the full one swapped
// in, commands that wait for it, closing meanwhile, and files that keep the one-step open.

#include <QFile>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include "app/PictureView.h"
#include "app/TMDIChild.h"
#include "app/TMainForm.h"
#include "app/progressive_open.h"
#include "imagekit/imgkit.h"
#include "imagekit/jpeg_scaled.h"
#include "imagekit/photo_metadata.h"
#include "services/command_state.h"
#include "services/settings_store.h"
#include "services/zoom_table.h"
#include "tests/support/dib_builders.h"
#include "tests/support/test_exif.h"
#include "tests/support/ui_fixture.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kTimeout = 60000; // the full decode under the sanitizers

// Detail at every scale, so that a reduced decode and the full one differ everywhere.
ImageBlock Photo(int width, int height)
{
    return MakeDib24(width, height, [](int x, int y) {
        return Rgb{(x * 7 + y) & 255, (x ^ y) & 255, ((x / 3) * (y / 5)) & 255};
    });
}

QByteArray Jpeg(const ImageBlock& picture)
{
    std::vector<std::uint8_t> bytes;
    if (!EncodeJpeg(picture, 85, bytes)) return {};
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

bool Write(const QString& file, const QByteArray& bytes)
{
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

// The one-step open on or off for a scope.
class OneStepOpen {
public:
    OneStepOpen() { qputenv("KUMIRONA_REDUCED_FIRST", "0"); }
    ~OneStepOpen() { qunsetenv("KUMIRONA_REDUCED_FIRST"); }
};

} // namespace

class ProgressiveOpenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        const QByteArray big = Jpeg(Photo(kWidth, kHeight));
        QVERIFY(!big.isEmpty());
        big_ = files_.filePath(QStringLiteral("big.jpg"));
        QVERIFY(Write(big_, big));
        // Cut in the middle of the scans: the one-step open shows the top part and says so.
        cut_ = files_.filePath(QStringLiteral("cut.jpg"));
        QVERIFY(Write(cut_, big.left(big.size() * 6 / 10)));
        small_ = files_.filePath(QStringLiteral("small.jpg"));
        QVERIFY(Write(small_, Jpeg(Photo(2000, 1500))));
        PhotoMetadata metadata;
        plain_ = LoadPictureWithMetadata(std::filesystem::path(big_.toStdString()), metadata, true, "", "");
        QVERIFY(plain_);
    }
    void init() { f_.Init(); }
    void cleanup() { f_.Cleanup(); }

    // Fitted into its window, the photo first shows a reduced decode at the fit's size or more,
    // with the window laid out for the full size and no picture yet; the full one follows.
    void reducedPictureFirstThenTheFullOne()
    {
        QVERIFY(f_.Main().OpenImageFile(big_));
        TMDIChild* child = f_.Main().ActiveChild();
        QVERIFY(child);
        QVERIFY(child->PictureLoading());
        QVERIFY(!child->picture);
        QCOMPARE(child->zoomStep, kFitStep);
        QCOMPARE(QSize(child->pictureWidth, child->pictureHeight), QSize(kWidth, kHeight));
        const QSize shown = child->Image->DisplayImage().size();
        QVERIFY2(shown.width() < kWidth / 2 + 1, qPrintable(QString::number(shown.width())));
        QVERIFY(shown.width() >= child->Image->width() && shown.height() >= child->Image->height());
        const QSize layout = child->Image->size();
        QTRY_VERIFY_WITH_TIMEOUT(!child->PictureLoading(), kTimeout);
        QCOMPARE(child->Image->DisplayImage().size(), QSize(kWidth, kHeight));
        QCOMPARE(child->Image->size(), layout);
        QVERIFY(SamePixels(child->picture, plain_));
        // The preview made on the worker is the one the window makes itself.
        const ImageBlock preview = ImgKitCopy(child->previewImage, "", "");
        child->RebuildPreviewImage();
        QVERIFY(SamePixels(preview, child->previewImage));
        QCOMPARE(QSize(child->previewWidth, child->previewHeight), QSize(preview.Width(), preview.Height()));
        QVERIFY(f_.Messages().isEmpty());
    }

    // A command run at once waits and works on the full picture; zooming does not wait, and
    // shows the reduced picture enlarged meanwhile.
    void commandsWaitForTheFullPicture()
    {
        QVERIFY(f_.Main().OpenImageFile(big_));
        TMDIChild* child = f_.Main().ActiveChild();
        QVERIFY(f_.Main().RunCommand(QString::fromLatin1(ZoomItemName(kDefaultZoomStep))));
        QVERIFY(child->PictureLoading());
        QCOMPARE(child->Image->size(), QSize(kWidth, kHeight));
        QVERIFY(child->Image->DisplayImage().width() < kWidth);
        child->Image->grab(QRect(0, 0, 64, 64)); // paints the enlargement
        QVERIFY(f_.Main().RunCommand(QStringLiteral("mSambNail")));
        QVERIFY(!child->PictureLoading());
        QVERIFY(SamePixels(child->picture, plain_));
        const PreviewSize thumb = ThumbnailSize(kWidth, kHeight);
        QCOMPARE(QSize(child->previewWidth, child->previewHeight), QSize(thumb.width, thumb.height));
        QCOMPARE(child->Image->DisplayImage().size(), QSize(kWidth, kHeight));
    }

    // Closing the window, or the program, while the full decode runs joins it; nothing it
    // reports reaches a window that is gone.
    void closingDuringTheDecode()
    {
        QVERIFY(f_.Main().OpenImageFile(big_));
        TMDIChild* first = f_.Main().ActiveChild();
        QVERIFY(f_.Main().OpenImageFile(small_));
        TMDIChild* second = f_.Main().ActiveChild();
        QVERIFY(first->PictureLoading());
        QVERIFY(first->close());
        QTRY_COMPARE(f_.Main().Children().size(), 1);
        QTest::qWait(200);
        QCOMPARE(f_.Main().Children().front(), second);
        QVERIFY(f_.Main().OpenImageFile(big_));
        QVERIFY(f_.Main().ActiveChild()->PictureLoading());
        f_.RestartMain(); // the program ends with the decode under way
        QTest::qWait(100);
        QVERIFY(f_.Messages().isEmpty());
    }

    // Files the two-step open leaves alone open as before: below the size, and cut short (the
    // strict reduced decode refuses it; the picture and the message are the one-step open's).
    void smallAndDamagedFilesOpenAsBefore()
    {
        QVERIFY(f_.Main().OpenImageFile(small_));
        QVERIFY(!f_.Main().ActiveChild()->PictureLoading());
        QVERIFY(f_.Main().ActiveChild()->picture);

        ImageBlock oneStep;
        QStringList oneStepMessages;
        {
            OneStepOpen off;
            QVERIFY(f_.Main().OpenImageFile(cut_));
            oneStep = ImgKitCopy(f_.Main().ActiveChild()->picture, "", "");
            oneStepMessages = f_.Messages();
            f_.Main().ActiveChild()->close();
        }
        QCOMPARE(oneStepMessages.size(), 1);
        QVERIFY(oneStepMessages.front().startsWith(TMainForm::DamagedFileText()));
        f_.ClearMessages();
        QTRY_COMPARE(f_.Main().Children().size(), 1);
        QVERIFY(f_.Main().OpenImageFile(cut_));
        TMDIChild* child = f_.Main().ActiveChild();
        QVERIFY(!child->PictureLoading());
        QVERIFY(SamePixels(child->picture, oneStep));
        QCOMPARE(f_.Messages(), oneStepMessages);
    }

    // A photo stored on its side opens upright at once: the window laid out for the turned size,
    // the reduced picture turned as the full one is.
    void theReducedPictureFollowsTheOrientation()
    {
        // One colour per stored quarter: a turn or mirror moves them.
        const Rgb quarters[] = {{220, 30, 30}, {30, 220, 30}, {30, 30, 220}, {220, 220, 30}};
        const ImageBlock stored = MakeDib24(kWidth, kHeight, [&](int x, int y) {
            return quarters[(x < kWidth / 2 ? 0 : 1) + (y < kHeight / 2 ? 0 : 2)];
        });
        PhotoMetadata meta;
        meta.exif = MakeExifWithDateTaken("2024:05:06 07:08:09");
        meta.orientation = 6;
        const std::filesystem::path file = files_.filePath(QStringLiteral("turned.jpg")).toStdString();
        QVERIFY(SavePictureWithMetadata(file, stored, meta, PictureFileFormat::Jpeg, 85, MetadataPolicy::Keep, "", ""));
        PhotoMetadata read;
        const ImageBlock upright = LoadPictureWithMetadata(file, read, true, "", "");
        QCOMPARE(QSize(upright.Width(), upright.Height()), QSize(kHeight, kWidth));

        QVERIFY(f_.Main().OpenImageFile(QString::fromStdString(file.string())));
        TMDIChild* child = f_.Main().ActiveChild();
        QVERIFY(child->PictureLoading());
        QCOMPARE(QSize(child->pictureWidth, child->pictureHeight), QSize(kHeight, kWidth));
        const QImage shown = child->Image->DisplayImage();
        QVERIFY(shown.height() > shown.width());
        for (const auto& [fx, fy] : {std::pair{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}}) {
            const QRgb s = shown.pixel(int(fx * shown.width()), int(fy * shown.height()));
            const Rgb u = PixelAt(upright, int(fx * upright.Width()), int(fy * upright.Height()));
            QVERIFY(std::abs(qRed(s) - u.r) < 40 && std::abs(qGreen(s) - u.g) < 40 && std::abs(qBlue(s) - u.b) < 40);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!child->PictureLoading(), kTimeout);
        QVERIFY(SamePixels(child->picture, upright));
    }

    // At 100 % the reduced scales cannot fill the window: the one-step open.
    void openingAtFullSizeTakesTheOneStepOpen()
    {
        Settings().OpenLargeFitted = 0;
        QVERIFY(f_.Main().OpenImageFile(big_));
        TMDIChild* child = f_.Main().ActiveChild();
        QVERIFY(!child->PictureLoading());
        QVERIFY(SamePixels(child->picture, plain_));
    }

    void commandsThatReadNoPictureRunMeanwhile()
    {
        for (const char* name : {"N12", "O1", "ZoomToFit", "FileOpenItem", "FileCloseItem", "WindowTileItem", "Disp25"})
            QVERIFY2(!WaitsForPictures(name), name);
        for (const char* name : {"FileSaveItem", "FileSaveAsItem", "mSambNail", "mReload", "DispStrech", "Undo1"})
            QVERIFY2(WaitsForPictures(name), name);
    }

private:
    QTemporaryDir files_;
    QString big_, cut_, small_;
    ImageBlock plain_;
    UiFixture f_;
};

QTEST_MAIN(ProgressiveOpenTest)
#include "progressive_open_test.moc"
