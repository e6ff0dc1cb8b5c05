#pragma once

#include <QString>

// Statements and texts of the basket and the orders. The basket query itself is shared with
// the sign-in code: Data::Statements::BasketQuery.
namespace Orders {

inline const QString BasketProcedure = QStringLiteral("TVK_BASKET_INSERT;1");
inline const QString BasketTable = QStringLiteral("TVK_BASKET");
// Appended to the basket query when only the marked rows are wanted (the order submission).
inline const QString MarkedRowsFilter = QStringLiteral(" AND TVK_BASKET.ONAY=1");
inline const QString DeleteBasketRow = QStringLiteral("DELETE FROM TVK_BASKET WHERE ID=:ID");
// The main window's basket counter; PAR is the customer's ID.
inline const QString BasketCountQuery = QStringLiteral("Select COUNT(ID) FROM TVK_BASKET WHERE CARIID=:PAR");
// The ERP's code table of delivery methods; two blanks before TIP as the ERP was always asked.
inline const QString DeliveryMethodsQuery = QStringLiteral("select * from GRUP WHERE  TIP=1201");

inline const QString RemoveQuestion =
    QStringLiteral("Seçilen ürün sepetten çıkarılacaktır. Onaylıyor musunuz?");
inline const QString ConfirmCaption = QStringLiteral("Onay");
inline const QString QuantityNotNumber =
    QStringLiteral("Lütfen Miktar Alanına Sayısal Değer Yazınız");
inline const QString RowGoneMessage = QStringLiteral(
    "Bu ürün sepetten başka bir kullanıcı tarafından çıkarılmış; değişiklik kaydedilmedi. "
    "Sepetiniz yenilendi.");

} // namespace Orders
