#include "textmeasure.h"

#include "reportelement.h"

#include <QFontMetricsF>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace Reports {

namespace {

constexpr double MmPerInch = 25.4;
constexpr double PointsPerInch = 72.0;
// Fine enough that rounding the font's pixel size changes no line break.
constexpr double ReferenceDpi = 1200;
// Lines are broken a little short of the box, so that a device whose glyphs come out a hair
// wider still draws every character inside it.
constexpr double WrapSafety = 0.98;
const auto FontFamily = u"DejaVu Sans"_s;

double pixelsToMm(double pixels)
{
    return pixels * MmPerInch / ReferenceDpi;
}

QString styleKey(const ReportElement &element)
{
    return u"%1|%2|%3"_s.arg(element.pointSize).arg(element.bold).arg(element.underline);
}

} // namespace

TextMeasure::TextMeasure() = default;
TextMeasure::~TextMeasure() = default;

QFont TextMeasure::drawingFont(const ReportElement &element)
{
    QFont font(FontFamily);
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPointSizeF(element.pointSize);
    font.setBold(element.bold);
    font.setUnderline(element.underline);
    return font;
}

QFont TextMeasure::referenceFont(const ReportElement &element) const
{
    QFont font = drawingFont(element);
    font.setPixelSize(qRound(element.pointSize * ReferenceDpi / PointsPerInch));
    return font;
}

const QFontMetricsF &TextMeasure::metrics(const ReportElement &element) const
{
    const QString key = styleKey(element);
    auto found = m_metrics.constFind(key);
    if (found == m_metrics.constEnd())
        found = m_metrics.insert(key, std::make_shared<QFontMetricsF>(referenceFont(element)));
    return *found.value();
}

double TextMeasure::lineHeightMm(const ReportElement &element) const
{
    return pixelsToMm(metrics(element).height());
}

double TextMeasure::widthMm(const ReportElement &element, const QString &text) const
{
    return pixelsToMm(metrics(element).horizontalAdvance(text));
}

QStringList TextMeasure::wrap(const ReportElement &element, const QString &text,
                              double widthMm) const
{
    const double widthPixels = widthMm * WrapSafety * ReferenceDpi / MmPerInch;
    if (!text.contains(u'\n') && metrics(element).horizontalAdvance(text) <= widthPixels)
        return {text};
    QStringList lines;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString &paragraph : text.split(u'\n')) {
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, referenceFont(element));
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(widthPixels);
            QString piece = paragraph.mid(line.textStart(), line.textLength());
            while (!piece.isEmpty() && piece.back().isSpace())
                piece.chop(1);
            lines << piece;
        }
        layout.endLayout();
    }
    return lines;
}

} // namespace Reports
