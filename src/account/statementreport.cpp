/*
 * Lays out the customer statement as a printable report: it reads no database itself but places
 * labels, fields and totals in bands measured in millimetres and binds them to row sources handed
 * in. create() puts the bands together from one builder function per band; the detailed kind adds
 * a product header and product lines and colours the statement rows. The column constants are
 * shared by headers, rows and totals, so that they line up. isInvoice() decides both the colour of
 * a row and whether the product header follows it, which keeps the two in step.
 */
#include "statementreport.h"

#include "common/formats.h"
#include "reports/rowsource.h"

using namespace Qt::StringLiterals;
using Reports::Band;
using Reports::BandKind;
using Reports::ReportColumn;
using Reports::ReportElement;

namespace Account {

namespace {

constexpr double BodyWidthMm = 277; // A4 landscape less two 10 mm margins
constexpr double TitlePointSize = 12;
constexpr double TitleHeightMm = 10;
constexpr double CustomerPointSize = 10;
constexpr double CustomerHeightMm = 7;
constexpr double HeaderHeightMm = 7;
constexpr double RowHeightMm = 6;
constexpr double ProductHeaderHeightMm = 6;
constexpr double ProductHeightMm = 5.5;
constexpr double SummaryLineMm = 6;
// The bands' contents need 28 mm: 2 above the count, 6 for it, 2 of gap and three totals of 6.
// With 4 * 6 + 6 = 30 there are 2 mm left at the bottom. Another total needs another SummaryLineMm
// here.
constexpr double SummaryHeightMm = 4 * SummaryLineMm + 6;
constexpr double RulePt = 0.5;
const auto AmountFormat = QString::fromUtf16(Common::ReportAmountFormat);
const auto DatePattern = QString::fromUtf16(Common::DatePattern);
const auto TypeField = u"HAR_FIS_TIPI"_s;
const auto DebitField = u"HAR_TUTAR_BORC_YEREL"_s;
const auto CreditField = u"HAR_TUTAR_ALACAK_YEREL"_s;

// The product columns share edges with the statement's where they can, so that the workbook
// needs few columns.
constexpr ReportColumn TypeColumn{0, 55};
// Each column starts where the one before it ends: 0 + 55 = 55, 55 + 35 = 90, and so on to 248 +
// 29 = 277, which is BodyWidthMm. A changed width therefore moves every column to its right, and
// the product and total columns that share those edges.
constexpr ReportColumn NumberColumn{55, 35};
constexpr ReportColumn DateColumn{90, 25};
constexpr ReportColumn DescriptionColumn{115, 75};
constexpr ReportColumn DebitColumn{190, 29};
constexpr ReportColumn CreditColumn{219, 29};
constexpr ReportColumn BalanceColumn{248, 29};

// These also run without gaps from 0 to 277. The edges at 55, 190, 219 and 248 are the statement's
// own; only 140 and 161 are new.
constexpr ReportColumn CodeColumn{0, 55};
constexpr ReportColumn NameColumn{55, 85};
constexpr ReportColumn QuantityColumn{140, 21};
constexpr ReportColumn PriceColumn{161, 29};
constexpr ReportColumn AmountColumn{190, 29};
constexpr ReportColumn DiscountColumn{219, 29};
constexpr ReportColumn NetColumn{248, 29};

// The summary's totals: labels over the debit and credit columns, values in the balance column.
constexpr ReportColumn TotalLabelColumn{190, 58};
// Starts at 190 + 58 = 248, so the totals stand exactly under the running balance.
constexpr ReportColumn TotalValueColumn{248, 29};
constexpr ReportColumn CountLabelColumn{0, 55};
constexpr ReportColumn CountValueColumn{55, 35};

constexpr Qt::Alignment Centred = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;

// Bold caption filling a whole column, for the two header bands; both take their columns from the
// constants above, so a caption stays over its values.
ReportElement label(const QString &text,
                    ReportColumn column,
                    double heightMm,
                    Qt::Alignment alignment)
{
    return ReportElement::label(text, column, heightMm).setBold().setAlignment(alignment);
}

// Money fields go through here to share one number format; the decimal and thousands signs come
// from the locale that create() sets on the report.
ReportElement amount(const QString &field, ReportColumn column, double heightMm)
{
    return ReportElement::numberField(field, AmountFormat, column, heightMm);
}

Band titleBand(const StatementCustomer &customer)
{
    // Whose statement it is stands on the paper, not only in the file name.
    const bool withCustomer = !customer.isEmpty();
    // The band is 10 mm high, or 17 mm with a customer, so that an empty customer leaves no blank
    // strip above the column header.
    Band title(BandKind::ReportTitle, TitleHeightMm + (withCustomer ? CustomerHeightMm : 0));
    title.add(ReportElement::label(u"[Date]"_s, 0, 0, BodyWidthMm, TitleHeightMm)
                  .setAlignment(Qt::AlignCenter)
                  .setBold()
                  .setPointSize(TitlePointSize));
    if (withCustomer) {
        // Placed at y = TitleHeightMm, directly below the date, in the extra height reserved
        // above.
        title.add(ReportElement::label(StatementReport::customerLine(customer),
                                       0,
                                       TitleHeightMm,
                                       BodyWidthMm,
                                       CustomerHeightMm)
                      .setAlignment(Qt::AlignCenter)
                      .setBold()
                      .setPointSize(CustomerPointSize));
    }
    return title;
}

Band headerBand()
{
    // The rule near the bottom lies at 7 - 0.25 = 6.75 mm. At 0.5 pt, about 0.18 mm, it stays
    // inside the band instead of running into the first row.
    Band header(BandKind::PageHeader, HeaderHeightMm);
    header.add(label(u"Evrak Tipi"_s, TypeColumn, HeaderHeightMm, Centred))
        .add(label(u"Evrak No"_s, NumberColumn, HeaderHeightMm, Centred))
        .add(label(u"Evrak Tarihi"_s, DateColumn, HeaderHeightMm, Centred))
        .add(label(u"Evrak Açıklaması"_s, DescriptionColumn, HeaderHeightMm, Centred))
        .add(label(u"Borç"_s, DebitColumn, HeaderHeightMm, Right))
        .add(label(u"Alacak"_s, CreditColumn, HeaderHeightMm, Right))
        .add(label(u"Bakiye"_s, BalanceColumn, HeaderHeightMm, Right))
        .add(ReportElement::horizontalRule(0, HeaderHeightMm - 0.25, BodyWidthMm, RulePt));
    return header;
}

Band rowBand(StatementReportKind kind)
{
    Band row(BandKind::MasterData, RowHeightMm);
    // The description is the one field that wraps, so a long text can make a row higher than
    // RowHeightMm; the rules below have to stretch with it.
    row.add(ReportElement::textField(TypeField, TypeColumn, RowHeightMm))
        .add(ReportElement::textField(u"HAR_EVRAK_NO"_s, NumberColumn, RowHeightMm))
        .add(ReportElement::dateField(u"HAR_ISLEM_TARIHI"_s, DatePattern, DateColumn, RowHeightMm))
        .add(ReportElement::textField(u"HAR_IZAH"_s, DescriptionColumn, RowHeightMm).setWordWrap())
        .add(amount(DebitField, DebitColumn, RowHeightMm))
        .add(amount(CreditField, CreditColumn, RowHeightMm))
        .add(amount(u"KUMULATIF"_s, BalanceColumn, RowHeightMm));
    // Lines between the columns, as tall as the row grows.
    for (const ReportColumn column :
         {NumberColumn, DateColumn, DescriptionColumn, DebitColumn, CreditColumn, BalanceColumn}) {
        // One rule on the left edge of each column but the first, whose left edge is drawn by the
        // band's frame.
        row.add(ReportElement::verticalRule(column.xMm, 0, RowHeightMm, RulePt).setStretch());
    }
    row.setFrame(Qt::SolidLine);
    if (kind == StatementReportKind::Detailed) {
        // Set for the detailed report only and asked for each row: it fills the row and replaces
        // the solid frame given above with a dashed one for invoices. In the summary report the
        // rows keep the plain solid frame and get no fill.
        row.styleOf = [](const Reports::IRowSource &rows, int r) {
            Reports::BandStyle style;
            const bool invoice = StatementReport::isInvoice(rows.value(r, TypeField).toString());
            style.background = invoice ? StatementColors::Salmon : StatementColors::ActiveCaption;
            style.frame = invoice ? Qt::DashLine : Qt::SolidLine;
            return style;
        };
    }
    return row;
}

Band productHeaderBand()
{
    Band header(BandKind::DetailHeader, ProductHeaderHeightMm);
    header.setBackground(StatementColors::Bisque);
    header.add(label(u"Ürün Kodu"_s, CodeColumn, ProductHeaderHeightMm, Centred))
        .add(label(u"Ürün Adı"_s, NameColumn, ProductHeaderHeightMm, Centred))
        .add(label(u"Miktar"_s, QuantityColumn, ProductHeaderHeightMm, Centred))
        .add(label(u"Fiyat"_s, PriceColumn, ProductHeaderHeightMm, Right))
        .add(label(u"Tutar"_s, AmountColumn, ProductHeaderHeightMm, Right))
        .add(label(u"İskonto"_s, DiscountColumn, ProductHeaderHeightMm, Right))
        .add(label(u"Net Tutar"_s, NetColumn, ProductHeaderHeightMm, Right));
    // After every invoice row, whether it has lines or not.
    header.printWhen = [](const Reports::IRowSource &rows, int row, int) {
        // The same test that colours the row in rowBand(), so the product header stands under the
        // salmon rows and no others.
        return StatementReport::isInvoice(rows.value(row, TypeField).toString());
    };
    return header;
}

Band productBand()
{
    Band line(BandKind::DetailData, ProductHeightMm);
    line.setBackground(StatementColors::Bisque);
    // The amount column adds two fields of the same line: a HAR_TUTAR of 100 with a HAR_KDV_TUTARI
    // of 20 prints as 120. The other money columns print their field as it is.
    line.add(ReportElement::textField(u"URUNKOD"_s, CodeColumn, ProductHeightMm)
                 .setAlignment(Centred))
        .add(ReportElement::textField(u"URUNADI"_s, NameColumn, ProductHeightMm)
                 .setAlignment(Centred)
                 .setWordWrap())
        .add(ReportElement::numberField(u"HAR_MIKTAR"_s, QString(), QuantityColumn, ProductHeightMm)
                 .setAlignment(Centred))
        .add(amount(u"HAR_FIYAT"_s, PriceColumn, ProductHeightMm))
        // "Tutar" is the line's amount with its VAT.
        .add(ReportElement::fieldSum({u"HAR_TUTAR"_s, u"HAR_KDV_TUTARI"_s},
                                     AmountFormat,
                                     AmountColumn.xMm,
                                     0,
                                     AmountColumn.widthMm,
                                     ProductHeightMm))
        .add(amount(u"HAR_ISKONTOLAR_TOPLAMI"_s, DiscountColumn, ProductHeightMm))
        .add(amount(u"SATIR_GENEL_TOPLAM"_s, NetColumn, ProductHeightMm));
    // Done once for the whole band after all the elements are added; an element added below this
    // loop would not be bold.
    for (ReportElement &element : line.elements)
        element.setBold();
    return line;
}

Band summaryBand()
{
    Band summary(BandKind::Summary, SummaryHeightMm);
    constexpr double CountTopMm = 2;
    summary
        .add(ReportElement::label(u"İşlem Sayısı :"_s,
                                  CountLabelColumn.xMm,
                                  CountTopMm,
                                  CountLabelColumn.widthMm,
                                  SummaryLineMm)
                 .setBold()
                 .setBackground(StatementColors::ScrollBar))
        .add(ReportElement::count(CountValueColumn.xMm,
                                  CountTopMm,
                                  CountValueColumn.widthMm,
                                  SummaryLineMm)
                 .setAlignment(Qt::AlignLeft | Qt::AlignVCenter)
                 .setBold()
                 .setBackground(StatementColors::ScrollBar));
    // Created with a position and size of 0, because the loop below gives each its place. Rows
    // with debits of 1,000 and 500 and a credit of 400 print 1,500, then 400, then a balance of
    // 1,100.
    const struct
    {
        QString label;
        ReportElement value;
    } totals[] = {
        {u"Toplam Borç"_s, ReportElement::sum(DebitField, AmountFormat, 0, 0, 0, 0)},
        {u"Toplam Alacak"_s, ReportElement::sum(CreditField, AmountFormat, 0, 0, 0, 0)},
        // Worked out from the printed rows, never taken from KUMULATIF.
        {u"Bakiye"_s, ReportElement::difference(DebitField, CreditField, AmountFormat, 0, 0, 0, 0)},
    };
    // Starts at 2 + 6 + 2 = 10 mm, so the three totals stand at 10, 16 and 22 and end at 28,
    // within the band's 30.
    double top = CountTopMm + SummaryLineMm + 2;
    for (const auto &total : totals) {
        summary.add(ReportElement::label(total.label,
                                         TotalLabelColumn.xMm,
                                         top,
                                         TotalLabelColumn.widthMm,
                                         SummaryLineMm)
                        .setAlignment(Right)
                        .setBold()
                        .setUnderline());
        // A copy, since the table is const; it gets the same top and height as its label, which
        // keeps the two on one line.
        ReportElement value = total.value;
        value.xMm = TotalValueColumn.xMm;
        value.yMm = top;
        value.widthMm = TotalValueColumn.widthMm;
        value.heightMm = SummaryLineMm;
        summary.add(value.setBold());
        top += SummaryLineMm;
    }
    return summary;
}

} // namespace

QString StatementReport::nameOf(StatementReportKind kind)
{
    return kind == StatementReportKind::Detailed ? u"Detaylı Ekstre"_s : u"Detaysız Ekstre"_s;
}

const QStringList &StatementReport::statementFields()
{
    // The last two fields are not printed: they are the keys by which
    // StatementQuery::openLinesOf() finds a row's document lines. A field newly printed in
    // rowBand() or summaryBand() belongs in this list too.
    static const QStringList fields{TypeField,
                                    u"HAR_EVRAK_NO"_s,
                                    u"HAR_ISLEM_TARIHI"_s,
                                    u"HAR_IZAH"_s,
                                    DebitField,
                                    CreditField,
                                    u"KUMULATIF"_s,
                                    u"HAR_OWN_BOLUM_ID"_s,
                                    u"HAR_OWNER_ID"_s};
    return fields;
}

const QStringList &StatementReport::lineFields()
{
    // The fields productBand() prints, including both parts of its summed amount; keep the two in
    // step.
    static const QStringList fields{u"URUNKOD"_s,
                                    u"URUNADI"_s,
                                    u"HAR_MIKTAR"_s,
                                    u"HAR_FIYAT"_s,
                                    u"HAR_TUTAR"_s,
                                    u"HAR_KDV_TUTARI"_s,
                                    u"HAR_ISKONTOLAR_TOPLAMI"_s,
                                    u"SATIR_GENEL_TOPLAM"_s};
    return fields;
}

QString StatementReport::customerLine(const StatementCustomer &customer)
{
    // With one part missing the other stands alone, without the dash: code "120.01.001" and no
    // name gives "120.01.001". With both missing the result is empty.
    if (customer.code.isEmpty() || customer.name.isEmpty())
        return customer.code + customer.name;
    return customer.code + u" - "_s + customer.name;
}

bool StatementReport::isInvoice(const QString &documentType)
{
    // "Yurt İçi Satış Faturası" passes because it contains "Fatura"; a type written "fatura" or
    // "FATURA" does not, as the case must match.
    return documentType.contains(u"Fatura"_s, Qt::CaseSensitive);
}

Reports::Report StatementReport::create(StatementReportKind kind,
                                        std::shared_ptr<const Reports::IRowSource> rows,
                                        QList<std::shared_ptr<const Reports::IRowSource>> lines,
                                        const QLocale &locale,
                                        const StatementCustomer &customer)
{
    Reports::Report report;
    report.setName(nameOf(kind));
    Reports::PageSetup page;
    page.orientation = QPageLayout::Landscape; // A4, 10 mm all round
    report.setPage(page);
    report.setLocale(locale);
    // The title, header, row and summary bands are part of both kinds; only rowBand() needs to
    // know which kind is being made.
    report.setBand(titleBand(customer));
    report.setBand(headerBand());
    report.setBand(rowBand(kind));
    report.setBand(summaryBand());
    // In a summary report `lines` is never looked at, so callers may leave it out.
    if (kind == StatementReportKind::Detailed) {
        report.setBand(productHeaderBand());
        report.setBand(productBand());
        // The list moves into the function, so the report keeps the tables alive by itself. They
        // are matched by position alone: table 2 belongs to row 2 of `rows`, so a filtered `rows`
        // needs its tables in the same filtered order. QList::value() returns a null pointer past
        // the end, so with three rows and two tables the third row simply has no lines.
        report.setDetailRows([lines = std::move(lines)](int row) { return lines.value(row); });
    }
    report.setMasterRows(std::move(rows));
    return report;
}

} // namespace Account
