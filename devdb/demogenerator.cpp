/*
 * Creates the demo database file and fills it. createDemoDatabase() opens a temporary file,
 * creates the tables, lets DemoGenerator::generate() add the rows, builds the index and moves the
 * file into place. generate() wraps one Builder::run() in a transaction; the Builder's methods
 * share the random generator, the group keys and the rates, and report failure by returning false
 * with the text in m_error. bindUserToMachine() works on its own, on a database that already holds
 * the dealer user.
 */
#include "demogenerator.h"

#include "demobuilder_p.h"
#include "schema.h"
#include "sqlstatement.h"

#include <data/dialect.h>
#include <platform/imachineidentity.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <iterator>

using namespace Qt::StringLiterals;

namespace DevDb {

// --- the builder's helpers --------------------------------------------------------------------

DemoGenerator::Builder::Builder(sqlite3 *db, const Options &options, Summary &summary)
    : m_db(db)
    , m_options(options)
    , m_summary(summary)
    , m_rng(options.seed)
    , m_today(options.today.isValid() ? options.today : QDate::currentDate())
{
    // The ledger starts at the year's carry-over; early in a year it is last year's.
    m_carryOver = QDate(m_today.dayOfYear() > 60 ? m_today.year() : m_today.year() - 1, 1, 1);
}

// The order is part of the logic: catalogue() needs the keys from codes() and the rates from
// rates(). The first step that returns false ends the chain, and its text stays in m_error for
// generate() to pass on.
bool DemoGenerator::Builder::run()
{
    return company() && codes() && rates() && catalogue() && pictures() && salesReps()
           && customers() && ledger() && orders() && basket() && notices() && bankAccounts()
           && bindDemoUser();
}

// A key of 0 stands for failure, so no valid row may have it. The table name is put before the
// error text, since the same message could come from many tables.
int DemoGenerator::Builder::insert(const QString &table, const Row &row)
{
    QString failure;
    const qint64 id = RowInsert::insert(m_db, table, row, &failure);
    if (!id)
        m_error = table + u": "_s + failure;
    return int(id);
}

bool DemoGenerator::Builder::update(const QString &table, int id, const Row &values)
{
    QString failure;
    if (RowInsert::update(m_db, table, id, values, &failure))
        return true;
    m_error = table + u": "_s + failure;
    return false;
}

// Judges by the error text and not by the result of execute(). Callers return it after a failed
// execute(), so an empty text there would count as success.
bool DemoGenerator::Builder::check(const RowInsert &statement)
{
    if (statement.errorText().isEmpty())
        return true;
    m_error = statement.errorText();
    return false;
}

QString DemoGenerator::Builder::digits(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(u'0' + int(m_rng.bounded(10)));
    return text;
}

// Characters other than '#' and 'A' are copied, digits included: "0 986 ### ###" keeps its 0 986
// and could give "0 986 417 052". A capital A cannot stand for itself in a pattern.
QString DemoGenerator::Builder::fromPattern(const QString &pattern)
{
    QString text;
    for (const QChar c : pattern) {
        if (c == u'#')
            text += QChar(u'0' + int(m_rng.bounded(10)));
        else if (c == u'A')
            text += QChar(u'A' + int(m_rng.bounded(26)));
        else
            text += c;
    }
    return text;
}

// Twelve digits, 869 and nine random ones, then the check digit: weights 1 and 3 alternate from
// the left, and the digit fills the sum up to the next ten. For 869000000000 the sum is 8 + 18 + 9
// = 35, so the digit is 5. The outer % 10 turns 10 into 0 when the sum already ends in 0.
QString DemoGenerator::Builder::ean13()
{
    QString code = u"869"_s + digits(9);
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (code.at(i).unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
    return code + QChar(u'0' + (10 - sum % 10) % 10);
}

QString DemoGenerator::Builder::hex(int count)
{
    static const char16_t Digits[] = u"0123456789ABCDEF";
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(Digits[m_rng.bounded(16)]);
    return text;
}

QString DemoGenerator::Builder::personName()
{
    return pick(FirstNames) + u' ' + pick(Surnames);
}

// Remembers the key even when it is 0 after a failure; callers that ignore the result find the
// error in m_error. The same type and name given twice adds two rows, and grupId() then knows the
// later one.
int DemoGenerator::Builder::grup(int type, const QString &name, const QString &code)
{
    const int id = insert(u"GRUP"_s,
                          {{u"TIP"_s, type},
                           {u"KOD"_s, code.isEmpty() ? QVariant() : QVariant(code)},
                           {u"IZAH"_s, name}});
    m_groups[type][name] = id;
    return id;
}

// upper_bound() finds the first rate after the day, and the entry before it is the wanted one. A
// day past the end of the series gets the last rate, a day before its start the first. A foreign
// currency without a series makes at() throw, so rates() must have run.
double DemoGenerator::Builder::rateOn(int currency, const QDate &date) const
{
    if (currency == LocalCurrency)
        return 1.0;
    const auto &series = m_rates.at(currency);
    auto it = series.upper_bound(date);
    if (it == series.begin())
        return series.begin()->second;
    return std::prev(it)->second;
}

// Both groups are 0-based and are not checked: customerGroup must be 0 to 2 and the product's
// discountGroup 0 to 3.
std::pair<double, double> DemoGenerator::Builder::discounts(const Product &product,
                                                            int customerGroup) const
{
    return {DiscountMatrix[customerGroup][product.discountGroup][0],
            DiscountMatrix[customerGroup][product.discountGroup][1]};
}

// --- DemoGenerator ------------------------------------------------------------------------------

DemoGenerator::DemoGenerator()
    : DemoGenerator(Options())
{}

DemoGenerator::DemoGenerator(const Options &options)
    : m_options(options)
{}

DemoGenerator::~DemoGenerator() = default;

// Counts of the latest generate(), which resets them at its start. After a failed run they can
// hold what was counted up to the failure.
const DemoGenerator::Summary &DemoGenerator::summary() const
{
    return m_summary;
}

// Runs the whole fill between BEGIN and COMMIT, which spares SQLite a transaction per row. The
// connection must not be inside a transaction already, as SQLite does not nest BEGIN.
bool DemoGenerator::generate(sqlite3 *db, QString *error)
{
    m_summary = Summary();
    QString failure;
    if (!SqlStatement::exec(db, u"BEGIN"_s, {}, &failure)) {
        if (error)
            *error = failure;
        return false;
    }
    Builder builder(db, m_options, m_summary);
    if (!builder.run()) {
        // The outcome of ROLLBACK is ignored, so the caller gets the error that stopped the
        // builder and not a later one.
        SqlStatement::exec(db, u"ROLLBACK"_s);
        if (error)
            *error = builder.error();
        return false;
    }
    if (!SqlStatement::exec(db, u"COMMIT"_s, {}, &failure)) {
        if (error)
            *error = failure;
        return false;
    }
    return true;
}

// The values are bound in the order of the question marks: the two machine identifiers, the user
// number, the customer code. An unknown code makes the subquery NULL, which matches no row.
bool DemoGenerator::bindUserToMachine(sqlite3 *db,
                                      const QString &customerCode,
                                      int userNumber,
                                      const Platform::IMachineIdentity &machine,
                                      QString *error)
{
    QString failure;
    if (!SqlStatement::exec(db,
                            u"UPDATE TVK_B2BUSERS SET MAC = ?, HDDSERIAL = ? "
                            "WHERE SIRANO = ? AND CARIID = (SELECT ID FROM CARI WHERE KOD = ?)"_s,
                            {machine.processorId(), machine.volumeSerial(), userNumber, customerCode},
                            &failure)) {
        if (error)
            *error = failure;
        return false;
    }
    // An UPDATE that matches nothing is no error to SQLite, so the row count has to tell. It
    // counts matched rows even if their values stay the same, so binding the same machine again
    // succeeds.
    if (sqlite3_changes(db) == 0) {
        if (error)
            *error = u"%1 carisinin %2 numaralı kullanıcısı bulunamadı."_s.arg(customerCode)
                         .arg(userNumber);
        return false;
    }
    return true;
}

// The page cache every connection to the demo ERP starts with (kept in the file): searches of a
// large catalogue then read the index from memory instead of asking the file system each time.
constexpr int ConnectionCachePages = 20000;

bool createDemoDatabase(const QString &path,
                        const DemoGenerator::Options &options,
                        QString *error,
                        DemoGenerator::Summary *summary)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    const QFileInfo target(path);
    if (target.exists() && !options.replaceExisting)
        return fail(u"%1 zaten var; üzerine yazmak için --force verin."_s.arg(path));
    if (options.products < 1)
        return fail(u"Ürün sayısı en az 1 olmalıdır."_s);
    if (!QDir().mkpath(target.absolutePath()))
        return fail(u"%1 klasörü oluşturulamadı."_s.arg(target.absolutePath()));

    // Built beside the target and moved in when complete: no half-built ERP is ever found.
    const QString building = target.absoluteFilePath() + u".building-"_s
                             + QString::number(QCoreApplication::applicationPid());
    // Clears a file left by an earlier run with the same process number; otherwise SQLite would
    // open it with its old tables.
    QFile::remove(building);
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(building.toUtf8().constData(),
                        &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr)
        != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails. The message is read from it
        // before the close, which must follow in either case.
        const QString text = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return fail(text);
    }
    Data::Dialect::registerSqliteFunctions(db);
    QString failure;
    // With the journal off SQLite cannot roll back, which is acceptable only because a failed
    // build is deleted as a whole. The negative cache size is in KiB: 262144 KiB are 256 MiB. The
    // && chain stops at the first failure, so `failure` holds its text.
    bool ok = SqlStatement::exec(db, u"PRAGMA journal_mode = OFF"_s, {}, &failure)
              && SqlStatement::exec(db, u"PRAGMA synchronous = OFF"_s, {}, &failure)
              && SqlStatement::exec(db, u"PRAGMA cache_size = -262144"_s, {}, &failure)
              && SqlStatement::exec(db, u"PRAGMA temp_store = MEMORY"_s, {}, &failure)
              && Schema::createTables(db, &failure);
    DemoGenerator generator(options);
    ok = ok && generator.generate(db, &failure);
    // The search index over the finished catalogue, and the planner's statistics.
    ok = ok && Schema::createSearchIndex(db, &failure)
         && SqlStatement::exec(db, u"ANALYZE"_s, {}, &failure)
         && SqlStatement::exec(db,
                               u"PRAGMA default_cache_size = %1"_s.arg(ConnectionCachePages),
                               {},
                               &failure)
         && SqlStatement::exec(db, u"PRAGMA journal_mode = DELETE"_s, {}, &failure);
    // Closed before the file is moved or deleted, on success and failure alike: Windows refuses
    // both while it is open.
    sqlite3_close(db);
    if (!ok) {
        QFile::remove(building);
        return fail(failure);
    }
    // QFile::rename() does not overwrite, so the old database has to go first. It stays in place
    // until the new one is complete.
    if (target.exists() && !QFile::remove(target.absoluteFilePath())) {
        QFile::remove(building);
        return fail(u"%1 silinemedi."_s.arg(path));
    }
    if (!QFile::rename(building, target.absoluteFilePath())) {
        QFile::remove(building);
        return fail(u"%1 yazılamadı."_s.arg(path));
    }
    if (summary)
        *summary = generator.summary();
    return true;
}

} // namespace DevDb
