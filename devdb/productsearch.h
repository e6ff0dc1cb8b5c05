#pragma once

#include "sqlstatement.h"

#include <data/resultset.h>

#include <QStringList>
#include <QVariantList>

struct sqlite3;

namespace DevDb {

// The statements behind the three product searches and the advertised product: which products
// match, and the 21-field result row priced for one customer.
//
// Matching runs on the trigram index STOK_ARAMA, so a word is found anywhere inside a code,
// a name, an OEM number or a brand without reading the whole catalogue. Words are folded like
// the index (see SearchText); a word of one or two letters, which a trigram index cannot look
// up, is checked on the rows the longer words found (or, alone, by reading the index's texts).
// Every value a user typed is a bound parameter, the FTS5 query string included: it quotes each
// word, so no input is read as query syntax.
//
// The row, for the customer whose CARI.ID is given:
//   ISKONTO, ISKONTO2   rates of ISKMATRIS_GRUP for the customer's group (CARI.OZELGRUP5) and
//                       the product's discount group (STOK.OZELGRUP8); 0 without a row
//   FIYATI              the default sales price with VAT, in its own currency
//   DOVIZLITL           FIYATI at the latest rate of that currency (KURGIRIS)
//   ISKONTOLUSU         DOVIZLITL less ISKONTO, then less ISKONTO2 of what is left
//   MIKTAR, MIKTAR2, 3  stock state of depots 1, 2, 3 from the running totals of STK_AYLIK:
//                       "VAR" above LimitedStock, "SINIRLI" above 0, "TEDARİK" when nothing is
//                       on the shelf but some is on order from a supplier, else "YOK"
//   RESIMDURUM          "RESİM VAR" when USER_PROGRAM holds a picture row, else "RESİM YOK"
//   KAMPANYADURUMU      "KAMPANYALI" when the product has a "KAMPANYA FİYATI", else NULL
class ProductSearch
{
public:
    // A search gives at most this many products: all matches are ordered by code and the first
    // ones kept, so a word of one letter does not pull the whole catalogue into a grid.
    static constexpr int MaxRows = 1000;
    // Stock up to this quantity shows as "SINIRLI".
    static constexpr int LimitedStock = 5;

    struct Statement
    {
        QString sql;
        QVariantList binds; // '?' placeholders in order
    };

    // stoksearch: the whole text as one piece, found in any searchable text; an OEM number is
    // also found when typed without or with other separators.
    static Statement byText(int customerId, const QString &text);
    // stoksearchALL: every non-empty word must be found (in any searchable text).
    static Statement byWords(int customerId, const QStringList &words);
    // stoksearchCATEGORY: criteria "Marka:" brand, "Grup:" product group, "Oem1:", "Oem2:",
    // "Oem3:" OEM numbers, "Kod:" code, "Ad:" name words, "EVET" campaign products only, and
    // a value without prefix the vehicle model; every given criterion must hold. Prefixes are
    // recognised in any slot and without regard to case; empty slots are ignored.
    static Statement byCriteria(int customerId, const QStringList &criteria);
    // One product by its key (the advertised product), priced for a customer group given by its
    // own ID (GRUP of the customer-group type, what the advertisement column passes) or for the
    // group of the customer whose CARI.ID is given (what the search window's pictures pass).
    static Statement byProduct(int customerOrGroupId, int productId);

    // The 21 fields in the order the client declares them, and their types.
    static const QStringList &resultFields();
    static const QList<FieldType> &resultTypes();

    // Runs a statement into `result` (fields as resultFields()).
    static bool run(sqlite3 *db,
                    const Statement &statement,
                    Data::ResultSet &result,
                    QString *error = nullptr);
};

} // namespace DevDb
