#include "ordersubmission.h"

#include "basket.h"
#include "basketcounter.h"
#include "orderconstants.h"

#include "common/dialogs.h"
#include "common/formats.h"
#include "common/progress.h"
#include "data/dataset.h"
#include "data/errorreport.h"
#include "data/statementbatch.h"
#include "data/tdm.h"
#include "data/transaction.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Orders {

namespace {

constexpr int OrderType = 20; // SIPARIS.TIP of a sales order
constexpr int DeliveryDepot = 1;
constexpr int LocalCurrency = 1;
constexpr int Branch = 1;
constexpr int AuthorityCode = 1;
constexpr int NoGroup = -1;

const QVariant NullText{QMetaType(QMetaType::QString)};

// The database's NULL reads as an empty text, as the address and note are stored.
QString textOf(const QVariant &value)
{
    const QString text = value.toString();
    return text.isNull() ? u""_s : text;
}

bool failWith(Common::Error &error, const QString &text)
{
    error = Common::Error{text, {}};
    return false;
}

bool failWith(Common::Error &error, const Data::Dataset &dataset)
{
    error = dataset.lastError();
    return false;
}

// A marked row whose stored quantity cannot be ordered (zero or below, written before such
// quantities were refused) names its product.
std::optional<QString> quantityRefusal(const Data::Dataset &marked)
{
    for (int row = 0; row < marked.recordCount(); ++row) {
        const double quantity = marked.value(row, u"MIKTAR"_s).toDouble();
        if (!Common::isOrderQuantity(quantity))
            return NotPositiveQuantityMessage.arg(marked.value(row, u"KODU"_s).toString(),
                                                  Common::quantityText(quantity));
    }
    return std::nullopt;
}

} // namespace

// --- pure parts ----------------------------------------------------------------------------

OrderRow OrderRow::fromBasket(const Data::Dataset &basket, int row)
{
    OrderRow r;
    r.basketId = basket.value(row, u"ID"_s).toInt();
    r.productId = basket.value(row, u"STOKID"_s).toInt();
    r.code = basket.value(row, u"KODU"_s).toString();
    r.quantity = basket.value(row, u"MIKTAR"_s).toDouble();
    r.netPrice = basket.value(row, u"KDVSIZFIYAT"_s).toDouble();
    r.discount1 = basket.value(row, u"ISKONTO1"_s).toDouble();
    r.discount2 = basket.value(row, u"ISKONTO2"_s).toDouble();
    r.containedVat = basket.value(row, u"KDVTOPLAM"_s).toDouble();
    const QVariant rate = basket.value(row, u"ORAN"_s);
    if (rate.isValid() && !rate.isNull())
        r.vatRate = rate.toDouble();
    return r;
}

namespace {

// What remains of a price after both discounts, one on what the other leaves.
double remainingShare(double rate1, double rate2)
{
    return (1.0 - rate1 / 100.0) * (1.0 - rate2 / 100.0);
}

} // namespace

bool OrderRow::discountsApply() const
{
    return remainingShare(discount1, discount2) > 0.0;
}

double OrderRow::grossPrice() const
{
    return discountsApply() ? netPrice / remainingShare(discount1, discount2) : netPrice;
}

QString sendOrderQuestion(const QList<OrderRow> &rows)
{
    // The desktop's separators, as the basket's amounts show them.
    return SendOrderQuestion.arg(rows.size())
        .arg(Common::formatFloat(Common::MoneyPattern, orderTotals(rows).total, QLocale()));
}

QString orderCompletedText(const QString &number)
{
    return OrderCompletedMessage + u'\n' + OrderNumberLine.arg(number);
}

OrderTotals orderTotals(const QList<OrderRow> &rows)
{
    OrderTotals totals;
    for (const OrderRow &row : rows) {
        totals.stock += row.lineAmount();
        totals.discount += row.discountTotal();
        totals.subtotal += row.vatBase();
        // Every product at its own rate: one rate for the whole order taxes a 10 % or 20 %
        // product wrongly.
        totals.vat += row.lineVat();
    }
    // The order's total is the basket's: the net amounts and the VAT their prices contain.
    totals.total = totals.subtotal + totals.vat;
    return totals;
}

OrderNumber nextOrderNumber(int customerId, const QVariant &lastNumber)
{
    const QString prefix = OrderNumberPrefix + QString::number(customerId) + u'-';
    qint64 next = 1;
    const QString last = lastNumber.toString();
    if (!lastNumber.isNull() && !last.isEmpty()) {
        const QString tail = last.mid(prefix.size());
        bool digits = !tail.isEmpty();
        for (const QChar c : tail)
            digits = digits && c >= u'0' && c <= u'9';
        bool ok = false;
        const qint64 sequence = digits ? tail.toLongLong(&ok) : 0;
        if (!ok || !last.startsWith(prefix))
            return {{}, OrderNumberUnreadableMessage.arg(last)};
        next = sequence + 1;
    }
    // After 9999 the sequence goes on with a fifth digit rather than starting again at 0000.
    const QString number = prefix + QString::number(next).rightJustified(OrderSequenceDigits, u'0');
    if (number.size() > OrderNumberLength)
        return {{}, OrderNumberTooLongMessage.arg(number)};
    return {number, {}};
}

QString orderNoteText(const QString &plainText)
{
    if (plainText.isEmpty())
        return u""_s;
    QStringList lines = plainText.split(u'\n');
    // A last line break ends the last line; it does not start an empty one.
    if (lines.size() > 1 && lines.constLast().isEmpty())
        lines.removeLast();
    QString text;
    for (const QString &line : std::as_const(lines))
        text += line + u"\r\n"_s;
    return text;
}

// --- submission ----------------------------------------------------------------------------

OrderSubmission::OrderSubmission(Common::Dialogs &dialogs,
                                 Data::TDM &dm,
                                 Basket &basket,
                                 QObject *parent)
    : QObject(parent)
    , m_dialogs(dialogs)
    , m_dm(dm)
    , m_basket(basket)
{}

std::optional<int> OrderSubmission::submit(int deliveryMethod, const QString &note)
{
    if (!m_basket.reopen(Basket::Rows::MarkedOnly))
        return std::nullopt;
    if (m_basket.dataset().isEmpty()) {
        m_dialogs.message(NoMarkedRowsMessage);
        // The dealer must see the rows he can mark.
        m_basket.reopen();
        return std::nullopt;
    }
    // Before the recalculation, which would stop at such a row without naming it.
    if (const std::optional<QString> refusal = quantityRefusal(m_basket.dataset())) {
        m_basket.reopen();
        m_dialogs.error(*refusal);
        return std::nullopt;
    }
    // Amounts follow the quantities as they are now (a quantity typed without Enter).
    if (!m_basket.recalculate(Basket::Rows::MarkedOnly))
        return std::nullopt;
    const Data::Dataset &marked = m_basket.dataset();
    QList<OrderRow> rows;
    for (int row = 0; row < marked.recordCount(); ++row)
        rows << OrderRow::fromBasket(marked, row);
    // From here on the grid shows the whole basket again, whatever happens.
    const auto refused = [this](const QString &text) {
        m_basket.reopen();
        m_dialogs.error(text);
        return std::nullopt;
    };
    if (rows.isEmpty()) { // unmarked by another user meanwhile
        m_basket.reopen();
        m_dialogs.message(NoMarkedRowsMessage);
        return std::nullopt;
    }
    for (const OrderRow &row : std::as_const(rows)) {
        if (!row.vatRate)
            return refused(NoVatRateMessage.arg(row.code));
    }
    if (const std::optional<QString> refusal = quantityRefusal(marked))
        return refused(*refusal);
    if (deliveryMethod < 0)
        return refused(NoDeliveryMethodMessage);
    const std::optional<int> customer = m_basket.customerId();
    if (!customer)
        return refused(u"Cari seçilmeden sipariş gönderilemez."_s);
    if (!m_dialogs.confirm(sendOrderQuestion(rows), ConfirmCaption)) {
        m_basket.reopen();
        return std::nullopt;
    }

    m_now = QDateTime::currentDateTime();
    m_today = QDateTime(m_now.date(), QTime(0, 0));
    m_tomorrow = m_today.addDays(1);
    Common::Error error;
    Data::Transaction transaction(m_dm, error);
    if (!transaction.isActive()) {
        m_basket.reopen();
        Data::report(error, m_dialogs);
        return std::nullopt;
    }
    int orderId = 0;
    QString number;
    m_cancelled = false;
    if (!write(*customer, rows, deliveryMethod, note, orderId, number, error)
        || !transaction.commit(error)) {
        // Rolled back before anything is shown: no dialog waits while the rows stay locked.
        transaction.rollback(error);
        m_basket.reopen();
        if (m_cancelled)
            m_dialogs.message(OrderCancelledMessage);
        else
            Data::report(error, m_dialogs);
        return std::nullopt;
    }

    m_basket.announceChange();
    m_basket.reopen();
    m_dialogs.message(orderCompletedText(number));
    Q_EMIT submitted(orderId, number);
    return orderId;
}

bool OrderSubmission::write(int customerId,
                            const QList<OrderRow> &rows,
                            int deliveryMethod,
                            const QString &note,
                            int &orderId,
                            QString &number,
                            Common::Error &error)
{
    if (!takeFreeNumber(customerId, number, error))
        return false;

    if (!writeHeader(customerId, number, rows, deliveryMethod, orderId, error))
        return false;

    // The note finds its order by number: that number must be this order's alone. Both go in one
    // request; a note written on a shared number is rolled back with the rest.
    Data::StatementBatch noteBatch;
    noteBatch.add(OrderNumberCount, {{u"FN"_s, number}});
    noteBatch.addCounted(OrderNoteUpdate, {{u"P"_s, orderNoteText(note)}, {u"FN"_s, number}});
    QList<Data::ResultSet> noted;
    if (!m_dm.run(noteBatch, noted, error))
        return false;
    if (noted.at(0).at(0, 0).toInt() != 1 || noted.at(1).rowsAffected != 1)
        return failWith(error, OrderNumberTakenMessage.arg(number));

    return writeLines(orderId, customerId, rows, error);
}

bool OrderSubmission::readBaseUnits(const QList<OrderRow> &rows,
                                    QList<BaseUnit> &units,
                                    Common::Error &error)
{
    Data::StatementBatch batch;
    for (const OrderRow &row : rows)
        batch.add(BaseUnitQuery, {{u"STKID"_s, row.productId}});
    QList<Data::ResultSet> found;
    if (!m_dm.run(batch, found, error))
        return false;
    units.clear();
    for (const Data::ResultSet &unit : std::as_const(found)) {
        // A product without a base-unit row goes with unit 0 and factor 0.
        units << (unit.rowCount() == 0
                      ? BaseUnit{}
                      : BaseUnit{unit.at(0, unit.fieldIndex(u"BIRIMID"_s)).toInt(),
                                 unit.at(0, unit.fieldIndex(u"KATSAYI"_s)).toDouble()});
    }
    return true;
}

// The lines in requests of OrderLinesPerRequest calls, each request one step of the progress; a
// stop asked for there fails the order before its commit. The last request also takes the sent
// rows out of the basket, after every line.
bool OrderSubmission::writeLines(int orderId,
                                 int customerId,
                                 const QList<OrderRow> &rows,
                                 Common::Error &error)
{
    QList<BaseUnit> units;
    if (!readBaseUnits(rows, units, error))
        return false;
    Common::ProgressScope progress(rows.size() > ProgressLineThreshold ? m_progress : nullptr,
                                   OrderProgressText,
                                   int(rows.size()));
    for (qsizetype first = 0; first < rows.size(); first += OrderLinesPerRequest) {
        Data::StatementBatch batch;
        const qsizetype end = std::min<qsizetype>(first + OrderLinesPerRequest, rows.size());
        for (qsizetype i = first; i < end; ++i)
            writeLine(batch, orderId, int(i + 1), rows.at(i), units.at(i));
        const qsizetype lineCalls = batch.size();
        if (end == rows.size())
            removeSentRows(batch, customerId, rows);
        QList<Data::ResultSet> written;
        if (!m_dm.run(batch, written, error))
            return false;
        for (qsizetype deleted = lineCalls; deleted < written.size(); ++deleted) {
            if (written.at(deleted).rowsAffected != 1)
                return failWith(error, BasketChangedMessage);
        }
        if (!progress.advance(int(end))) {
            m_cancelled = true;
            return failWith(error, OrderCancelledMessage);
        }
    }
    return true;
}

// The number is read inside the transaction: on the embedded database the write lock is held from
// here, so two submissions cannot take the same one. Numbers given out of sequence (the newest
// order is not the highest number) are stepped over, a bounded number of times.
bool OrderSubmission::takeFreeNumber(int customerId, QString &number, Common::Error &error)
{
    // The customer's address comes with it, for the header.
    Data::StatementBatch first;
    first.add(LastOrderNumberQuery,
              {{u"PARAM"_s, QString(OrderNumberPrefix + QString::number(customerId) + u"-%"_s)}});
    first.add(CustomerAddressQuery, {{u"PARAM"_s, customerId}});
    QList<Data::ResultSet> read;
    if (!m_dm.run(first, read, error))
        return false;
    const Data::ResultSet &last = read.at(0);
    m_address = read.at(1);
    OrderNumber next = nextOrderNumber(customerId,
                                       last.rowCount() == 0 ? QVariant() : last.at(0, 0));
    for (int probe = 0; probe < MaxOrderNumberProbes; ++probe) {
        if (!next.error.isEmpty())
            return failWith(error, next.error);
        Data::ResultSet taken;
        if (!m_dm.run(OrderNumberCount, {{u"FN"_s, next.number}}, taken, error))
            return false;
        if (taken.rowCount() > 0 && taken.at(0, 0).toInt() == 0) {
            number = next.number;
            return true;
        }
        next = nextOrderNumber(customerId, next.number);
    }
    return failWith(error, OrderNumberTakenMessage.arg(next.number));
}

// Exactly the rows this order read leave the basket. A row marked by another user meanwhile was
// not read and stays; a row that is gone or unmarked meanwhile stops the whole order, which would
// otherwise carry a line the basket no longer asks for.
void OrderSubmission::removeSentRows(Data::StatementBatch &batch,
                                     int customerId,
                                     const QList<OrderRow> &rows)
{
    for (const OrderRow &row : rows)
        batch.addCounted(DeleteSentRow, {{u"ID"_s, row.basketId}, {u"CARIID"_s, customerId}});
}

bool OrderSubmission::writeHeader(int customerId,
                                  const QString &number,
                                  const QList<OrderRow> &rows,
                                  int deliveryMethod,
                                  int &orderId,
                                  Common::Error &error)
{
    // Read with the order number.
    const auto address = [this](const QString &field) {
        const int column = m_address.fieldIndex(field);
        return m_address.rowCount() == 0 || column < 0 ? u""_s : textOf(m_address.at(0, column));
    };

    const OrderTotals totals = orderTotals(rows);
    const QDateTime today(m_now.date(), QTime(0, 0));
    Data::Dataset &header = *m_dm.SiparisMaster;
    header.setProcedureName(OrderHeaderProcedure);
    // By position, in the procedure's declaration order.
    const QVariantList arguments{
        OrderType,                                // @TIP
        number,                                   // @FISNO
        today,                                    // @FISTAR
        m_now.time(),                             // @FISSAAT
        0,                                        // @KDVDAHIL
        0,                                        // @KDVDAHILISK
        customerId,                               // @CARIID
        0,                                        // @DOVIZUSETIP
        today,                                    // @VADESI
        NoGroup,                                  // @OTPLANID
        DeliveryDepot,                            // @DEPOID
        totals.stock,                             // @STOKTOPLAM
        0.0,                                      // @HIZMETTOPLAM
        totals.discount,                          // @KALEMISKTOPLAM
        totals.vat,                               // @KALEMKDVTOPLAM
        0.0,                                      // @ISKORAN1
        0.0,                                      // @ISKTUTAR1
        0.0,                                      // @ISKORAN2
        0.0,                                      // @ISKTUTAR2
        totals.subtotal,                          // @ARATOPLAM
        totals.vat,                               // @FISKDVTUTARI
        totals.total,                             // @GENELTOPLAM
        1.0,                                      // @KUR_RAPOR
        totals.total,                             // @GENELTOPLAM_RAPOR
        textOf(m_dm.Cari->fieldByName(u"ADI"_s)), // @CARIADI
        address(u"ADRES1"_s),                     // @ADRES1
        address(u"ADRES2"_s),                     // @ADRES2
        address(u"ULKE"_s),                       // @ULKE
        address(u"SEHIR"_s),                      // @SEHIR
        address(u"ILCE"_s),                       // @ILCE
        address(u"POSTAKODU"_s),                  // @POSTAKODU
        address(u"VERGINO"_s),                    // @VERGINO
        address(u"VERGIDAIRESI"_s),               // @VERGIDAIRESI
        0,                                        // @BASILDI
        0,                                        // @DOVIZLIHARCOUNT
        NoGroup,                                  // @OZELGRUP1
        deliveryMethod,                           // @OZELGRUP2
        OrderSourceMark,                          // @OZELALAN1
        NoGroup,                                  // @OZELGRUP3
        NoGroup,                                  // @OZELGRUP4
        NoGroup,                                  // @OZELGRUP5
        NullText,                                 // @OZELALAN2
        NullText,                                 // @OZELALAN3
        NullText,                                 // @OZELALAN4
        NullText,                                 // @OZELALAN5
        NoGroup,                                  // @PLASIYERID
        LocalCurrency,                            // @DOVIZID
        Branch,                                   // @SUBEID
        AuthorityCode,                            // @YETKIKODID
        0,                                        // @ODURUMU
    };
    for (const QVariant &argument : arguments)
        header.addArgument(argument);
    header.declareOutput(u"@RETURNID"_s, QMetaType::Int);
    if (!header.execute())
        return failWith(error, header);
    const QVariant id = header.outputParam(u"RETURNID"_s);
    bool ok = false;
    orderId = id.toInt(&ok);
    if (id.isNull() || !ok || orderId <= 0)
        return failWith(error,
                        u"Sipariş başlığı yazıldı ama ERP kaydın numarasını döndürmedi; "
                        "sipariş gönderilmedi."_s);
    return true;
}

void OrderSubmission::writeLine(Data::StatementBatch &batch,
                                int orderId,
                                int lineNumber,
                                const OrderRow &row,
                                const BaseUnit &base)
{
    const int unit = base.unit;
    const double factor = base.factor;
    const QDateTime &today = m_today;
    Data::ProcedureCall line(OrderLineProcedure);
    // By position after the return value, in the procedure's declaration order.
    const QVariantList arguments{
        lineNumber,              // @SIRANO
        OrderType,               // @SIPFISTIP
        orderId,                 // @SIPFISID
        today,                   // @FISTAR
        u"S"_s,                  // @KARTTIPI: a stock card
        row.productId,           // @KARTID
        NoGroup,                 // @BARKODID
        row.quantity,            // @MIKTAR
        unit,                    // @BIRIMID
        factor,                  // @BIRIM1KATSAYI
        factor,                  // @BIRIM2KATSAYI
        factor,                  // @BIRIM3KATSAYI
        row.grossPrice(),        // @FIYAT: before the discounts
        row.grossPrice(),        // @DFIYAT
        LocalCurrency,           // @DOVIZID
        1.0,                     // @KUR_YEREL
        1.0,                     // @KUR_RAPOR
        row.lineAmount(),        // @TUTAR
        row.lineAmount(),        // @DTUTAR
        row.vatRate.value_or(0), // @KDVORANI: the product's own rate
        row.vatBase(),           // @KDVMATRAHI
        row.lineVat(),           // @KDVTUTARI
        row.rate1(),             // @ISKONTO1
        row.rate2(),             // @ISKONTO2
        0.0,                     // @ISKONTO3
        0.0,                     // @ISKONTO4
        0.0,                     // @ISKONTO5
        row.discount1Amount(),   // @ISKONTO1TUTAR
        row.discount2Amount(),   // @ISKONTO2TUTAR
        0.0,                     // @ISKONTO3TUTAR
        0.0,                     // @ISKONTO4TUTAR
        0.0,                     // @ISKONTO5TUTAR
        0.0,                     // @FISISK1TUTAR
        0.0,                     // @FISISK2TUTAR
        NoGroup,                 // @OTPLANID
        today,                   // @VADE_TARIHI
        DeliveryDepot,           // @DEPOID
        0.0,                     // @TESLIM_ED_MIKTAR
        0,                       // @TESLIMEDILDI
        m_tomorrow,              // @PLAN_TESLIM_TAR
        0,                       // @RESERVE
        NoGroup,                 // @OZELGRUP1
        NoGroup,                 // @OZELGRUP2
        NullText,                // @OZELALAN1
        NullText,                // @OZELALAN2
        NullText,                // @ACIKLAMA: the line note is added in the order list
        Branch,                  // @SUBEID
        AuthorityCode,           // @YETKIKODID
        NoGroup,                 // @OWNER_STOK_ID
        NoGroup,                 // @OWNER_TREE_ID
    };
    for (const QVariant &argument : arguments)
        line.arg(argument);
    line.out(u"@RETURNID"_s, QMetaType::Int);
    batch.addProcedure(line);
}

} // namespace Orders
