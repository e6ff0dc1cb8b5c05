// Opening or executing a dataset, or running a one-off statement, where a failure only needs the
// error box.

#include "data/errorreport.h"
#include "data/tdm.h"
#include "support/scripteddialogs.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

using namespace Qt::StringLiterals;
using Data::Dataset;

namespace {

struct ReportCase
{
    const char *name;
    const char *sql;
    // The call under test, wrapped so that all the ways of running a statement share one test
    // body. It returns what the wrapped function returned.
    std::function<bool(Data::TDM &, Dataset &, Common::Dialogs &)> run;
    bool ok;
};

class OpenOrReport : public ::testing::TestWithParam<ReportCase>
{
protected:
    // The table is made through a handle of its own, which is closed before the data module opens
    // the same file.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString file = m_dir.filePath(u"erp.sqlite"_s);
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
        // SQLite does not enforce the length in VARCHAR(3), so the CHECK is what makes the
        // database refuse a longer KOD.
        ASSERT_EQ(
            sqlite3_exec(db,
                         "CREATE TABLE CARI (ID INTEGER, KOD VARCHAR(3) CHECK (length(KOD) <= 3))",
                         nullptr,
                         nullptr,
                         nullptr),
            SQLITE_OK);
        sqlite3_close(db);
        m_dm.setSqliteConnection(u"Data Source="_s + file);
        ASSERT_TRUE(m_dm.open());
    }

    QTemporaryDir m_dir;
    Data::TDM m_dm;
    // Declared after m_dm because it is built from it; members are destroyed in reverse order, so
    // the dataset goes first.
    Dataset m_dataset{m_dm, u"Scratch"_s, Dataset::Kind::Query};
    ScriptedDialogs m_dialogs;
};

TEST_P(OpenOrReport, ShowsTheDatasetsOwnErrorOnceAndOnlyOnFailure)
{
    const ReportCase &c = GetParam();
    m_dataset.setSql(QString::fromUtf8(c.sql));
    EXPECT_EQ(c.run(m_dm, m_dataset, m_dialogs), c.ok);
    if (c.ok) {
        EXPECT_TRUE(m_dialogs.shown().isEmpty());
    } else {
        // One dialog in total and one error among them means that the error box was the only thing
        // shown.
        EXPECT_EQ(m_dialogs.shown().size(), 1);
        ASSERT_EQ(m_dialogs.errors().size(), 1);
        EXPECT_FALSE(m_dialogs.errors().constFirst().isEmpty());
        // A dataset's own error is the one shown.
        if (!m_dataset.lastError().text.isEmpty()) {
            // The cases that run without a dataset leave its lastError empty and skip this
            // comparison; for them the box only has to hold some text.
            EXPECT_EQ(m_dialogs.errors(), QStringList{m_dataset.lastError().text});
        }
    }
}

const auto Open = [](Data::TDM &, Dataset &dataset, Common::Dialogs &dialogs) {
    return Data::openOrReport(dataset, dialogs);
};
const auto Execute = [](Data::TDM &, Dataset &dataset, Common::Dialogs &dialogs) {
    return Data::executeOrReport(dataset, dialogs);
};
// The same statement, run once on the data module without a dataset.
const auto Run = [](Data::TDM &dm, Dataset &dataset, Common::Dialogs &dialogs) {
    // The dataset only lends its SQL text here; the rows go into this local and are not looked at.
    Data::ResultSet rows;
    return Data::runOrReport(dm, dataset.sql(), {}, rows, dialogs);
};
const auto RunCounted = [](Data::TDM &dm, Dataset &dataset, Common::Dialogs &dialogs) {
    // Starts at -1 to show that a failed run leaves the caller's number alone. The successful case
    // inserts a single row, so it must become 1.
    int changed = -1;
    const bool ok = Data::runCountedOrReport(dm, dataset.sql(), {}, changed, dialogs);
    EXPECT_EQ(changed, ok ? 1 : -1);
    return ok;
};

// 'ABCD' has four characters and breaks the CHECK, while 'A' and 'B' pass. CARIX is never created,
// so statements on it fail. The DELETE fails because nothing gives :ID a value, and that too must
// reach the error box. Each case starts from a new, empty CARI table, so their order does not
// matter.
INSTANTIATE_TEST_SUITE_P(
    Datasets,
    OpenOrReport,
    ::testing::Values(
        ReportCase{"open_succeeds", "SELECT * FROM CARI", Open, true},
        ReportCase{"open_of_a_missing_table", "SELECT * FROM CARIX", Open, false},
        ReportCase{"execute_succeeds", "INSERT INTO CARI VALUES (1, 'A')", Execute, true},
        ReportCase{"execute_refused_by_the_database",
                   "INSERT INTO CARI VALUES (1, 'ABCD')",
                   Execute,
                   false},
        ReportCase{"execute_with_a_placeholder_without_value",
                   "DELETE FROM CARI WHERE ID=:ID",
                   Execute,
                   false},
        ReportCase{"run_succeeds", "SELECT * FROM CARI", Run, true},
        ReportCase{"run_of_a_missing_table", "SELECT * FROM CARIX", Run, false},
        ReportCase{"run_counted_succeeds", "INSERT INTO CARI VALUES (2, 'B')", RunCounted, true},
        ReportCase{"run_counted_refused_by_the_database",
                   "INSERT INTO CARI VALUES (2, 'ABCD')",
                   RunCounted,
                   false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
