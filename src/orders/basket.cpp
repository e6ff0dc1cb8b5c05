/*
 * Keeps the current customer's basket: opens it, writes rows through the basket procedure,
 * recalculates amounts, posts grid edits and deletes rows. The open rows live in the data module's
 * dataset, which this class uses but does not own, so row numbers hold only until the next reopen.
 * Bulk writes go in parts, and each part is read back to prove its rows exist. After a successful
 * change announceChange() tells the listeners, but it stays silent inside a transaction, where the
 * code that commits must call it afterwards.
 */
#include "basket.h"

#include "basketcounter.h"
#include "basketevents.h"
#include "orderconstants.h"

#include "common/dialogs.h"
#include "common/formats.h"
#include "common/progress.h"
#include "data/dataset.h"
#include "data/errorreport.h"
#include "data/logincontext.h"
#include "data/sharedstatements.h"
#include "data/statementbatch.h"
#include "data/tdm.h"
#include "data/transaction.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace Orders {

namespace {

const auto QuantityField = u"MIKTAR"_s;
const auto MarkField = u"ONAY"_s;
// The procedure has this many discount parameters, @ISKONTO1 to @ISKONTO5.
constexpr int DiscountSlots = 5;

QVariant optionalValue(const std::optional<double> &value)
{
    // A missing value becomes a null that still carries the type double, so it stays distinct from
    // a real zero.
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

// The moment a row is written with and its day. Rows written together share one moment, and
// each local date-time made costs a time-zone lookup: the day is made once per moment.
class WriteMoments
{
public:
    const QDateTime &momentOf(const BasketRowWrite &row)
    {
        // A row's own moment wins. Otherwise the clock is read once, at the first row that needs
        // it, and later rows reuse that value.
        if (row.moment.isValid())
            return row.moment;
        if (!m_now.isValid())
            m_now = QDateTime::currentDateTime();
        return m_now;
    }
    const QDateTime &dayOf(const QDateTime &moment)
    {
        // Equal QDateTime values are the same instant, yet their dates can differ between time
        // specs: 23:30 in UTC is already 01:30 of the next day in a zone two hours ahead. So the
        // spec is compared too. The validity test covers the first call.
        if (moment != m_dayFor || moment.timeSpec() != m_dayFor.timeSpec() || !m_day.isValid()) {
            m_dayFor = moment;
            m_day = QDateTime(moment.date(), QTime(0, 0));
        }
        return m_day;
    }

private:
    QDateTime m_now;
    QDateTime m_dayFor;
    QDateTime m_day;
};

// One call of the basket procedure, its parameters by name.
Data::ProcedureCall basketCall(const BasketRowWrite &row, WriteMoments &moments)
{
    const QDateTime &moment = moments.momentOf(row);
    Data::ProcedureCall call(BasketProcedure);
    call.in(u"@INSUPD"_s, int(row.mode));
    call.in(u"@cariid"_s, row.customerId);
    call.in(u"@stokid"_s, row.productId);
    call.in(u"@tarih"_s, moments.dayOf(moment));
    call.in(u"@saat"_s, moment);
    call.in(u"@miktar"_s, row.quantity);
    call.in(u"@fiyat"_s, row.price);
    call.in(u"@tutar"_s, row.amount);
    call.in(u"@onay"_s, row.marked);
    call.in(u"@beklet"_s, 0);
    call.in(u"@KDVDURUM"_s,
            row.vatState ? QVariant(*row.vatState) : QVariant(QMetaType(QMetaType::Bool)));
    for (int slot = 0; slot < DiscountSlots; ++slot) {
        // Slots beyond the row's list are sent as null, and entries beyond the fifth are not sent.
        // Two discounts fill @ISKONTO1 and @ISKONTO2 and leave 3 to 5 null.
        call.in(u"@ISKONTO%1"_s.arg(slot + 1),
                optionalValue(slot < row.discounts.size() ? row.discounts.at(slot) : std::nullopt));
    }
    call.in(u"@KAMPANYAFIYAT"_s, optionalValue(row.campaignPrice));
    call.in(u"@ISKONTOLUFIYAT"_s, optionalValue(row.discountedPrice));
    call.in(u"@KDVORAN"_s, optionalValue(row.vatRate));
    call.out(u"@RETURNSTKHARID"_s, QMetaType::Int);
    return call;
}

} // namespace

Basket::Basket(Common::Dialogs &dialogs, Data::TDM &dm, BasketEvents *basketEvents, QObject *parent)
    : QObject(parent)
    , m_dialogs(dialogs)
    , m_dm(dm)
    , m_basketEvents(basketEvents)
    , m_writer(dm, BasketTable, {QuantityField, MarkField})
{}

Data::Dataset &Basket::dataset() const
{
    // The dataset belongs to the data module, so a const basket can still hand it out for
    // changing.
    return *m_dm.BasketGet;
}

std::optional<int> Basket::customerId() const
{
    return Data::currentCustomerId(m_dm);
}

bool Basket::fail(const QString &text)
{
    // Returns false so that a caller can show the message and leave in one statement.
    m_dialogs.error(text);
    return false;
}

bool Basket::reopen(Rows rows)
{
    const std::optional<int> customer = customerId();
    if (!customer)
        return fail(u"Cari seçilmeden sepet açılamaz."_s);
    Data::Dataset &basket = dataset();
    basket.close();
    // Built from the base query each time, never from the dataset's present text: the filter is
    // not appended twice, and a reopen without it shows the unmarked rows again.
    basket.setSql(rows == Rows::MarkedOnly ? Data::Statements::BasketQuery + MarkedRowsFilter
                                           : Data::Statements::BasketQuery);
    basket.setParam(u"CID"_s, *customer);
    basket.setParam(u"CGI"_s, Data::currentCustomerGroup(m_dm));
    if (!Data::openOrReport(basket, m_dialogs))
        return false;
    return true;
}

bool Basket::write(const BasketRowWrite &row)
{
    // Failed and cancelled both come back as false here; the list version tells them apart.
    return write(QList<BasketRowWrite>{row}) == WriteOutcome::Written;
}

Basket::WriteOutcome Basket::write(const QList<BasketRowWrite> &rows,
                                   Common::IProgress *progress,
                                   const QString &progressText)
{
    Common::Error error;
    // writeRows() shows nothing itself. That lets recalculate() use it inside a transaction and
    // roll back before a message waits for the user.
    const WriteOutcome outcome = writeRows(rows, progress, progressText, error);
    if (outcome == WriteOutcome::Failed)
        Data::report(error, m_dialogs);
    else if (outcome == WriteOutcome::Written)
        announceChange();
    return outcome;
}

void Basket::announceChange()
{
    // Not yet: the caller's transaction may still roll it back, and the caller announces it
    // once committed.
    if (m_dm.inTransaction())
        return;
    Q_EMIT changed();
    // The events object is optional; the signal above reaches this object's own listeners without
    // it.
    if (m_basketEvents)
        m_basketEvents->announceChange();
}

Basket::WriteOutcome Basket::writeRows(const QList<BasketRowWrite> &rows,
                                       Common::IProgress *progress,
                                       const QString &progressText,
                                       Common::Error &error)
{
    // Every quantity is checked before the first request, so a bad one near the end cannot leave
    // earlier parts already written.
    for (const BasketRowWrite &row : rows) {
        if (!Common::isOrderQuantity(row.quantity)) {
            error = Common::Error{QuantityNotNumber, {}};
            return WriteOutcome::Failed;
        }
    }
    Common::ProgressScope scope(progress, progressText, int(rows.size()));
    WriteMoments moments;
    // With a limit of 100, for example, 250 rows would go as parts of 100, 100 and 50; mid()
    // shortens the last one by itself.
    for (qsizetype first = 0; first < rows.size(); first += BasketWritesPerRequest) {
        const QList<BasketRowWrite> part = rows.mid(first, BasketWritesPerRequest);
        Data::StatementBatch batch;
        // The read-back names one customer, taken from the part's first row, so a part must not
        // mix customers. The assertion below checks this in debug builds.
        QList<QPair<QString, QVariant>> readBack{{u"CARIID"_s, part.constFirst().customerId}};
        QStringList products;
        for (const BasketRowWrite &row : part) {
            Q_ASSERT(row.customerId == part.constFirst().customerId);
            batch.addProcedure(basketCall(row, moments));
            // The placeholder is numbered before the append and the parameter after it, hence the
            // - 1 below. Three rows give :S0, :S1 and :S2 with parameters S0, S1 and S2.
            products << u":S%1"_s.arg(products.size());
            readBack.append({u"S%1"_s.arg(products.size() - 1), row.productId});
        }
        // The procedure's own counts say nothing reliable (NOCOUNT, triggers): the rows are read
        // back. An update of a row that is no longer there writes nothing; never report it done.
        batch.add(BasketRowsReadBack + products.join(u',') + u')', readBack);
        QList<Data::ResultSet> outcomes;
        if (!m_dm.run(batch, outcomes, error))
            return WriteOutcome::Failed;
        QSet<int> present;
        // The read-back was added to the batch last, so its rows are in the last result. Its first
        // column is compared with the product IDs.
        const Data::ResultSet &found = outcomes.constLast();
        for (int r = 0; r < found.rowCount(); ++r)
            present.insert(found.at(r, 0).toInt());
        // One missing product fails the whole call. The message depends on the mode: an update
        // means the row has gone meanwhile, anything else that it was not written.
        for (const BasketRowWrite &row : part) {
            if (!present.contains(row.productId)) {
                error = Common::Error{row.mode == BasketRowWrite::Mode::Update
                                          ? RowGoneMessage
                                          : BasketRowNotWrittenMessage,
                                      {}};
                return WriteOutcome::Failed;
            }
        }
        // Cancelling takes effect between parts: the part just counted has already run, and the
        // following ones are not sent.
        if (!scope.advance(int(first + part.size())))
            return WriteOutcome::Cancelled;
    }
    return WriteOutcome::Written;
}

bool Basket::recalculate(Rows reopenAs)
{
    const std::optional<int> customer = customerId();
    if (!customer)
        return fail(u"Cari seçilmeden sepet açılamaz."_s);
    // The new values come from the rows as they are open now, so they must be collected before
    // reopen() closes the dataset.
    const Data::Dataset &basket = dataset();
    QList<BasketRowWrite> writes;
    const QDateTime now = QDateTime::currentDateTime();
    for (int row = 0; row < basket.recordCount(); ++row) {
        BasketRowWrite write;
        write.mode = BasketRowWrite::Mode::Update;
        write.customerId = *customer;
        write.productId = basket.value(row, u"STOKID"_s).toInt();
        write.quantity = basket.value(row, QuantityField).toDouble();
        write.price = basket.value(row, u"FIYAT"_s).toDouble();
        // The stored amount is not read but derived: a price of 12.5 and a quantity of 4 give 50.
        write.amount = write.price * write.quantity;
        write.marked = basket.value(row, MarkField).toInt();
        // One moment for the whole recalculation, so its rows carry the same date and time.
        write.moment = now;
        writes << write;
    }
    // All rows or none, and one commit rather than one a row; a failure is shown once the rows
    // are free again.
    bool complete = true;
    if (!writes.isEmpty()) {
        Common::Error error;
        Data::Transaction transaction(m_dm, error);
        // Each step runs only if the one before succeeded, so a row missing from the read-back
        // keeps the commit from being reached.
        complete = transaction.isActive()
                   && writeRows(writes, nullptr, {}, error) == WriteOutcome::Written
                   && transaction.commit(error);
        if (!complete) {
            transaction.rollback(error);
            Data::report(error, m_dialogs);
        }
    }
    // Reopened after a failure as well, so the grid shows what the table really holds. The
    // announcement waits until the transaction is over and the rows are fresh.
    const bool reopened = reopen(reopenAs);
    if (complete)
        announceChange();
    return complete && reopened;
}

bool Basket::setMarked(int row, bool marked)
{
    // postEdit() has already shown its error and announced a successful change, so neither is
    // repeated here.
    if (!postEdit(row, MarkField, marked ? 1 : 0))
        return false;
    const bool reopened = reopen();
    if (reopened)
        dataset().first();
    return reopened;
}

bool Basket::removeRow(int row)
{
    // Checked before the question, so the user is not asked about a row that does not exist.
    if (row < 0 || row >= dataset().recordCount())
        return false;
    if (!m_dialogs.confirm(RemoveQuestion, ConfirmCaption, Common::Dialogs::Icon::Warning))
        return false;
    if (!deleteRow(row))
        return false;
    return reopen();
}

// Neither asks nor reopens. The dataset keeps the deleted row until the caller reopens it, as
// removeRow() does.
bool Basket::deleteRow(int row)
{
    const Data::Dataset &basket = dataset();
    if (row < 0 || row >= basket.recordCount())
        return false;
    Data::ResultSet none;
    // The row number serves just to find the record's ID, and the delete goes by that ID.
    if (!Data::runOrReport(m_dm,
                           DeleteBasketRow,
                           {{u"ID"_s, basket.value(row, u"ID"_s).toInt()}},
                           none,
                           m_dialogs))
        return false;
    announceChange();
    return true;
}

bool Basket::postEdit(int row, const QString &field, const QVariant &value)
{
    Data::Dataset &basket = dataset();
    if (row < 0 || row >= basket.recordCount())
        return false;
    QVariant stored = value;
    if (field.compare(QuantityField, Qt::CaseInsensitive) == 0) {
        // A double is taken as it is; any other type, an integer included, is read through its
        // text form. Both then pass the same quantity check.
        const std::optional<double> quantity = value.typeId() == QMetaType::Double
                                                   ? std::optional<double>(value.toDouble())
                                                   : Common::orderQuantityFromText(value.toString());
        if (!quantity || !Common::isOrderQuantity(*quantity)) {
            // The grid keeps showing the stored quantity.
            m_dialogs.error(QuantityNotNumber);
            // Tells the views to read the whole row again, which replaces the rejected input with
            // the value still in the dataset.
            Q_EMIT basket.dataChanged(basket.index(row, 0),
                                      basket.index(row, basket.columnCount() - 1));
            return false;
        }
        stored = *quantity;
    } else if (field.compare(MarkField, Qt::CaseInsensitive) == 0) {
        // A mark is stored as 0 or 1 whatever number arrives: 5 becomes 1, and text that is no
        // number becomes 0.
        stored = value.toInt() != 0 ? 1 : 0;
    }
    Common::Error error;
    switch (m_writer.post(basket, row, field, stored, error)) {
    case Data::TableWriter::Outcome::Written:
        announceChange();
        return true;
    case Data::TableWriter::Outcome::RowGone:
        m_dialogs.error(RowGoneMessage);
        // Brings the dataset in line with the table, so the vanished row leaves the grid. The edit
        // itself still counts as failed.
        reopen();
        announceChange(); // another user's change: the count differs too
        return false;
    case Data::TableWriter::Outcome::Failed:
        break;
    }
    // Reached by the Failed case alone, since the other two return inside the switch.
    Data::report(error, m_dialogs);
    return false;
}

QList<DeliveryMethod> Basket::deliveryMethods()
{
    QList<DeliveryMethod> methods;
    Data::ResultSet rows;
    // A failed read has been shown by now and gives an empty list, the same as a table without
    // rows.
    if (!Data::runOrReport(m_dm, DeliveryMethodsQuery, {}, rows, m_dialogs))
        return methods;
    for (int row = 0; row < rows.rowCount(); ++row)
        methods << DeliveryMethod{rows.value(row, u"IZAH"_s).toString(),
                                  rows.value(row, u"ID"_s).toInt()};
    return methods;
}

} // namespace Orders
