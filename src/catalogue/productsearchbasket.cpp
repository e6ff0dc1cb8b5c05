#include "productsearchbasket.h"

#include "catalogueconstants.h"

#include "common/dialogs.h"
#include "common/formats.h"
#include "data/dataset.h"
#include "data/errorreport.h"
#include "data/tdm.h"
#include "orders/basketcounter.h"
#include "orders/orderconstants.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace Catalogue {

ProductSearchBasket::ProductSearchBasket(Common::Dialogs &dialogs,
                                         Data::TDM &dm,
                                         Orders::BasketEvents *basketEvents)
    : m_dialogs(dialogs)
    , m_dm(dm)
    , m_basket(dialogs, dm, basketEvents)
{}

double ProductSearchBasket::askQuantity(const QString &offered)
{
    for (;;) {
        QString answer = offered;
        if (!m_dialogs.input(QuantityPromptCaption, QuantityPromptText, answer))
            answer = QuantityPromptDefault;
        // One rule for the check and the number: the user's decimal separator or the point.
        if (const std::optional<double> quantity = Common::orderQuantityFromText(answer))
            return *quantity;
        m_dialogs.message(Orders::QuantityNotNumber);
    }
}

bool ProductSearchBasket::changeQuantity(int row)
{
    const Data::Dataset &basket = dataset();
    if (row < 0 || row >= basket.recordCount())
        return false;
    // Read before asking: the prompt runs an event loop in which the basket may be reopened.
    Orders::BasketRowWrite write;
    write.mode = Orders::BasketRowWrite::Mode::Update;
    write.customerId = basket.value(row, u"CARIID"_s).toInt();
    write.productId = basket.value(row, u"STOKID"_s).toInt();
    write.price = basket.value(row, u"FIYAT"_s).toDouble();
    // The row keeps its mark: a changed quantity must not drop it from the next order unseen.
    write.marked = basket.value(row, u"ONAY"_s).toInt() != 0 ? 1 : 0;
    write.quantity = askQuantity(Common::quantityText(basket.value(row, u"MIKTAR"_s).toDouble()));
    write.amount = write.quantity * write.price;
    write.moment = QDateTime::currentDateTime();
    if (!m_basket.write(write))
        return false;
    m_dialogs.message(BasketUpdatedMessage);
    return m_basket.reopen();
}

bool ProductSearchBasket::removeRow(int row)
{
    const Data::Dataset &basket = dataset();
    if (row < 0 || row >= basket.recordCount())
        return false;
    if (!m_dialogs.confirm(RemoveFromBasketQuestion,
                           Orders::ConfirmCaption,
                           Common::Dialogs::Icon::Warning))
        return false;
    if (!m_basket.deleteRow(row))
        return false;
    return m_basket.reopen();
}

} // namespace Catalogue
