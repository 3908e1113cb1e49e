#include "browser/TNewFullScr.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "app/kit_display.h"

TNewFullScr::TNewFullScr(QWidget* parent) : QDialog(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("NewFullScr"));
    setWindowTitle(QStringLiteral("FullScrNew"));
    setModal(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->geometry());
    setWindowState(windowState() | Qt::WindowFullScreen);
}

void TNewFullScr::SetImage(ImageBlock image)
{
    image_ = std::move(image);
    update();
}

void TNewFullScr::FormPaint(QPaintEvent*)
{
    // The kit places the picture at the window's top-left corner on a black fill.
    if (image_) ImgKitDisplayRGB(this, image_, 0, 0, 0, 0, 0);
    else QPainter(this).fillRect(rect(), Qt::black);
}
