// Two-word product search on a 200,000-product development ERP: through the data module (the
// word search dataset, as the search window opens it) against the same statement run straight on
// the sqlite3 C API with every row stepped and every column read. The second is the floor: what is
// left above it is the data module's and the stand-in's own cost. The two run alternately.
//
// The ERP is built once into a cache file beside this program (about half a minute).

#include <data/tdm.h>
#include <devdb/democredentials.h>
#include <devdb/demogenerator.h>
#include <devdb/embeddedprocedures.h>
#include <devdb/productsearch.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "benchmarkerp.h"
#include "pairedrun.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int CatalogueSize = 200000;
constexpr int Pairs = 15;
constexpr double RatioGoal = 1.3;

struct Query
{
    const char *label;
    QStringList words;
};

// The system's own example, and a part for a vehicle.
const Query Queries[] = {
    {"CELIK_SAFT", {u"CELIK"_s, u"SAFT"_s}},
    {"AMORTISOR_CLIO", {u"AMORTISOR"_s, u"CLIO"_s}},
};

Data::TDM *dm = nullptr;
int customerId = 0;

bool openErp()
{
    // Kept to the end of the run, as the window thread's connection is.
    dm = Bench::openBenchmarkErp(CatalogueSize).release();
    if (!dm)
        return false;
    Data::ResultSet row;
    Common::Error error;
    dm->run(u"SELECT ID FROM CARI WHERE KOD = :K"_s,
            {{u"K"_s, QString::fromUtf16(DevDb::DemoCredentials::CustomerCode)}},
            row,
            error);
    customerId = row.rowCount() ? row.at(0, 0).toInt() : 0;
    return customerId > 0;
}

// The search window's word search: close, bind every slot, open.
double dataModuleRun(const Query &query)
{
    Data::Dataset *dataset = dm->cumleayir;
    return Bench::measure([&] {
        dataset->close();
        dataset->setParam(u"@carigrupid"_s, customerId);
        for (int slot = 0; slot < 10; ++slot)
            dataset->setParam(u"@SFIELD%1"_s.arg(slot + 1), query.words.value(slot, u""_s));
        if (!dataset->open())
            std::fprintf(stderr, "%s\n", qPrintable(dataset->lastError().text));
        benchmark::DoNotOptimize(dataset->recordCount());
    });
}

// The same statement on the raw handle: prepared, bound, every row stepped and every column read.
double directRun(const Query &query)
{
    sqlite3 *db = dm->sqliteHandle();
    const DevDb::ProductSearch::Statement statement = DevDb::ProductSearch::byWords(customerId,
                                                                                    query.words);
    const QByteArray sql = statement.sql.toUtf8();
    std::vector<QByteArray> texts;
    for (const QVariant &bind : statement.binds)
        texts.push_back(bind.toString().toUtf8());
    return Bench::measure([&] {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
            return;
        }
        for (int i = 0; i < int(statement.binds.size()); ++i) {
            if (statement.binds.at(i).typeId() == QMetaType::Int)
                sqlite3_bind_int(stmt, i + 1, statement.binds.at(i).toInt());
            else
                sqlite3_bind_text(stmt,
                                  i + 1,
                                  texts[i].constData(),
                                  int(texts[i].size()),
                                  SQLITE_STATIC);
        }
        const int columns = sqlite3_column_count(stmt);
        int rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER:
                    benchmark::DoNotOptimize(sqlite3_column_int64(stmt, c));
                    break;
                case SQLITE_FLOAT:
                    benchmark::DoNotOptimize(sqlite3_column_double(stmt, c));
                    break;
                case SQLITE_TEXT:
                    benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                    benchmark::DoNotOptimize(sqlite3_column_bytes(stmt, c));
                    break;
                default:
                    break;
                }
            }
            ++rows;
        }
        benchmark::DoNotOptimize(rows);
        sqlite3_finalize(stmt);
    });
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!openErp())
        return 1;

    Bench::PairedCases cases;
    for (const Query &query : Queries) {
        cases.add(
            std::string("search_") + query.label,
            RatioGoal,
            Pairs,
            [&query] { return dataModuleRun(query); },
            [&query] { return directRun(query); });
    }
    benchmark::RunSpecifiedBenchmarks();
    cases.report();
    benchmark::Shutdown();
    delete dm;
    return 0;
}
