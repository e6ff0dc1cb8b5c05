/*
 * Runs the data module against a small SQLite file that each fixture test builds afresh in its own
 * temporary directory. The fixture creates the tables through the plain sqlite3 API, hands the
 * file to a TDM by connection string and opens it; the tests then set a statement and its
 * parameters on a Dataset, open or execute it, and read fields, rows or the error. Parameterised
 * suites reuse that fixture for placeholder checks and lock time-outs, where a helper thread holds
 * the file's write lock. The last tests cover which SQL states count as a lost connection and how
 * a closed one comes back.
 */
#include "data/odbc.h"
#include "data/sqliterunner.h"
#include "data/tdm.h"
#include "data/transaction.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

using namespace Qt::StringLiterals;
using Data::Backend;
using Data::Dataset;
using Data::TDM;

namespace {

// Only the data source varies, so two calls with the same file give equal strings. The test of an
// equal connection string depends on that.
QString connectionStringFor(const QString &file)
{
    return u"Provider=SQLOLEDB.1;Password=;Persist Security Info=True;User ID=;Initial Catalog=;Data Source="_s
           + file + u";"_s;
}

} // namespace

// A small ERP file with a customer, his monthly totals and a table with an identity key.
class SmallErp : public ::testing::Test
{
protected:
    // A failed ASSERT here returns at once, and GoogleTest then skips the test body, so the tests
    // may take an open connection for granted.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_file = m_dir.filePath(u"erp.sqlite"_s);
        sqlite3 *db = nullptr;
        // sqlite3_open creates the file. The module itself refuses a file that does not exist, so
        // it has to be made here first.
        ASSERT_EQ(sqlite3_open(m_file.toUtf8().constData(), &db), SQLITE_OK);
        // Tests count on these values: customer 8 has a null date and discount, and the monthly
        // row gives 1500.25 - 265.75 = 1234.5. NOTLAR needs its CHECK because SQLite does not
        // enforce the length in VARCHAR(10) by itself.
        for (const char *sql :
             {"CREATE TABLE CARI (ID INTEGER PRIMARY KEY, KOD VARCHAR(25), ADI VARCHAR(100), "
              "KAYITTARIHI DATETIME, ISKONTO FLOAT)",
              "INSERT INTO CARI VALUES (7, '120.01.001', 'ÖZ ŞAFAK OTO', '2026-03-01 10:20:30', "
              "5.5)",
              "INSERT INTO CARI VALUES (8, '120.01.002', 'YILDIZ OTO', NULL, NULL)",
              "CREATE TABLE CARI_AYLIK (KARTID INTEGER, AY INTEGER, YIL INTEGER, BORC_TUTAR MONEY, "
              "ALACAK_TUTAR MONEY)",
              "INSERT INTO CARI_AYLIK VALUES (7, 0, 0, 1500.25, 265.75)",
              "CREATE TABLE NOTLAR (ID INTEGER PRIMARY KEY AUTOINCREMENT, METIN VARCHAR(10) CHECK "
              "(length(METIN) <= 10))"}) {
            ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        }
        sqlite3_close(db);
        // Setting the string does not connect yet; open() does that, and reports a failure through
        // lastError().
        m_dm.setSqliteConnection(connectionStringFor(m_file));
        ASSERT_TRUE(m_dm.open()) << m_dm.lastError().text.toStdString();
    }

    // Order matters, since members are destroyed from the last to the first: the dataset goes
    // before the module it refers to, and the module before the directory that holds its file.
    QTemporaryDir m_dir;
    QString m_file;
    TDM m_dm;
    // A dataset of the test's own, over the module's connection.
    Dataset m_scratch{m_dm, u"Scratch"_s, Dataset::Kind::Query};
};

TEST_F(SmallErp, QueryFollowsTheConventionAndReadsFieldsByName)
{
    Dataset &cari = *m_dm.Cari;
    cari.close();
    cari.setSql(u"Select * from CARI where KOD=:CODE"_s);
    // The name is given without its colon here. Other tests pass ":K" and "@METIN", so a leading
    // marker is accepted as well.
    cari.setParam(u"CODE"_s, u"120.01.001"_s);
    ASSERT_TRUE(cari.open()) << cari.lastError().text.toStdString();
    ASSERT_EQ(cari.recordCount(), 1);
    // The column is declared as ID, so the lookup by name ignores case.
    EXPECT_EQ(cari.fieldByName(u"id"_s), QVariant(7));
    // The declared column type decides the type of the variant: INTEGER gives an Int, and the text
    // stored under DATETIME comes back as a QDateTime.
    EXPECT_EQ(cari.fieldByName(u"ID"_s).typeId(), QMetaType::Int);
    EXPECT_EQ(cari.fieldByName(u"ADI"_s).toString(), u"ÖZ ŞAFAK OTO"_s);
    EXPECT_EQ(cari.fieldByName(u"KAYITTARIHI"_s).toDateTime(),
              QDateTime(QDate(2026, 3, 1), QTime(10, 20, 30)));
    EXPECT_DOUBLE_EQ(cari.fieldByName(u"ISKONTO"_s).toDouble(), 5.5);
    // An unknown name gives an invalid variant, not an error, so a misspelt field shows up only if
    // the caller checks for it.
    EXPECT_FALSE(cari.fieldByName(u"NOSUCHFIELD"_s).isValid());
}

TEST_F(SmallErp, ReopenedWithAnotherStatementKeepsNoFieldsOfTheFormer)
{
    Dataset &general = m_scratch;
    general.setSql(u"SELECT * FROM CARI"_s);
    ASSERT_TRUE(general.open());
    EXPECT_TRUE(general.hasField(u"ADI"_s));
    EXPECT_EQ(general.columnCount(), 5);

    general.close();
    // The second result has a single unnamed count column. If fields of the first statement
    // survived, ADI would still be found and the list would be longer than one.
    general.setSql(u"SELECT COUNT(*) FROM CARI WHERE KOD LIKE :K"_s);
    general.setParam(u":K"_s, u"120.%"_s);
    ASSERT_TRUE(general.open());
    EXPECT_FALSE(general.hasField(u"ADI"_s));
    EXPECT_EQ(general.fieldNames().size(), 1);
    // Both customer codes begin with "120.", so the pattern matches two rows.
    EXPECT_EQ(general.field(0), QVariant(2)); // a count is read by position
}

TEST_F(SmallErp, ReopeningReplacesTheRowsAtOnceAndAFailureLeavesNone)
{
    Dataset &general = m_scratch;
    const QString above = u"SELECT * FROM CARI WHERE ID >= :FROM"_s;
    general.setSql(above);
    // From 7 on there are two customers, from 8 on just one, so the row count tells which run the
    // rows belong to.
    general.setParam(u"FROM"_s, 7);
    ASSERT_TRUE(general.open());
    ASSERT_EQ(general.recordCount(), 2);

    // A view bound to it goes from the old rows to the new in one reset, never through none.
    QList<int> rowsAtReset;
    // The lambda writes to a local list while the dataset outlives this test body. As the
    // connection's context, this object is destroyed before the list and cuts the connection in
    // time.
    QObject context;
    QObject::connect(&general, &QAbstractItemModel::modelReset, &context, [&] {
        rowsAtReset.append(general.rowCount());
    });
    // Setting the same text again must not close the dataset, or a bound view would be emptied
    // before the new rows arrive.
    general.setSql(above);
    EXPECT_EQ(general.recordCount(), 2) << "the same statement keeps its rows until it runs";
    general.setParam(u"FROM"_s, 8);
    ASSERT_TRUE(general.open());
    // A single entry means a single reset, and its value 1 means the new row was already in place
    // when the signal came. A close followed by an open would add an entry of 0.
    EXPECT_EQ(rowsAtReset, QList<int>{1});

    // The run fails: no row of the former run is left to be taken for this one's.
    sqlite3 *other = nullptr;
    // A second connection renames the table behind the module's back, so that the unchanged
    // statement fails when it is run again.
    ASSERT_EQ(sqlite3_open(m_file.toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "ALTER TABLE CARI RENAME TO CARI_ESKI", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    EXPECT_FALSE(general.open());
    EXPECT_FALSE(general.isOpen());
    EXPECT_EQ(general.recordCount(), 0);

    // Another statement closes at once.
    general.setSql(u"SELECT * FROM CARI_ESKI"_s);
    ASSERT_TRUE(general.open());
    // Clears what the earlier runs recorded, so that the next check sees only the reset caused by
    // setSql.
    rowsAtReset.clear();
    // A different text makes the old rows meaningless, so they go in one reset to zero rows,
    // without waiting for open().
    general.setSql(u"SELECT ID FROM CARI_ESKI"_s);
    EXPECT_EQ(rowsAtReset, QList<int>{0});
    EXPECT_FALSE(general.isOpen());
}

TEST_F(SmallErp, NullsKeepTheirColumnType)
{
    Dataset &general = m_scratch;
    general.setSql(u"SELECT * FROM CARI WHERE ID=:ID"_s);
    general.setParam(u"ID"_s, 8);
    ASSERT_TRUE(general.open());
    const QVariant date = general.fieldByName(u"KAYITTARIHI"_s);
    EXPECT_TRUE(date.isNull());
    // A null in SQLite has no type of its own, so the type must come from the column's
    // declaration. Callers can then still tell a missing date from a missing number.
    EXPECT_EQ(date.typeId(), QMetaType::QDateTime);
}

TEST_F(SmallErp, InsertBatchReturnsTheNewKeyAndDatesBindAsDateTimes)
{
    Dataset &general = m_scratch;
    // The batch returns a row, hence open() and not execute(). SCOPE_IDENTITY() is no built-in
    // function of SQLite, so the module has to make it work and to deliver the result of the
    // second statement.
    general.setSql(u"INSERT INTO NOTLAR (METIN) VALUES (:M); SELECT SCOPE_IDENTITY()"_s);
    general.setParam(u"M"_s, u"ilk"_s);
    ASSERT_TRUE(general.open());
    EXPECT_EQ(general.field(0), QVariant(1));
    // The statement stays set between runs; replacing the value and opening again inserts a second
    // note, whose key is 2.
    general.setParam(u"M"_s, u"ikinci"_s);
    ASSERT_TRUE(general.open());
    EXPECT_EQ(general.field(0), QVariant(2));
}

TEST_F(SmallErp, TheDatabaseRefusesAnOverlongTextAndTheErrorIsReported)
{
    Dataset &general = m_scratch;
    general.setSql(u"INSERT INTO NOTLAR (METIN) VALUES (:M)"_s);
    // Eleven characters with the spaces, one more than the CHECK on METIN allows.
    general.setParam(u"M"_s, u"on bir harf"_s);
    EXPECT_FALSE(general.execute());
    EXPECT_FALSE(general.lastError().text.isEmpty());
}

TEST_F(SmallErp, CalculatedTotalIsDebitMinusCredit)
{
    // The table has no TOTAL column. The dataset calculates it for the rows it reads, and it can
    // then be found by name and has a header like a stored column.
    Dataset &aylik = *m_dm.CariAylik;
    aylik.close();
    aylik.setSql(u"SELECT * FROM CARI_AYLIK WHERE AY=0 AND YIL=0 AND KARTID=:CARIID"_s);
    aylik.setParam(u"CARIID"_s, 7);
    ASSERT_TRUE(aylik.open());
    EXPECT_DOUBLE_EQ(aylik.fieldByName(u"TOTAL"_s).toDouble(), 1234.5);
    EXPECT_EQ(aylik.headerData(aylik.fieldIndex(u"TOTAL"_s), Qt::Horizontal, Qt::DisplayRole),
              QVariant(u"TOTAL"_s));
}

TEST_F(SmallErp, AnEqualConnectionStringLeavesConnectionAndDatasetsAlone)
{
    Dataset &cari = *m_dm.Cari;
    cari.setSql(u"SELECT * FROM CARI"_s);
    ASSERT_TRUE(cari.open());
    // The return value tells whether the connection string changed. False means that nothing was
    // touched, so the open dataset keeps its rows.
    EXPECT_FALSE(m_dm.setSqliteConnection(connectionStringFor(m_file)));
    EXPECT_TRUE(m_dm.isConnected());
    EXPECT_TRUE(cari.isOpen());

    // A changed string closes the connection and the datasets opened over it, but does not connect
    // to the new file.
    EXPECT_TRUE(m_dm.setSqliteConnection(connectionStringFor(m_file + u"x"_s)));
    EXPECT_FALSE(m_dm.isConnected());
    EXPECT_FALSE(cari.isOpen());
    EXPECT_FALSE(m_dm.open()); // missing file: refused, not created
    EXPECT_FALSE(QFile::exists(m_file + u"x"_s));
}

TEST_F(SmallErp, ProcedureDatasetCallsTheStandInWithNamedParameters)
{
    m_dm.standIns()
        .add(u"NOT_EKLE;1"_s,
             [](sqlite3 *db,
                const Data::ProcedureCall &call,
                Data::ResultSet &result,
                Common::Error &error) {
                 if (Data::SqliteRunner::exec(db,
                                              u"INSERT INTO NOTLAR (METIN) VALUES (?)"_s,
                                              {call.value(u"METIN"_s)},
                                              &error)
                     < 0)
                     return false;
                 // Reads the key on the same handle right after the insert, before another insert
                 // can change it. The output is stored without the @ and read back that way below.
                 result.outputs
                     .insert(u"RETURNID"_s,
                             Data::SqliteRunner::query(db, u"SELECT SCOPE_IDENTITY()"_s).at(0, 0));
                 return true;
             });
    Dataset procedure(m_dm, u"P"_s, Dataset::Kind::Procedure, u"NOT_EKLE;1"_s);
    procedure.setParam(u"@METIN"_s, u"not"_s);
    // Outputs are declared with their type before the call; the value is available from
    // outputParam() once execute() has succeeded.
    procedure.declareOutput(u"@RETURNID"_s, QMetaType::Int);
    ASSERT_TRUE(procedure.execute()) << procedure.lastError().text.toStdString();
    EXPECT_EQ(procedure.outputParam(u"RETURNID"_s), QVariant(1));

    Dataset missing(m_dm, u"M"_s, Dataset::Kind::Procedure, u"YOK;1"_s);
    EXPECT_FALSE(missing.execute());
}

// A write guarded by a Transaction is whole: kept only when committed, gone when the guard goes
// out of scope first, and the connection is free for the next one either way.
TEST_F(SmallErp, ATransactionKeepsOnlyWhatWasCommitted)
{
    // Reads the notes in key order through the module itself, so it also shows that the connection
    // still works after each transaction.
    auto notes = [this] {
        Data::ResultSet rows;
        Common::Error error;
        EXPECT_TRUE(m_dm.run(u"SELECT METIN FROM NOTLAR ORDER BY ID"_s, {}, rows, error));
        QStringList texts;
        for (int row = 0; row < rows.rowCount(); ++row)
            texts << rows.at(row, 0).toString();
        return texts;
    };
    auto insert = [this](const QString &text) {
        Data::ResultSet none;
        Common::Error error;
        return m_dm.run(u"INSERT INTO NOTLAR (METIN) VALUES (:M)"_s, {{u"M"_s, text}}, none, error);
    };
    Common::Error error;
    {
        // The constructor begins the transaction and puts a failure into error, so isActive() has
        // to be checked before writing. The braces matter too: the destructor at their end rolls
        // back what was not committed.
        Data::Transaction transaction(m_dm, error);
        ASSERT_TRUE(transaction.isActive()) << error.text.toStdString();
        ASSERT_TRUE(m_dm.inTransaction());
        EXPECT_TRUE(insert(u"dropped"_s));
        // Left without commit, as an early return leaves it.
    }
    EXPECT_FALSE(m_dm.inTransaction());
    EXPECT_TRUE(notes().isEmpty());
    {
        Data::Transaction transaction(m_dm, error);
        EXPECT_TRUE(insert(u"kept"_s));
        EXPECT_TRUE(transaction.commit(error)) << error.text.toStdString();
        EXPECT_FALSE(transaction.isActive());
    }
    EXPECT_EQ(notes(), QStringList{u"kept"_s});
    {
        Data::Transaction transaction(m_dm, error);
        // This insert succeeds, yet it is lost with the rollback below; the next one breaks the
        // ten-character limit. Once rolled back, the guard is finished and a later commit()
        // reports failure.
        EXPECT_TRUE(insert(u"one"_s));
        EXPECT_FALSE(insert(u"far too long for it"_s));
        transaction.rollback(error);
        EXPECT_FALSE(m_dm.inTransaction());
        EXPECT_FALSE(transaction.commit(error));
    }
    EXPECT_EQ(notes(), QStringList{u"kept"_s});
    {
        // The second guard is refused with an error of its own. It is also destroyed first, and
        // must not end the transaction of the outer guard, which is rolled back after it.
        Data::Transaction outer(m_dm, error);
        Common::Error nested;
        Data::Transaction inner(m_dm, nested);
        EXPECT_FALSE(inner.isActive()) << "one transaction at a time";
        EXPECT_FALSE(nested.text.isEmpty());
        EXPECT_TRUE(m_dm.inTransaction()) << "the refused one leaves the first alone";
    }
    EXPECT_FALSE(m_dm.inTransaction());
}

TEST(DataModule, OpeningBeforeTheConnectionIsMadeFails)
{
    // No connection string was set, so there is nothing to connect to. Opening must fail with an
    // error text and not pretend to give an empty result.
    TDM dm;
    EXPECT_FALSE(dm.isConnected());
    dm.Cari->setSql(u"SELECT 1"_s);
    EXPECT_FALSE(dm.Cari->open());
    EXPECT_FALSE(dm.Cari->lastError().text.isEmpty());
}

// --- parameters ---------------------------------------------------------------------------------

struct ParameterCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char *name;
    const char *sql;
    QList<QPair<QString, QVariant>> params;
    // Whether execute() is expected to succeed; the number of customers left unchanged follows
    // from it.
    bool runs;
};

// SmallErp already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class StatementParameters : public SmallErp, public ::testing::WithParamInterface<ParameterCase>
{};

TEST_P(StatementParameters, EveryPlaceholderHasAValueAndCommentsHideNothing)
{
    const ParameterCase &c = GetParam();
    Dataset &general = m_scratch;
    general.close();
    general.setSql(QString::fromUtf8(c.sql));
    for (const auto &[name, value] : c.params)
        general.setParam(name, value);
    EXPECT_EQ(general.execute(), c.runs) << general.lastError().text.toStdString();
    if (!c.runs) {
        EXPECT_FALSE(general.lastError().text.isEmpty());
    }

    // Nothing was written by a refused statement, and no text hidden in a comment ran.
    Dataset &check = *m_dm.Cari;
    check.setSql(u"SELECT COUNT(*) FROM CARI WHERE ADI <> 'X'"_s);
    ASSERT_TRUE(check.open());
    // Counts the customers not renamed to X. Of two customers, a statement that runs changes one
    // and leaves 1; a refused one leaves 2. Had a DELETE from a comment run, the count would be 0.
    EXPECT_EQ(check.field(0), QVariant(c.runs ? 1 : 2));
}

// Placeholders and values must match both ways: a value too many is refused just like one too few.
// Text in comments and in quoted strings, such as 'a:b', holds no placeholders. The nested comment
// matters because SQL Server nests block comments while SQLite ends them at the first closing
// mark, which would leave the DELETE as live text.
INSTANTIATE_TEST_SUITE_P(
    Statements,
    StatementParameters,
    ::testing::Values(
        ParameterCase{"placeholder_without_value", "UPDATE CARI SET ADI='X' WHERE ID=:ID", {}, false},
        ParameterCase{"value_without_placeholder",
                      "UPDATE CARI SET ADI='X' WHERE ID=7",
                      {{u"ID"_s, 7}},
                      false},
        ParameterCase{"misspelt_name", "UPDATE CARI SET ADI='X' WHERE ID=:ID", {{u"DI"_s, 7}}, false},
        ParameterCase{"bare_question_mark", "UPDATE CARI SET ADI='X' WHERE ID=?", {}, false},
        ParameterCase{"one_of_two_placeholders_without_value",
                      "UPDATE CARI SET ADI='X' WHERE ID=:ID AND KOD=:KOD",
                      {{u"ID"_s, 7}},
                      false},
        ParameterCase{"placeholder_in_a_line_comment_needs_no_value",
                      "UPDATE CARI SET ADI='X' WHERE ID=:ID -- and KOD=:KOD",
                      {{u"ID"_s, 7}},
                      true},
        ParameterCase{"placeholder_in_a_block_comment_needs_no_value",
                      "UPDATE CARI /* SET KOD=:KOD */ SET ADI='X' WHERE ID=:ID",
                      {{u"ID"_s, 7}},
                      true},
        ParameterCase{"colon_in_a_bracketed_name",
                      "UPDATE CARI SET [ADI]='X' WHERE ID=:ID AND 'a:b'<>[KOD]",
                      {{u"ID"_s, 7}},
                      true},
        ParameterCase{"semicolon_in_a_line_comment_ends_nothing",
                      "UPDATE CARI SET ADI='X' WHERE ID=:ID -- ; DELETE FROM CARI",
                      {{u"ID"_s, 7}},
                      true},
        ParameterCase{"semicolon_in_a_block_comment_ends_nothing",
                      "UPDATE CARI SET ADI='X' WHERE ID=:ID /* ; DELETE FROM CARI */",
                      {{u"ID"_s, 7}},
                      true},
        ParameterCase{"nested_block_comment",
                      "UPDATE CARI SET ADI='X' WHERE ID=:ID /* a /* b */ ; DELETE FROM CARI */",
                      {{u"ID"_s, 7}},
                      true}),
    [](const auto &info) { return std::string(info.param.name); });

// --- time-outs ----------------------------------------------------------------------------------

TEST(DataModule, DatasetsKnownToRunLongHaveTheirOwnTimeOut)
{
    using namespace std::chrono_literals;
    TDM dm;
    for (Dataset *dataset : dm.datasets()) {
        // The pointers identify the three exceptions; every other dataset of the module must have
        // the default of 30 seconds. A new dataset with its own time-out therefore needs an entry
        // here.
        const std::chrono::seconds expected = dataset == dm.categorysearch ? 50000s
                                              : dataset == dm.logintime    ? 500s
                                              : dataset == dm.Cari_Fis_Brd ? 5000s
                                                                           : 30s;
        EXPECT_EQ(dataset->commandTimeout(), expected) << dataset->name().toStdString();
    }
}

// A second connection to the ERP file that holds its write lock for a while, or until released.
class WriteLock
{
public:
    // The connection is opened, used and closed on the helper thread, so the lock belongs to a
    // connection independent of the module's and ends while the test thread is still waiting
    // inside execute().
    WriteLock(const QString &file, std::chrono::milliseconds holdFor)
        : m_thread([this, file, holdFor] {
            sqlite3 *db = nullptr;
            sqlite3_open(file.toUtf8().constData(), &db);
            const bool locked = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr)
                                == SQLITE_OK;
            std::unique_lock lock(m_mutex);
            m_locked = locked ? 1 : -1;
            m_changed.notify_all();
            // Waiting gives the mutex back, so waitLocked() and release() can go on. The predicate
            // also covers a release that came before the wait began, and wake-ups without cause.
            m_changed.wait_for(lock, holdFor, [this] { return m_released; });
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        })
    {}
    ~WriteLock()
    {
        // Ends the hold early, so a case whose statement gave up after 1 second does not sit out
        // the full 3. The join is required, as destroying a thread that is still joinable ends the
        // program.
        release();
        m_thread.join();
    }
    // Must be called before the statement under test, which might otherwise run before the lock is
    // taken. Returns false if the lock could not be had.
    bool waitLocked()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_locked != 0; });
        return m_locked > 0;
    }
    void release()
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // 0 until the thread has tried, then 1 if it holds the lock or -1 if it failed. Guarded by
    // m_mutex, like m_released.
    int m_locked = 0;
    bool m_released = false;
    // Declared last because the thread starts during construction and uses the mutex, the
    // condition and both flags, which must exist by then.
    std::thread m_thread;
};

struct LockCase
{
    const char *name;
    bool procedure;
    std::optional<std::chrono::seconds> timeout; // the dataset's own; none: the default
    std::chrono::milliseconds lockHeld;
    bool runs;
};

class LockedErp : public SmallErp, public ::testing::WithParamInterface<LockCase>
{
protected:
    void SetUp() override
    {
        SmallErp::SetUp();
        m_dm.standIns()
            .add(u"NOT_EKLE;1"_s,
                 [](sqlite3 *db,
                    const Data::ProcedureCall &call,
                    Data::ResultSet &,
                    Common::Error &error) {
                     return Data::SqliteRunner::exec(db,
                                                     u"INSERT INTO NOTLAR (METIN) VALUES (?)"_s,
                                                     {call.value(u"METIN"_s)},
                                                     &error)
                            >= 0;
                 });
    }
};

TEST_P(LockedErp, AStatementWaitsForALockOnlyAsLongAsItsTimeOut)
{
    const LockCase &c = GetParam();
    Dataset query(m_dm, u"Q"_s, Dataset::Kind::Query);
    query.setSql(u"INSERT INTO NOTLAR (METIN) VALUES (:M)"_s);
    query.setParam(u"M"_s, u"not"_s);
    Dataset procedure(m_dm, u"P"_s, Dataset::Kind::Procedure, u"NOT_EKLE;1"_s);
    procedure.setParam(u"@METIN"_s, u"not"_s);
    // Both datasets are prepared but just one is executed, so the table ends up with one note or
    // none.
    Dataset &dataset = c.procedure ? procedure : query;
    if (c.timeout)
        dataset.setCommandTimeout(*c.timeout);

    bool ran = false;
    {
        // The lock lives only within these braces. It has to be gone before the notes are counted
        // below, or the count would meet the lock too.
        WriteLock lock(m_file, c.lockHeld);
        ASSERT_TRUE(lock.waitLocked());
        ran = dataset.execute();
    }
    EXPECT_EQ(ran, c.runs) << dataset.lastError().text.toStdString();
    if (!c.runs) {
        EXPECT_FALSE(dataset.lastError().text.isEmpty());
    }

    Dataset &count = m_scratch;
    count.setSql(u"SELECT COUNT(*) FROM NOTLAR"_s);
    ASSERT_TRUE(count.open());
    EXPECT_EQ(count.field(0), QVariant(c.runs ? 1 : 0));
}

using namespace std::chrono_literals;

// The default of 30 seconds outlasts both locks, so a 1500 ms lock is waited out, while 1 second
// against 3000 ms must fail. Statement and procedure are both tried, since each has to respect the
// dataset's time-out.
INSTANTIATE_TEST_SUITE_P(
    TimeOuts,
    LockedErp,
    ::testing::Values(
        // Without its own time-out the statement would wait the lock out and succeed.
        LockCase{"query_gives_up_when_its_time_out_ends_first", false, 1s, 3000ms, false},
        LockCase{"procedure_gives_up_when_its_time_out_ends_first", true, 1s, 3000ms, false},
        LockCase{"query_waits_out_a_shorter_lock", false, std::nullopt, 1500ms, true},
        LockCase{"procedure_waits_out_a_shorter_lock", true, std::nullopt, 1500ms, true}),
    [](const auto &info) { return std::string(info.param.name); });

// --- lost connection ----------------------------------------------------------------------------

struct SqlStateCase
{
    const char *state;
    bool lost;
};

class LostLink : public ::testing::TestWithParam<SqlStateCase>
{};

TEST_P(LostLink, OnlyConnectionExceptionsCloseTheConnection)
{
    // The class 08 decides, but only in a complete state: "08S01" counts as lost while the bare
    // "08" does not. A time-out such as HYT00 must leave the connection open.
    EXPECT_EQ(Data::isConnectionFailure(QString::fromLatin1(GetParam().state)), GetParam().lost);
}

INSTANTIATE_TEST_SUITE_P(
    SqlStates,
    LostLink,
    ::testing::Values(SqlStateCase{"08S01", true},  // communication link failure
                      SqlStateCase{"08001", true},  // unable to connect
                      SqlStateCase{"08003", true},  // connection not open
                      SqlStateCase{"08007", true},  // failure during a transaction
                      SqlStateCase{"HYT00", false}, // time-out: the link is fine
                      SqlStateCase{"42000", false}, // syntax or access
                      SqlStateCase{"23000", false}, // constraint
                      SqlStateCase{"01000", false}, // warning
                      SqlStateCase{"08", false},
                      SqlStateCase{"", false}),
    [](const auto &info) {
        const std::string state = info.param.state;
        return state.empty() ? std::string("none") : "state_" + state;
    });

TEST_F(SmallErp, AClosedConnectionOpensAgainForTheNextStatement)
{
    Dataset &cari = *m_dm.Cari;
    cari.setSql(u"SELECT * FROM CARI"_s);
    ASSERT_TRUE(cari.open());
    m_dm.close(); // as after a lost link
    EXPECT_FALSE(cari.isOpen());
    EXPECT_FALSE(m_dm.isConnected());

    // The dataset connects again by itself, without a call to m_dm.open(). That works because
    // close() keeps the connection string and the dataset its statement.
    ASSERT_TRUE(cari.open()) << cari.lastError().text.toStdString();
    EXPECT_EQ(cari.recordCount(), 2);
    EXPECT_TRUE(m_dm.isConnected());
}
