// Draws the photo frames and speech bubbles the program ships, anti-aliased with QPainter, and
// writes each as a ".dfi" template with its ".dft" thumbnail:
//   make-templates DATA_FOLDER                  writes DATA_FOLDER/frame/* and DATA_FOLDER/bubble/*
//   make-templates DATA_FOLDER --preview PHOTO OUT_FOLDER
//                                               also lays every template on PHOTO, as the tools do,
//                                               and writes OUT_FOLDER/<name>.png for looking at
// A build tool, not part of the program: it may use Qt Gui. Flat colours and fills that do not
// change along a row keep the run-encoded files small; smooth artwork is drawn small and enlarged.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "compose/CDIB32.h"
#include "compose/template_compose.h"
#include "compose/template_file.h"
#include "imagekit/imgkit.h"

namespace {

namespace fs = std::filesystem;

// One template to draw. The kind is both the output folder and the switch in Thumbnail and
// Preview, where anything but "frame" is treated as a bubble; the name becomes the file name.
struct Artwork {
    std::string kind; // "frame" or "bubble"
    std::string name;
    int width, height;
    // Called with the artwork's own width and height on a transparent, anti-aliased canvas; what
    // it leaves unpainted stays see-through in the template.
    std::function<void(QPainter&, int w, int h)> draw;
};

// Paints in the premultiplied format, which QPainter blends in directly, and returns straight
// alpha, the form ToTemplate copies.
QImage Draw(const Artwork& art)
{
    QImage image(art.width, art.height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before the first stroke.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    art.draw(p, art.width, art.height);
    // Painting is ended before the image is read for the conversion.
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Format_ARGB32 holds blue, green, red, alpha in memory: the template's own order.
std::unique_ptr<CDIB32> ToTemplate(const QImage& image)
{
    auto t = std::make_unique<CDIB32>();
    if (!t->CreateBlank(image.width(), image.height())) return nullptr;
    // Copied row by row through each side's own row address, so padding at the end of a row does
    // not matter. Four bytes a pixel go over unchanged.
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(t->PixelAt(0, y), image.constScanLine(y), 4 * static_cast<std::size_t>(image.width()));
    return t;
}

ImageBlock ToBlock(const QImage& source)
{
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    ImageBlock block = NewDib(rgb.width(), rgb.height(), 24, 0);
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* in = rgb.constScanLine(y);
        std::uint8_t* out = block.PictureRow(y);
        // Red and blue change places: Format_RGB888 holds red first, the block blue first.
        for (int x = 0; x < rgb.width(); ++x, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
    return block;
}

// A small landscape for the frame thumbnails: sky, sun, hills.
void Scene(QPainter& p, const QRect& r)
{
    // The clip is needed because both hills are larger than their share of r and run past its
    // edges; restore takes it off again for the caller.
    p.save();
    p.setClipRect(r);
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(110, 170, 235));
    sky.setColorAt(1, QColor(205, 230, 250));
    p.fillRect(r, sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 230, 140));
    p.drawEllipse(QPointF(r.left() + r.width() * 0.72, r.top() + r.height() * 0.3), r.width() * 0.09, r.width() * 0.09);
    p.setBrush(QColor(120, 180, 90));
    p.drawEllipse(QRectF(r.left() - r.width() * 0.2, r.top() + r.height() * 0.62, r.width() * 0.9, r.height() * 0.8));
    p.setBrush(QColor(80, 150, 70));
    p.drawEllipse(QRectF(r.left() + r.width() * 0.35, r.top() + r.height() * 0.68, r.width() * 0.9, r.height() * 0.8));
    p.restore();
}

// 150 x 150 on white: a frame over the landscape, a bubble on a light grey ground.
QImage Thumbnail(const Artwork& art, const QImage& image)
{
    QImage thumb(150, 150, QImage::Format_RGB32);
    thumb.fill(QColor(255, 255, 255));
    QPainter p(&thumb);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The smaller ratio keeps both sides within 140, a margin of at least five pixels. A 420 x 640
    // bubble has the scale 0.21875 and becomes 91 x 140 at (29, 5).
    const double scale = std::min(140.0 / image.width(), 140.0 / image.height());
    const int w = static_cast<int>(image.width() * scale), h = static_cast<int>(image.height() * scale);
    const QRect box((150 - w) / 2, (150 - h) / 2, w, h);
    // The landscape fills only the box, so a white border stays around a frame; the grey ground of
    // a bubble covers the whole thumbnail. Either must be painted before the image, which shows it
    // through its clear parts.
    if (art.kind == "frame") Scene(p, box);
    else p.fillRect(QRect(0, 0, 150, 150), QColor(222, 226, 232));
    p.drawImage(box, image);
    return thumb;
}

// ----- frames -----

// The frame's colour everywhere but the window; then a soft shadow inside the window's edge.
void FrameAround(QPainter& p, int w, int h, const QPainterPath& window, const QBrush& brush, int shadow = 10)
{
    QPainterPath frame;
    // With the odd-even rule the area inside both the rectangle and the window counts twice and
    // stays unfilled, which makes the hole. The window must lie inside the w x h rectangle for
    // this to hold.
    frame.setFillRule(Qt::OddEvenFill);
    frame.addRect(0, 0, w, h);
    frame.addPath(window);
    p.fillPath(frame, brush);
    if (shadow <= 0) return;
    p.save();
    // Strokes are centred on the window's edge; the clip drops their outer half, so the frame's
    // colour is not darkened.
    p.setClipPath(window);
    // A pen 2i wide reaches i pixels into the window. With shadow 10, a point at the edge gets all
    // ten faint strokes and one 9.5 pixels in gets only the widest, so the dark fades inward.
    for (int i = shadow; i >= 1; --i) {
        p.setPen(QPen(QColor(0, 0, 0, 9), 2.0 * i));
        p.setBrush(Qt::NoBrush);
        p.drawPath(window);
    }
    p.restore();
}

void Rounded(QPainter& p, int w, int h)
{
    QPainterPath window;
    window.addRoundedRect(QRectF(70, 70, w - 140, h - 140), 70, 70);
    FrameAround(p, w, h, window, QColor(252, 250, 246));
    // Drawn after FrameAround, whose fill would cover it. The line runs 12 pixels outside the
    // window, at 58 against 70.
    p.setPen(QPen(QColor(190, 180, 165), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(58, 58, w - 116, h - 116), 80, 80);
}

void Oval(QPainter& p, int w, int h)
{
    QPainterPath window;
    window.addEllipse(QRectF(90, 70, w - 180, h - 140));
    FrameAround(p, w, h, window, QColor(244, 236, 218), 12);
    p.setPen(QPen(QColor(196, 160, 90), 6));
    p.setBrush(Qt::NoBrush);
    // This ellipse lies 16 pixels outside the window on every side, the thinner one below 30
    // pixels outside.
    p.drawEllipse(QRectF(74, 54, w - 148, h - 108));
    p.setPen(QPen(QColor(196, 160, 90), 2));
    p.drawEllipse(QRectF(60, 40, w - 120, h - 80));
}

void Torn(QPainter& p, int w, int h)
{
    // The fixed seed gives the same torn edge on each run with the same standard library; another
    // seed, or another order of the along calls, changes the artwork.
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> step(-3.2, 3.2);
    QPolygonF edge;
    const double inset = 60;
    double drift = 0;
    // Adds points about 7 pixels apart from one corner towards the next, each pushed along inward
    // by a wandering distance. The drift carries over from side to side, so the edge does not jump
    // back at the corners.
    const auto along = [&](QPointF from, QPointF to, QPointF inward) {
        const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
        const int n = static_cast<int>(length / 7);
        for (int i = 0; i < n; ++i) {
            // The factor 0.85 pulls the drift back towards 0. Steps of 3.2 in one direction could
            // still build up to about 21, so the clamp holds it to 16, well inside the inset of
            // 60.
            drift = std::clamp(drift * 0.85 + step(random), -16.0, 16.0);
            // t stays below 1, so the end corner is left to the next side, which starts there.
            const double t = static_cast<double>(i) / n;
            edge << QPointF(from.x() + (to.x() - from.x()) * t + inward.x() * drift,
                            from.y() + (to.y() - from.y()) * t + inward.y() * drift);
        }
    };
    // The sides go clockwise and each inward vector points at the middle, so a positive drift
    // always narrows the window. On a width of 1200 this side is 1080 long and gets 154 points.
    along({inset, inset}, {w - inset, inset}, {0, 1});
    along({w - inset, inset}, {w - inset, h - inset}, {-1, 0});
    along({w - inset, h - inset}, {inset, h - inset}, {0, -1});
    along({inset, h - inset}, {inset, inset}, {1, 0});
    QPainterPath window;
    window.addPolygon(edge);
    window.closeSubpath();
    FrameAround(p, w, h, window, QColor(250, 247, 238), 6);
    // The torn fibres: a lighter, slightly rough rim just outside the window.
    p.setPen(QPen(QColor(255, 255, 255), 5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(window);
    p.setPen(QPen(QColor(214, 206, 190), 1.5));
    p.drawPath(window.translated(0, 0));
}

void Film(QPainter& p, int w, int h)
{
    // At a height of 900 the band is 117 and a hole 49 high, which puts the upper row of holes 34
    // pixels from the top.
    const int band = h * 13 / 100;
    QPainterPath window;
    window.addRect(QRectF(28, band, w - 56, h - 2 * band));
    FrameAround(p, w, h, window, QColor(22, 20, 18), 0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(236, 232, 222));
    const int holeW = 34, holeH = band * 42 / 100, pitch = 66;
    // The test keeps a whole hole, and more than 10 pixels beside it, inside the right edge: at a
    // width of 1200 x runs from 24 to 1146, 18 holes a strip.
    for (int x = 24; x + holeW < w - 10; x += pitch) {
        p.drawRoundedRect(QRectF(x, (band - holeH) / 2.0, holeW, holeH), 6, 6);
        p.drawRoundedRect(QRectF(x, h - band + (band - holeH) / 2.0, holeW, holeH), 6, 6);
    }
    p.setPen(QColor(230, 170, 60));
    QFont font = p.font();
    font.setPixelSize(band / 5);
    font.setBold(true);
    p.setFont(font);
    // The point is the left end of the baseline, so the letters stand above it, within the lower
    // band.
    p.drawText(QPointF(w * 0.62, h - band / 8.0), QStringLiteral("KUMIRONA 400  ▸ 12A"));
}

void Vignette(QPainter& p, int w, int h, QColor colour)
{
    // An elliptical gradient: the picture shows through in the middle and fades into the colour.
    p.save();
    p.translate(w / 2.0, h / 2.0);
    // Maps the image onto the square from -1 to 1, so the circular gradient becomes an ellipse
    // with the picture's proportions. The corners lie at 1.414 from the centre, just within the
    // radius of 1.42.
    p.scale(w / 2.0, h / 2.0);
    QRadialGradient g(QPointF(0, 0), 1.42);
    QColor clear = colour;
    clear.setAlpha(0);
    // The stops are fractions of 1.42. The middle of each side, at distance 1, is stop 0.70 and so
    // about half covered, while the full colour starts at distance 1.28 and is reached only
    // towards the corners.
    g.setColorAt(0.0, clear);
    g.setColorAt(0.50, clear);
    QColor mid = colour;
    mid.setAlpha(120);
    g.setColorAt(0.72, mid);
    g.setColorAt(0.90, colour);
    g.setColorAt(1.0, colour);
    p.fillRect(QRectF(-1, -1, 2, 2), g);
    p.restore();
}

void Instant(QPainter& p, int w, int h)
{
    QPainterPath window;
    const double side = w * 0.07;
    // At 900 x 1000 the top and side borders are 63 pixels and the bottom one 220.
    window.addRect(QRectF(side, side, w - 2 * side, h - side - h * 0.22));
    FrameAround(p, w, h, window, QColor(253, 253, 250), 7);
    p.setPen(QPen(QColor(225, 222, 214), 2));
    p.setBrush(Qt::NoBrush);
    // The pen is 2 wide and centred one pixel in, so the line covers just the two outermost pixels
    // and none of it is cut off.
    p.drawRect(QRectF(1, 1, w - 2, h - 2));
}

void Classic(QPainter& p, int w, int h)
{
    QPainterPath window;
    window.addRect(QRectF(96, 96, w - 192, h - 192));
    FrameAround(p, w, h, window, QColor(32, 44, 78), 8);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(214, 178, 96), 5));
    p.drawRect(QRectF(30, 30, w - 60, h - 60));
    p.setPen(QPen(QColor(214, 178, 96), 2));
    p.drawRect(QRectF(44, 44, w - 88, h - 88));
    // This lighter line covers 90.5 to 93.5 from the border, close outside the window at 96
    // without touching it.
    p.setPen(QPen(QColor(240, 214, 150), 3));
    p.drawRect(QRectF(92, 92, w - 184, h - 184));
}

void Heart(QPainter& p, int w, int h)
{
    QPainterPath heart;
    // The outline starts at the notch, goes down the left side to the tip at the bottom and comes
    // back up the right. The right half repeats the left control points with the sign of half
    // turned and in reverse order, so a change to one side needs the same change in the other.
    const double cx = w / 2.0, top = h * 0.2, bottom = h * 0.9, half = w * 0.36;
    heart.moveTo(cx, top + h * 0.08);
    heart.cubicTo(cx - half * 0.2, top - h * 0.12, cx - half * 1.25, top - h * 0.02, cx - half * 1.02, top + h * 0.3);
    heart.cubicTo(cx - half * 0.85, top + h * 0.5, cx - half * 0.3, bottom - h * 0.15, cx, bottom);
    heart.cubicTo(cx + half * 0.3, bottom - h * 0.15, cx + half * 0.85, top + h * 0.5, cx + half * 1.02, top + h * 0.3);
    heart.cubicTo(cx + half * 1.25, top - h * 0.02, cx + half * 0.2, top - h * 0.12, cx, top + h * 0.08);
    heart.closeSubpath();
    FrameAround(p, w, h, heart, QColor(250, 214, 224), 10);
    // This pen is centred on the heart's edge, so half of each dot lies over the picture.
    p.setPen(QPen(QColor(255, 255, 255), 6, Qt::DotLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(heart);
    p.setPen(QPen(QColor(236, 150, 178), 4));
    p.drawRect(QRectF(22, 22, w - 44, h - 44));
}

// ----- bubbles -----

const QColor kInk(30, 30, 30);

// Fills and outlines a shape in one call. simplified() merges overlapping parts first; without it,
// edges inside the shape would be inked too.
void Balloon(QPainter& p, const QPainterPath& shape, qreal pen = 7, Qt::PenStyle style = Qt::SolidLine)
{
    p.setPen(QPen(kInk, pen, style, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 255, 255));
    p.drawPath(shape.simplified());
}

// Joins an oval with a curved tail that ends in tip. The spread, in radians, is added to and taken
// from the angle towards the tip to give the two roots of the tail, so a larger one makes a wider
// tail.
QPainterPath EllipseWithTail(QRectF oval, QPointF tip, double spread)
{
    QPainterPath body;
    body.addEllipse(oval);
    const QPointF c = oval.center();
    const QPointF towards = tip - c;
    const double angle = std::atan2(towards.y(), towards.x());
    const auto onOval = [&](double a) {
        // The factor 0.92 puts the roots a little inside the oval, so the tail overlaps it and the
        // union has no gap or seam.
        return QPointF(c.x() + oval.width() / 2 * 0.92 * std::cos(a), c.y() + oval.height() / 2 * 0.92 * std::sin(a));
    };
    QPainterPath tail;
    const QPointF a = onOval(angle - spread), b = onOval(angle + spread);
    tail.moveTo(a);
    // Lifting the control point by 8 bends this side of the tail. The other side has its control
    // point halfway along and is therefore straight.
    tail.quadTo((a + tip) / 2 + QPointF(0, -8), tip);
    tail.quadTo((b + tip) / 2, b);
    tail.closeSubpath();
    return body.united(tail);
}

void RoundLeft(QPainter& p, int w, int h)
{
    // At 640 x 480 the oval ends at about row 381 and the tip is at row 470, so there is room for
    // the pen below it.
    Balloon(p, EllipseWithTail(QRectF(20, 16, w - 40, h * 0.76), QPointF(w * 0.18, h - 10), 0.16));
}

void RoundRight(QPainter& p, int w, int h)
{
    Balloon(p, EllipseWithTail(QRectF(20, 16, w - 40, h * 0.76), QPointF(w * 0.86, h - 10), 0.16));
}

void Tall(QPainter& p, int w, int h)
{
    Balloon(p, EllipseWithTail(QRectF(16, 16, w - 32, h * 0.82), QPointF(w * 0.86, h - 10), 0.2));
}

void Box(QPainter& p, int w, int h)
{
    QPainterPath body;
    body.addRoundedRect(QRectF(16, 16, w - 32, h * 0.74), 48, 48);
    QPainterPath tail;
    // The tail starts at 70 per cent of the height, above the body's lower edge at 371 of 480, so
    // the two overlap and unite into one outline.
    tail.moveTo(w * 0.30, h * 0.70);
    tail.lineTo(w * 0.24, h - 12);
    tail.lineTo(w * 0.44, h * 0.70);
    tail.closeSubpath();
    Balloon(p, body.united(tail));
}

// Sets eleven ellipses around an inner ring and unites them with a middle ellipse, which closes
// the hole the ring leaves.
QPainterPath Cloud(QRectF box)
{
    QPainterPath cloud;
    cloud.setFillRule(Qt::WindingFill); // the lobes overlap: their overlaps belong to the cloud
    const QPointF c = box.center();
    const int lobes = 11;
    for (int i = 0; i < lobes; ++i) {
        const double a = 2 * M_PI * i / lobes;
        const double rx = box.width() / 2 * 0.78, ry = box.height() / 2 * 0.72;
        // Large and small lobes alternate. As their number is odd, the last and the first are both
        // large and stand side by side.
        const double r = std::min(box.width(), box.height()) * (i % 2 == 0 ? 0.21 : 0.18);
        // A lobe can pass the box: for 580 x 345.6 the first one ends about 310 from the centre,
        // not 290. A caller must leave room for that, as the 30 pixels at each side in Thought do.
        cloud.addEllipse(QPointF(c.x() + rx * std::cos(a), c.y() + ry * std::sin(a)), r * 1.15, r);
    }
    QPainterPath middle;
    middle.addEllipse(c, box.width() / 2 * 0.8, box.height() / 2 * 0.74);
    return cloud.united(middle);
}

void Thought(QPainter& p, int w, int h)
{
    Balloon(p, Cloud(QRectF(30, 18, w - 60, h * 0.72)), 6);
    // The dots shrink towards the speaker and stay apart from the cloud, so they are drawn as a
    // shape of their own, with a thinner pen.
    QPainterPath dots;
    dots.addEllipse(QPointF(w * 0.26, h * 0.83), 22, 17);
    dots.addEllipse(QPointF(w * 0.17, h * 0.92), 12, 10);
    dots.addEllipse(QPointF(w * 0.11, h * 0.975), 7, 6);
    Balloon(p, dots, 5);
}

void ThoughtRound(QPainter& p, int w, int h)
{
    QPainterPath body;
    body.addEllipse(QRectF(20, 16, w - 40, h * 0.72));
    Balloon(p, body, 6);
    QPainterPath dots;
    dots.addEllipse(QPointF(w * 0.72, h * 0.84), 20, 16);
    dots.addEllipse(QPointF(w * 0.80, h * 0.93), 11, 9);
    // The lowest dot ends at about row 478 of 480 with its outline; a larger one would be cut off.
    dots.addEllipse(QPointF(w * 0.86, h * 0.98), 6, 5);
    Balloon(p, dots, 5);
}

void Shout(QPainter& p, int w, int h)
{
    // The fixed seed repeats the same spikes on each run with the same standard library.
    std::mt19937 random(77);
    std::uniform_real_distribution<double> jitter(0.86, 1.08);
    QPolygonF star;
    const QPointF c(w / 2.0, h * 0.46);
    const int spikes = 18;
    for (int i = 0; i < 2 * spikes; ++i) {
        const double a = M_PI * i / spikes;
        // Even points are the tips, of uneven length; odd points are the notches between them, all
        // at 0.74.
        const double outer = i % 2 == 0 ? jitter(random) : 0.74;
        double rx = (w / 2.0 - 14) * outer, ry = (h * 0.46 - 12) * outer;
        // Point 12 is even, so it is a tip. Its angle is 120 degrees, which points down and to the
        // left since y grows downwards.
        if (i == 12) { // one long spike down to the speaker
            rx *= 1.2;
            ry = h * 0.52;
        }
        star << QPointF(c.x() + rx * std::cos(a), c.y() + ry * std::sin(a));
    }
    QPainterPath shape;
    shape.addPolygon(star);
    shape.closeSubpath();
    // The mitred joins keep the spikes sharp; Balloon would round them, and fill with white.
    p.setPen(QPen(kInk, 7, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    p.setBrush(QColor(255, 250, 200));
    p.drawPath(shape);
}

void Whisper(QPainter& p, int w, int h)
{
    Balloon(p, EllipseWithTail(QRectF(20, 16, w - 40, h * 0.76), QPointF(w * 0.2, h - 10), 0.14), 5, Qt::DashLine);
}

std::vector<Artwork> AllArtwork()
{
    using namespace std::placeholders;
    return {
        {"frame", "01_角丸", 1200, 900, Rounded},
        {"frame", "02_楕円", 1200, 900, Oval},
        {"frame", "03_ちぎり紙", 1200, 900, Torn},
        {"frame", "04_フィルム", 1200, 900, Film},
        {"frame", "05_ふんわり白", 480, 360,
         [](QPainter& p, int w, int h) { Vignette(p, w, h, QColor(255, 255, 255)); }},
        {"frame", "06_ふんわり黒", 480, 360, [](QPainter& p, int w, int h) { Vignette(p, w, h, QColor(12, 10, 16)); }},
        {"frame", "07_インスタント", 900, 1000, Instant},
        {"frame", "08_クラシック", 1200, 900, Classic},
        {"frame", "09_ハート", 1200, 900, Heart},
        {"bubble", "01_まる左", 640, 480, RoundLeft},
        {"bubble", "02_まる右", 640, 480, RoundRight},
        {"bubble", "03_角丸", 640, 480, Box},
        {"bubble", "04_縦長", 420, 640, Tall},
        {"bubble", "05_雲", 640, 480, Thought},
        {"bubble", "06_思い", 640, 480, ThoughtRound},
        {"bubble", "07_叫び", 640, 520, Shout},
        {"bubble", "08_ささやき", 640, 480, Whisper},
    };
}

// Lays one template on a photo scaled to a width of 900 and saves the result as a PNG. A photo
// that cannot be loaded is passed over without a message, and the run goes on.
void Preview(const Artwork& art, const CDIB32& t, const fs::path& photo, const fs::path& out)
{
    ImageBlock picture = ImgKitFileLoad(photo, "", "");
    if (!picture) return;
    // The height follows the photo's proportions in whole pixels: 1600 x 1200 becomes 900 x 675.
    const int pw = 900, ph = picture.Height() * 900 / picture.Width();
    picture = ImgKitImageSize(ImgKitConvertColor(std::move(picture), 24, 0, 0, "", ""), "", "", pw, ph);
    ImageBlock result;
    if (art.kind == "frame") {
        result = ComposeOnPicture(picture, t, FrameSize(pw, ph, 0, false, t.width, t.height), 0, 0);
    } else {
        const TemplateSize size = BubbleSize(pw, ph, 80, t.width, t.height);
        // The bubble's corner goes a tenth of the width in and a twelfth of the height down, at
        // (90, 56) on 900 x 675.
        result = ComposeOnPicture(picture, t, size, pw / 10, ph / 12);
    }
    ImgKitPngFileSave(out / (art.kind + "_" + art.name + ".png"), result, "", "");
}

} // namespace

// Draws, saves and perhaps previews each artwork in turn. Returns 2 for a wrong number of
// arguments, 1 at the first template or thumbnail that cannot be written, else 0; files written
// before a failure stay.
int main(int argc, char** argv)
{
    if (argc != 2 && argc != 5) {
        std::fprintf(stderr, "usage: make-templates DATA_FOLDER [--preview PHOTO OUT_FOLDER]\n");
        return 2;
    }
    // Must be set before the QGuiApplication is made, which picks its platform then; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const fs::path data = argv[1];
    for (const Artwork& art : AllArtwork()) {
        const QImage image = Draw(art);
        const auto t = ToTemplate(image);
        const fs::path folder = data / art.kind;
        fs::create_directories(folder);
        const fs::path file = folder / (art.name + ".dfi");
        // The order matters: a null template is caught before it is used, and the thumbnail is
        // written only once its template is saved.
        if (!t || !SaveTemplate(file, *t) ||
            !ImgKitJpegFileSave(ThumbnailPath(file), ToBlock(Thumbnail(art, image)), "", "", 88)) {
            std::fprintf(stderr, "make-templates: %s: cannot write\n", file.c_str());
            return 1;
        }
        if (argc == 5) Preview(art, *t, argv[3], argv[4]);
    }
    return 0;
}
