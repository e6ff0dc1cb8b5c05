#pragma once

#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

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
    // The text broken into lines no wider than `widthMm`: at blanks, inside a word only when the
    // word alone is wider; line breaks in the text are kept. One line when it fits.
    QStringList wrap(const ReportElement &element, const QString &text, double widthMm) const;

private:
    const QFontMetricsF &metrics(const ReportElement &element) const;
    QFont referenceFont(const ReportElement &element) const;

    mutable QHash<QString, std::shared_ptr<QFontMetricsF>> m_metrics;
};

// Room between a text and the left and right edges of its box.
inline constexpr double TextPaddingMm = 0.8;

} // namespace Reports
