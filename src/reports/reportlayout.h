#pragma once

#include "paginator.h"
#include "textmeasure.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Reports {

struct Band;
class IRowSource;
class Report;
struct ReportElement;

// A report laid out: its bands in print order for its rows, each as tall as its wrapped texts
// need, broken into pages, and the texts its elements print. No painter: the renderers and the
// spreadsheet writer share it.
class ReportLayout
{
public:
    // `printedAt` is the moment the footers show, the same on every page. `bodyHeightMm` is the
    // room between the top and bottom margins the pages are filled to; 0: the report's own page.
    explicit ReportLayout(const Report &report,
                          const QDateTime &printedAt = QDateTime::currentDateTime(),
                          double bodyHeightMm = 0);

    const Report &report() const { return m_report; }
    const QDateTime &printedAt() const { return m_printedAt; }
    const QList<FlowBand> &flow() const { return m_flow; }
    const QList<PlacedPage> &pages() const { return m_pages; }
    int pageCount() const { return int(m_pages.size()); }
    const TextMeasure &measure() const { return m_measure; }

    // The raw value an element shows in a band: a field of the band's row, a value computed from
    // it, a total over the master rows, or the label's text. Invalid for rules and unknown fields.
    QVariant value(const ReportElement &element, const PlacedBand &band) const;
    // The text an element prints on page `page` (0-based).
    QString text(const ReportElement &element, const PlacedBand &band, int page) const;
    // A value written as the element says (numbers and dates by its pattern).
    QString format(const ReportElement &element, const QVariant &value) const;

    // The lines a wrapping element prints in a band of the flow (element by its index in its
    // band); empty when its text fits on one line, which prints as text() does.
    QStringList wrappedLines(const PlacedBand &band, int element) const;
    // How much taller than its band's own height the placed band is (its full height, not the
    // piece on this page).
    double growthMm(const PlacedBand &band) const;

    // The band drawn for a placed band, nullptr when the report has none.
    const Band *bandOf(const PlacedBand &band) const;
    // The rows a data band reads and the row in them (master rows for all other bands).
    const IRowSource &rowsOf(const PlacedBand &band) const;
    int rowOf(const PlacedBand &band) const;

private:
    FlowBand measured(const Band &band, FlowBand flow, int flowIndex);

    const Report &m_report;
    QDateTime m_printedAt;
    TextMeasure m_measure;
    QList<FlowBand> m_flow;
    QList<PlacedPage> m_pages;
    // Lines of the wrapped elements, by flow index and element index.
    QHash<quint64, QStringList> m_wrapped;
};

} // namespace Reports
