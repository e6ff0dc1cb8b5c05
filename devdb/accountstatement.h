#pragma once

#include "sqlstatement.h"

#include <data/resultset.h>

#include <QStringList>
#include <QVariantList>

struct sqlite3;

namespace DevDb {

// The rows of IHC_EKSTRE: a customer's ledger between two dates, from the ledger view
// VW_CARI_HAREKET and the customer card VW_CARI_KART, in five steps:
//   1. the customer's movements (KODU and ADI equal to the code and name parameters) of
//      branches 1 to 3, in the section and document kinds a statement shows;
//   2. one carry-forward row per currency, " Nakli Yekün", HAR_ID -1, dated T1, with the sums
//      of the movements dated before T1 (debits and credits apart, the balance in
//      HAR_BAKIYE_YEREL, its size in HAR_TUTAR_YEREL);
//   3. the movements dated TT1 to TT2 inclusive, each as it stands; a "Cari Devir" movement
//      gets HAR_ID -2;
//   4. KUMULATIF, the running balance: the sum of HAR_BAKIYE_YEREL in currency DK1 over the
//      rows whose HAR_ID is not greater than the row's own. The carry-forward row counts, so
//      a statement that starts after the first movements still shows the true balance;
//   5. the rows of currency DK2, ascending by HAR_ID, each with every column of the customer
//      card.
// 167 columns in all; positive balances are the customer's debt. Sums come rounded to the four
// decimals of the amounts' declared type, as the server's decimal arithmetic gives them.
class AccountStatement
{
public:
    static constexpr char16_t CarryForwardLabel[] = u" Nakli Yekün";
    static constexpr int CarryForwardId = -1;
    static constexpr int CarryOverId = -2;

    // T1, T2, CK1, CA1, CK2, CA2, DK1, TT1, TT2, DK2: the procedure's parameters in order.
    static const QStringList &parameterNames();

    // `values` in the order of parameterNames().
    static bool run(sqlite3 *db,
                    const QVariantList &values,
                    Data::ResultSet &result,
                    QString *error = nullptr);

    // The type a result column is read with (integers, dates, amounts, notes, else text).
    static FieldType fieldType(const QString &column);
};

} // namespace DevDb
