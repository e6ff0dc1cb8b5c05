#pragma once

#include "productrow.h"

#include "orders/basket.h"

#include <QString>

#include <functional>
#include <optional>

namespace Common {
class Dialogs;
}
namespace Data {
class Dataset;
class TDM;
} // namespace Data

namespace Catalogue {

// Where the product detail window was opened from; it decides which fields it reads, which
// price goes into the basket and where the picture comes from.
enum class DetailOrigin { Search, Deals, Advertisement };

// "SEARCH", "FIRSAT", "REKLAM"; the history window's "SEPET" is not a detail origin.
QString originText(DetailOrigin origin);

// Opens the product detail window for a product and returns true when the product was put into
// the basket (the window's OK). The program provides it; windows that open the detail take one.
using OpenProductDetail = std::function<bool(DetailOrigin origin, const ProductRow &product)>;

// The detail window's logic: the product handed over, its price P by origin
// and "Sepete Ekle".
class ProductDetail
{
public:
    enum class AddOutcome {
        Added,      // a new marked basket row, or the row increased: the window closes (OK)
        NotANumber, // the message was shown; the window stays open
        NotWhole,   // a fraction of a product sold in pieces: said; the window stays open
        Declined,   // the increase question was answered No; the window stays open
        Failed,     // a database error was shown; the window stays open
    };

    ProductDetail(Common::Dialogs &dialogs,
                  Data::TDM &dm,
                  DetailOrigin origin,
                  ProductRow product,
                  Orders::BasketEvents *basketEvents = nullptr);

    DetailOrigin origin() const { return m_origin; }
    const ProductRow &product() const { return m_product; }

    int productId() const;
    QString pictureName() const; // PROGRAM_ADI, empty when none
    // P: ISKONTOLUSU for the search and advertisements, DOVIZLITL for the deals.
    double price() const;
    // The field shown under "Net Fiyatı :" and "İskonto Oranı :" (empty: none) for the origin.
    QString netPriceField() const;
    QString discountField() const;

    AddOutcome addToBasket(const QString &quantityText);
    // "Sepete eklendi: KOD, 2 Adet" after the last add; empty before one.
    const QString &addedNotice() const { return m_addedNotice; }

private:
    Common::Dialogs &m_dialogs;
    Data::TDM &m_dm;
    DetailOrigin m_origin;
    ProductRow m_product;
    Orders::Basket m_basket;
    QString m_addedNotice;
};

} // namespace Catalogue
