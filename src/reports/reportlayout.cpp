#include "reportlayout.h"

#include "report.h"
#include "rowsource.h"

#include "common/formats.h"

using namespace Qt::StringLiterals;

namespace Reports {

namespace {

double heightOf(const Report &report, BandKind kind)
{
    const Band *band = report.band(kind);
    return band ? band->heightMm : 0;
}

std::optional<double> number(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const double result = value.toDouble(&ok);
    return ok ? std::optional<double>(result) : std::nullopt;
}

double sum(const IRowSource &rows, const QString &field)
{
    double total = 0;
    for (int row = 0; row < rows.rowCount(); ++row)
        total += number(rows.value(row, field)).value_or(0);
    return total;
}

} // namespace

ReportLayout::ReportLayout(const Report &report, const QDateTime &printedAt)
    : m_report(report)
    , m_printedAt(printedAt)
{
    const IRowSource &master = report.masterRows();
    const Band *masterBand = report.band(BandKind::MasterData);
    const Band *detailHeader = report.band(BandKind::DetailHeader);
    const Band *detailBand = report.band(BandKind::DetailData);
    for (int row = 0; row < master.rowCount(); ++row) {
        if (masterBand)
            m_flow.append({BandKind::MasterData, row, -1, masterBand->heightMm});
        const int detailRows = (detailHeader || detailBand) ? report.detailRows(row).rowCount() : 0;
        if (detailHeader) {
            const bool prints = detailHeader->printWhen
                ? detailHeader->printWhen(master, row, detailRows)
                : detailRows > 0;
            if (prints)
                m_flow.append({BandKind::DetailHeader, row, -1, detailHeader->heightMm});
        }
        if (detailBand) {
            for (int detail = 0; detail < detailRows; ++detail)
                m_flow.append({BandKind::DetailData, row, detail, detailBand->heightMm});
        }
    }
    if (const Band *summary = report.band(BandKind::Summary))
        m_flow.append({BandKind::Summary, -1, -1, summary->heightMm});

    const PageFrame frame{report.page().bodyHeightMm(), heightOf(report, BandKind::ReportTitle),
                          heightOf(report, BandKind::PageHeader),
                          heightOf(report, BandKind::PageFooter)};
    m_pages = Paginator::paginate(frame, m_flow);
}

QVariant ReportLayout::value(const ReportElement &element, const PlacedBand &band) const
{
    switch (element.kind) {
    case ReportElement::Kind::Label:
        return element.text;
    case ReportElement::Kind::Rule:
        return {};
    case ReportElement::Kind::Field:
        if (band.kind == BandKind::DetailData)
            return m_report.detailRows(band.masterRow).value(band.detailRow, element.field);
        if (band.masterRow >= 0)
            return m_report.masterRows().value(band.masterRow, element.field);
        return {};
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
    if (!value.isValid() || value.isNull())
        return {};
    const QLocale &locale = m_report.locale();
    switch (element.value) {
    case ReportElement::Value::Number: {
        const std::optional<double> n = number(value);
        return n ? Common::formatValue(element.pattern, *n, locale) : value.toString();
    }
    case ReportElement::Value::Date: {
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
    QString text = element.text;
    text.replace(u"[Date]"_s, Common::formatDate(u"dd.mm.yyyy", m_printedAt, m_report.locale()));
    text.replace(u"[Time]"_s, Common::formatDate(u"hh:nn:ss", m_printedAt, m_report.locale()));
    text.replace(u"[Page#]"_s, QString::number(page + 1));
    text.replace(u"[TotalPages#]"_s, QString::number(pageCount()));
    return text;
}

} // namespace Reports
