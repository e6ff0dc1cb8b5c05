/*
 * Turns the lines of a quick order into products and then prices. lookUp() gathers the normalised
 * codes and the known product IDs, fetches matching rows in batches into a temporary Catalogue,
 * and then matches each line against it in memory. priceChosen() works on the products the lines
 * have by then, and keeps its answers in m_prices so that a later call asks just for new ones.
 * Both report a failed statement and return false with the lines as they were, since lines are
 * written only after the last statement.
 */
#include "quickorder.h"
#include "quickorder_p.h"

#include "quickorderconstants.h"
#include "quickorderkey.h"

#include "common/dialogs.h"
#include "data/errorreport.h"
#include "data/logincontext.h"
#include "data/tdm.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Orders {

using QuickOrderDetail::checkQuantity;
using QuickOrderDetail::placeholders;

namespace {

// Catalogue::add() reads these columns by position, so their order must not change. The text ends
// in AND for the caller to append its own condition.
const QString ProductColumns
    = u"SELECT S.ID,S.KOD,S.ADI,S.BARKOD,S.OZELALAN1,S.OZELALAN6 FROM STOK S "
      "WHERE S.DURUM=1 AND "_s;

// Codes of one statement: each normalised column against the same list of bound codes.
QString lookupStatement(int count)
{
    const QString list = placeholders(u"K"_s, count);
    QStringList checks;
    // Catalogue::match() compares again in memory with quickOrderKey(), so the SQL form has to
    // normalise as that does, or a row the database finds would match no line.
    for (const QString &column : {u"S.KOD"_s, u"S.BARKOD"_s, u"S.OZELALAN1"_s, u"S.OZELALAN6"_s})
        checks << u"%1 IN (%2)"_s.arg(quickOrderKeySql(column), list);
    // The brackets keep the OR checks together; without them DURUM=1 would apply to the first
    // check alone.
    return ProductColumns + u'(' + checks.join(u" OR "_s) + u')';
}

enum class MatchKind { Code, Barcode, Oem };

struct Catalogue
{
    QHash<int, QuickOrderProduct> products;
    QHash<QString, QList<int>> byKey[3]; // by MatchKind

    void add(const Data::ResultSet &rows)
    {
        for (int r = 0; r < rows.rowCount(); ++r) {
            const int id = rows.at(r, 0).toInt();
            // One product can come back from two batches, say by its code in the first and by its
            // barcode in the second.
            if (products.contains(id))
                continue;
            products.insert(id, {id, rows.at(r, 1).toString(), rows.at(r, 2).toString()});
            index(MatchKind::Code, rows.at(r, 1), id);
            index(MatchKind::Barcode, rows.at(r, 3), id);
            index(MatchKind::Oem, rows.at(r, 4), id);
            index(MatchKind::Oem, rows.at(r, 5), id);
        }
    }
    void index(MatchKind kind, const QVariant &value, int id)
    {
        const QString key = quickOrderKey(value.toString());
        // Products without a barcode would otherwise all meet under the one empty key.
        if (key.isEmpty())
            return;
        // OEM numbers come from two columns; the same value in both must list the product once.
        QList<int> &ids = byKey[int(kind)][key];
        if (!ids.contains(id))
            ids << id;
    }
    // Products of the first kind that matches: code before barcode before OEM number.
    QList<QuickOrderProduct> match(const QString &code) const
    {
        const QString key = quickOrderKey(code);
        QList<QuickOrderProduct> found;
        if (key.isEmpty())
            return found;
        // The array is in MatchKind order, so this loop is the ranking: a hit by code hides
        // products that carry the same key as a barcode or OEM number.
        for (const auto &kind : byKey) {
            const QList<int> ids = kind.value(key);
            if (ids.isEmpty())
                continue;
            for (int id : ids)
                found << products.value(id);
            // The statements set no order of rows, so the choices are sorted here.
            std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) {
                return a.code < b.code;
            });
            return found;
        }
        return found;
    }
};

} // namespace

// All lines' codes in a few statements (one per QuickOrderCodesPerStatement codes), every code
// a bound value; products of a known key (a reorder) in one more.
bool QuickOrder::lookUp(QList<QuickOrderLine> &lines)
{
    QStringList keys;
    QSet<QString> seen;
    QList<int> ids;
    for (const QuickOrderLine &line : std::as_const(lines)) {
        if (line.entry.productId) {
            ids << *line.entry.productId;
            continue;
        }
        // Both readings are fetched, because only the rows found can decide between them. A key
        // repeated over several lines is bound once.
        for (const QString &code : {line.entry.wholeLine, line.entry.code}) {
            const QString key = quickOrderKey(code);
            if (!key.isEmpty() && !seen.contains(key)) {
                seen.insert(key);
                keys << key;
            }
        }
    }
    Catalogue catalogue;
    for (qsizetype first = 0; first < keys.size(); first += QuickOrderCodesPerStatement) {
        const QStringList batch = keys.mid(first, QuickOrderCodesPerStatement);
        QList<QPair<QString, QVariant>> params;
        // The names start again at K0 for each statement and must agree with those placeholders()
        // writes.
        for (qsizetype i = 0; i < batch.size(); ++i)
            params.append({u"K%1"_s.arg(i), batch.at(i)});
        Data::ResultSet rows;
        Common::Error error;
        if (!m_dm.run(lookupStatement(int(batch.size())), params, rows, error)) {
            Data::report(error, m_dialogs);
            return false;
        }
        catalogue.add(rows);
    }
    for (qsizetype first = 0; first < ids.size(); first += QuickOrderProductsPerStatement) {
        const QList<int> batch = ids.mid(first, QuickOrderProductsPerStatement);
        QList<QPair<QString, QVariant>> params;
        for (qsizetype i = 0; i < batch.size(); ++i)
            params.append({u"P%1"_s.arg(i), batch.at(i)});
        Data::ResultSet rows;
        Common::Error error;
        const QString sql = ProductColumns + u"S.ID IN ("_s
                            + placeholders(u"P"_s, int(batch.size())) + u')';
        if (!m_dm.run(sql, params, rows, error)) {
            Data::report(error, m_dialogs);
            return false;
        }
        catalogue.add(rows);
    }
    for (QuickOrderLine &line : lines) {
        line.chosen = -1;
        if (line.entry.productId) {
            // An ID missing from the rows, such as 0 or a product whose DURUM is not 1, leaves the
            // line without candidates.
            const auto it = catalogue.products.constFind(*line.entry.productId);
            line.candidates = it == catalogue.products.cend() ? QList<QuickOrderProduct>{}
                                                              : QList<QuickOrderProduct>{*it};
        } else {
            // The whole line as one code ("82 00 314 431") before code and quantity.
            const QList<QuickOrderProduct> whole = line.entry.wholeLine.isEmpty()
                                                       ? QList<QuickOrderProduct>{}
                                                       : catalogue.match(line.entry.wholeLine);
            const QList<QuickOrderProduct> split = catalogue.match(line.entry.code);
            if (!whole.isEmpty() && !split.isEmpty()) {
                // Both readings find products: the dealer says which one he meant.
                line.candidates = whole + split;
                // Readings run parallel to the candidates: with one product for the whole line and
                // two for the split, index 0 is the whole line without a quantity, and 1 and 2 are
                // the code with its quantity text.
                for (qsizetype i = 0; i < line.candidates.size(); ++i) {
                    line.readings << (i < whole.size()
                                          ? QuickOrderReading{line.entry.wholeLine, {}}
                                          : QuickOrderReading{line.entry.code,
                                                              line.entry.quantityText});
                }
            } else if (!whole.isEmpty()) {
                line.entry.code = line.entry.wholeLine;
                // The text split off as a quantity was part of the code. If 431 had been split
                // from "82 00 314 431", keeping it would order 431 pieces, so the quantity is
                // cleared and checked again.
                line.entry.quantityText.clear();
                checkQuantity(line);
                line.candidates = whole;
            } else {
                line.candidates = split;
            }
            line.entry.wholeLine.clear();
        }
        // Several candidates leave the choice to the dealer, and none leaves -1.
        if (line.candidates.size() == 1 && line.readings.isEmpty())
            line.chosen = 0;
    }
    return true;
}

// The price rule of the product detail for a searched product: the net price with VAT after the
// dealer's discounts (ISKONTOLUSU), as the advertised product's procedure gives it, for every
// product not priced yet in one statement per QuickOrderProductsPerStatement products.
bool QuickOrder::priceChosen(QList<QuickOrderLine> &lines)
{
    const std::optional<int> customer = Data::currentCustomerId(m_dm);
    if (!customer) {
        m_dialogs.error(u"Cari seçilmeden sepete ürün eklenemez."_s);
        return false;
    }
    QList<int> unpriced;
    for (const QuickOrderLine &line : std::as_const(lines)) {
        const QuickOrderProduct *product = line.product();
        if (product && !m_prices.contains(product->id) && !unpriced.contains(product->id))
            unpriced << product->id;
    }
    for (qsizetype first = 0; first < unpriced.size(); first += QuickOrderProductsPerStatement) {
        const QList<int> batch = unpriced.mid(first, QuickOrderProductsPerStatement);
        QList<QPair<QString, QVariant>> params{{u"GRUP"_s, *customer}, {u"CARI"_s, *customer}};
        for (qsizetype i = 0; i < batch.size(); ++i)
            params.append({u"P%1"_s.arg(i), batch.at(i)});
        Data::ResultSet rows;
        Common::Error error;
        // The query text has to end inside an open bracket, which is closed here after the IDs.
        if (!m_dm.run(ProductPricesQuery + placeholders(u"P"_s, int(batch.size())) + u')',
                      params,
                      rows,
                      error)) {
            Data::report(error, m_dialogs);
            return false;
        }
        // Indexing creates an empty entry, so contains() is true from now on and a product without
        // a price is not asked for again.
        for (int id : batch)
            m_prices[id].reset(); // no row, or no price: not priced
        const int priceField = rows.fieldIndex(u"ISKONTOLUSU"_s);
        // Going backwards, a later write replaces an earlier one: with rows 0 and 2 for one
        // product, row 2 is stored first and row 0 over it. If row 0 has no price it is skipped
        // and row 2 stands.
        for (int r = rows.rowCount() - 1; r >= 0; --r) { // a product's first row wins
            if (rows.at(r, priceField).isNull())
                continue;
            m_prices[rows.at(r, 0).toInt()]
                = QuickOrderPrice{rows.at(r, priceField).toDouble(),
                                  rows.at(r, rows.fieldIndex(u"ORAN"_s)).toDouble(),
                                  rows.at(r, rows.fieldIndex(u"MIKTAR"_s)).toString(),
                                  rows.at(r, rows.fieldIndex(u"BIRIM"_s)).toString()};
        }
    }
    // This covers products priced in earlier calls too, and takes an old price off a line that has
    // no product now.
    for (QuickOrderLine &line : lines) {
        const QuickOrderProduct *product = line.product();
        if (product)
            line.price = m_prices.value(product->id);
        else
            line.price.reset();
    }
    return true;
}

} // namespace Orders
