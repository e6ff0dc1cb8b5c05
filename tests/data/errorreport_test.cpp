// Opening or executing a dataset where a failure only needs the error box.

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
    std::function<bool(Dataset &, Common::Dialogs &)> run;
    bool ok;
};

class OpenOrReport : public ::testing::TestWithParam<ReportCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString file = m_dir.filePath(u"erp.sqlite"_s);
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE CARI (ID INTEGER, KOD VARCHAR(3) CHECK (length(KOD) <= 3))",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        m_dm.setSqliteConnection(u"Data Source="_s + file);
        ASSERT_TRUE(m_dm.open());
    }

    QTemporaryDir m_dir;
    Data::TDM m_dm;
    ScriptedDialogs m_dialogs;
};

TEST_P(OpenOrReport, ShowsTheDatasetsOwnErrorOnceAndOnlyOnFailure)
{
    const ReportCase &c = GetParam();
    Dataset &general = *m_dm.General;
    general.setSql(QString::fromUtf8(c.sql));
    EXPECT_EQ(c.run(general, m_dialogs), c.ok);
    if (c.ok) {
        EXPECT_TRUE(m_dialogs.shown().isEmpty());
    } else {
        ASSERT_FALSE(general.lastError().text.isEmpty());
        EXPECT_EQ(m_dialogs.errors(), QStringList{general.lastError().text});
        EXPECT_EQ(m_dialogs.shown().size(), 1);
    }
}

const auto Open = [](Dataset &dataset, Common::Dialogs &dialogs) { return Data::openOrReport(dataset, dialogs); };
const auto Execute = [](Dataset &dataset, Common::Dialogs &dialogs) {
    return Data::executeOrReport(dataset, dialogs);
};

INSTANTIATE_TEST_SUITE_P(
    Datasets, OpenOrReport,
    ::testing::Values(ReportCase{"open_succeeds", "SELECT * FROM CARI", Open, true},
                      ReportCase{"open_of_a_missing_table", "SELECT * FROM CARIX", Open, false},
                      ReportCase{"execute_succeeds", "INSERT INTO CARI VALUES (1, 'A')", Execute, true},
                      ReportCase{"execute_refused_by_the_database", "INSERT INTO CARI VALUES (1, 'ABCD')", Execute,
                                 false},
                      ReportCase{"execute_with_a_placeholder_without_value", "DELETE FROM CARI WHERE ID=:ID",
                                 Execute, false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
