/*
 * Turns a report and its rows into pages of placed bands, and supplies the values and texts their
 * elements print. The constructor does the laying out: it walks the master rows, appends a flow
 * band for each band to print, lets measured() raise its height for wrapped texts, and gives the
 * finished flow to the paginator. Later calls only read the result, finding heights and wrapped
 * lines by the flow index a placed band carries. The report is held by reference and its rows are
 * read again for every value, so it must outlive the layout.
 */
#include "reportlayout.h"

#include "report.h"
#include "rowsource.h"

#include "common/formats.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Reports {

namespace {

// A band the report lacks reserves no room on the page.
double heightOf(const Report &report, BandKind kind)
{
    const Band *band = report.band(kind);
    return band ? band->heightMm : 0;
}

// Keeps "not a number" apart from 0: the text 12.5 gives 12.5, while abc gives nullopt. sum() then
// counts it as 0, and format() falls back to the plain text.
std::optional<double> number(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const double result = value.toDouble(&ok);
    return ok ? std::optional<double>(result) : std::nullopt;
}

// Values of 10, null and 5 give 15. It reads the whole source on each call, so every total drawn
// costs a pass over the rows.
double sum(const IRowSource &rows, const QString &field)
{
    double total = 0;
    for (int row = 0; row < rows.rowCount(); ++row)
        total += number(rows.value(row, field)).value_or(0);
    return total;
}

} // namespace

ReportLayout::ReportLayout(const Report &report, const QDateTime &printedAt, double bodyHeightMm)
    : m_report(report)
    , m_printedAt(printedAt)
{
    const IRowSource &master = report.masterRows();
    const Band *masterBand = report.band(BandKind::MasterData);
    const Band *detailHeader = report.band(BandKind::DetailHeader);
    const Band *detailBand = report.band(BandKind::DetailData);
    // The index is the list's size before the append, which is the place the band is about to
    // take; measured() files its wrapped lines under it.
    const auto append = [this](const Band &band, FlowBand flow) {
        m_flow.append(measured(band, std::move(flow), int(m_flow.size())));
    };
    // Print order follows the rows. With two master rows that have 2 and 0 details, and no
    // printWhen, the flow is master 0, header 0, details 0 and 1, master 1.
    for (int row = 0; row < master.rowCount(); ++row) {
        if (masterBand)
            append(*masterBand, {BandKind::MasterData, row, -1, masterBand->heightMm, {}});
        // Detail rows are requested only when a band can use them.
        const int detailRows = (detailHeader || detailBand) ? report.detailRows(row).rowCount() : 0;
        if (detailHeader) {
            // A printWhen decides alone, so it can print the header of a master row without
            // details; otherwise at least one detail row is needed.
            const bool prints = detailHeader->printWhen
                                    ? detailHeader->printWhen(master, row, detailRows)
                                    : detailRows > 0;
            if (prints)
                append(*detailHeader, {BandKind::DetailHeader, row, -1, detailHeader->heightMm, {}});
        }
        if (detailBand) {
            for (int detail = 0; detail < detailRows; ++detail)
                append(*detailBand, {BandKind::DetailData, row, detail, detailBand->heightMm, {}});
        }
    }
    // Printed even when there are no master rows. Its row is -1, so fields and computed values are
    // empty here, while labels and totals work.
    if (const Band *summary = report.band(BandKind::Summary))
        append(*summary, {BandKind::Summary, -1, -1, summary->heightMm, {}});

    // Title, header and footer do not go through measured(): they take the height their bands were
    // defined with.
    const PageFrame frame{bodyHeightMm > 0 ? bodyHeightMm : report.page().bodyHeightMm(),
                          heightOf(report, BandKind::ReportTitle),
                          heightOf(report, BandKind::PageHeader),
                          heightOf(report, BandKind::PageFooter)};
    m_pages = Paginator::paginate(frame, m_flow);
}

// Returns the flow band with its final height and the positions where it may be cut, and stores
// the lines of its wrapped elements. The growth is the largest any one element needs, not their
// sum, because the whole band becomes taller by it.
FlowBand ReportLayout::measured(const Band &band, FlowBand flow, int flowIndex)
{
    struct Wrapped
    {
        const ReportElement *element;
        double lineHeightMm;
        double topMm; // of its first line
        int lines;
    };
    QList<Wrapped> wrapped;
    // A provisional placement that lets text() find the band's row before any page exists.
    const PlacedBand
        placed{flow.kind, flow.masterRow, flow.detailRow, 0, flow.heightMm, false, flowIndex, 0};
    double growth = 0;
    for (qsizetype i = 0; i < band.elements.size(); ++i) {
        const ReportElement &element = band.elements.at(i);
        if (!element.wordWrap || element.isRule())
            continue;
        const QString shown = text(element, placed, 0);
        if (shown.isEmpty())
            continue;
        const QStringList lines = m_measure.wrap(element,
                                                 shown,
                                                 element.widthMm - 2 * TextPaddingMm);
        // A text on one line is not stored and is drawn with its own vertical alignment.
        if (lines.size() < 2)
            continue;
        // The flow index fills the upper 32 bits and the element index the lower ones;
        // wrappedLines() must build the same key.
        m_wrapped.insert(quint64(flowIndex) << 32 | quint64(i), lines);
        const double lineHeight = m_measure.lineHeightMm(element);
        // The space a single line leaves in the box is kept around the whole text. A 5 mm box with
        // three 4 mm lines has 1 mm of padding and needs 13 mm, so it grows by 8 and its first
        // line starts 0.5 mm down.
        const double padding = qMax(0.0, element.heightMm - lineHeight);
        growth = qMax(growth, lines.size() * lineHeight + padding - element.heightMm);
        wrapped.append({&element, lineHeight, element.yMm + padding / 2, int(lines.size())});
    }
    if (growth <= 0)
        return flow;
    flow.heightMm += growth;

    // Breaks between the lines of a wrapped text that cut no line of any other text.
    constexpr double Tolerance = 1e-6;
    // Rules and stretched elements may be cut. A text that was not wrapped is protected over its
    // whole box, a wrapped one line by line, and a cut exactly on an edge is allowed.
    const auto cutsText = [&](double at) {
        for (const ReportElement &element : band.elements) {
            if (element.isRule() || element.stretch)
                continue;
            const auto own = std::find_if(wrapped.cbegin(), wrapped.cend(), [&](const Wrapped &w) {
                return w.element == &element;
            });
            if (own == wrapped.cend()) {
                if (at > element.yMm + Tolerance && at < element.yMm + element.heightMm - Tolerance)
                    return true;
                continue;
            }
            for (int line = 0; line < own->lines; ++line) {
                const double top = own->topMm + line * own->lineHeightMm;
                if (at > top + Tolerance && at < top + own->lineHeightMm - Tolerance)
                    return true;
            }
        }
        return false;
    };
    // With a first line at 0.5 mm and three lines of 4 mm, the candidates are 4.5 and 8.5; an
    // unwrapped neighbour reaching from 0 to 5 mm rules out the first.
    for (const Wrapped &w : std::as_const(wrapped)) {
        for (int line = 1; line < w.lines; ++line) {
            const double at = w.topMm + line * w.lineHeightMm;
            if (!cutsText(at) && !flow.breaksMm.contains(at))
                flow.breaksMm << at;
        }
    }
    // Positions were gathered element by element, so those of several columns can be out of order.
    std::sort(flow.breaksMm.begin(), flow.breaksMm.end());
    return flow;
}

QStringList ReportLayout::wrappedLines(const PlacedBand &band, int element) const
{
    if (band.flow < 0 || m_wrapped.isEmpty())
        return {};
    return m_wrapped.value(quint64(band.flow) << 32 | quint64(element));
}

double ReportLayout::growthMm(const PlacedBand &band) const
{
    const Band *drawn = bandOf(band);
    if (band.flow < 0 || band.flow >= m_flow.size() || !drawn)
        return 0;
    return qMax(0.0, m_flow.at(band.flow).heightMm - drawn->heightMm);
}

const Band *ReportLayout::bandOf(const PlacedBand &band) const
{
    return m_report.band(band.kind);
}

const IRowSource &ReportLayout::rowsOf(const PlacedBand &band) const
{
    // A detail header is not a data band here: it reads the master row it belongs to.
    return band.kind == BandKind::DetailData ? m_report.detailRows(band.masterRow)
                                             : m_report.masterRows();
}

int ReportLayout::rowOf(const PlacedBand &band) const
{
    return band.kind == BandKind::DetailData ? band.detailRow : band.masterRow;
}

QVariant ReportLayout::value(const ReportElement &element, const PlacedBand &band) const
{
    switch (element.kind) {
    case ReportElement::Kind::Label:
        return element.text;
    case ReportElement::Kind::Rule:
        return {};
    case ReportElement::Kind::Field:
        // A band without a row, such as the summary, yields an invalid value, which prints as
        // nothing.
        if (band.kind == BandKind::DetailData || band.masterRow >= 0)
            return rowsOf(band).value(rowOf(band), element.field);
        return {};
    case ReportElement::Kind::Computed:
        if (element.compute && (band.kind == BandKind::DetailData || band.masterRow >= 0))
            return element.compute(rowsOf(band), rowOf(band));
        return {};
    // Totals ignore the band they stand in, so the same element shows the same amount anywhere in
    // the report.
    case ReportElement::Kind::Aggregate: {
        const IRowSource &master = m_report.masterRows();
        switch (element.aggregate) {
        case ReportElement::Aggregate::Count:
            return master.rowCount();
        case ReportElement::Aggregate::Sum:
            return sum(master, element.field);
        case ReportElement::Aggregate::Difference:
            return sum(master, element.field) - sum(master, element.secondField);
        }
        return {};
    }
    }
    return {};
}

QString ReportLayout::format(const ReportElement &element, const QVariant &value) const
{
    // Comes before the conversions, so a missing number prints as empty rather than as 0.
    if (!value.isValid() || value.isNull())
        return {};
    const QLocale &locale = m_report.locale();
    switch (element.value) {
    case ReportElement::Value::Number: {
        const std::optional<double> n = number(value);
        return n ? Common::formatValue(element.pattern, *n, locale) : value.toString();
    }
    case ReportElement::Value::Date: {
        // A plain date is formatted without being given a time. Other values are converted to a
        // date and time first, and print as their own text if that fails.
        if (value.metaType().id() == QMetaType::QDate)
            return Common::formatDate(element.pattern, value.toDate(), locale);
        const QDateTime stamp = value.toDateTime();
        return stamp.isValid() ? Common::formatDate(element.pattern, stamp, locale)
                               : value.toString();
    }
    case ReportElement::Value::Text:
        break;
    }
    return value.toString();
}

QString ReportLayout::text(const ReportElement &element, const PlacedBand &band, int page) const
{
    if (element.kind != ReportElement::Kind::Label)
        return format(element, value(element, band));
    // Placeholders are replaced in labels only; a field whose data contains [Date] prints it
    // unchanged.
    QString text = element.text;
    text.replace(u"[Date]"_s, Common::formatDate(u"dd.mm.yyyy", m_printedAt, m_report.locale()));
    text.replace(u"[Time]"_s, Common::formatDate(u"hh:nn:ss", m_printedAt, m_report.locale()));
    text.replace(u"[Page#]"_s, QString::number(page + 1));
    text.replace(u"[TotalPages#]"_s, QString::number(pageCount()));
    return text;
}

} // namespace Reports
