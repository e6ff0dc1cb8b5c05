/*
 * Holds one product copied from another window and puts it into the customer's basket. The origin
 * is fixed at construction and selects the price field, the discount field and whether the
 * customer's own discounts apply. Adding checks the typed quantity first, then the customer, then
 * looks for an existing basket row, and ends in one insert or one update. The basket is reopened
 * and the notice renewed only after a successful write.
 */
#include "productdetail.h"

#include "catalogueconstants.h"
#include "detailconstants.h"

#include "common/dialogs.h"
#include "common/formats.h"
#include "data/dataset.h"
#include "data/errorreport.h"
#include "data/tdm.h"
#include "orders/quickorderconstants.h"

using namespace Qt::StringLiterals;

namespace Catalogue {

QString originText(DetailOrigin origin)
{
    switch (origin) {
    case DetailOrigin::Search:
        return u"SEARCH"_s;
    case DetailOrigin::Deals:
        return u"FIRSAT"_s;
    case DetailOrigin::Advertisement:
        return u"REKLAM"_s;
    }
    // Reached only by a value outside the enumeration; without a default case compilers can warn
    // when a new origin is left out.
    return {};
}

ProductDetail::ProductDetail(Common::Dialogs &dialogs,
                             Data::TDM &dm,
                             DetailOrigin origin,
                             ProductRow product,
                             Orders::BasketEvents *basketEvents)
    : m_dialogs(dialogs)
    , m_dm(dm)
    , m_origin(origin)
    , m_product(std::move(product))
    , m_basket(dialogs, dm, basketEvents)
{}

int ProductDetail::productId() const
{
    return m_product.value(u"ID"_s).toInt();
}

QString ProductDetail::pictureName() const
{
    return m_product.value(u"PROGRAM_ADI"_s).toString();
}

QString ProductDetail::netPriceField() const
{
    return m_origin == DetailOrigin::Deals ? u"DOVIZLITL"_s : u"ISKONTOLUSU"_s;
}

QString ProductDetail::discountField() const
{
    return m_origin == DetailOrigin::Search ? u"ISKONTO"_s : QString();
}

double ProductDetail::price() const
{
    // A row that lacks the field gives an invalid variant, which reads as a price of 0.
    return m_product.value(netPriceField()).toDouble();
}

ProductDetail::AddOutcome ProductDetail::addToBasket(const QString &quantityText)
{
    const std::optional<double> quantity = Common::orderQuantityFromText(quantityText);
    if (!quantity) {
        m_dialogs.message(QuantityNotNumber);
        return AddOutcome::NotANumber;
    }
    // The quick order's rule: pieces are whole, measured units may be fractions.
    const QString unit = m_product.value(u"BIRIM"_s).toString();
    // The unit comes from the product row, so the same 1.5 can pass for a measured unit and be
    // refused for a piece.
    if (!Common::quantityFitsUnit(*quantity, unit)) {
        m_dialogs.message(Orders::FractionForPieceNote.arg(unit, Common::quantityText(*quantity)));
        return AddOutcome::NotWhole;
    }
    const std::optional<int> customer = m_basket.customerId();
    if (!customer) {
        m_dialogs.error(u"Cari seçilmeden sepete ürün eklenemez."_s);
        return AddOutcome::Failed;
    }
    const double unitPrice = price();
    const int product = productId();

    // Whether the product is already in this customer's basket decides between a new row and an
    // increase.
    Data::ResultSet inBasket;
    if (!Data::runOrReport(m_dm,
                           BasketRowOfProduct,
                           {{u"STOKID"_s, product}, {u"CARIID"_s, *customer}},
                           inBasket,
                           m_dialogs))
        return AddOutcome::Failed;

    Orders::BasketRowWrite write;
    write.customerId = *customer;
    write.productId = product;
    write.price = unitPrice;
    write.marked = 1;
    if (inBasket.rowCount() == 0) {
        write.mode = Orders::BasketRowWrite::Mode::Insert;
        write.quantity = *quantity;
        write.amount = Common::basketAmount(unitPrice, *quantity);
        write.vatState = false;
        // Deals go in with zero discounts; a search or advertisement product takes the two
        // discounts of the customer's Cari row.
        const bool customerDiscounts = m_origin != DetailOrigin::Deals;
        const Data::Dataset &cari = *m_dm.Cari;
        write.discounts = {customerDiscounts ? cari.fieldByName(u"ISKONTO"_s).toDouble() : 0.0,
                           customerDiscounts ? cari.fieldByName(u"ISKONTO2"_s).toDouble() : 0.0,
                           0.0,
                           0.0,
                           0.0};
        write.campaignPrice = unitPrice;
        write.discountedPrice = unitPrice;
        write.vatRate = m_product.value(u"ORAN"_s).toDouble();
    } else {
        if (!m_dialogs.confirm(IncreaseQuestion, u"Onay"_s))
            return AddOutcome::Declined;
        // The typed quantity is added to the row's: 3 in the basket and 2 typed make 5. The amount
        // is then worked out anew for all 5 at the current price, not just for the 2 added.
        const double total = inBasket.value(0, u"MIKTAR"_s).toDouble() + *quantity;
        write.mode = Orders::BasketRowWrite::Mode::Update;
        write.quantity = total;
        write.amount = Common::basketAmount(unitPrice, total);
    }
    if (!m_basket.write(write))
        return AddOutcome::Failed;
    m_basket.reopen();
    // The notice names the quantity just typed, not the row's new total. All three texts go in
    // with one arg call, so a per cent sign and digit inside a product code is not taken for a
    // place marker.
    m_addedNotice = BasketAddedNotice.arg(m_product.value(u"KOD"_s).toString(),
                                          Common::quantityText(*quantity),
                                          unit);
    return AddOutcome::Added;
}

} // namespace Catalogue
