/*
 * Paints the product state icons in code and hands them out as lists, each with a map from the
 * state text to the position in its list. Each drawing function works in 16 x 16 units, and one
 * helper runs it at several pixel sizes to fill an icon. The lists and maps are built on first use
 * and kept for the rest of the run. A list and its map must keep the same order, or a state shows
 * another state's icon.
 */
#include "producticons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace Catalogue::ProductIcons {

namespace {

using Draw = void (*)(QPainter &painter);

// Draws on a 16 x 16 canvas, at every size the grid or the legend may ask for.
QIcon drawnIcon(Draw draw)
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Maps the 16 units to the pixmap: at size 24 the factor is 1.5, so a disc 13 units wide
        // becomes 19.5 pixels.
        painter.scale(size / 16.0, size / 16.0);
        draw(painter);
        // Ended before the pixmap is copied into the icon, so no painter is still active on it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// Leaves its own pen and brush set, so callers choose a new pen before drawing the mark. The
// ellipse spans 1.5 to 14.5 and its outline adds half a unit on each side, which stays inside the
// canvas.
void disc(QPainter &painter, const QColor &fill)
{
    painter.setPen(QPen(fill.darker(135), 1));
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
}

QPen mark(double width = 1.9)
{
    return QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void drawAvailable(QPainter &painter) // "VAR": a tick on green
{
    disc(painter, QColor(0x2e, 0x9e, 0x44));
    painter.setPen(mark());
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF({QPointF(4.6, 8.3), QPointF(7, 10.6), QPointF(11.4, 5.6)}));
}

void drawNone(QPainter &painter) // "YOK": a cross on red
{
    disc(painter, QColor(0xd2, 0x3c, 0x3c));
    painter.setPen(mark());
    painter.drawLine(QPointF(5.3, 5.3), QPointF(10.7, 10.7));
    painter.drawLine(QPointF(10.7, 5.3), QPointF(5.3, 10.7));
}

void drawLimited(QPainter &painter) // "SINIRLI": an exclamation mark on amber
{
    disc(painter, QColor(0xf0, 0x9a, 0x1a));
    painter.setPen(mark(2.1));
    painter.drawLine(QPointF(8, 4.4), QPointF(8, 8.9));
    // With the round cap a single point comes out as a dot as wide as the pen, 2.1 units.
    painter.drawPoint(QPointF(8, 11.6));
}

void drawSupply(QPainter &painter) // "TEDARİK": a clock on blue, it comes on order
{
    disc(painter, QColor(0x2f, 0x6f, 0xd0));
    painter.setPen(mark(1.6));
    // Both hands start at the centre: one points straight up, the other 2.8 right and 1.6 down,
    // which reads as four o'clock.
    painter.drawLine(QPointF(8, 8), QPointF(8, 4.6));
    painter.drawLine(QPointF(8, 8), QPointF(10.8, 9.6));
}

void drawCampaign(QPainter &painter) // "KAMPANYALI": a per cent badge
{
    QPainterPath badge;
    constexpr int Points = 12;
    // Walks 24 corners in steps of 15 degrees, clockwise from the top, with the radius alternating
    // between 7.6 and 6.2 to give 12 teeth. Corner 0 lies at (8, 0.4) and corner 6 at (15.6, 8).
    for (int i = 0; i < 2 * Points; ++i) {
        const double radius = i % 2 ? 6.2 : 7.6;
        const double angle = std::numbers::pi * i / Points;
        const QPointF point(8 + radius * std::sin(angle), 8 - radius * std::cos(angle));
        i == 0 ? badge.moveTo(point) : badge.lineTo(point);
    }
    badge.closeSubpath();
    const QColor fill(0xe8, 0x59, 0x0c);
    painter.setPen(QPen(fill.darker(130), 0.8));
    painter.setBrush(fill);
    painter.drawPath(badge);
    painter.setPen(mark(1.3));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(10.4, 5.4), QPointF(5.6, 10.6));
    painter.drawEllipse(QPointF(5.9, 5.9), 1.1, 1.1);
    painter.drawEllipse(QPointF(10.1, 10.1), 1.1, 1.1);
}

// A framed landscape: the product's photograph; clearer at 16 pixels than a camera.
void photo(QPainter &painter, bool coloured)
{
    // Only the colours depend on the flag; the shapes are shared, so both picture states line up
    // in a column.
    const QColor frame = coloured ? QColor(0x3d, 0x5a, 0x80) : QColor(0xa8, 0xa8, 0xa8);
    painter.setPen(QPen(frame, 1.2));
    painter.setBrush(coloured ? QColor(0xdf, 0xee, 0xfb) : QColor(0xf2, 0xf2, 0xf2));
    painter.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 1.5, 1.5);
    // Without this the sun and the hills would get the frame's outline.
    painter.setPen(Qt::NoPen);
    painter.setBrush(coloured ? QColor(0xf2, 0xb1, 0x1b) : QColor(0xc8, 0xc8, 0xc8));
    painter.drawEllipse(QPointF(5.2, 5.9), 1.5, 1.5);
    painter.setBrush(coloured ? QColor(0x3f, 0x9b, 0x4f) : QColor(0xb8, 0xb8, 0xb8));
    // Two peaks with a valley between them; the base at 12.8 stops just short of the frame's lower
    // line.
    painter.drawPolygon(QPolygonF({QPointF(2.3, 12.8),
                                   QPointF(6.6, 7.6),
                                   QPointF(9.2, 10.4),
                                   QPointF(10.8, 8.6),
                                   QPointF(13.7, 12.8)}));
}

void drawPicture(QPainter &painter) // "RESİM VAR"
{
    photo(painter, true);
}

void drawNoPicture(QPainter &painter) // "RESİM YOK": a grey photograph struck out
{
    photo(painter, false);
    // Drawn last so that the stroke lies over the photograph.
    painter.setPen(QPen(QColor(0xd2, 0x3c, 0x3c), 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(2.5, 14), QPointF(13.5, 2.5));
}

} // namespace

const QList<QIcon> &stock()
{
    // Static inside the function because a QPixmap needs the running application; a global list
    // would be built before it exists. The order here is the one stockIndex() refers to.
    static const QList<QIcon> icons{drawnIcon(drawSupply),
                                    drawnIcon(drawLimited),
                                    drawnIcon(drawNone),
                                    drawnIcon(drawAvailable)};
    return icons;
}

const QHash<QString, int> &stockIndex()
{
    // Keys match exactly, capitals and dotted İ included. QHash::value() gives 0 for an unknown
    // text, which is also the position of "TEDARİK", so a lookup needs its own default or a
    // contains() test.
    static const QHash<QString, int> index{{u"TEDARİK"_s, 0},
                                           {u"SINIRLI"_s, 1},
                                           {u"YOK"_s, 2},
                                           {u"VAR"_s, 3}};
    return index;
}

const QList<QIcon> &campaign()
{
    static const QList<QIcon> icons{drawnIcon(drawCampaign)};
    return icons;
}

const QHash<QString, int> &campaignIndex()
{
    static const QHash<QString, int> index{{u"KAMPANYALI"_s, 0}};
    return index;
}

const QList<QIcon> &picture()
{
    // The missing picture comes first, at 0, to agree with pictureIndex().
    static const QList<QIcon> icons{drawnIcon(drawNoPicture), drawnIcon(drawPicture)};
    return icons;
}

const QHash<QString, int> &pictureIndex()
{
    static const QHash<QString, int> index{{u"RESİM YOK"_s, 0}, {u"RESİM VAR"_s, 1}};
    return index;
}

} // namespace Catalogue::ProductIcons
