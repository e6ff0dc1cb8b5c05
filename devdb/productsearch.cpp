/*
 * Turns search input into one SQL statement that finds products and prices them. Each public
 * search fills a Matcher with conditions, pricedRows() wraps the Matcher's key list in the query
 * for the result row, and run() executes the outcome. SQL text and bound values travel side by
 * side in a Statement, and the placeholders carry no numbers, so values must be appended in the
 * order their '?' appear in the finished text. The result columns are described three times, in
 * the SELECT, in resultFields() and in resultTypes(), and the three must keep the same order.
 */
#include "productsearch.h"

#include "devdbconstants.h"
#include "searchtext.h"

using namespace Qt::StringLiterals;

namespace DevDb {

namespace {

// A trigram index looks up pieces of at least three characters.
constexpr int ShortestIndexedText = 3;

// The joining spaces keep columns apart: this text is only searched for one or two trimmed
// characters, which cannot hold an inner space and so cannot match across two columns.
const QString AllTexts
    = u"(STOK_ARAMA.KOD || ' ' || STOK_ARAMA.ADI || ' ' || STOK_ARAMA.OEM1 || ' ' "
      "|| STOK_ARAMA.OEM2 || ' ' || STOK_ARAMA.OEM3 || ' ' || STOK_ARAMA.MARKA)"_s;
const QString OemTexts = u"(STOK_ARAMA.OEM1 || ' ' || STOK_ARAMA.OEM2 || ' ' || STOK_ARAMA.OEM3)"_s;

// The conditions a search puts on products, turned into the statement that lists their keys.
class Matcher
{
public:
    // A word, or a whole text, anywhere in the searchable texts.
    void anywhere(const QString &text)
    {
        // Blank input adds no condition at all, rather than one that matches everything or
        // nothing.
        const QString folded = SearchText::fold(text).trimmed();
        if (folded.isEmpty())
            return;
        // The OEM form is made from the text as typed and is searched as an alternative only when
        // it says something else than the folded text.
        const QString oem = SearchText::normalizeOem(text);
        const bool oemDiffers = oem != folded && !oem.isEmpty();
        if (folded.size() >= ShortestIndexedText) {
            QString part = SearchText::ftsPhrase(folded);
            // The OEM form can be shorter than the text: if four characters leave two, the index
            // cannot look those up and only the phrase is searched. The braces limit the
            // alternative to the OEM columns.
            if (oemDiffers && oem.size() >= ShortestIndexedText)
                part = u"(%1 OR ({OEM1 OEM2 OEM3} : %2))"_s.arg(part, SearchText::ftsPhrase(oem));
            m_fts << part;
            return;
        }
        // Too short for the index, so the texts themselves are compared. The folded value is bound
        // before the OEM value because its '?' comes first in the combined check.
        QString check = u"instr(%1, ?) > 0"_s.arg(AllTexts);
        m_textBinds << folded;
        if (oemDiffers) {
            check = u"(%1 OR instr(%2, ?) > 0)"_s.arg(check, OemTexts);
            m_textBinds << oem;
        }
        m_textChecks << check;
    }

    // A piece of one indexed column; OEM columns hold their numbers without separators.
    void inColumn(const QString &column, const QString &text)
    {
        // Decides by the column's name how the value is normalised, so it is compared in the form
        // the column stores. The name becomes part of the SQL text and must be a fixed one from
        // the code; only the value may come from the user.
        const bool oem = column.startsWith(u"OEM"_s);
        const QString value = oem ? SearchText::normalizeOem(text)
                                  : SearchText::fold(text).trimmed();
        if (value.isEmpty())
            return;
        if (value.size() >= ShortestIndexedText) {
            m_fts << u"({%1} : %2)"_s.arg(column, SearchText::ftsPhrase(value));
            return;
        }
        m_textChecks << u"instr(STOK_ARAMA.%1, ?) > 0"_s.arg(column);
        m_textBinds << value;
    }

    // The product belongs to the GRUP row of `grupType` named `name` (folded comparison).
    void inGroup(const QString &stokColumn, int grupType, const QString &name)
    {
        // The whole name must match, not a piece of it. Several groups of the type with the same
        // name all count, and a name no group has leaves no product.
        const QString folded = SearchText::fold(name).trimmed();
        if (folded.isEmpty())
            return;
        m_stockChecks << u"S.%1 IN (SELECT ID FROM GRUP WHERE TIP = %2 AND %3 = ?)"_s
                             .arg(stokColumn,
                                  QString::number(grupType),
                                  SearchText::foldSql(u"IZAH"_s));
        m_stockBinds << folded;
    }

    // Needs no bound value, as type and name are constants written into the text. The price must
    // be flagged DEFFIYAT = 1 and carry the campaign price name, the same test that fills
    // KAMPANYADURUMU in the result row.
    void onCampaign()
    {
        m_stockChecks << u"S.ID IN (SELECT STOKID FROM STK_FIYAT WHERE DEFFIYAT = 1 AND ADIID = "
                         "(SELECT ID FROM GRUP WHERE TIP = %1 AND IZAH = '%2'))"_s
                             .arg(QString::number(GrupType::PriceName),
                                  QString::fromUtf16(CampaignPriceName));
    }

    // Puts a condition on the product row alone, so hits() reads STOK by key and leaves the search
    // index out.
    void oneProduct(int productId)
    {
        m_stockChecks << u"S.ID = ?"_s;
        m_stockBinds << productId;
    }

    // "SELECT <keys>" of every match, unordered and uncapped; its binds appended to `binds`.
    QString hits(QVariantList &binds) const
    {
        // Without text conditions the index has nothing to look up and STOK is read directly. With
        // no condition whatsoever, as when each search field is blank, the answer is no product
        // instead of the whole catalogue.
        if (m_fts.isEmpty() && m_textChecks.isEmpty()) {
            if (m_stockChecks.isEmpty())
                return u"SELECT ID FROM STOK WHERE 0"_s;
            binds << m_stockBinds;
            return u"SELECT S.ID AS ID FROM STOK S WHERE "_s + m_stockChecks.join(u" AND "_s);
        }
        QString sql = u"SELECT STOK_ARAMA.rowid AS ID FROM STOK_ARAMA"_s;
        // The index drives; the product row is read by key afterwards (CROSS JOIN keeps that order).
        if (!m_stockChecks.isEmpty())
            sql += u" CROSS JOIN STOK S ON S.ID = STOK_ARAMA.rowid"_s;
        QStringList where;
        if (!m_fts.isEmpty()) {
            where << u"STOK_ARAMA MATCH ?"_s;
            // All index pieces form a single query string and so a single bound value. It goes
            // first because MATCH is the first condition; the text values and then the product
            // values follow, as their checks do.
            binds << m_fts.join(u" AND "_s);
        }
        where << m_textChecks;
        binds << m_textBinds;
        where << m_stockChecks;
        binds << m_stockBinds;
        return sql + u" WHERE "_s + where.join(u" AND "_s);
    }

    // The keys a search shows: every match ordered by product code, then cut at the cap, so a
    // broad search shows the first codes of the alphabet rather than a random thousand.
    QString shown(QVariantList &binds) const
    {
        // The limit works on the sorted list, so it has to sit here with the sort. The order does
        // not survive the joins made on these keys later, which is why pricedRows() sorts again.
        return u"SELECT K.ID FROM STOK K WHERE K.ID IN (%1) ORDER BY K.KOD LIMIT %2"_s
            .arg(hits(binds), QString::number(ProductSearch::MaxRows));
    }

private:
    // Checks and values are kept apart by kind because conditions may be added in any order, while
    // hits() writes them out kind by kind. Within a kind, values stand in the order of their
    // placeholders.
    QStringList m_fts;        // FTS5 query pieces, all required
    QStringList m_textChecks; // checks on the index's texts
    QVariantList m_textBinds;
    QStringList m_stockChecks; // checks on the product row S
    QVariantList m_stockBinds;
};

// An SQL expression for one depot that refers to R.ID, so it can only stand in a query that names
// its product row R. With a limit of 5, a stock of 6 gives 'VAR' and 5 gives 'SINIRLI'; 0 gives
// 'TEDARİK' if a quantity is on order, otherwise 'YOK'. A product without a totals row for the
// depot gets 'YOK' from the COALESCE.
QString stockState(int depot)
{
    return u"COALESCE((SELECT CASE WHEN A.MEVCUT > %1 THEN 'VAR' WHEN A.MEVCUT > 0 THEN 'SINIRLI' "
           "WHEN A.VERILEN_SIPARIS > 0 THEN 'TEDARİK' ELSE 'YOK' END FROM STK_AYLIK A "
           "WHERE A.KARTID = R.ID AND A.DEPOID = %2 AND A.AY = 0 AND A.YIL = 0), 'YOK')"_s
               .arg(ProductSearch::LimitedStock)
               .arg(depot);
}

// What the caller passes to price the rows for: a customer's ID (the searches), or either a
// customer group's ID or a customer's ID (the advertised product, whose callers differ).
enum class PricedFor { Customer, CustomerOrGroup };

// Builds the query in steps: P holds the customer's group, H the keys found, R0 the product with
// its price, rate and discounts, and R the price with VAT. Left joins keep a product that has no
// price, VAT rate or discount row.
ProductSearch::Statement pricedRows(int customerId,
                                    const Matcher &matcher,
                                    PricedFor pricedFor = PricedFor::Customer)
{
    ProductSearch::Statement statement;
    // A customer that does not exist, or has no group, gives NULL here; NULL matches no discount
    // row, so both discounts fall to 0.
    QString customerGroup = u"(SELECT OZELGRUP5 FROM CARI WHERE ID = ?)"_s;
    statement.binds << customerId;
    if (pricedFor == PricedFor::CustomerOrGroup) {
        // A customer group's own ID is taken first; the demo data gives no customer such an ID.
        customerGroup = u"COALESCE((SELECT G.ID FROM GRUP G WHERE G.ID = ? AND G.TIP = %1), %2)"_s
                            .arg(QString::number(GrupType::CustomerGroup), customerGroup);
        // The wrapped expression holds two placeholders, the group test and the customer lookup,
        // and both take the same ID.
        statement.binds.prepend(customerId);
    }
    // Appends the search's values after the ID, since P stands before H in the text.
    const QString hits = matcher.shown(statement.binds);
    // A price of 100 without VAT at ORAN 20 gives LISTE 120; at a rate of 2 that is 240, less 10
    // percent 216, less a further 5 percent 205.2. LIMIT 1 in the price and picture lookups keeps
    // them from repeating a product; the discount join has no limit and relies on one row per pair
    // of groups. All nine parts are filled in by one arg() call, so a percent sign inside a part
    // is not taken for a marker.
    statement.sql
        = u"WITH P AS (SELECT %9 AS CARIGRUP),\n"
          "H AS (%1),\n"
          "R0 AS (SELECT S.ID, S.KOD, S.ADI, S.OZELALAN1, S.OZELALAN6, S.OZELGRUP1, K.ORAN, "
          "F.FIYAT, F.DOVIZID, F.KDVDAHIL,\n"
          "  CASE WHEN F.DOVIZID = %2 THEN 1.0 ELSE (SELECT KG.KURVALUE FROM KURGIRIS KG "
          "WHERE KG.DOVIZID = F.DOVIZID ORDER BY KG.TARIH DESC LIMIT 1) END AS KUR,\n"
          "  COALESCE(I.ISKONTO1, 0.0) AS ISKONTO, COALESCE(I.ISKONTO2, 0.0) AS ISKONTO2\n"
          "  FROM H JOIN STOK S ON S.ID = H.ID\n"
          "  LEFT JOIN KDV K ON K.ID = S.KDVID\n"
          "  LEFT JOIN STK_FIYAT F ON F.ID = (SELECT SF.ID FROM STK_FIYAT SF WHERE SF.STOKID = "
          "S.ID "
          "AND SF.TIP = '%3' AND SF.DEFFIYAT = 1 LIMIT 1)\n"
          "  LEFT JOIN ISKMATRIS_GRUP I ON I.CARIGRUPID = (SELECT CARIGRUP FROM P) "
          "AND I.STOKGRUPID = S.OZELGRUP8),\n"
          "R AS (SELECT R0.*, CASE WHEN R0.KDVDAHIL = 1 THEN R0.FIYAT "
          "ELSE R0.FIYAT * (1 + COALESCE(R0.ORAN, 0.0) / 100.0) END AS LISTE FROM R0)\n"
          "SELECT R.KOD, R.ID, R.ADI, R.OZELALAN1, R.OZELALAN6,\n"
          "  %4 AS MIKTAR,\n"
          "  (SELECT IZAH FROM GRUP WHERE GRUP.ID = R.OZELGRUP1) AS MARKA,\n"
          "  (SELECT G.IZAH FROM STK_BIRIM B JOIN GRUP G ON G.ID = B.BIRIMID "
          "WHERE B.STOKID = R.ID AND B.SIRANO = 0 LIMIT 1) AS BIRIM,\n"
          "  R.ISKONTO,\n"
          "  R.LISTE * R.KUR * (1 - R.ISKONTO / 100.0) * (1 - R.ISKONTO2 / 100.0) AS ISKONTOLUSU,\n"
          "  R.LISTE AS FIYATI,\n"
          "  D.SEMBOL,\n"
          "  U.PROGRAM_ADI,\n"
          "  CASE WHEN U.PROGRAM_ADI IS NULL THEN 'RESİM YOK' ELSE 'RESİM VAR' END AS RESIMDURUM,\n"
          "  R.LISTE * R.KUR AS DOVIZLITL,\n"
          "  CASE WHEN EXISTS (SELECT 1 FROM STK_FIYAT C WHERE C.STOKID = R.ID AND C.DEFFIYAT = 1 "
          "AND C.ADIID = (SELECT ID FROM GRUP WHERE TIP = %5 AND IZAH = '%6')) THEN 'KAMPANYALI' "
          "END "
          "AS KAMPANYADURUMU,\n"
          "  R.ISKONTO2,\n"
          "  R.ORAN,\n"
          "  R.DOVIZID,\n"
          "  %7 AS MIKTAR2,\n"
          "  %8 AS MIKTAR3\n"
          "FROM R\n"
          "LEFT JOIN DOVIZ D ON D.ID = R.DOVIZID\n"
          "LEFT JOIN USER_PROGRAM U ON U.ID = (SELECT UP.ID FROM USER_PROGRAM UP "
          "WHERE UP.RECORDID = R.ID AND UP.PARAMETRE = 1 LIMIT 1)\n"
          "ORDER BY R.KOD"_s.arg(hits,
                                 QString::number(LocalCurrency),
                                 QString::fromUtf16(SalesPriceType),
                                 stockState(MainDepot),
                                 QString::number(GrupType::PriceName),
                                 QString::fromUtf16(CampaignPriceName),
                                 stockState(BranchDepot),
                                 stockState(SecondBranchDepot),
                                 customerGroup);
    return statement;
}

// Writes the value only when the prefix matches, and leaves spaces after the prefix for the
// Matcher to remove: "kod: ab" against "Kod:" gives " ab".
bool startsWithPrefix(const QString &text, const QString &prefix, QString *value)
{
    if (!text.startsWith(prefix, Qt::CaseInsensitive))
        return false;
    *value = text.mid(prefix.size());
    return true;
}

} // namespace

ProductSearch::Statement ProductSearch::byText(int customerId, const QString &text)
{
    Matcher matcher;
    matcher.anywhere(text);
    return pricedRows(customerId, matcher);
}

// Each word adds its own condition, and all of them must hold, though each may be found in a
// different column.
ProductSearch::Statement ProductSearch::byWords(int customerId, const QStringList &words)
{
    Matcher matcher;
    for (const QString &word : words)
        matcher.anywhere(word);
    return pricedRows(customerId, matcher);
}

// Tries the prefixes first, then the campaign word, and takes what is left as a vehicle model, so
// text with an unknown prefix is looked up whole as a model name. A prefix with nothing behind it
// adds no condition.
ProductSearch::Statement ProductSearch::byCriteria(int customerId, const QStringList &criteria)
{
    Matcher matcher;
    for (const QString &criterion : criteria) {
        const QString given = criterion.trimmed();
        if (given.isEmpty())
            continue;
        QString value;
        if (startsWithPrefix(given, u"Marka:"_s, &value)) {
            matcher.inGroup(u"OZELGRUP1"_s, GrupType::Brand, value);
        } else if (startsWithPrefix(given, u"Grup:"_s, &value)) {
            matcher.inGroup(u"OZELGRUP2"_s, GrupType::ProductGroup, value);
        } else if (startsWithPrefix(given, u"Oem1:"_s, &value)) {
            matcher.inColumn(u"OEM1"_s, value);
        } else if (startsWithPrefix(given, u"Oem2:"_s, &value)) {
            matcher.inColumn(u"OEM2"_s, value);
        } else if (startsWithPrefix(given, u"Oem3:"_s, &value)) {
            matcher.inColumn(u"OEM3"_s, value);
        } else if (startsWithPrefix(given, u"Kod:"_s, &value)) {
            matcher.inColumn(u"KOD"_s, value);
        } else if (startsWithPrefix(given, u"Ad:"_s, &value)) {
            // Every word of the name criterion, in any order.
            for (const QString &word : value.split(u' ', Qt::SkipEmptyParts))
                matcher.inColumn(u"ADI"_s, word);
        } else if (given.compare(u"EVET"_s, Qt::CaseInsensitive) == 0) {
            matcher.onCampaign();
        } else {
            matcher.inGroup(u"OZELGRUP3"_s, GrupType::VehicleModel, given);
        }
    }
    return pricedRows(customerId, matcher);
}

// Gives at most one product, and none when the key does not exist.
ProductSearch::Statement ProductSearch::byProduct(int customerOrGroupId, int productId)
{
    Matcher matcher;
    matcher.oneProduct(productId);
    return pricedRows(customerOrGroupId, matcher, PricedFor::CustomerOrGroup);
}

// The names follow the SELECT list in pricedRows() position by position; a new column has to be
// added there, here and in resultTypes().
const QStringList &ProductSearch::resultFields()
{
    static const QStringList fields{
        u"KOD"_s,         u"ID"_s,          u"ADI"_s,       u"OZELALAN1"_s,
        u"OZELALAN6"_s,   u"MIKTAR"_s,      u"MARKA"_s,     u"BIRIM"_s,
        u"ISKONTO"_s,     u"ISKONTOLUSU"_s, u"FIYATI"_s,    u"SEMBOL"_s,
        u"PROGRAM_ADI"_s, u"RESIMDURUM"_s,  u"DOVIZLITL"_s, u"KAMPANYADURUMU"_s,
        u"ISKONTO2"_s,    u"ORAN"_s,        u"DOVIZID"_s,   u"MIKTAR2"_s,
        u"MIKTAR3"_s,
    };
    return fields;
}

// One type for each name in resultFields(), at the same position: the second, Int, belongs to ID.
const QList<FieldType> &ProductSearch::resultTypes()
{
    using T = FieldType;
    static const QList<FieldType> types{
        T::Text,   T::Int,    T::Text,   T::Text,   T::Text, T::Text, T::Text,
        T::Text,   T::Double, T::Double, T::Double, T::Text, T::Text, T::Text,
        T::Double, T::Text,   T::Double, T::Double, T::Int,  T::Text, T::Text,
    };
    return types;
}

// The error text is written only on failure, and the caller may pass null for it. The row limit
// repeats the one already in the statements built here.
bool ProductSearch::run(sqlite3 *db,
                        const Statement &statement,
                        Data::ResultSet &result,
                        QString *error)
{
    SqlStatement query(db, statement.sql);
    query.bindValues(statement.binds);
    if (!query.fetchAll(resultTypes(), result, MaxRows)) {
        if (error)
            *error = query.errorText();
        return false;
    }
    return true;
}

} // namespace DevDb
