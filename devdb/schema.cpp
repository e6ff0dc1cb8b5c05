#include "schema.h"

#include "devdbconstants.h"
#include "searchtext.h"
#include "sqlstatement.h"

#include <QFile>
#include <QRegularExpression>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

// Resources of a static library are registered only when asked for by name.
static void initSchemaResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(devdbschema);
        return true;
    }();
    Q_UNUSED(done);
}

namespace DevDb {

namespace {

// The tables by family, one script each (sql/*.sql): what the statements say is read best as SQL.
constexpr const char16_t *Families[] = {u"catalogue", u"ledger", u"orders", u"users"};

// What a script may create, in the order they run: every table before any index, view or
// trigger, which may name tables of other families.
enum class Kind { Table, Index, View, Trigger };

Kind kindOf(const QString &statement)
{
    if (statement.startsWith(u"CREATE TABLE"_s))
        return Kind::Table;
    if (statement.startsWith(u"CREATE VIEW"_s))
        return Kind::View;
    if (statement.startsWith(u"CREATE TRIGGER"_s))
        return Kind::Trigger;
    return Kind::Index;
}

// The statements of a family's script. Lines that are comments are for the reader of the file
// and go; a statement ends where SQLite says it is complete (a trigger's inner ";" does not end
// it).
bool readFamily(const QString &family, QStringList *statements, QString *error)
{
    initSchemaResources();
    QFile file(u":/devdb/sql/"_s + family + u".sql"_s);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = u"Şema dosyası okunamadı: %1 (%2)"_s.arg(file.fileName(), file.errorString());
        return false;
    }
    QString pending;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u"--"_s) || (pending.isEmpty() && trimmed.isEmpty()))
            continue;
        pending += (pending.isEmpty() ? QString() : u"\n"_s) + line;
        if (sqlite3_complete(pending.toUtf8().constData())) {
            pending = pending.trimmed();
            pending.chop(1); // the closing ";"
            statements->append(pending);
            pending.clear();
        }
    }
    if (!pending.isEmpty()) {
        if (error)
            *error = u"Şema dosyası yarım bir komutla bitiyor: %1\n%2"_s.arg(file.fileName(),
                                                                             pending.left(200));
        return false;
    }
    return true;
}

// The product search index: one row per product with its folded texts, filled from the products
// there are and kept current by triggers.
QStringList searchIndexStatements()
{
    auto texts = [](const QString &row) {
        return u"%1, %2, %3, %4, %5, %6"_s
            .arg(SearchText::foldSql(row + u".KOD"_s),
                 SearchText::foldSql(row + u".ADI"_s),
                 SearchText::oemSql(row + u".OZELALAN1"_s),
                 SearchText::oemSql(row + u".OZELALAN6"_s),
                 SearchText::oemSql(row + u".OZELALAN3"_s),
                 SearchText::foldSql(
                     u"(SELECT IZAH FROM GRUP WHERE GRUP.ID = %1.OZELGRUP1)"_s.arg(row)));
    };
    const QString columns = u"INSERT INTO STOK_ARAMA (rowid, KOD, ADI, OEM1, OEM2, OEM3, MARKA) "_s;
    const QString insert = columns + u"VALUES (NEW.ID, "_s + texts(u"NEW"_s) + u");"_s;
    return {
        u"CREATE VIRTUAL TABLE STOK_ARAMA USING fts5(KOD, ADI, OEM1, OEM2, OEM3, MARKA, "
        "tokenize = 'trigram', columnsize = 0)"_s,
        // One statement for the whole catalogue: FTS5 writes a segment at every statement's end.
        columns + u"SELECT S.ID, "_s + texts(u"S"_s) + u" FROM STOK S"_s,
        u"INSERT INTO STOK_ARAMA (STOK_ARAMA) VALUES ('optimize')"_s,
        u"CREATE TRIGGER STOK_ARAMA_EKLE AFTER INSERT ON STOK BEGIN "_s + insert + u" END"_s,
        u"CREATE TRIGGER STOK_ARAMA_DEGISTIR AFTER UPDATE OF KOD, ADI, OZELALAN1, OZELALAN3, "
        "OZELALAN6, OZELGRUP1 ON STOK BEGIN DELETE FROM STOK_ARAMA WHERE rowid = OLD.ID; "_s
            + insert + u" END"_s,
        u"CREATE TRIGGER STOK_ARAMA_SIL AFTER DELETE ON STOK BEGIN "
        "DELETE FROM STOK_ARAMA WHERE rowid = OLD.ID; END"_s,
        // A renamed brand is found under its new name.
        u"CREATE TRIGGER STOK_ARAMA_MARKA AFTER UPDATE OF IZAH ON GRUP WHEN NEW.TIP = %1 BEGIN "
        "UPDATE STOK_ARAMA SET MARKA = %2 WHERE rowid IN (SELECT ID FROM STOK WHERE OZELGRUP1 = NEW.ID); END"_s
            .arg(GrupType::Brand)
            .arg(SearchText::foldSql(u"NEW.IZAH"_s)),
    };
}

bool runAll(sqlite3 *db, const QStringList &statements, QString *error)
{
    for (const QString &statement : statements) {
        QString failure;
        if (!SqlStatement::exec(db, statement, {}, &failure)) {
            if (error)
                *error = failure + u"\n"_s + statement.left(200);
            return false;
        }
    }
    return true;
}

// Adds "CHECK (length(COL) <= n)" to every text column with a stated length.
QString withLengthChecks(const QString &createTable)
{
    static const QRegularExpression tableName(u"CREATE TABLE (\\w+)"_s);
    static const QRegularExpression textColumn(
        u"^(\\s+)(\\w+)\\s+((?:N?VAR)?CHAR)\\((\\d+)\\)(.*?)(,?)$"_s);
    const QString table = tableName.match(createTable).captured(1);
    QStringList lines = createTable.split(u'\n');
    for (QString &line : lines) {
        const QRegularExpressionMatch m = textColumn.match(line);
        if (!m.hasMatch())
            continue;
        const QString column = m.captured(2);
        const QString length = m.captured(4);
        line = u"%1%2 %3(%4)%5 CONSTRAINT \"%6.%2 en fazla %4 karakter\" CHECK (length(%2) <= %4)%7"_s
                   .arg(m.captured(1),
                        column,
                        m.captured(3),
                        length,
                        m.captured(5),
                        table,
                        m.captured(6));
    }
    return lines.join(u'\n');
}

bool loadTableStatements(QStringList *result, QString *error)
{
    QStringList read;
    for (const char16_t *family : Families) {
        if (!readFamily(QString::fromUtf16(family), &read, error))
            return false;
    }
    for (const Kind kind : {Kind::Table, Kind::Index, Kind::View, Kind::Trigger}) {
        for (const QString &statement : std::as_const(read)) {
            if (kindOf(statement) == kind)
                result->append(kind == Kind::Table ? withLengthChecks(statement) : statement);
        }
    }
    return true;
}

} // namespace

QStringList Schema::statements()
{
    return tableStatements() + searchIndexStatements();
}

QStringList Schema::tableStatements()
{
    QStringList result;
    if (!loadTableStatements(&result, nullptr))
        return {};
    return result;
}

bool Schema::create(sqlite3 *db, QString *error)
{
    return createTables(db, error) && createSearchIndex(db, error);
}

bool Schema::createTables(sqlite3 *db, QString *error)
{
    QStringList statements;
    return loadTableStatements(&statements, error) && runAll(db, statements, error);
}

bool Schema::createSearchIndex(sqlite3 *db, QString *error)
{
    return runAll(db, searchIndexStatements(), error);
}

} // namespace DevDb
