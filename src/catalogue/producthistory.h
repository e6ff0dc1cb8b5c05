#pragma once

#include "orders/quickorderlist.h"

#include <QString>

namespace Common {
class Dialogs;
}
namespace Data {
class Dataset;
class TDM;
} // namespace Data

namespace Catalogue {

// Where the history window was opened from; each caller gives the product of its focused row
// (the search and deals rows' ID, the basket row's STOKID).
enum class HistoryOrigin { Search, Basket, Deals };

// "SEARCH", "SEPET", "FIRSAT".
QString originText(HistoryOrigin origin);

// The customer's invoiced movements of one product, on the data module's StokAnaliz.
class ProductHistory
{
public:
    ProductHistory(Common::Dialogs &dialogs, Data::TDM &dm);

    Data::Dataset &dataset() const;
    // Reopens the history of the product for the login context's customer; false when it
    // could not (the error was shown).
    bool open(int productId);
    // ADI of the first row; empty without rows.
    QString caption() const;

    // "Tekrar Sipariş Ver" of the movement on `row`: its product and quantity as a one-line
    // quick order list, priced at today's prices when looked up; a product no longer sold
    // shows not found. No row: a list that says so.
    Orders::QuickOrderList reorderList(int row) const;

private:
    Common::Dialogs &m_dialogs;
    Data::TDM &m_dm;
    int m_productId = 0; // of the last open()
};

} // namespace Catalogue
