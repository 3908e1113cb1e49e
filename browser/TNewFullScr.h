#pragma once
// The browser's full-screen shows: TNewFullScr shows one picture fitted to the screen on black and
// closes on a click or a key; TSlideShow shows the selected pictures one after the other, each
// until its timer fires or a key or click moves on (Escape ends the show).

#include <filesystem>

#include <QDialog>
#include <QImage>
#include <QSize>

#include "imagekit/ImageBlock.h"

class QTimer;

// A picture ready to show: full colour (or 8 bits on a 256-colour screen), with its own size and
// the size it is shown at.
struct ShowPicture {
    ImageBlock image;
    int width = 0, height = 0; // of the file's picture
    QSize fitted;
};

// Loads image for a show: 16 and 32 bits become 24; with highQuality a picture larger than the
// screen is reduced by area averaging (not for pictures under 16 bits); on a 256-colour screen a
// colour picture is reduced to 8 bits (fixedPalette as given). Empty when the kit cannot read it.
ShowPicture LoadShowPicture(const std::filesystem::path& image, QSize screen, bool highQuality, int fixedPalette,
                            bool screen256);

class TNewFullScr : public QDialog {
    Q_OBJECT
public:
    explicit TNewFullScr(QWidget* parent);
    void SetPicture(ShowPicture picture);
    // Where the picture is drawn, centred on the window.
    QRect PictureRect() const;
    const QImage& Shown() const { return shown_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

    QImage shown_; // already at the fitted size
};

class TSlideShow : public TNewFullScr {
    Q_OBJECT
public:
    explicit TSlideShow(QWidget* parent);
    QTimer* Timer;
    // True after Escape: the rest of the show is skipped.
    bool Stopped() const { return stopped_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool stopped_ = false;
};
