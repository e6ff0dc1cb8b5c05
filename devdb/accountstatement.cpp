/*
 * Builds and runs the one SQLite query behind a customer's account statement: a carry-forward row
 * per currency for what lies before the start date, the movements of the period, a running balance
 * over both, and the customer card's columns beside each row. The text is assembled from a table
 * of movement columns and a list of section and kind pairs; running it binds the ten values, types
 * each result column by its name and fetches the rows. The values must come in the order of the
 * parameter names, which is also the numbering used inside the statement.
 */
#include "accountstatement.h"

#include "devdbconstants.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace DevDb {

namespace {

// The parameters by number in the statement: ?1 T1 ... ?10 DK2.
enum Parameter { T1 = 1, T2, CK1, CA1, CK2, CA2, DK1, TT1, TT2, DK2 };

// One entry feeds three select lists in statementSql(): the carry-forward row, the period's rows
// and the outer result. The first two meet in a UNION ALL, which matches columns by position, so
// keeping both in one table is what holds them in step. The carry-forward expression stands in a
// query grouped by currency, so it should be a constant, a parameter, an aggregate or the currency
// itself.
struct MovementColumn
{
    const char16_t *name;
    const char16_t *carryForward; // its value in the carry-forward row
};

// The movement columns in result order, after KUMULATIF.
const MovementColumn MovementColumns[] = {
    {u"HAR_ID", u"-1"},
    {u"HAR_OWN_BOLUM_ID", u"NULL"},
    {u"HAR_OWNER_ID", u"NULL"},
    {u"HAR_FIS_TIPI", u"' Nakli Yekün'"},
    {u"HAR_FIS_TIPI_INDEX", u"NULL"},
    {u"HAR_EVRAK_NO", u"' Nakli Yekün'"},
    {u"HAR_ISLEM_TARIHI", u"?1"},
    {u"VADE_TARIHI", u"?1"},
    {u"HAR_ISLEM_TIPI", u"CASE WHEN SUM(HAR_BAKIYE_YEREL) < 0 THEN 'A' ELSE 'B' END"},
    {u"HAR_ISLEM_TIPI_INDEX", u"CASE WHEN SUM(HAR_BAKIYE_YEREL) < 0 THEN 1 ELSE 0 END"},
    {u"HAR_IZAH", u"'DEVREDEN BAKİYE'"},
    {u"HAR_CARI_ID", u"MIN(HAR_CARI_ID)"},
    {u"FAT_ORTALAMA_VADE", u"NULL"},
    {u"FAT_ORTALAMA_GUN", u"NULL"},
    {u"HAR_DOVIZ_KODU", u"HAR_DOVIZ_KODU"},
    {u"HAR_DOVIZ_ID", u"MIN(HAR_DOVIZ_ID)"},
    {u"HAR_YEREL_KUR", u"1.0"},
    {u"HAR_RAPOR_KUR", u"1.0"},
    {u"HAR_TUTAR", u"ROUND(ABS(SUM(HAR_BAKIYE)), 4)"},
    {u"HAR_TUTAR_BORC", u"ROUND(SUM(HAR_TUTAR_BORC), 4)"},
    {u"HAR_TUTAR_ALACAK", u"ROUND(SUM(HAR_TUTAR_ALACAK), 4)"},
    {u"HAR_BAKIYE", u"ROUND(SUM(HAR_BAKIYE), 4)"},
    {u"HAR_TUTAR_YEREL", u"ROUND(ABS(SUM(HAR_BAKIYE_YEREL)), 4)"},
    {u"HAR_TUTAR_BORC_YEREL", u"ROUND(SUM(HAR_TUTAR_BORC_YEREL), 4)"},
    {u"HAR_TUTAR_ALACAK_YEREL", u"ROUND(SUM(HAR_TUTAR_ALACAK_YEREL), 4)"},
    {u"HAR_BAKIYE_YEREL", u"ROUND(SUM(HAR_BAKIYE_YEREL), 4)"},
    {u"HAR_TUTAR_RAPOR", u"ABS(SUM(HAR_BAKIYE_RAPOR))"},
    {u"HAR_TUTAR_BORC_RAPOR", u"SUM(HAR_TUTAR_BORC_RAPOR)"},
    {u"HAR_TUTAR_ALACAK_RAPOR", u"SUM(HAR_TUTAR_ALACAK_RAPOR)"},
    {u"HAR_BAKIYE_RAPOR", u"SUM(HAR_BAKIYE_RAPOR)"},
    {u"HAR_OZEL_ALAN_01", u"NULL"},
    {u"HAR_OZEL_ALAN_02", u"NULL"},
    {u"HAR_OZEL_ALAN_03", u"NULL"},
    {u"HAR_OZEL_ALAN_04", u"NULL"},
    {u"HAR_OZEL_ALAN_05", u"NULL"},
    {u"HAR_OZEL_GRUP_01", u"NULL"},
    {u"HAR_OZEL_GRUP_02", u"NULL"},
    {u"HAR_OZEL_GRUP_03", u"NULL"},
    {u"HAR_OZEL_GRUP_04", u"NULL"},
    {u"HAR_OZEL_GRUP_05", u"NULL"},
    {u"HAR_SUBEID", u"MIN(HAR_SUBEID)"},
    {u"HAR_GENELGRUP1", u"NULL"},
    {u"HAR_GENELGRUP2", u"NULL"},
    {u"HAR_GENELGRUP3", u"NULL"},
    {u"HAR_GENELGRUP4", u"NULL"},
    {u"HAR_GENELGRUP5", u"NULL"},
    {u"NOTLAR", u"NULL"},
};

// A kind number has meaning only together with its section: 11, for example, is listed under
// several of them.
struct KindRange
{
    int section;
    QList<int> kinds;
};

// The section and document kinds a statement shows.
QList<KindRange> statementKinds()
{
    // Collects 10 to 100 and 150 to 300 in steps of ten, then five single kinds: 10 + 16 + 5 = 31.
    QList<int> cheques;
    for (int kind = 10; kind <= 100; kind += 10)
        cheques << kind;
    for (int kind = 150; kind <= 300; kind += 10)
        cheques << kind;
    cheques << 350 << 370 << 380 << 390 << 400;
    // Each pair may appear once only. The statement joins the movements to this list, so a
    // repeated pair would return its movements twice and double them in the balance.
    return {
        {Section::Invoice, {10, 11, 20, 21, 22, 23, 30, 31, 40, 41, 50, 51, 70, 80, 81}},
        {Section::Cheque, cheques},
        {Section::LedgerVoucher, {10, 11, 12, 13}},
        {Section::CashReceipt, {11, 12, 15}},
        {Section::BankVoucher, {13, 14, 18, 20, 21}},
        {16000, {11}},
        {Section::StockVoucher, {10, 11, 20, 21, 30, 31, 40, 41, 42, 43, 50, 51}},
    };
}

// Passes the data through named steps: K is the customer card, MOVES the movements of the listed
// kinds, DEVIR their sums before T1, DONEM those of the period, SATIRLAR both together, and W adds
// the running balance. Without earlier movements DEVIR has no row at all. The balance follows
// HAR_ID, not the date; the carry-forward row's -1 puts it ahead of positive IDs, and rows with
// equal IDs share one balance because the window is a RANGE.
QString statementSql()
{
    QStringList pairs;
    for (const KindRange &range : statementKinds()) {
        for (const int kind : range.kinds)
            pairs << u"(%1, %2)"_s.arg(range.section).arg(kind);
    }
    QStringList carryForward;
    QStringList period;
    QStringList outer;
    for (const MovementColumn &column : MovementColumns) {
        const QString name = QString::fromUtf16(column.name);
        carryForward << QString::fromUtf16(column.carryForward) + u" AS "_s + name;
        // Opening movements take a fixed ID in place of their own, which decides their place both
        // in the result and in the running balance.
        period << (name == u"HAR_ID"_s
                       ? u"CASE WHEN HAR_FIS_TIPI = 'Cari Devir' THEN %1 ELSE HAR_ID END AS HAR_ID"_s
                             .arg(AccountStatement::CarryOverId)
                       : name);
        outer << u"W."_s + name;
    }
    // The first arg() call fills %1 to %9 and the second %10 to %13, so inserted text must contain
    // no percent markers of its own. T1 and TT1 should be the same day: a later TT1 drops the
    // movements between them, an earlier one counts them twice. DK1 and DK2 should likewise be one
    // currency, as the first is summed and the second shown. The end day is included whole: for 31
    // March, everything before 1 April.
    return u"WITH K AS MATERIALIZED (SELECT * FROM VW_CARI_KART WHERE KODU = ?%1 AND ADI = ?%2),\n"
           "KINDS(B, F) AS (VALUES %3),\n"
           "MOVES AS (SELECT V.* FROM VW_CARI_HAREKET V JOIN KINDS ON KINDS.B = V.HAR_OWN_BOLUM_ID "
           "AND KINDS.F = V.HAR_FIS_TIPI_INDEX WHERE V.HAR_SUBEID IN (1, 2, 3)),\n"
           "DEVIR AS (SELECT %4 FROM MOVES WHERE HAR_CARI_ID IN (SELECT ID FROM CARI WHERE KOD = "
           "?%5 "
           "AND ADI = ?%6) AND HAR_ISLEM_TARIHI < date(?%7) GROUP BY HAR_DOVIZ_KODU),\n"
           "DONEM AS (SELECT %8 FROM MOVES WHERE HAR_CARI_ID IN (SELECT ID FROM K) "
           "AND HAR_ISLEM_TARIHI >= date(?%9) AND HAR_ISLEM_TARIHI < date(?%10, '+1 day')),\n"
           "SATIRLAR AS (SELECT * FROM DEVIR UNION ALL SELECT * FROM DONEM),\n"
           "W AS (SELECT ROUND(SUM(CASE WHEN HAR_DOVIZ_KODU = ?%11 THEN HAR_BAKIYE_YEREL ELSE 0.0 "
           "END) "
           "OVER (ORDER BY HAR_ID RANGE BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW), 4) AS "
           "KUMULATIF, "
           "SATIRLAR.* FROM SATIRLAR)\n"
           "SELECT W.KUMULATIF, %12, K.* FROM W CROSS JOIN K WHERE W.HAR_DOVIZ_KODU = ?%13 "
           "ORDER BY W.HAR_ID"_s
               .arg(QString::number(CK1),
                    QString::number(CA1),
                    pairs.join(u", "_s),
                    carryForward.join(u", "_s),
                    QString::number(CK2),
                    QString::number(CA2),
                    QString::number(T1),
                    period.join(u", "_s),
                    QString::number(TT1))
               .arg(QString::number(TT2),
                    QString::number(DK1),
                    outer.join(u", "_s),
                    QString::number(DK2));
}

} // namespace

// Position 0 belongs to ?1 and so on, so this list and the Parameter enum must change together.
const QStringList &AccountStatement::parameterNames()
{
    static const QStringList names{u"T1"_s,
                                   u"T2"_s,
                                   u"CK1"_s,
                                   u"CA1"_s,
                                   u"CK2"_s,
                                   u"CA2"_s,
                                   u"DK1"_s,
                                   u"TT1"_s,
                                   u"TT2"_s,
                                   u"DK2"_s};
    return names;
}

// Decides by name alone, exact names before prefixes and suffixes. HAR_TUTAR_BORC becomes a double
// by its prefix, HAR_CARI_ID an integer by its suffix, and a name that matches nothing is read as
// text.
FieldType AccountStatement::fieldType(const QString &column)
{
    static const QSet<QString> dates{u"HAR_ISLEM_TARIHI"_s,
                                     u"VADE_TARIHI"_s,
                                     u"FAT_ORTALAMA_VADE"_s,
                                     u"MUTABAKAT_TARIHI"_s,
                                     u"SON_ISLEM_TARIHI"_s,
                                     u"NUFUS_DOGUM_TARIHI"_s,
                                     u"NUFUS_VERILIS_TARIHI"_s};
    static const QSet<QString> amounts{u"KUMULATIF"_s,
                                       u"HAR_YEREL_KUR"_s,
                                       u"HAR_RAPOR_KUR"_s,
                                       u"ISKONTO_ORANI"_s,
                                       u"ACIK_HESAP_LIMITI"_s,
                                       u"CEK_SENET_LIMITI"_s,
                                       u"IRSALIYE_RISKI"_s,
                                       u"SIPARIS_RISKI"_s,
                                       u"CEK_RISKI"_s,
                                       u"SENET_RISKI"_s,
                                       u"BORC_TUTAR_YEREL"_s,
                                       u"ALACAK_TUTAR_YEREL"_s};
    // Names the suffix test below would miss: HAR_SUBEID has no underscore before ID, and the last
    // one does not end in _INDEX. The spelling must equal the column's own.
    static const QSet<QString> integers{u"ID"_s,
                                        u"HAR_SUBEID"_s,
                                        u"FAT_ORTALAMA_GUN"_s,
                                        u"IRSALIYEDE_FATURA_ADRESI_INDEDX"_s};
    if (dates.contains(column))
        return FieldType::DateTime;
    if (amounts.contains(column) || column.startsWith(u"HAR_TUTAR"_s)
        || column.startsWith(u"HAR_BAKIYE"_s))
        return FieldType::Double;
    if (integers.contains(column) || column.endsWith(u"_ID"_s) || column.endsWith(u"_INDEX"_s))
        return FieldType::Int;
    if (column == u"NOTLAR"_s)
        return FieldType::Bytes;
    return FieldType::Text;
}

bool AccountStatement::run(sqlite3 *db,
                           const QVariantList &values,
                           Data::ResultSet &result,
                           QString *error)
{
    SqlStatement query(db, statementSql());
    query.bindValues(values);
    // Types are taken from the prepared statement's columns, since K.* brings in card columns that
    // are not listed here.
    QList<FieldType> types;
    for (int c = 0; c < query.columnCount(); ++c)
        types << fieldType(query.columnName(c));
    if (!query.fetchAll(types, result)) {
        // The caller may pass null when it only needs the return value.
        if (error)
            *error = query.errorText();
        return false;
    }
    return true;
}

} // namespace DevDb
