#pragma once

#include "catalogueconstants.h"

#include "orders/basket.h"

#include <optional>

namespace Common {
class Dialogs;
}
namespace Data {
class Dataset;
class TDM;
} // namespace Data
namespace Orders {
class BasketEvents;
}

namespace Catalogue {

// The search window's small view of the basket: the shared basket query, a row's new quantity
// ("Miktar Değiştir") and the removal of a row ("Sil").
class ProductSearchBasket
{
public:
    ProductSearchBasket(Common::Dialogs &dialogs,
                        Data::TDM &dm,
                        Orders::BasketEvents *basketEvents = nullptr);

    Orders::Basket &basket() { return m_basket; }
    Data::Dataset &dataset() const { return m_basket.dataset(); }

    // Asks for the quantity, offering `offered`, until a number is given (a cancelled prompt
    // answers "1").
    double askQuantity(const QString &offered = QuantityPromptDefault);
    // Rewrites the row with the asked quantity (the prompt offers the row's own) through the
    // basket procedure, keeping its mark, says so and reopens the basket. False when the row is
    // not there or the write failed.
    bool changeQuantity(int row);
    // Asks first; only Yes deletes the row, reopens the basket and starts the counter timer.
    bool removeRow(int row);

private:
    Common::Dialogs &m_dialogs;
    Data::TDM &m_dm;
    Orders::Basket m_basket;
};

} // namespace Catalogue
