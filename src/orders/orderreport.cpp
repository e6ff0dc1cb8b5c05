/*
 * Describes the printed order list as a Reports::Report: a title, a page header, a shaded row per
 * order, the order's lines under their own header, and a footer. The bands hold fixed texts and
 * elements that name a column of the order or line table; the rows themselves are attached at the
 * end. A heading and the value below it share one ReportColumn, so moving a column moves both.
 * Orders and their lines are tied together by position alone.
 */
#include "orderreport.h"

#include "myordersconstants.h"

#include "reports/rowsource.h"

#include <QColor>

using namespace Qt::StringLiterals;
using Reports::Band;
using Reports::BandKind;
using Reports::ReportColumn;
using Reports::ReportElement;

namespace Orders {

namespace {

constexpr double BodyWidthMm = 190; // A4 portrait less two 10 mm margins
constexpr double RuleWidthPt = 2;
constexpr double TitlePointSize = 14;
// The comma and point only mark where separators go; the locale set on the report decides which
// characters are printed.
const auto MoneyPattern = u"#,##0.00"_s;
const auto DatePattern = u"dd.mm.yyyy"_s;
// Darker than the lines' shade, so the start of each order stands out.
const QColor MasterShade(0xD9, 0xD9, 0xD9);
const QColor LineShade(0xF2, 0xF2, 0xF2);

// Columns of the order's row and of the page header above it.
constexpr ReportColumn NumberColumn{0, 34};
constexpr ReportColumn DateColumn{34, 30};
constexpr ReportColumn DiscountColumn{64, 31.5};
constexpr ReportColumn SubtotalColumn{95.5, 31.5};
constexpr ReportColumn VatColumn{127, 31.5};
// Ends at 158.5 + 31.5 = 190 mm, exactly the body width; widening one column means shifting those
// after it and narrowing another.
constexpr ReportColumn TotalColumn{158.5, 31.5};
// Columns of the lines, indented under the order.
constexpr ReportColumn NameColumn{6, 100};
constexpr ReportColumn QuantityColumn{106, 24};
constexpr ReportColumn PriceColumn{130, 30};
// Ends at 160 + 30 = 190 mm too, so the line amounts share the right edge of the order totals
// although the lines start 6 mm in.
constexpr ReportColumn AmountColumn{160, 30};

constexpr double TitleHeightMm = 12;
constexpr double HeaderHeightMm = 8;
constexpr double MasterHeightMm = 7;
constexpr double LineHeaderHeightMm = 6;
constexpr double LineHeightMm = 5.5;
constexpr double FooterHeightMm = 8;

// Bold heading placed in a column; `right` is passed for the headings that stand over numbers.
ReportElement label(const QString &text, ReportColumn column, double heightMm, bool right = false)
{
    ReportElement element = ReportElement::label(text, column, heightMm);
    element.setBold();
    if (right)
        element.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return element;
}

// Also used for MIKTAR, so quantities print with two decimals like the amounts.
ReportElement money(const QString &field, ReportColumn column, double heightMm)
{
    return ReportElement::numberField(field, MoneyPattern, column, heightMm);
}

} // namespace

Reports::Report OrderReport::create(std::shared_ptr<const Reports::RowTable> orders,
                                    QList<std::shared_ptr<const Reports::RowTable>> lines)
{
    Reports::Report report;
    report.setName(OrderReportName);
    report.setPage(Reports::PageSetup{}); // A4 portrait, 10 mm all round
    report.setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));

    Band title(BandKind::ReportTitle, TitleHeightMm);
    title.add(ReportElement::label(OrderReportName, 0, 0, BodyWidthMm, TitleHeightMm)
                  .setAlignment(Qt::AlignCenter)
                  .setBold()
                  .setPointSize(TitlePointSize));
    report.setBand(title);

    // Leaves 8 - 1.5 = 6.5 mm for the labels. The rule at 7.25 mm is about 0.7 mm thick (2 pt), so
    // it stays clear of the text and inside the band.
    constexpr double LabelHeightMm = HeaderHeightMm - 1.5;
    Band header(BandKind::PageHeader, HeaderHeightMm);
    header.add(label(u"Sipariş No :"_s, NumberColumn, LabelHeightMm))
        .add(label(u"Sipariş Tarihi :"_s, DateColumn, LabelHeightMm))
        .add(label(u"İskonto Top.:"_s, DiscountColumn, LabelHeightMm, true))
        .add(label(u"Ara Toplam :"_s, SubtotalColumn, LabelHeightMm, true))
        .add(label(u"Kdv Toplam :"_s, VatColumn, LabelHeightMm, true))
        .add(label(u"Genel Toplam :"_s, TotalColumn, LabelHeightMm, true))
        .add(ReportElement::horizontalRule(0, HeaderHeightMm - 0.75, BodyWidthMm, RuleWidthPt));
    report.setBand(header);

    Band master(BandKind::MasterData, MasterHeightMm);
    master.setBackground(MasterShade);
    // These names must match the columns of the orders table; a column renamed there has to be
    // renamed here.
    master.add(ReportElement::textField(u"FISNO"_s, NumberColumn, MasterHeightMm))
        .add(ReportElement::dateField(u"FISTAR"_s, DatePattern, DateColumn, MasterHeightMm))
        .add(money(u"KALEMISKTOPLAM"_s, DiscountColumn, MasterHeightMm))
        .add(money(u"ARATOPLAM"_s, SubtotalColumn, MasterHeightMm))
        .add(money(u"FISKDVTUTARI"_s, VatColumn, MasterHeightMm))
        .add(money(u"GENELTOPLAM"_s, TotalColumn, MasterHeightMm));
    report.setBand(master);

    Band lineHeader(BandKind::DetailHeader, LineHeaderHeightMm);
    lineHeader.add(label(u"Ürün Adı :"_s, NameColumn, LineHeaderHeightMm))
        .add(label(u"Miktar :"_s, QuantityColumn, LineHeaderHeightMm, true))
        .add(label(u"Fiyatı :"_s, PriceColumn, LineHeaderHeightMm, true))
        .add(label(u"Tutar :"_s, AmountColumn, LineHeaderHeightMm, true));
    report.setBand(lineHeader);

    Band line(BandKind::DetailData, LineHeightMm);
    line.setBackground(LineShade);
    line.add(ReportElement::textField(u"STOKADI"_s, NameColumn, LineHeightMm))
        .add(money(u"MIKTAR"_s, QuantityColumn, LineHeightMm))
        .add(money(u"FIYAT"_s, PriceColumn, LineHeightMm))
        .add(money(u"TUTAR"_s, AmountColumn, LineHeightMm));
    report.setBand(line);

    constexpr double HalfWidthMm = BodyWidthMm / 2;
    Band footer(BandKind::PageFooter, FooterHeightMm);
    // Mirrors the page header: the rule lies 0.75 mm from the band's edge and the texts start at
    // 1.5 mm. Each text takes 95 mm, half the body, so the two cannot overlap.
    footer.add(ReportElement::horizontalRule(0, 0.75, BodyWidthMm, RuleWidthPt))
        .add(ReportElement::label(u"[Date] [Time]"_s, 0, 1.5, HalfWidthMm, FooterHeightMm - 1.5))
        .add(ReportElement::label(u"Page [Page#]"_s,
                                  HalfWidthMm,
                                  1.5,
                                  HalfWidthMm,
                                  FooterHeightMm - 1.5)
                 .setAlignment(Qt::AlignRight | Qt::AlignVCenter));
    report.setBand(footer);

    report.setMasterRows(std::move(orders));
    // The callback owns the list of line tables, since the parameter is gone once create()
    // returns. value() gives a null pointer for an order without an entry, where at() would be out
    // of range.
    report.setDetailRows([lines = std::move(lines)](int order) {
        return std::shared_ptr<const Reports::IRowSource>(lines.value(order));
    });
    return report;
}

} // namespace Orders
