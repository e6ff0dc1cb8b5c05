/*
 * Answers calls to the ERP's stored procedures from an SQLite database, with one handler per
 * procedure. registerEmbeddedProcedures() gives the table of names and handlers to the registry;
 * each handler takes the connection, the call and a result to fill. It declares its parameters
 * through Arguments and has to pass check() before it reads a value, then runs SQL built here or
 * hands the values to ProductSearch or AccountStatement. It returns false with the error filled
 * in, or true with rows, outputs, a return value or a changed-row count in the result. Nothing is
 * remembered between calls except in the database.
 */
#include "embeddedprocedures.h"

#include "accountstatement.h"
#include "productsearch.h"
#include "sqlstatement.h"

#include <data/standins.h>

#include <QDateTime>
#include <QHash>
#include <sqlite3.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace DevDb {

namespace {

// The parameters of one call as the procedure declares them, in their declared order. As on the
// server, values passed by position take the parameters in that order and named ones the rest.
class Arguments
{
public:
    // `textSizes` gives the declared length of text parameters: as SQL Server does for a
    // procedure's parameters, a longer text is cut to it rather than refused.
    Arguments(const Data::ProcedureCall &call,
              const QStringList &declared,
              const QHash<QString, int> &textSizes = {})
        : m_call(call)
        , m_declared(declared)
        , m_positional(call.arguments())
        , m_textSizes(textSizes)
    {}

    // Refuses what the server refuses: more values than parameters, a name the procedure does
    // not declare, a parameter given both by position and by name.
    bool check(Common::Error &error) const
    {
        // stoksearch;1 declares two parameters, so a call with three values stops here. value()
        // reads by declared name only, so without this test the surplus value would be dropped in
        // silence.
        if (m_positional.size() > m_declared.size())
            return refuse(u"%1 yordamı en çok %2 değer alır; %3 değer verildi."_s
                              .arg(m_call.baseName())
                              .arg(m_declared.size())
                              .arg(m_positional.size()),
                          error);
        // Positional values were covered by the count above and have no name to look up.
        // RETURN_VALUE stands for the procedure's result, which no handler declares, so it has to
        // be skipped or it would be refused as unknown.
        for (const Data::ProcedureParam &param : m_call.params()) {
            if (param.isPositional()
                || param.name.compare(u"RETURN_VALUE"_s, Qt::CaseInsensitive) == 0)
                continue;
            const qsizetype index = declaredIndex(param.name);
            if (index < 0)
                return refuse(u"%1 yordamının @%2 adında bir parametresi yok."_s
                                  .arg(m_call.baseName(), param.name),
                              error);
            // Positional values fill the declared list from the front, so an index below their
            // count is already taken. With two values by position, a named SFIELD of stoksearch;1
            // has index 1 and is refused; with one value it is accepted.
            if (index < m_positional.size())
                return refuse(u"%1 yordamının @%2 parametresi hem sırayla hem adıyla verildi."_s
                                  .arg(m_call.baseName(), param.name),
                              error);
        }
        return true;
    }

    // Looks first among the positional values and then among the named ones. It relies on check()
    // having passed, since a parameter given both ways would quietly yield the positional value
    // here. A name that is not declared goes straight to the call and has no length limit.
    QVariant value(const QString &name) const
    {
        const qsizetype index = declaredIndex(name);
        const QVariant v = index >= 0 && index < m_positional.size() ? m_positional.at(index)
                                                                     : m_call.value(name);
        // A size of 0 means that no length was declared, so the value passes unchanged. Only real
        // strings are cut: with ADRES1 declared as 40, a text of 47 characters is stored as its
        // first 40, while numbers, dates and NULL keep their type.
        const int size = index >= 0 ? m_textSizes.value(m_declared.at(index).toUpper()) : 0;
        if (size > 0 && v.typeId() == QMetaType::QString && !v.isNull()
            && v.toString().size() > size)
            return v.toString().left(size);
        return v;
    }
    // NULL becomes a null QString, so callers that fill a list of slots still get one entry per
    // slot.
    QString text(const QString &name) const
    {
        const QVariant v = value(name);
        return v.isNull() ? QString() : v.toString();
    }
    // A missing or NULL integer reads as `fallback`.
    int integer(const QString &name, int fallback = 0) const
    {
        // Text that is not a number also ends in the fallback. The separate null test is needed
        // because a NULL variant of integer type can convert to 0 and report success, which would
        // hide the fallback.
        const QVariant v = value(name);
        bool ok = false;
        const int i = v.toInt(&ok);
        return v.isNull() || !ok ? fallback : i;
    }
    // Keeps the order of `names`, which is what ties the values to the question marks of the SQL.
    // A caller that changes the order of a name list has to change its statement as well.
    QVariantList values(const QStringList &names) const
    {
        QVariantList result;
        for (const QString &name : names)
            result << value(name);
        return result;
    }

private:
    // Tries the exact spelling first and then ignores case, because indexOf() compares
    // case-sensitively and callers may write a name differently from the declaration. Returns -1
    // for an undeclared name.
    qsizetype declaredIndex(const QString &name) const
    {
        const qsizetype exact = m_declared.indexOf(name);
        if (exact >= 0)
            return exact;
        for (qsizetype i = 0; i < m_declared.size(); ++i) {
            if (m_declared.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
    // Returns false in every case, so check() can fill the error and leave in one statement.
    bool refuse(const QString &text, Common::Error &error) const
    {
        error = Common::Error{text, m_call.name()};
        return false;
    }

    // Held by reference, so an Arguments object must not outlive its call; the handlers create it
    // as a local variable.
    const Data::ProcedureCall &m_call;
    QStringList m_declared;
    QVariantList m_positional;
    QHash<QString, int> m_textSizes; // upper-case names
};

// The counterpart of Arguments::refuse() for failures after the argument check: it names the
// procedure in the error and returns false for the handler to pass on.
bool failed(const Data::ProcedureCall &call, const QString &text, Common::Error &error)
{
    error = Common::Error{text, call.name()};
    return false;
}

// Counts from 1 to match the parameter names: numbered(u"SFIELD"_s, 3) gives SFIELD1, SFIELD2 and
// SFIELD3. The order also decides which slot a positional value fills.
QStringList numbered(const QString &stem, int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << stem + QString::number(i);
    return names;
}

// --- searches --------------------------------------------------------------------------------

bool runSearch(sqlite3 *db,
               const Data::ProcedureCall &call,
               const ProductSearch::Statement &statement,
               Data::ResultSet &result,
               Common::Error &error)
{
    // The search reports failure as plain text, which is turned into an error carrying the
    // procedure's name. The return value 0 is set only once the search has succeeded.
    QString failure;
    if (!ProductSearch::run(db, statement, result, &failure))
        return failed(call, failure, error);
    result.returnValue = 0;
    return true;
}

// Searches by a single text. A missing customer group is passed on as 0, the default of integer().
bool stokSearch(sqlite3 *db,
                const Data::ProcedureCall &call,
                Data::ResultSet &result,
                Common::Error &error)
{
    const Arguments args(call, {u"carigrupid"_s, u"SFIELD"_s});
    if (!args.check(error))
        return false;
    return runSearch(db,
                     call,
                     ProductSearch::byText(args.integer(u"carigrupid"_s), args.text(u"SFIELD"_s)),
                     result,
                     error);
}

bool stokSearchAll(sqlite3 *db,
                   const Data::ProcedureCall &call,
                   Data::ResultSet &result,
                   Common::Error &error)
{
    // Ten word slots follow the customer group, so a positional call may carry up to eleven
    // values.
    const QStringList slotNames = numbered(u"SFIELD"_s, 10);
    const Arguments args(call, QStringList{u"carigrupid"_s} + slotNames);
    if (!args.check(error))
        return false;
    // Unfilled slots stay in the list as null strings, so ten entries are handed on whatever the
    // caller passed and a word keeps its slot number.
    QStringList words;
    for (const QString &slotName : slotNames)
        words << args.text(slotName);
    return runSearch(db,
                     call,
                     ProductSearch::byWords(args.integer(u"carigrupid"_s), words),
                     result,
                     error);
}

bool stokSearchCategory(sqlite3 *db,
                        const Data::ProcedureCall &call,
                        Data::ResultSet &result,
                        Common::Error &error)
{
    // One slot fewer than in stokSearchAll(). The slots are criteria told apart by position, so a
    // blank one must stay in the list: dropping it would move the later criteria forward by one.
    const QStringList slotNames = numbered(u"SFIELD"_s, 9);
    const Arguments args(call, QStringList{u"carigrupid"_s} + slotNames);
    if (!args.check(error))
        return false;
    QStringList criteria;
    for (const QString &slotName : slotNames)
        criteria << args.text(slotName);
    return runSearch(db,
                     call,
                     ProductSearch::byCriteria(args.integer(u"carigrupid"_s), criteria),
                     result,
                     error);
}

// The advertised product, with the fields in the order the advertisement dataset declares.
bool reklamSearch(sqlite3 *db,
                  const Data::ProcedureCall &call,
                  Data::ResultSet &result,
                  Common::Error &error)
{
    const Arguments args(call, {u"carigrupid"_s, u"SFIELD"_s});
    if (!args.check(error))
        return false;
    // SFIELD is read as a product number here, not as search text. A missing or non-numeric value
    // becomes -1 instead of the usual 0.
    ProductSearch::Statement statement = ProductSearch::byProduct(args.integer(u"carigrupid"_s),
                                                                  args.integer(u"SFIELD"_s, -1));
    // Wraps the product search as a subquery to pick and reorder its columns. The outer SELECT
    // adds no question marks, so the binds of the inner statement still fit unchanged.
    statement.sql
        = u"SELECT ID, KOD, ORAN, ADI, SEMBOL, DOVIZID, PROGRAM_ADI, RESIMDURUM, OZELALAN1, "
          "OZELALAN6, MIKTAR, MARKA, BIRIM, ISKONTO, ISKONTO2, ISKONTOLUSU, KAMPANYADURUMU, "
          "DOVIZLITL, FIYATI FROM ("_s
          + statement.sql + u')';
    // Column types are looked up by field name in the search's own lists, which run in parallel. A
    // name that is absent there would give index -1, which at() does not allow.
    const QStringList &searchFields = ProductSearch::resultFields();
    QList<FieldType> types;
    // fetchAll() gets the types as a plain list, so these names have to follow the SELECT above
    // exactly. Adding or moving a column means changing both places.
    for (const QString &field : {u"ID"_s,
                                 u"KOD"_s,
                                 u"ORAN"_s,
                                 u"ADI"_s,
                                 u"SEMBOL"_s,
                                 u"DOVIZID"_s,
                                 u"PROGRAM_ADI"_s,
                                 u"RESIMDURUM"_s,
                                 u"OZELALAN1"_s,
                                 u"OZELALAN6"_s,
                                 u"MIKTAR"_s,
                                 u"MARKA"_s,
                                 u"BIRIM"_s,
                                 u"ISKONTO"_s,
                                 u"ISKONTO2"_s,
                                 u"ISKONTOLUSU"_s,
                                 u"KAMPANYADURUMU"_s,
                                 u"DOVIZLITL"_s,
                                 u"FIYATI"_s})
        types << ProductSearch::resultTypes().at(searchFields.indexOf(field));
    SqlStatement query(db, statement.sql);
    query.bindValues(statement.binds);
    if (!query.fetchAll(types, result))
        return failed(call, query.errorText(), error);
    return true;
}

// --- basket ----------------------------------------------------------------------------------

bool basketInsert(sqlite3 *db,
                  const Data::ProcedureCall &call,
                  Data::ResultSet &result,
                  Common::Error &error)
{
    // The names are split in two groups because the INSERT and the UPDATE both bind them as
    // rowValues followed by storedValues. Only the place of the key differs: first in the INSERT,
    // last in the UPDATE.
    const QStringList rowValues{u"miktar"_s,
                                u"fiyat"_s,
                                u"tutar"_s,
                                u"tarih"_s,
                                u"saat"_s,
                                u"onay"_s,
                                u"beklet"_s};
    const QStringList storedValues{u"KDVDURUM"_s,
                                   u"ISKONTO1"_s,
                                   u"ISKONTO2"_s,
                                   u"ISKONTO3"_s,
                                   u"ISKONTO4"_s,
                                   u"ISKONTO5"_s,
                                   u"KAMPANYAFIYAT"_s,
                                   u"ISKONTOLUFIYAT"_s,
                                   u"KDVORAN"_s};
    // RETURNSTKHARID is an output and its incoming value is not read. It is declared all the same,
    // because check() would otherwise refuse a call that names it.
    const Arguments args(call,
                         QStringList{u"INSUPD"_s, u"cariid"_s, u"stokid"_s} + rowValues
                             + storedValues + QStringList{u"RETURNSTKHARID"_s});
    if (!args.check(error))
        return false;
    const QVariantList key = args.values({u"cariid"_s, u"stokid"_s});
    // Here 1 inserts and 0 updates, the reverse of INSUPD in userInsUpd(). A missing mode reads as
    // -1 and is refused below, so it cannot pass for an update.
    const int mode = args.integer(u"INSUPD"_s, -1);
    QString failure;
    if (mode == 1) {
        // A second insert of the same product rewrites the row: one row per customer and product.
        const QString sql
            = u"INSERT INTO TVK_BASKET (CARIID, STOKID, MIKTAR, FIYAT, TUTAR, TARIH, SAAT, ONAY, "
              u"BEKLET, "
              "KDVDURUM, ISKONTO1, ISKONTO2, ISKONTO3, ISKONTO4, ISKONTO5, KAMPANYAFIYAT, "
              "ISKONTOLUFIYAT, KDVORAN) VALUES (?, ?, ?, ?, ?, ?, ?, COALESCE(?, 0), COALESCE(?, "
              "0), "
              "?, ?, ?, ?, ?, ?, ?, ?, ?) "
              "ON CONFLICT (CARIID, STOKID) DO UPDATE SET MIKTAR = excluded.MIKTAR, FIYAT = "
              "excluded.FIYAT, "
              "TUTAR = excluded.TUTAR, TARIH = excluded.TARIH, SAAT = excluded.SAAT, ONAY = "
              "excluded.ONAY, "
              "BEKLET = excluded.BEKLET, KDVDURUM = excluded.KDVDURUM, ISKONTO1 = "
              "excluded.ISKONTO1, "
              "ISKONTO2 = excluded.ISKONTO2, ISKONTO3 = excluded.ISKONTO3, ISKONTO4 = "
              "excluded.ISKONTO4, "
              "ISKONTO5 = excluded.ISKONTO5, KAMPANYAFIYAT = excluded.KAMPANYAFIYAT, "
              "ISKONTOLUFIYAT = excluded.ISKONTOLUFIYAT, KDVORAN = excluded.KDVORAN"_s;
        // Two key values, seven row values and nine stored values fill the 18 question marks in
        // that order. The conflict clause needs a unique index on CARIID and STOKID, or SQLite
        // rejects the statement. Since `excluded` holds the row after COALESCE, repeating an
        // insert without ONAY or BEKLET sets them back to 0.
        if (!SqlStatement::exec(db,
                                sql,
                                key + args.values(rowValues) + args.values(storedValues),
                                &failure))
            return failed(call, failure, error);
    } else if (mode == 0) {
        // What the caller does not pass stays as it is.
        QStringList assignments;
        for (const QString &name : rowValues + storedValues)
            assignments << u"%1 = COALESCE(?, %1)"_s.arg(name.toUpper());
        const QString sql = u"UPDATE TVK_BASKET SET "_s + assignments.join(u", "_s)
                            + u" WHERE CARIID = ? AND STOKID = ?"_s;
        if (!SqlStatement::exec(db, sql, args.values(rowValues + storedValues) + key, &failure))
            return failed(call, failure, error);
    } else {
        return failed(call, u"TVK_BASKET_INSERT: @INSUPD 0 ya da 1 olmalıdır."_s, error);
    }
    // An update of a row another user has deleted changes nothing: the caller must see that.
    const int changed = sqlite3_changes(db);
    // The ID is looked up by key and not taken from sqlite3_last_insert_rowid(), which an UPDATE
    // or the update branch of the upsert leaves at the value of some earlier insert. If the row is
    // gone there is no ID to return and rowsAffected is 0.
    result.outputs
        .insert(u"RETURNSTKHARID"_s,
                SqlStatement::scalar(db,
                                     u"SELECT ID FROM TVK_BASKET WHERE CARIID = ? AND STOKID = ?"_s,
                                     key,
                                     FieldType::Int));
    result.rowsAffected = changed;
    return true;
}

// --- orders ----------------------------------------------------------------------------------

const QStringList OrderHeaderColumns{
    u"TIP"_s,          u"FISNO"_s,          u"FISTAR"_s,          u"FISSAAT"_s,
    u"KDVDAHIL"_s,     u"KDVDAHILISK"_s,    u"CARIID"_s,          u"DOVIZUSETIP"_s,
    u"VADESI"_s,       u"OTPLANID"_s,       u"DEPOID"_s,          u"STOKTOPLAM"_s,
    u"HIZMETTOPLAM"_s, u"KALEMISKTOPLAM"_s, u"KALEMKDVTOPLAM"_s,  u"ISKORAN1"_s,
    u"ISKTUTAR1"_s,    u"ISKORAN2"_s,       u"ISKTUTAR2"_s,       u"ARATOPLAM"_s,
    u"FISKDVTUTARI"_s, u"GENELTOPLAM"_s,    u"KUR_RAPOR"_s,       u"GENELTOPLAM_RAPOR"_s,
    u"CARIADI"_s,      u"ADRES1"_s,         u"ADRES2"_s,          u"ULKE"_s,
    u"SEHIR"_s,        u"ILCE"_s,           u"POSTAKODU"_s,       u"VERGINO"_s,
    u"VERGIDAIRESI"_s, u"BASILDI"_s,        u"DOVIZLIHARCOUNT"_s, u"OZELGRUP1"_s,
    u"OZELGRUP2"_s,    u"OZELALAN1"_s,      u"OZELGRUP3"_s,       u"OZELGRUP4"_s,
    u"OZELGRUP5"_s,    u"OZELALAN2"_s,      u"OZELALAN3"_s,       u"OZELALAN4"_s,
    u"OZELALAN5"_s,    u"PLASIYERID"_s,     u"DOVIZID"_s,         u"SUBEID"_s,
    u"YETKIKODID"_s,   u"ODURUMU"_s,
};

// The declared lengths of the header's text parameters.
const QHash<QString, int> OrderHeaderTextSizes{
    {u"FISNO"_s, 15},
    {u"CARIADI"_s, 60},
    {u"ADRES1"_s, 40},
    {u"ADRES2"_s, 40},
    {u"ULKE"_s, 20},
    {u"SEHIR"_s, 20},
    {u"ILCE"_s, 20},
    {u"POSTAKODU"_s, 10},
    {u"VERGINO"_s, 20},
    {u"VERGIDAIRESI"_s, 20},
    {u"OZELALAN1"_s, 40},
    {u"OZELALAN2"_s, 40},
    {u"OZELALAN3"_s, 40},
    {u"OZELALAN4"_s, 40},
    {u"OZELALAN5"_s, 40},
};

// Always inserts a new order header; there is no update mode. OrderHeaderColumns serves as
// parameter list, column list and bind order at once, so a new field needs one entry there, plus
// one in OrderHeaderTextSizes if its text is limited.
bool orderHeader(sqlite3 *db,
                 const Data::ProcedureCall &call,
                 Data::ResultSet &result,
                 Common::Error &error)
{
    const Arguments args(call,
                         OrderHeaderColumns + QStringList{u"RETURNID"_s},
                         OrderHeaderTextSizes);
    if (!args.check(error))
        return false;
    QStringList marks;
    // One question mark per listed column. FATURAID and IRSALIYEID are written as literals in the
    // SQL, so they need neither a mark nor a bound value.
    for (qsizetype i = 0; i < OrderHeaderColumns.size(); ++i)
        marks << u"?"_s;
    // Not yet invoiced, not yet dispatched.
    const QString sql = u"INSERT INTO SIPARIS (%1, FATURAID, IRSALIYEID) VALUES (%2, -1, -1)"_s
                            .arg(OrderHeaderColumns.join(u", "_s), marks.join(u", "_s));
    SqlStatement insert(db, sql);
    insert.bindValues(args.values(OrderHeaderColumns));
    if (!insert.execute())
        return failed(call, insert.errorText(), error);
    // Has to be read before another insert on this connection, which would replace the value.
    // orderLine() expects this number as SIPFISID.
    result.outputs.insert(u"RETURNID"_s, int(sqlite3_last_insert_rowid(db)));
    result.rowsAffected = 1;
    return true;
}

// Parameter name -> SIP_HAR column, in declaration order; all but two have the column's name.
const QList<QPair<QString, QString>> OrderLineColumns = [] {
    QList<QPair<QString, QString>> columns;
    // This order is also the order of a positional call and of the bound values. Two parameters
    // are stored under another name: SIPFISTIP goes to FISTIP and SIPFISID to FISID.
    for (const QString &name : {u"SIRANO"_s,          u"SIPFISTIP"_s,        u"SIPFISID"_s,
                                u"FISTAR"_s,          u"KARTTIPI"_s,         u"KARTID"_s,
                                u"BARKODID"_s,        u"MIKTAR"_s,           u"BIRIMID"_s,
                                u"BIRIM1KATSAYI"_s,   u"BIRIM2KATSAYI"_s,    u"BIRIM3KATSAYI"_s,
                                u"FIYAT"_s,           u"DFIYAT"_s,           u"DOVIZID"_s,
                                u"KUR_YEREL"_s,       u"KUR_RAPOR"_s,        u"TUTAR"_s,
                                u"DTUTAR"_s,          u"KDVORANI"_s,         u"KDVMATRAHI"_s,
                                u"KDVTUTARI"_s,       u"ISKONTO1"_s,         u"ISKONTO2"_s,
                                u"ISKONTO3"_s,        u"ISKONTO4"_s,         u"ISKONTO5"_s,
                                u"ISKONTO1TUTAR"_s,   u"ISKONTO2TUTAR"_s,    u"ISKONTO3TUTAR"_s,
                                u"ISKONTO4TUTAR"_s,   u"ISKONTO5TUTAR"_s,    u"FISISK1TUTAR"_s,
                                u"FISISK2TUTAR"_s,    u"OTPLANID"_s,         u"VADE_TARIHI"_s,
                                u"DEPOID"_s,          u"TESLIM_ED_MIKTAR"_s, u"TESLIMEDILDI"_s,
                                u"PLAN_TESLIM_TAR"_s, u"RESERVE"_s,          u"OZELGRUP1"_s,
                                u"OZELGRUP2"_s,       u"OZELALAN1"_s,        u"OZELALAN2"_s,
                                u"ACIKLAMA"_s,        u"SUBEID"_s,           u"YETKIKODID"_s,
                                u"OWNER_STOK_ID"_s,   u"OWNER_TREE_ID"_s})
        columns.append({name,
                        name == u"SIPFISTIP"_s  ? u"FISTIP"_s
                        : name == u"SIPFISID"_s ? u"FISID"_s
                                                : name});
    return columns;
}();

const QHash<QString, int> OrderLineTextSizes{{u"KARTTIPI"_s, 1},
                                             {u"OZELALAN1"_s, 40},
                                             {u"OZELALAN2"_s, 40},
                                             {u"ACIKLAMA"_s, 100}};

// Adds a line to an existing order or rewrites one, depending on RETURNID, which is both input and
// output.
bool orderLine(sqlite3 *db,
               const Data::ProcedureCall &call,
               Data::ResultSet &result,
               Common::Error &error)
{
    QStringList parameters;
    QStringList columns;
    // Splits the pairs into two lists of equal length and order: the first reads the arguments,
    // the second builds the SQL. Entry i of one belongs to entry i of the other.
    for (const auto &column : OrderLineColumns) {
        parameters << column.first;
        columns << column.second;
    }
    const Arguments args(call, parameters + QStringList{u"RETURNID"_s}, OrderLineTextSizes);
    if (!args.check(error))
        return false;
    const QVariant orderId = args.value(u"SIPFISID"_s);
    const QVariant found = SqlStatement::scalar(db,
                                                u"SELECT ID FROM SIPARIS WHERE ID = ?"_s,
                                                {orderId},
                                                FieldType::Int);
    // Stops a line from being stored without its order header. A missing SIPFISID ends here too,
    // because a comparison with NULL matches no row.
    if (found.isNull())
        return failed(call,
                      u"Sipariş bulunamadı: @SIPFISID %1 olan bir SIPARIS satırı yok."_s.arg(
                          orderId.toString()),
                      error);
    const int lineId = args.integer(u"RETURNID"_s, -1);
    const bool update = lineId > 0
                        && !SqlStatement::scalar(db,
                                                 u"SELECT ID FROM SIP_HAR WHERE ID = ?"_s,
                                                 {lineId},
                                                 FieldType::Int)
                                .isNull();
    QString sql;
    if (update) {
        // There is no COALESCE here, unlike in the basket update: a parameter left out overwrites
        // its column with NULL, so the caller has to pass the complete line each time.
        QStringList assignments;
        for (const QString &column : columns)
            assignments << column + u" = ?"_s;
        sql = u"UPDATE SIP_HAR SET "_s + assignments.join(u", "_s) + u" WHERE ID = ?"_s;
    } else {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << u"?"_s;
        sql = u"INSERT INTO SIP_HAR (%1) VALUES (%2)"_s.arg(columns.join(u", "_s),
                                                            marks.join(u", "_s));
    }
    SqlStatement statement(db, sql);
    // The line's ID is appended last because the WHERE clause holds the final question mark of the
    // UPDATE.
    statement.bindValues(update ? args.values(parameters) << lineId : args.values(parameters));
    if (!statement.execute())
        return failed(call, statement.errorText(), error);
    // After an update the known ID is returned, as SQLite's last row ID would still belong to an
    // earlier insert.
    result.outputs.insert(u"RETURNID"_s, update ? lineId : int(sqlite3_last_insert_rowid(db)));
    result.returnValue = 0;
    result.rowsAffected = 1;
    return true;
}

// --- users -----------------------------------------------------------------------------------

bool userInsUpd(sqlite3 *db,
                const Data::ProcedureCall &call,
                Data::ResultSet &result,
                Common::Error &error)
{
    const QStringList values{u"MAC"_s, u"HDDSERIAL"_s, u"PASSWORD"_s, u"DURUM"_s, u"ADISOYADI"_s};
    const Arguments args(call, QStringList{u"INSUPD"_s, u"CARIID"_s, u"SIRANO"_s} + values);
    if (!args.check(error))
        return false;
    // The key stands apart from the other values because it is bound first in the INSERT and last
    // in the UPDATE.
    const QVariantList key = args.values({u"CARIID"_s, u"SIRANO"_s});
    QString sql;
    QVariantList binds;
    // Here 0 inserts and 1 updates, the reverse of the basket's INSUPD. A missing mode reads as -1
    // and is refused.
    switch (args.integer(u"INSUPD"_s, -1)) {
    case 0:
        sql = u"INSERT INTO TVK_B2BUSERS (CARIID, SIRANO, MAC, HDDSERIAL, PASSWORD, DURUM, "
              u"ADISOYADI, "
              "KAYITTARIHI) VALUES (?, ?, ?, ?, ?, COALESCE(?, 0), ?, ?)"_s;
        binds = key + args.values(values) + QVariantList{QDateTime::currentDateTime()};
        break;
    case 1:
        // Only DURUM keeps its old value when it is not passed; the other four columns are
        // overwritten, with NULL if need be. KAYITTARIHI is left out, so the registration time
        // from the insert survives.
        sql = u"UPDATE TVK_B2BUSERS SET MAC = ?, HDDSERIAL = ?, PASSWORD = ?, DURUM = COALESCE(?, "
              u"DURUM), "
              "ADISOYADI = ? WHERE CARIID = ? AND SIRANO = ?"_s;
        binds = args.values(values) + key;
        break;
    default:
        return failed(call, u"TVK_B2BUSER_INSUPD: @INSUPD 0 ya da 1 olmalıdır."_s, error);
    }
    QString failure;
    if (!SqlStatement::exec(db, sql, binds, &failure))
        return failed(call, failure, error);
    // Stays 0 when an update finds no user with this CARIID and SIRANO, which is not reported as
    // an error.
    result.rowsAffected = sqlite3_changes(db);
    return true;
}

// --- statement -------------------------------------------------------------------------------

bool statement(sqlite3 *db,
               const Data::ProcedureCall &call,
               Data::ResultSet &result,
               Common::Error &error)
{
    // The same name list declares the parameters and fetches their values, so run() receives them
    // in the order its own module defines.
    const Arguments args(call, AccountStatement::parameterNames());
    if (!args.check(error))
        return false;
    QString failure;
    if (!AccountStatement::run(db, args.values(AccountStatement::parameterNames()), result, &failure))
        return failed(call, failure, error);
    result.returnValue = 0;
    return true;
}

// --- picture preview -------------------------------------------------------------------------

bool userPreview(sqlite3 *db,
                 const Data::ProcedureCall &call,
                 Data::ResultSet &result,
                 Common::Error &error)
{
    // The system passes the four in this order, without names.
    const QStringList names{u"CARIID"_s, u"SIRANO"_s, u"STOKID"_s, u"PROGRAM_ADI"_s};
    const Arguments args(call, names);
    if (!args.check(error))
        return false;
    const QVariantList values = args.values(names);
    // The named picture, or else the product's own.
    QString failure;
    // The binds follow the SQL and not the call: picture name, product, then the user's two key
    // values. A call with 5, 1, 42 and a name binds the name, 42, 5, 1. If the name leads to no
    // picture, the product's first one by U.ID is taken; if that is missing too, LASTIMAGE becomes
    // NULL.
    const bool ok = SqlStatement::exec(
        db,
        u"UPDATE TVK_B2BUSERS SET LASTIMAGE = COALESCE("
        "(SELECT RESIM FROM IHC_RESIMLER WHERE PROGRAM_ADI = NULLIF(?, '')), "
        "(SELECT R.RESIM FROM USER_PROGRAM U JOIN IHC_RESIMLER R ON R.PROGRAM_ADI = U.PROGRAM_ADI "
        "WHERE U.RECORDID = ? AND U.PARAMETRE = 1 ORDER BY U.ID LIMIT 1)) "
        "WHERE CARIID = ? AND SIRANO = ?"_s,
        {values.at(3), values.at(2), values.at(0), values.at(1)},
        &failure);
    if (!ok)
        return failed(call, failure, error);
    result.rowsAffected = sqlite3_changes(db);
    return true;
}

// Pairs a procedure name with its handler. The name is a bare pointer, so it has to refer to a
// literal or other storage that lasts as long as the table.
struct Registration
{
    const char16_t *name;
    Data::StandIn standIn;
};

// Built on first use and then shared by both public functions, so the names reported cannot drift
// from the handlers registered. The names are passed on exactly as written, with their ;1 suffix
// where they have one. A new procedure needs a handler and a row here.
const QList<Registration> &registrations()
{
    static const QList<Registration> list{
        {u"stoksearch;1", stokSearch},
        {u"stoksearchALL;1", stokSearchAll},
        {u"stoksearchCATEGORY;1", stokSearchCategory},
        {u"reklamsearch;1", reklamSearch},
        {u"TVK_BASKET_INSERT;1", basketInsert},
        {u"MB_SIPARIS_INSERT_MT;1", orderHeader},
        {u"MB_SIPARIS_INSUPD_DT;1", orderLine},
        {u"TVK_B2BUSER_INSUPD;1", userInsUpd},
        {u"IHC_EKSTRE;1", statement},
        {u"IHC_USERPREVIEW", userPreview},
    };
    return list;
}

} // namespace

// The handlers are plain functions that receive the connection with each call, so registration
// needs no open database.
void registerEmbeddedProcedures(Data::StandInRegistry &registry)
{
    for (const Registration &r : registrations())
        registry.add(QString::fromUtf16(r.name), r.standIn);
}

// Lists the names in table order without needing a registry.
QStringList standInProcedureNames()
{
    QStringList names;
    for (const Registration &r : registrations())
        names << QString::fromUtf16(r.name);
    return names;
}

} // namespace DevDb
