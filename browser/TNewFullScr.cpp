/*
 * Prepares a picture for the screen and paints it in a black frameless window. LoadShowPicture
 * tries its loaders in turn, settles the colour depth and works out the fitted size. SetPicture
 * turns that result into a QImage of exactly the fitted size, so painting is a plain centred copy.
 * A key, a press and the slide show's timer all end the window through accept(), so its result
 * code can't tell them apart; Escape in a slide show is known only from the stopped_ flag.
 */
#include "browser/TNewFullScr.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "widgets/image_transfer.h"
#include "services/settings_store.h"
#include "services/spi_loader.h"
#include "browser/full_screen_geometry.h"
#include "core/TMDIB.h"
#include "imagekit/imgkit.h"
#include "imagekit/photo_metadata.h"
#include "imagekit/raw_decode.h"

ShowPicture LoadShowPicture(const std::filesystem::path& image, QSize screen, bool highQuality, int fixedPalette,
                            bool screen256)
{
    ShowPicture result;
    // Upright by the camera's orientation, as the image window opens it.
    PhotoMetadata meta;
    const bool upright = Settings().FollowOrientation != 0;
    ImageBlock picture;
    int rawWidth = 0, rawHeight = 0;
    if (IsRawFileName(image)) // the camera's preview when it fills the screen: far faster than developing
        picture = LoadRawReduced(
            image,
            [&](int w, int h) {
                const ScreenSize fit = ScreenFit(w, h, screen.width(), screen.height());
                return std::pair{fit.width, fit.height};
            },
            upright, rawWidth, rawHeight);
    // Each loader runs only if the one before left the block empty, so a raw file without a usable
    // reduced picture still gets the ordinary load.
    if (!picture) picture = LoadPictureWithMetadata(image, meta, upright, "", "");
    if (!picture) picture = LoadPictureWithPlugins(image);
    if (!picture) return result;
    // Taken before the conversion: a 16 or 32 bit source still passes the bits >= 16 test below
    // once it is 24 bits.
    const int bits = picture.BitCount();
    if (bits == 16 || bits == 32) {
        ImageBlock full = ImgKitConvertColor(std::move(picture), 24, 0, 0, "", "");
        if (!full) return result;
        picture = std::move(full);
    }
    // A reduced raw load may give a block smaller than the photo, so the size it reports goes
    // first.
    result.width = rawWidth > 0 ? rawWidth : picture.Width();
    result.height = rawHeight > 0 ? rawHeight : picture.Height();
    const ScreenSize fit = ScreenFit(result.width, result.height, screen.width(), screen.height());
    result.fitted = QSize(fit.width, fit.height);
    // With 3000 rows fitted to 1080 this reduces. If it fails, the unreduced block goes on and
    // SetPicture scales it.
    if (highQuality && result.fitted.height() < result.height && bits >= 16) {
        ImageBlock reduced = NewDib(result.fitted.width(), result.fitted.height(), 24, 0);
        if (reduced && ResampleAreaAverage(reduced, picture)) picture = std::move(reduced);
    }
    // Converts a copy, because the conversion consumes its block and a failure must leave the
    // picture usable.
    if (screen256 && picture.BitCount() >= 16)
        if (ImageBlock eight = ImgKitConvertColor(ImgKitCopy(picture, "", ""), 8, fixedPalette, 1, "", ""))
            picture = std::move(eight);
    result.image = std::move(picture);
    return result;
}

TNewFullScr::TNewFullScr(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Window)
{
    setObjectName(QStringLiteral("NewFullScr"));
    setWindowTitle(QStringLiteral("FullScrNew"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setCursor(Qt::BlankCursor);
}

void TNewFullScr::SetPicture(ShowPicture picture)
{
    QImage image;
    shown_ = QImage();
    // shown_ is already null here, so an empty or failed picture paints as plain black.
    if (!picture.image || !CopyToImage(picture.image, image)) return;
    picture.image = ImageBlock(); // the copy is all that is painted
    if (image.size() != picture.fitted && !picture.fitted.isEmpty())
        image = image.scaled(picture.fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    shown_ = std::move(image);
    update();
}

QRect TNewFullScr::PictureRect() const
{
    const QSize s = shown_.size();
    // A 1440x1080 picture in a 1920x1080 window starts at (240, 0).
    return {(width() - s.width()) / 2, (height() - s.height()) / 2, s.width(), s.height()};
}

void TNewFullScr::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    setWindowState(windowState() | Qt::WindowFullScreen);
}

void TNewFullScr::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (!shown_.isNull()) p.drawImage(PictureRect().topLeft(), shown_);
}

void TNewFullScr::keyPressEvent(QKeyEvent*)
{
    accept();
}

void TNewFullScr::mousePressEvent(QMouseEvent*)
{
    accept();
}

TSlideShow::TSlideShow(QWidget* parent) : TNewFullScr(parent)
{
    setObjectName(QStringLiteral("SlideShow"));
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // Fires once per start, and the constructor doesn't start it.
    Timer->setSingleShot(true);
    connect(Timer, &QTimer::timeout, this, &QDialog::accept);
}

void TSlideShow::keyPressEvent(QKeyEvent* event)
{
    // Set before accept() so it can be read once the window closes; it is not cleared again.
    if (event->key() == Qt::Key_Escape) stopped_ = true;
    accept();
}
