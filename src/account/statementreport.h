#pragma once

#include "reports/report.h"

#include <QColor>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>

namespace Reports {
class IRowSource;
}

namespace Account {

// The two statement reports: "Detaysız Ekstre", one line per ledger movement with the totals,
// and "Detaylı Ekstre", the same with the product lines printed under every invoice.
enum class StatementReportKind { Summary, Detailed };

// The statement reports on A4 landscape, 10 mm margins: the date of printing, the column header,
// a framed line per statement row (HAR_FIS_TIPI, HAR_EVRAK_NO, HAR_ISLEM_TARIHI, HAR_IZAH,
// HAR_TUTAR_BORC_YEREL, HAR_TUTAR_ALACAK_YEREL, KUMULATIF) and the summary: the number of rows
// printed, their debit and credit sums and the difference of the two. The detailed report fills
// a row whose type contains "Fatura" in salmon with a dashed frame and prints its product header
// and lines (URUNKOD, URUNADI, HAR_MIKTAR, HAR_FIYAT, HAR_TUTAR + HAR_KDV_TUTARI,
// HAR_ISKONTOLAR_TOPLAMI, SATIR_GENEL_TOPLAM) on bisque; every other row gets the active-caption
// colour and a solid frame. Amounts are written "%2.2n" in the report's locale.
// Whose statement a report prints: the customer's code and name, under the title's date.
struct StatementCustomer
{
    QString code;
    QString name;

    bool isEmpty() const { return code.isEmpty() && name.isEmpty(); }
};

class StatementReport
{
public:
    static QString nameOf(StatementReportKind kind); // "Detaylı Ekstre", "Detaysız Ekstre"

    // The statement fields the reports read, and the invoice line fields.
    static const QStringList &statementFields();
    static const QStringList &lineFields();
    // Whether a row of this type gets the product header and lines: "Fatura" anywhere in it.
    static bool isInvoice(const QString &documentType);

    // `lines` holds one table per statement row, in the order of `rows` (a missing or empty one:
    // no lines); the summary report prints none. The customer's line goes under the date (none
    // when it is empty).
    static Reports::Report create(StatementReportKind kind,
                                  std::shared_ptr<const Reports::IRowSource> rows,
                                  QList<std::shared_ptr<const Reports::IRowSource>> lines = {},
                                  const QLocale &locale = QLocale(),
                                  const StatementCustomer &customer = {});
    // "120.01.001 - AVREL OTOMOTİV": the customer's line of the title.
    static QString customerLine(const StatementCustomer &customer);
};

// Colours of the statement reports.
namespace StatementColors {
inline const QColor Salmon(250, 128, 114);
inline const QColor Bisque(255, 228, 196);
// The system's colours as the reports know them: the active window caption and the scroll bar.
inline const QColor ActiveCaption(153, 180, 209);
inline const QColor ScrollBar(200, 200, 200);
} // namespace StatementColors

} // namespace Account
