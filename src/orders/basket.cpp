#include "basket.h"

#include "basketcounter.h"
#include "orderconstants.h"

#include "common/dialogs.h"
#include "common/formats.h"
#include "data/errorreport.h"
#include "data/dataset.h"
#include "data/logincontext.h"
#include "data/sharedstatements.h"
#include "data/tdm.h"

using namespace Qt::StringLiterals;

namespace Orders {

namespace {

const auto QuantityField = u"MIKTAR"_s;
const auto MarkField = u"ONAY"_s;
constexpr int DiscountSlots = 5;

QVariant optionalValue(const std::optional<double> &value)
{
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

} // namespace

Basket::Basket(Common::Dialogs &dialogs, Data::TDM &dm, IBasketCounterDisplay *counter,
               QObject *parent)
    : QObject(parent)
    , m_dialogs(dialogs)
    , m_dm(dm)
    , m_counter(counter)
    , m_writer(dm, BasketTable, {QuantityField, MarkField})
{
}

Data::Dataset &Basket::dataset() const
{
    return *m_dm.BasketGet;
}

std::optional<int> Basket::customerId() const
{
    return Data::currentCustomerId(m_dm);
}

bool Basket::fail(const QString &text)
{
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
    if (!Common::isOrderQuantity(row.quantity))
        return fail(QuantityNotNumber);
    Data::Dataset &procedure = *m_dm.BasketInsert;
    procedure.setProcedureName(BasketProcedure);
    procedure.setParam(u"@INSUPD"_s, int(row.mode));
    procedure.setParam(u"@cariid"_s, row.customerId);
    procedure.setParam(u"@stokid"_s, row.productId);
    procedure.setParam(u"@tarih"_s, QDateTime(row.moment.date(), QTime(0, 0)));
    procedure.setParam(u"@saat"_s, row.moment);
    procedure.setParam(u"@miktar"_s, row.quantity);
    procedure.setParam(u"@fiyat"_s, row.price);
    procedure.setParam(u"@tutar"_s, row.amount);
    procedure.setParam(u"@onay"_s, row.marked);
    procedure.setParam(u"@beklet"_s, 0);
    procedure.setParam(u"@KDVDURUM"_s,
                       row.vatState ? QVariant(*row.vatState) : QVariant(QMetaType(QMetaType::Bool)));
    for (int slot = 0; slot < DiscountSlots; ++slot) {
        procedure.setParam(u"@ISKONTO%1"_s.arg(slot + 1),
                           optionalValue(slot < row.discounts.size() ? row.discounts.at(slot)
                                                                     : std::nullopt));
    }
    procedure.setParam(u"@KAMPANYAFIYAT"_s, optionalValue(row.campaignPrice));
    procedure.setParam(u"@ISKONTOLUFIYAT"_s, optionalValue(row.discountedPrice));
    procedure.setParam(u"@KDVORAN"_s, optionalValue(row.vatRate));
    procedure.declareOutput(u"@RETURNSTKHARID"_s, QMetaType::Int);
    if (!Data::executeOrReport(procedure, m_dialogs))
        return false;
    // The procedure's own counts say nothing reliable (NOCOUNT, triggers): the row is read back.
    // An update of a row that is no longer there writes nothing; never report it as done.
    Data::Dataset &general = *m_dm.General;
    general.close();
    general.setSql(BasketRowReadBack);
    general.setParam(u"CARIID"_s, row.customerId);
    general.setParam(u"STOKID"_s, row.productId);
    if (!Data::openOrReport(general, m_dialogs))
        return false;
    if (general.isEmpty())
        return fail(row.mode == BasketRowWrite::Mode::Update ? RowGoneMessage : BasketRowNotWrittenMessage);
    return true;
}

bool Basket::recalculate()
{
    const std::optional<int> customer = customerId();
    if (!customer)
        return fail(u"Cari seçilmeden sepet açılamaz."_s);
    const Data::Dataset &basket = dataset();
    // The rows are read before the first write: each write may be followed by a reopening.
    QList<BasketRowWrite> writes;
    const QDateTime now = QDateTime::currentDateTime();
    for (int row = 0; row < basket.recordCount(); ++row) {
        BasketRowWrite write;
        write.mode = BasketRowWrite::Mode::Update;
        write.customerId = *customer;
        write.productId = basket.value(row, u"STOKID"_s).toInt();
        write.quantity = basket.value(row, QuantityField).toDouble();
        write.price = basket.value(row, u"FIYAT"_s).toDouble();
        write.amount = write.price * write.quantity;
        write.marked = basket.value(row, MarkField).toInt();
        write.moment = now;
        writes << write;
    }
    bool complete = true;
    for (const BasketRowWrite &write : std::as_const(writes)) {
        if (!this->write(write)) {
            complete = false;
            break;
        }
    }
    const bool reopened = reopen();
    if (complete)
        Q_EMIT changed();
    return complete && reopened;
}

bool Basket::setMarked(int row, bool marked)
{
    if (!postEdit(row, MarkField, marked ? 1 : 0))
        return false;
    const bool reopened = reopen();
    if (reopened)
        dataset().first();
    return reopened;
}

bool Basket::removeRow(int row)
{
    if (row < 0 || row >= dataset().recordCount())
        return false;
    if (!m_dialogs.confirm(RemoveQuestion, ConfirmCaption, Common::Dialogs::Icon::Warning))
        return false;
    if (!deleteRow(row))
        return false;
    if (m_counter)
        m_counter->refreshBasketCounter();
    const bool reopened = reopen();
    Q_EMIT changed();
    return reopened;
}

bool Basket::deleteRow(int row)
{
    const Data::Dataset &basket = dataset();
    if (row < 0 || row >= basket.recordCount())
        return false;
    Data::Dataset &general = *m_dm.General;
    general.close();
    general.setSql(DeleteBasketRow);
    general.setParam(u"ID"_s, basket.value(row, u"ID"_s).toInt());
    return Data::executeOrReport(general, m_dialogs);
}

bool Basket::postEdit(int row, const QString &field, const QVariant &value)
{
    Data::Dataset &basket = dataset();
    if (row < 0 || row >= basket.recordCount())
        return false;
    QVariant stored = value;
    if (field.compare(QuantityField, Qt::CaseInsensitive) == 0) {
        const std::optional<double> quantity =
            value.typeId() == QMetaType::Double ? std::optional<double>(value.toDouble())
                                                : Common::orderQuantityFromText(value.toString());
        if (!quantity || !Common::isOrderQuantity(*quantity)) {
            // The grid keeps showing the stored quantity.
            m_dialogs.error(QuantityNotNumber);
            Q_EMIT basket.dataChanged(basket.index(row, 0), basket.index(row, basket.columnCount() - 1));
            return false;
        }
        stored = *quantity;
    } else if (field.compare(MarkField, Qt::CaseInsensitive) == 0) {
        stored = value.toInt() != 0 ? 1 : 0;
    }
    Data::DbError error;
    switch (m_writer.post(basket, row, field, stored, error)) {
    case Data::TableWriter::Outcome::Written:
        Q_EMIT changed();
        return true;
    case Data::TableWriter::Outcome::RowGone:
        m_dialogs.error(RowGoneMessage);
        reopen();
        if (m_counter)
            m_counter->startBasketCounter();
        return false;
    case Data::TableWriter::Outcome::Failed:
        break;
    }
    Data::report(error, m_dialogs);
    return false;
}

QList<DeliveryMethod> Basket::deliveryMethods()
{
    QList<DeliveryMethod> methods;
    Data::Dataset &general = *m_dm.General;
    general.close();
    general.setSql(DeliveryMethodsQuery);
    if (!Data::openOrReport(general, m_dialogs))
        return methods;
    for (int row = 0; row < general.recordCount(); ++row)
        methods << DeliveryMethod{general.value(row, u"IZAH"_s).toString(),
                                  general.value(row, u"ID"_s).toInt()};
    return methods;
}

} // namespace Orders
