#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <memory>
#include <tuple>
#include <utility>
#include <vector>

class QFontMetricsF;

namespace Reports {

struct ReportElement;

// Texts of report elements measured alike for every device: the element's font scaled to one
// reference resolution and unhinted, so the lines broken here are the lines each renderer draws
// and the height a band grows to is the height it prints.
class TextMeasure
{
public:
    TextMeasure();
    ~TextMeasure();
    TextMeasure(const TextMeasure &) = delete;
    TextMeasure &operator=(const TextMeasure &) = delete;

    // The font an element is drawn with (point size, for any device).
    static QFont drawingFont(const ReportElement &element);

    double lineHeightMm(const ReportElement &element) const;
    double widthMm(const ReportElement &element, const QString &text) const;
    // Whether the text fits on one line of that width. Most texts of a report are short: they
    // are answered from the advances of their characters, and only a text near the width is
    // measured whole.
    bool fits(const ReportElement &element, const QString &text, double widthMm) const;
    // The text broken into lines no wider than `widthMm`: at blanks, inside a word only when the
    // word alone is wider; line breaks in the text are kept. One line when it fits.
    QStringList wrap(const ReportElement &element, const QString &text, double widthMm) const;

private:
    struct Style;
    Style &style(const ReportElement &element) const;
    const QFontMetricsF &metrics(const ReportElement &element) const;
    QFont referenceFont(const ReportElement &element) const;

    using StyleKey = std::tuple<double, bool, bool>; // point size, bold, underline
    mutable std::vector<std::pair<StyleKey, std::unique_ptr<Style>>> m_styles;
};

// Room between a text and the left and right edges of its box.
inline constexpr double TextPaddingMm = 0.8;

} // namespace Reports
