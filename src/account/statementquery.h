#pragma once

#include <QDate>
#include <QLocale>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QAbstractItemModel;

namespace Common {
class Dialogs;
}
namespace Data {
class Dataset;
class TDM;
} // namespace Data

namespace Account {

class StatementRowFilter;

// "Cari Hesap Ekstresi": the current customer's ledger between two dates as IHC_EKSTRE gives it
// (EkstreTL), the rows its record filter lets through, the year's invoice total and the lines
// of one invoice (FatHarEkstre). Talks to the user only through Dialogs.
class StatementQuery : public QObject
{
    Q_OBJECT
public:
    StatementQuery(Common::Dialogs &dialogs, Data::TDM &dm, QObject *parent = nullptr);
    ~StatementQuery() override;

    // 1 January of the year of `today`: the default start date.
    static QDate defaultStart(const QDate &today);

    Data::Dataset &statement() const;    // EkstreTL, every row the procedure returned
    Data::Dataset &invoiceLines() const; // FatHarEkstre
    // The statement rows the record filter shows, in the procedure's order: what the grid and
    // the reports show. Its rows map to statement() rows through statementRow().
    QAbstractItemModel &shownRows() const;
    int statementRow(int shownRow) const;
    int shownRowCount() const;

    // "Sorgula": the connection check, then the statement for the current customer from
    // `from` to `to` and the invoice total. A failure is shown and ends it (false), with no
    // invoice total.
    bool run(const QDate &from, const QDate &to);
    // Empties the statement, its lines and the invoice total (cleared()).
    void clear();
    // The shared connection connected and answering "SELECT 1"; tried ConnectionCheckAttempts
    // times before the last error is shown (false).
    bool checkConnection();

    // FIRMA's DEVIRTARIHI as read by the last run; invalid when there is none.
    QDate carryOverDate() const { return m_carryOver; }
    // Whether the record filter shows a statement row of this type for a statement starting on
    // `from`: a start on or before the carry-over date hides the carry-forward row.
    static bool isShown(const QString &documentType, const QDate &from, const QDate &carryOver);

    // The customer and dates of the statement open; empty and invalid while none is.
    QString customerCode() const { return m_customerCode; }
    QString customerName() const { return m_customerName; }
    QDate from() const { return m_from; }
    QDate to() const { return m_to; }

    double invoiceTotal() const { return m_invoiceTotal; }
    // "Yıl içindeki toplam fatura tutarı : " and the total as "0#.00".
    static QString invoiceTotalText(double total, const QLocale &locale = QLocale());

    // --- invoice lines ---------------------------------------------------------------------
    static bool isDomesticInvoice(const QString &documentType);
    // "Detaylar" of a statement row: only a "Yurt İçi Satış Faturası" row links the lines and
    // opens them for its invoice (true); any other row leaves everything as it is (false).
    bool openInvoiceLines(int statementRow);
    // The master link of FatHarEkstre: while it is made, the lines follow the statement's current
    // row; dropped, moving through the statement reads no lines.
    void setLinesLinked(bool linked);
    bool linesLinked() const { return m_linked; }
    // The lines of any statement row's document, whether or not it is an invoice; false with
    // the error shown.
    bool openLinesOf(int statementRow);

Q_SIGNALS:
    // The statement was emptied: the current customer is no longer the one it was read for.
    void cleared();

private:
    // Another customer in the login context: the statement of the previous one goes.
    void followCustomer();
    void forgetSubject();
    bool readCarryOverDate();
    bool readInvoiceTotal(int customerId);

    Common::Dialogs &m_dialogs;
    Data::TDM &m_dm;
    const std::unique_ptr<Data::Dataset> m_statement;
    const std::unique_ptr<Data::Dataset> m_lines;
    const std::unique_ptr<Data::Dataset> m_masterQ;
    const std::unique_ptr<Data::Dataset> m_hesapla;
    const std::unique_ptr<StatementRowFilter> m_filter;
    QDate m_carryOver;
    std::optional<int> m_customerId;
    QString m_customerCode;
    QString m_customerName;
    QDate m_from;
    QDate m_to;
    double m_invoiceTotal = 0;
    bool m_linked = false;
};

// The statement window's report menu entries; each does nothing while unset.
struct StatementReportActions
{
    using Action = std::function<void(StatementQuery &statement)>;
    Action detailedPdf;         // "PDF" > "Detaylı Ekstre"
    Action summaryPdf;          // "PDF" > "Detaysız Ekstre"
    Action detailedSpreadsheet; // "Excel" > "Detaylı Ekstre"
    Action summarySpreadsheet;  // "Excel" > "Detaysız Ekstre"
};

} // namespace Account
