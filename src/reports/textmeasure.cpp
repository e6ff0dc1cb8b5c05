#include "textmeasure.h"

#include "reportelement.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <array>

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

// Characters whose advances are kept: Latin with the Turkish letters.
constexpr char16_t KeptCharacters = 0x180;
// Kerning and shaping move a text's width a little from the sum of its characters; a sum this
// far inside the width fits whatever they do.
constexpr double SumSafety = 0.95;

} // namespace

struct TextMeasure::Style
{
    explicit Style(const QFont &font)
        : metrics(font)
    {
        advances.fill(-1);
    }

    QFontMetricsF metrics;
    std::array<double, KeptCharacters> advances;
};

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

TextMeasure::Style &TextMeasure::style(const ReportElement &element) const
{
    // A report has a handful of styles: a short list looked through beats hashing a key.
    const StyleKey key{element.pointSize, element.bold, element.underline};
    for (const auto &[known, style] : m_styles) {
        if (known == key)
            return *style;
    }
    m_styles.emplace_back(key, std::make_unique<Style>(referenceFont(element)));
    return *m_styles.back().second;
}

const QFontMetricsF &TextMeasure::metrics(const ReportElement &element) const
{
    return style(element).metrics;
}

bool TextMeasure::fits(const ReportElement &element, const QString &text, double widthMm) const
{
    const double widthPixels = widthMm * ReferenceDpi / MmPerInch;
    Style &measured = style(element);
    double sum = 0;
    for (const QChar c : text) {
        if (c.unicode() >= KeptCharacters || c == u'\n') {
            sum = -1;
            break;
        }
        double &advance = measured.advances[c.unicode()];
        if (advance < 0)
            advance = measured.metrics.horizontalAdvance(c);
        sum += advance;
    }
    if (sum >= 0 && sum <= widthPixels * SumSafety)
        return true;
    if (text.contains(u'\n'))
        return false;
    return measured.metrics.horizontalAdvance(text) <= widthPixels;
}

double TextMeasure::lineHeightMm(const ReportElement &element) const
{
    return pixelsToMm(metrics(element).height());
}

double TextMeasure::widthMm(const ReportElement &element, const QString &text) const
{
    return pixelsToMm(metrics(element).horizontalAdvance(text));
}

QStringList TextMeasure::wrap(const ReportElement &element,
                              const QString &text,
                              double widthMm) const
{
    const double widthPixels = widthMm * WrapSafety * ReferenceDpi / MmPerInch;
    if (fits(element, text, widthMm * WrapSafety))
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
