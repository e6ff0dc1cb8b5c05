#include "reportrenderer.h"

#include "report.h"
#include "rowsource.h"

#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace Reports {

namespace {

constexpr double MmPerInch = 25.4;
constexpr double PointsPerInch = 72.0;
// Room between a text and the edge of its box.
constexpr double TextPaddingMm = 0.8;
// Resolution of PDF files: fine enough for rules of a fraction of a point.
constexpr int PdfResolution = 600;
const auto FontFamily = u"DejaVu Sans"_s;

// Millimetres (and points) to the device's pixels.
class Scale
{
public:
    explicit Scale(const QPaintDevice &device)
        : m_x(device.logicalDpiX() / MmPerInch)
        , m_y(device.logicalDpiY() / MmPerInch)
        , m_dpiY(device.logicalDpiY())
    {
    }

    QRectF rect(double xMm, double yMm, double widthMm, double heightMm) const
    {
        return QRectF(xMm * m_x, yMm * m_y, widthMm * m_x, heightMm * m_y);
    }
    QPointF point(double xMm, double yMm) const { return QPointF(xMm * m_x, yMm * m_y); }
    double points(double pt) const { return pt * m_dpiY / PointsPerInch; }
    double mm(double widthMm) const { return widthMm * m_x; }

private:
    double m_x;
    double m_y;
    double m_dpiY;
};

QFont fontOf(const ReportElement &element)
{
    QFont font(FontFamily);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(element.pointSize);
    font.setBold(element.bold);
    font.setUnderline(element.underline);
    return font;
}

} // namespace

ReportRenderer::ReportRenderer(const Report &report, const QDateTime &printedAt)
    : m_layout(report, printedAt)
{
}

bool ReportRenderer::print(QPagedPaintDevice &device, QString *error) const
{
    device.setPageLayout(m_layout.report().page().pageLayout());
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = u"Rapor sayfası çizilemedi."_s;
        return false;
    }
    for (int page = 0; page < pageCount(); ++page) {
        if (page > 0 && !device.newPage()) {
            if (error)
                *error = u"Raporun %1. sayfası başlatılamadı."_s.arg(page + 1);
            painter.end();
            return false;
        }
        paintPage(painter, page);
    }
    return painter.end();
}

void ReportRenderer::paintPage(QPainter &painter, int page) const
{
    if (page < 0 || page >= pageCount())
        return;
    const Report &report = m_layout.report();
    const Scale scale(*painter.device());
    const double bodyWidthMm = report.page().bodyWidthMm();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const PlacedBand &placed : m_layout.pages().at(page)) {
        const Band *band = report.band(placed.kind);
        if (!band)
            continue;
        BandStyle style = band->style;
        if (band->styleOf && placed.kind == BandKind::MasterData)
            style = band->styleOf(report.masterRows(), placed.masterRow);
        else if (band->styleOf && placed.kind == BandKind::DetailData)
            style = band->styleOf(report.detailRows(placed.masterRow), placed.detailRow);
        const QRectF bandRect = scale.rect(0, placed.topMm, bodyWidthMm, placed.heightMm);
        if (style.background.isValid())
            painter.fillRect(bandRect, style.background);
        if (style.frame != Qt::NoPen) {
            painter.setPen(QPen(style.frameColor, scale.points(0.5), style.frame));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(bandRect);
        }
        for (const ReportElement &element : band->elements) {
            if (element.isRule()) {
                painter.setPen(QPen(element.color, scale.points(element.lineWidthPt)));
                painter.drawLine(scale.point(element.xMm, placed.topMm + element.yMm),
                                 scale.point(element.xMm + element.widthMm,
                                             placed.topMm + element.yMm + element.heightMm));
                continue;
            }
            const QRectF box = scale.rect(element.xMm, placed.topMm + element.yMm, element.widthMm,
                                          element.heightMm);
            if (element.background.isValid())
                painter.fillRect(box, element.background);
            const QString text = m_layout.text(element, placed, page);
            if (text.isEmpty())
                continue;
            painter.setFont(fontOf(element));
            painter.setPen(element.color);
            const double padding = scale.mm(TextPaddingMm);
            const QRectF inner = box.adjusted(padding, 0, -padding, 0);
            // A text wider than its box is cut at the box, as a printed form does.
            painter.save();
            painter.setClipRect(box);
            painter.drawText(inner, int(element.alignment) | Qt::TextSingleLine, text);
            painter.restore();
        }
    }
    painter.restore();
}

bool writePdf(const Report &report, const QString &fileName, QString *error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(PdfResolution);
        writer.setTitle(report.name());
        writer.setCreator(u"B2B"_s);
        if (!ReportRenderer(report).print(writer, error)) {
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace Reports
