/*
 * Reads one customer's ledger between two dates through a stored procedure, with the invoice total
 * and the lines of a single document, and hides the carry-forward row when the start date calls
 * for it. run() works in a fixed order: connection, customer, carry-over date, row filter,
 * statement, total; the first failure is shown and ends it. m_customerId remembers whose statement
 * is open, so that a different customer in the login context empties it. The lines are read on
 * request, or when the current row changes while m_linked is set.
 */
#include "statementquery.h"

#include "accountconstants.h"

#include "common/dialogs.h"
#include "common/formats.h"
#include "data/dataset.h"
#include "data/errorreport.h"
#include "data/logincontext.h"
#include "data/tdm.h"

#include <QSortFilterProxyModel>

#include <iterator>

using namespace Qt::StringLiterals;

namespace Account {

namespace {

const auto TypeField = u"HAR_FIS_TIPI"_s;

} // namespace

// The record filter of EkstreTL, applied to every row whenever the statement opens.
class StatementRowFilter : public QSortFilterProxyModel
{
public:
    // run() calls this before it opens the statement, so the new rows are judged by the new dates;
    // invalidateFilter() also judges again the rows still held from the statement before.
    void setStart(const QDate &from, const QDate &carryOver)
    {
        m_from = from;
        m_carryOver = carryOver;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &) const override
    {
        // The cast holds because the constructor of StatementQuery gives the filter a
        // Data::Dataset as its source model.
        const auto *statement = static_cast<const Data::Dataset *>(sourceModel());
        return StatementQuery::isShown(statement->value(sourceRow, TypeField).toString(),
                                       m_from,
                                       m_carryOver);
    }

private:
    QDate m_from;
    QDate m_carryOver;
};

StatementQuery::StatementQuery(Common::Dialogs &dialogs, Data::TDM &dm, QObject *parent)
    : QObject(parent)
    , m_dialogs(dialogs)
    , m_dm(dm)
    , m_statement(std::make_unique<Data::Dataset>(dm,
                                                  u"EkstreTL"_s,
                                                  Data::Dataset::Kind::Procedure,
                                                  StatementProcedure))
    , m_lines(std::make_unique<Data::Dataset>(dm,
                                              u"FatHarEkstre"_s,
                                              Data::Dataset::Kind::Query,
                                              InvoiceLinesQuery))
    , m_masterQ(std::make_unique<Data::Dataset>(dm, u"MasterQ"_s, Data::Dataset::Kind::Query))
    , m_hesapla(std::make_unique<Data::Dataset>(dm, u"Hesapla"_s, Data::Dataset::Kind::Query))
    , m_filter(std::make_unique<StatementRowFilter>())
{
    m_filter->setSourceModel(m_statement.get());
    // The result of openLinesOf() is dropped here, which is why openInvoiceLines() asks m_lines
    // whether it is open. A negative row reads nothing.
    connect(m_statement.get(), &Data::Dataset::currentRowChanged, this, [this](int row) {
        if (m_linked && row >= 0)
            openLinesOf(row);
    });
    connect(m_dm.Cari, &Data::Dataset::opened, this, &StatementQuery::followCustomer);
}

// Defined here, where StatementRowFilter is a complete type: the header only declares it, and
// unique_ptr needs the whole class to delete it.
StatementQuery::~StatementQuery() = default;

QDate StatementQuery::defaultStart(const QDate &today)
{
    return QDate(today.year(), 1, 1);
}

Data::Dataset &StatementQuery::statement() const
{
    return *m_statement;
}

Data::Dataset &StatementQuery::invoiceLines() const
{
    return *m_lines;
}

QAbstractItemModel &StatementQuery::shownRows() const
{
    return *m_filter;
}

int StatementQuery::statementRow(int shownRow) const
{
    // With statement row 0 hidden, shown row 0 maps to statement row 1. A shown row out of range
    // gives an invalid index and so -1.
    return m_filter->mapToSource(m_filter->index(shownRow, 0)).row();
}

int StatementQuery::shownRowCount() const
{
    return m_filter->rowCount();
}

bool StatementQuery::checkConnection()
{
    // The statement connects first when the connection is closed (or was lost).
    Data::Dataset &check = *m_dm.bkontrol;
    Common::Error error;
    for (int attempt = 0; attempt < ConnectionCheckAttempts; ++attempt) {
        check.close();
        check.setSql(ConnectionProbe);
        if (check.open())
            return true;
        error = check.lastError();
    }
    Data::report({ConnectionCheckFailed.arg(ConnectionCheckAttempts).arg(error.text), error.details},
                 m_dialogs);
    return false;
}

void StatementQuery::followCustomer()
{
    // A statement is shown for one customer only; the same customer read again keeps it.
    if (m_customerId && Data::currentCustomerId(m_dm) != m_customerId)
        clear();
}

void StatementQuery::clear()
{
    // The link goes first, so that a row change while the datasets close reads no lines.
    setLinesLinked(false);
    m_lines->close();
    m_statement->close();
    forgetSubject();
    // Sent last, when listeners already find the datasets closed and the customer, dates and total
    // reset.
    Q_EMIT cleared();
}

void StatementQuery::forgetSubject()
{
    m_customerId.reset();
    m_customerCode.clear();
    m_customerName.clear();
    m_from = QDate();
    m_to = QDate();
    m_invoiceTotal = 0;
}

bool StatementQuery::run(const QDate &from, const QDate &to)
{
    // A total is shown only with the statement it was read with.
    m_invoiceTotal = 0;
    if (!checkConnection())
        return false;
    // Unlinked before the statement is reopened, so that a new current row does not read lines by
    // itself.
    setLinesLinked(false);

    // The customer is the one of the login context at this moment.
    const std::optional<int> customerId = Data::currentCustomerId(m_dm);
    if (!customerId) {
        m_dialogs.error(NoCustomerForStatement);
        return false;
    }
    const QString code = m_dm.Cari->fieldByName(u"KOD"_s).toString();
    const QString name = m_dm.Cari->fieldByName(u"ADI"_s).toString();
    if (!readCarryOverDate())
        return false;
    m_filter->setStart(from, m_carryOver);

    Data::Dataset &ekstre = *m_statement;
    ekstre.close();
    ekstre.setProcedureName(StatementProcedure);
    // Each value goes twice: the procedure uses it in two places.
    const QDateTime start = from.startOfDay();
    const QDateTime end = to.startOfDay();
    // The order must follow StatementParameters entry by entry: the assertion below compares only
    // the counts, so two swapped values would still build.
    const QVariant values[]
        = {start, end, code, name, code, name, LocalCurrencyCode, start, end, LocalCurrencyCode};
    static_assert(std::size(values) == std::size(StatementParameters));
    for (std::size_t i = 0; i < std::size(values); ++i)
        ekstre.setParam(StatementParameters[i], values[i]);
    // A failure further up keeps the former customer and dates. The old rows are closed by now, so
    // a failed open must not leave their customer behind.
    forgetSubject();
    if (!Data::openOrReport(ekstre, m_dialogs))
        return false;
    m_customerId = customerId;
    m_customerCode = code;
    m_customerName = name;
    m_from = from;
    m_to = to;
    // A failure here returns false although the statement is open, with its customer and dates set
    // and the total at 0.
    return readInvoiceTotal(*customerId);
}

bool StatementQuery::readCarryOverDate()
{
    Data::Dataset &master = *m_masterQ;
    master.close();
    master.setSql(CarryOverDateQuery);
    if (!Data::openOrReport(master, m_dialogs))
        return false;
    // An empty result gives an invalid date, with which isShown() lets every row through.
    m_carryOver = master.isEmpty() ? QDate() : master.field(0).toDate();
    return true;
}

bool StatementQuery::readInvoiceTotal(int customerId)
{
    Data::Dataset &total = *m_hesapla;
    total.close();
    total.setSql(InvoiceTotalQuery);
    total.setParam(u"CARIID"_s, customerId);
    if (!Data::openOrReport(total, m_dialogs))
        return false;
    m_invoiceTotal = total.isEmpty() ? 0.0 : total.field(0).toDouble();
    return true;
}

bool StatementQuery::isShown(const QString &documentType, const QDate &from, const QDate &carryOver)
{
    // Without a carry-over date every start is after it.
    if (!carryOver.isValid() || from > carryOver)
        return true;
    // With a carry-over date of 31.12.2023, a start of 01.01.2024 has already returned true above;
    // a start of 31.12.2023 or earlier gets here and loses only the carry-forward row.
    return documentType != CarryForwardLabel;
}

QString StatementQuery::invoiceTotalText(double total, const QLocale &locale)
{
    return InvoiceTotalPrefix + Common::formatFloat(Common::InvoiceTotalPattern, total, locale);
}

bool StatementQuery::isDomesticInvoice(const QString &documentType)
{
    // The whole text must match, which is narrower than StatementReport::isInvoice(), where
    // "Fatura" anywhere in the type is enough.
    return documentType == DomesticInvoiceLabel;
}

bool StatementQuery::openInvoiceLines(int statementRow)
{
    if (!isDomesticInvoice(m_statement->value(statementRow, TypeField).toString()))
        return false;
    // Asked before the move. If the row changes, the link made below reads the lines once through
    // currentRowChanged; if it is already current, or the move fails, they are read directly at
    // the end.
    const bool moves = m_statement->currentRow() != statementRow;
    setLinesLinked(true);
    if (moves && m_statement->setCurrentRow(statementRow))
        return m_lines->isOpen(); // read by the link as the row became current
    return openLinesOf(statementRow);
}

void StatementQuery::setLinesLinked(bool linked)
{
    // Only the flag changes: making the link reads nothing until the next row change, and dropping
    // it leaves lines already read open.
    m_linked = linked;
}

bool StatementQuery::openLinesOf(int statementRow)
{
    Data::Dataset &lines = *m_lines;
    lines.close();
    lines.setSql(InvoiceLinesQuery);
    // Both keys come from the row passed in, which need not be the current one.
    lines.setParam(u"HAR_OWN_BOLUM_ID"_s, m_statement->value(statementRow, u"HAR_OWN_BOLUM_ID"_s));
    lines.setParam(u"HAR_OWNER_ID"_s, m_statement->value(statementRow, u"HAR_OWNER_ID"_s));
    return Data::openOrReport(lines, m_dialogs);
}

} // namespace Account
