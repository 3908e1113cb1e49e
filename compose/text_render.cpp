/*
 * Chooses an installed font for a requested family and draws single lines of text with it.
 * TextFont resolves the name through ResolveFontFamily, and the QFont it returns can be passed to
 * DrawTextLine, which measures and paints with the same font.
 */
#include "compose/text_render.h"

#include <algorithm>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

namespace {

struct StandIn {
    const char16_t* windowsName;
    const char* installed;
};

// Debian's IPA fonts stand in for the Windows Japanese fonts: the P families are proportional.
constexpr StandIn kStandIns[] = {
    {u"ＭＳ Ｐゴシック", "IPAPGothic"}, {u"MS PGothic", "IPAPGothic"},  {u"ＭＳ ゴシック", "IPAGothic"},
    {u"MS Gothic", "IPAGothic"},        {u"ＭＳ Ｐ明朝", "IPAPMincho"}, {u"MS PMincho", "IPAPMincho"},
    {u"ＭＳ 明朝", "IPAMincho"},        {u"MS Mincho", "IPAMincho"},
};

bool Installed(const QStringList& families, const QString& family)
{
    return families.contains(family, Qt::CaseInsensitive);
}

} // namespace

QString ResolveFontFamily(const QString& family)
{
    const QStringList families = QFontDatabase::families();
    for (const StandIn& s : kStandIns) {
        if (family.compare(QString::fromUtf16(s.windowsName), Qt::CaseInsensitive) != 0) continue;
        const QString installed = QString::fromLatin1(s.installed);
        if (Installed(families, installed)) return installed;
        break;
    }
    if (!family.isEmpty() && Installed(families, family)) return family;
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    return japanese.isEmpty() ? family : japanese.front();
}

QFont TextFont(const QString& family, int pixelSize)
{
    QFont font(ResolveFontFamily(family));
    // Qt does not accept a pixel size of 0 or less.
    font.setPixelSize(std::max(pixelSize, 1));
    return font;
}

int DrawTextLine(QImage& image, const QString& text, const QFont& font, const QColor& colour, QPoint topLeft)
{
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(text);
    // The width is still returned when there is nothing to paint, so a null image serves for
    // measuring.
    if (image.isNull() || text.isEmpty()) return width;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(colour);
    // drawText places the baseline, so the ascent is added: top 10 with ascent 12 draws at 22.
    painter.drawText(topLeft + QPoint(0, metrics.ascent()), text);
    return width;
}
