/*
 * Draws a laid-out report on a paged device and writes it to PDF. print() opens a painter and
 * calls paintPage() for each page, which draws every placed band as background, frame and then
 * elements in their order, so later ones lie on top. Positions stay in report millimetres until
 * Scale turns them into device pixels, and a report wider than the chosen paper is shrunk by the
 * painter's own scale. Whether a paper was given at construction decides if print() sets the page
 * on the device or leaves the device's own.
 */
#include "reportrenderer.h"

#include "report.h"
#include "rowsource.h"

#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <optional>
#include <tuple>

using namespace Qt::StringLiterals;

namespace Reports {

namespace {

constexpr double MmPerInch = 25.4;
constexpr double PointsPerInch = 72.0;
// Resolution of PDF files: fine enough for rules of a fraction of a point.
constexpr int PdfResolution = 600;
constexpr double FrameWidthPt = 0.5;
// Absorbs the rounding of added millimetres, so a text ending exactly on a cut still counts as
// inside.
constexpr double FitToleranceMm = 1e-6;

// Millimetres (and points) to the device's pixels.
class Scale
{
public:
    // The two directions are kept apart because a device's resolution may differ between them. At
    // 600 dpi, 25.4 mm become 600 pixels.
    explicit Scale(const QPaintDevice &device)
        : m_x(device.logicalDpiX() / MmPerInch)
        , m_y(device.logicalDpiY() / MmPerInch)
        , m_dpiY(device.logicalDpiY())
    {}

    QRectF rect(double xMm, double yMm, double widthMm, double heightMm) const
    {
        return QRectF(xMm * m_x, yMm * m_y, widthMm * m_x, heightMm * m_y);
    }
    QPointF point(double xMm, double yMm) const { return QPointF(xMm * m_x, yMm * m_y); }
    // Uses the vertical resolution: a 0.5 pt line at 600 dpi is about 4.2 pixels wide.
    double points(double pt) const { return pt * m_dpiY / PointsPerInch; }
    double mm(double widthMm) const { return widthMm * m_x; }

private:
    double m_x;
    double m_y;
    double m_dpiY;
};

// Sets the element's font on the painter, skipping the change when it already has it.
class FontSwitch
{
public:
    explicit FontSwitch(QPainter &painter)
        : m_painter(painter)
    {}

    void use(const ReportElement &element)
    {
        // The cache tells fonts apart by these three properties alone. Any further property that
        // affects drawingFont() must join the key, or elements would share the wrong font.
        const auto key = std::make_tuple(element.pointSize, element.bold, element.underline);
        if (m_current == key)
            return;
        auto found = std::find_if(m_fonts.cbegin(), m_fonts.cend(), [&](const auto &font) {
            return font.first == key;
        });
        if (found == m_fonts.cend()) {
            m_fonts.append({key, TextMeasure::drawingFont(element)});
            found = std::prev(m_fonts.cend());
        }
        m_painter.setFont(found->second);
        m_current = key;
    }

private:
    using Key = std::tuple<double, bool, bool>;
    QPainter &m_painter;
    std::optional<Key> m_current;
    QList<std::pair<Key, QFont>> m_fonts;
};

} // namespace

// m_paper stays empty, which makes print() put the report's own page on the device.
ReportRenderer::ReportRenderer(const Report &report, const QDateTime &printedAt)
    : m_layout(report, printedAt)
{}

// m_layout's height is computed from m_scale, so m_scale must be declared before m_layout in the
// class: members are initialised in the order of declaration.
ReportRenderer::ReportRenderer(const Report &report,
                               const QPageLayout &paper,
                               const QDateTime &printedAt)
    : m_paper(paper)
    , m_scale(scaleFor(report, paper))
    , m_layout(report, printedAt, bodyHeightFor(paper, m_scale))
{}

// Only ever shrinks. A body 190 mm wide on 138 mm of printable width gives about 0.73; wider
// paper, or paper without a width, gives 1.
double ReportRenderer::scaleFor(const Report &report, const QPageLayout &paper)
{
    const double paperWidth = paper.paintRect(QPageLayout::Millimeter).width();
    const double reportWidth = report.page().bodyWidthMm();
    return paperWidth > 0 && reportWidth > paperWidth ? paperWidth / reportWidth : 1.0;
}

// Everything is drawn smaller by the scale, so a page holds more of the report: 190 mm of paper at
// 0.5 take 380 mm of bands.
double ReportRenderer::bodyHeightFor(const QPageLayout &paper, double scale)
{
    return paper.paintRect(QPageLayout::Millimeter).height() / scale;
}

// Returns false both for a failure and for a cancelled run; `cancelled` tells them apart, and
// cancelling sets no error text.
bool ReportRenderer::print(QPagedPaintDevice &device,
                           QString *error,
                           const PageProgress &progress,
                           bool *cancelled) const
{
    if (cancelled)
        *cancelled = false;
    // Has to precede painter.begin(), so that the first page already has this paper.
    if (!m_paper)
        device.setPageLayout(m_layout.report().page().pageLayout());
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = u"Rapor sayfası çizilemedi."_s;
        return false;
    }
    for (int page = 0; page < pageCount(); ++page) {
        // Asked before each page with its number from 1; a refusal stops the run before that page
        // is drawn.
        if (progress && !progress(page + 1, pageCount())) {
            if (cancelled)
                *cancelled = true;
            painter.end();
            return false;
        }
        // The device is already on its first page after begin(), so a call for page 0 would leave
        // a blank sheet in front.
        if (page > 0 && !device.newPage()) {
            if (error)
                *error = u"Raporun %1. sayfası başlatılamadı."_s.arg(page + 1);
            painter.end();
            return false;
        }
        paintPage(painter, page);
    }
    // Output can still fail while the device finishes, so this result counts too.
    if (!painter.end()) {
        if (error)
            *error = u"Rapor sayfası çizilemedi."_s;
        return false;
    }
    return true;
}

// Needs an active painter, whose device gives the resolution. A page number out of range draws
// nothing, and the painter's state is restored at the end.
void ReportRenderer::paintPage(QPainter &painter, int page) const
{
    if (page < 0 || page >= pageCount())
        return;
    const Report &report = m_layout.report();
    const TextMeasure &measure = m_layout.measure();
    const Scale scale(*painter.device());
    const double bodyWidthMm = report.page().bodyWidthMm();
    const double padding = scale.mm(TextPaddingMm);
    FontSwitch fonts(painter);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Shrinks pens and fonts along with the positions, so the layout's measurements stay valid as
    // they are.
    if (m_scale != 1)
        painter.scale(m_scale, m_scale);
    for (const PlacedBand &placed : m_layout.pages().at(page)) {
        const Band *band = report.band(placed.kind);
        if (!band)
            continue;
        BandStyle style = band->style;
        // Replaces the band's fixed style as a whole rather than adding to it. Only data bands ask
        // for it, since it is chosen from the row they show.
        if (band->styleOf
            && (placed.kind == BandKind::MasterData || placed.kind == BandKind::DetailData))
            style = band->styleOf(m_layout.rowsOf(placed), m_layout.rowOf(placed));
        const double growth = m_layout.growthMm(placed);
        // Where the band's own top lies: above the page's top edge for a continued piece.
        const double bandTopMm = placed.topMm - placed.offsetMm;
        // A band of 6 mm grown by 8 is 14 mm tall. Cut at 8.5, its first piece is recognised by
        // its height and its second by its offset; with the second at 20 mm on the page, the
        // band's own top lies at 11.5.
        const bool piece = placed.offsetMm > 0
                           || placed.heightMm < band->heightMm + growth - FitToleranceMm;
        const QRectF bandRect = scale.rect(0, placed.topMm, bodyWidthMm, placed.heightMm);
        // A piece of a band cut across pages draws the texts that lie on it and no others: a
        // text hidden by the clip would still be in the file, found and copied from this page.
        const auto onPiece = [&](double topMm, double heightMm) {
            return topMm >= placed.topMm - FitToleranceMm
                   && topMm + heightMm <= placed.topMm + placed.heightMm + FitToleranceMm;
        };
        // Rules and shaded boxes are drawn at their full length from the band's own top; this clip
        // keeps just the part that belongs to the piece.
        if (piece) {
            painter.save();
            painter.setClipRect(bandRect);
        }
        if (style.background.isValid())
            painter.fillRect(bandRect, style.background);
        // The rectangle is that of the piece, so a band cut across pages gets a closed frame on
        // each of them.
        if (style.frame != Qt::NoPen) {
            painter.setPen(QPen(style.frameColor, scale.points(FrameWidthPt), style.frame));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(bandRect);
        }
        for (qsizetype i = 0; i < band->elements.size(); ++i) {
            const ReportElement &element = band->elements.at(i);
            const double heightMm = element.heightMm + (element.stretch ? growth : 0);
            if (element.isRule()) {
                painter.setPen(QPen(element.color, scale.points(element.lineWidthPt)));
                // Growth lengthens only a rule that has a height; a horizontal one keeps both ends
                // level.
                painter.drawLine(scale.point(element.xMm, bandTopMm + element.yMm),
                                 scale.point(element.xMm + element.widthMm,
                                             bandTopMm + element.yMm
                                                 + (element.heightMm > 0 ? heightMm : 0)));
                continue;
            }
            const QRectF box = scale.rect(element.xMm,
                                          bandTopMm + element.yMm,
                                          element.widthMm,
                                          heightMm);
            if (element.background.isValid())
                painter.fillRect(box, element.background);
            // Wrapped lines use the horizontal part alone, because their vertical place comes from
            // the line boxes below.
            const Qt::Alignment horizontal = element.alignment & Qt::AlignHorizontal_Mask;
            const QStringList lines = m_layout.wrappedLines(placed, int(i));
            if (!lines.isEmpty()) {
                // Lines from the top, each where the layout measured it.
                fonts.use(element);
                painter.setPen(element.color);
                const double lineHeight = measure.lineHeightMm(element);
                // Must stay the same formula as the first line's top in ReportLayout::measured().
                // The cuts were chosen between lines at those positions, and a different start
                // would let them run through a line.
                const double top = element.yMm + qMax(0.0, element.heightMm - lineHeight) / 2;
                for (qsizetype line = 0; line < lines.size(); ++line) {
                    const double lineTopMm = bandTopMm + top + line * lineHeight;
                    // With a cut at 8.5 mm, a line from 8.5 to 12.5 is left out of the first piece
                    // and drawn on the second.
                    if (piece && !onPiece(lineTopMm, lineHeight))
                        continue;
                    const QRectF lineBox = scale.rect(element.xMm,
                                                      lineTopMm,
                                                      element.widthMm,
                                                      lineHeight);
                    painter.drawText(lineBox.adjusted(padding, 0, -padding, 0),
                                     int(horizontal | Qt::AlignVCenter) | Qt::TextSingleLine,
                                     lines.at(line));
                }
                continue;
            }
            // A text on one line goes to the piece that holds its box at the defined height, not
            // the stretched one.
            if (piece && !onPiece(bandTopMm + element.yMm, element.heightMm))
                continue;
            const QString text = m_layout.text(element, placed, page);
            if (text.isEmpty())
                continue;
            fonts.use(element);
            painter.setPen(element.color);
            const QRectF inner = box.adjusted(padding, 0, -padding, 0);
            // A text wider than its box is cut at the box, as a printed form does.
            const bool fits = measure.fits(element, text, element.widthMm - 2 * TextPaddingMm);
            if (!fits) {
                painter.save();
                // Intersecting keeps the piece's clip in force; replacing it would let the text
                // show outside the piece.
                painter.setClipRect(box, Qt::IntersectClip);
            }
            painter.drawText(inner, int(element.alignment) | Qt::TextSingleLine, text);
            if (!fits)
                painter.restore();
        }
        if (piece)
            painter.restore();
    }
    painter.restore();
}

namespace {

// Writes through QSaveFile, which collects the output in a temporary file, so a file already at
// that name keeps its content until commit() succeeds.
WriteResult writePdfFile(const Report &report,
                         const QString &fileName,
                         const PageProgress &progress,
                         QString *error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return WriteResult::Failed;
    }
    {
        // The inner scope ends the writer's life before commit(), so that it is done with the file
        // by then.
        QPdfWriter writer(&file);
        writer.setResolution(PdfResolution);
        writer.setTitle(report.name());
        writer.setCreator(u"B2B"_s);
        bool cancelled = false;
        // The renderer is built without a paper, so print() sets the report's page on the writer.
        if (!ReportRenderer(report).print(writer, error, progress, &cancelled)) {
            // Discards the temporary file, leaving no half-written PDF after a failure or a
            // cancelled run.
            file.cancelWriting();
            return cancelled ? WriteResult::Cancelled : WriteResult::Failed;
        }
    }
    // Write errors, such as a full disk, can surface here, and the result is then not put in
    // place.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return WriteResult::Failed;
    }
    return WriteResult::Written;
}

} // namespace

bool writePdf(const Report &report, const QString &fileName, QString *error)
{
    // The empty progress function is never called, so the run cannot be cancelled and false means
    // failure.
    return writePdfFile(report, fileName, {}, error) == WriteResult::Written;
}

WriteResult writePdf(const Report &report,
                     const QString &fileName,
                     const PageProgress &progress,
                     QString *error)
{
    // Lets the caller tell a cancelled run from a failed one; when cancelled, `error` is left
    // untouched.
    return writePdfFile(report, fileName, progress, error);
}

} // namespace Reports
