/*
 * Draws simple pictures in memory and hands them back as encoded PNG or JPEG bytes. The four
 * picture methods share one path: choose a colour, fill a canvas with a gradient, draw the shapes,
 * lay text over them, end the painter and encode. Shapes and text go through shared helpers that
 * leave their pen, brush or font set on the painter, so the order of drawing matters.
 */
#include "demopictures.h"

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace DevDb {

namespace {

// Used for JPEG, where a lower value loses detail. PNG stays lossless at every quality, and there
// a higher value only means less compression.
constexpr int JpegQuality = 88;
// Light compression: the pictures are drawn for every build, and a build should be quick.
constexpr int PngQuality = 80;

// The cast gives null both when no application object exists and when it is a plain
// QCoreApplication, so either case skips the text.
bool canDrawText()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The comparison is exact and case-sensitive: only "JPG" gets JpegQuality, and a spelling such
    // as "jpeg" would be written with PngQuality.
    image.save(&buffer, format, qstrcmp(format, "JPG") == 0 ? JpegQuality : PngQuality);
    return bytes;
}

// A stylised part: a toothed wheel with a hub, the shape every spare-parts catalogue knows.
void drawGear(QPainter &p, const QPointF &centre, double radius, const QColor &colour)
{
    constexpr int Teeth = 12;
    QPainterPath gear;
    // Two steps per tooth, 24 in all and 15 degrees apart: even steps lie on the full radius, odd
    // ones in the gap between teeth. A radius of 110 puts the gaps at 90.2.
    for (int i = 0; i < Teeth * 2; ++i) {
        const double angle = std::numbers::pi * i / Teeth;
        const double r = (i % 2 == 0) ? radius : radius * 0.82;
        // Each step is a flat 0.24 radians wide within a spacing of about 0.262, which leaves a
        // short, steep flank between tip and gap. A half-width above 0.131 would make neighbouring
        // flats overlap.
        const QPointF a = centre + QPointF(std::cos(angle - 0.12) * r, std::sin(angle - 0.12) * r);
        const QPointF b = centre + QPointF(std::cos(angle + 0.12) * r, std::sin(angle + 0.12) * r);
        if (i == 0)
            gear.moveTo(a);
        else
            gear.lineTo(a);
        gear.lineTo(b);
    }
    gear.closeSubpath();
    // Under the odd-even rule the area inside this circle lies within two outlines and stays
    // unfilled, so the canvas shows through the hub.
    gear.addEllipse(centre, radius * 0.35, radius * 0.35);
    gear.setFillRule(Qt::OddEvenFill);
    QRadialGradient shade(centre, radius);
    shade.setColorAt(0, colour.lighter(150));
    shade.setColorAt(1, colour.darker(130));
    p.setPen(QPen(colour.darker(180), 2));
    p.setBrush(shade);
    p.drawPath(gear);
}

// Passing flags replaces the default set, so a caller that still wants wrapping has to repeat
// Qt::TextWordWrap.
void drawText(QPainter &p,
              const QRectF &box,
              const QString &text,
              int pointSize,
              bool bold,
              const QColor &colour,
              int flags = Qt::AlignCenter | Qt::TextWordWrap)
{
    if (!canDrawText() || text.isEmpty())
        return;
    QFont font(u"DejaVu Sans"_s);
    font.setPointSize(pointSize);
    font.setBold(bold);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, flags, text);
}

QImage canvas(int width, int height, const QColor &top, const QColor &bottom)
{
    // Format_RGB32 has no transparency and a new QImage starts with undefined pixels, so the fill
    // below has to cover the whole image.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient background(0, 0, 0, height);
    background.setColorAt(0, top);
    background.setColorAt(1, bottom);
    p.fillRect(image.rect(), background);
    return image;
}

} // namespace

QColor DemoPictures::accent(int variant)
{
    static const std::array<QColor, 8> colours{
        QColor(0xC6, 0x28, 0x28),
        QColor(0x15, 0x65, 0xC0),
        QColor(0x2E, 0x7D, 0x32),
        QColor(0xEF, 0x6C, 0x00),
        QColor(0x6A, 0x1B, 0x9A),
        QColor(0x00, 0x83, 0x8F),
        QColor(0x5D, 0x40, 0x37),
        QColor(0x45, 0x5A, 0x64),
    };
    // Wraps variants of eight and more and folds negative ones: 9 gives entry 1, and -3 gives the
    // same entry as 3.
    return colours[std::size_t(std::abs(variant)) % colours.size()];
}

QByteArray DemoPictures::productPicture(const QString &groupName, int variant)
{
    const QColor colour = accent(variant);
    QImage image = canvas(480, 360, QColor(0xFA, 0xFA, 0xFA), QColor(0xE0, 0xE0, 0xE0));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(QPointF(240, 285), 150, 22); // shadow
    drawGear(p, QPointF(240, 160), 110, colour);
    drawText(p, QRectF(10, 310, 460, 44), groupName, 16, true, colour.darker(140));
    // Painting has to be finished before the image is encoded.
    p.end();
    return encoded(image, "PNG");
}

QByteArray DemoPictures::advertisement(const QString &productName,
                                       const QString &brand,
                                       const QString &priceText,
                                       int variant)
{
    const QColor colour = accent(variant);
    QImage image = canvas(300, 250, colour.lighter(170), colour);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawGear(p, QPointF(235, 70), 48, colour.lighter(120));
    drawText(p,
             QRectF(12, 10, 180, 40),
             brand,
             18,
             true,
             Qt::white,
             Qt::AlignLeft | Qt::AlignVCenter);
    drawText(p, QRectF(12, 120, 276, 60), productName, 11, true, Qt::white);
    // The earlier calls leave a pen behind, which would outline the price plate.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xEB, 0x3B));
    p.drawRoundedRect(QRectF(50, 190, 200, 44), 10, 10);
    drawText(p, QRectF(50, 190, 200, 44), priceText, 15, true, QColor(0x21, 0x21, 0x21));
    p.end();
    return encoded(image, "JPG");
}

QByteArray DemoPictures::showcase(const QString &title, const QString &subtitle, int variant)
{
    const QColor colour = accent(variant);
    QImage image = canvas(640, 240, colour.darker(110), colour.lighter(140));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawGear(p, QPointF(530, 120), 85, colour.lighter(160));
    drawText(p,
             QRectF(24, 40, 420, 70),
             title,
             24,
             true,
             Qt::white,
             Qt::AlignLeft | Qt::AlignVCenter);
    drawText(p,
             QRectF(24, 120, 420, 80),
             subtitle,
             14,
             false,
             Qt::white,
             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
    p.end();
    return encoded(image, "PNG");
}

QByteArray DemoPictures::banner(const QString &title, const QString &subtitle)
{
    const QColor colour(0x0D, 0x47, 0xA1);
    QImage image = canvas(900, 400, colour, colour.darker(160));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawGear(p, QPointF(740, 200), 130, QColor(0xFF, 0xA0, 0x00));
    // The centres are about 180 apart and the radii sum to 190, so the wheels overlap slightly and
    // the later, smaller one lies on top.
    drawGear(p, QPointF(590, 300), 60, QColor(0xB0, 0xBE, 0xC5));
    drawText(p,
             QRectF(40, 90, 520, 100),
             title,
             30,
             true,
             Qt::white,
             Qt::AlignLeft | Qt::AlignVCenter);
    drawText(p,
             QRectF(40, 200, 520, 120),
             subtitle,
             16,
             false,
             QColor(0xE3, 0xF2, 0xFD),
             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
    p.end();
    return encoded(image, "PNG");
}

} // namespace DevDb
