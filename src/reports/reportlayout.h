#pragma once

#include "paginator.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace Reports {

class Report;
struct ReportElement;

// A report laid out: its bands in print order for its rows, broken into pages, and the texts
// its elements print. No painter: the renderers and the spreadsheet writer share it.
class ReportLayout
{
public:
    // `printedAt` is the moment the footers show, the same on every page.
    explicit ReportLayout(const Report &report,
                          const QDateTime &printedAt = QDateTime::currentDateTime());

    const Report &report() const { return m_report; }
    const QDateTime &printedAt() const { return m_printedAt; }
    const QList<FlowBand> &flow() const { return m_flow; }
    const QList<PlacedPage> &pages() const { return m_pages; }
    int pageCount() const { return int(m_pages.size()); }

    // The raw value an element shows in a band: a field of the band's row, a total over the
    // master rows, or the label's text. Invalid for rules and unknown fields.
    QVariant value(const ReportElement &element, const PlacedBand &band) const;
    // The text an element prints on page `page` (0-based).
    QString text(const ReportElement &element, const PlacedBand &band, int page) const;
    // A value written as the element says (numbers and dates by its pattern).
    QString format(const ReportElement &element, const QVariant &value) const;

private:
    const Report &m_report;
    QDateTime m_printedAt;
    QList<FlowBand> m_flow;
    QList<PlacedPage> m_pages;
};

} // namespace Reports
