// A 500-line order sent from the basket on a 200,000-product development ERP
// (OrderSubmission::submit, as "Sipariş Gönder" runs it) against its statements run straight on
// the sqlite3 C API, each prepared once: the marked rows read, each row's amount rewritten and
// the rows read back (in one transaction), then in another the order number, the address, the
// header, the note, each line's base unit and line and each sent row deleted, and the basket read
// again. The second is the floor. Before each run the basket gets the same 500 marked rows, and
// after it the order is removed again, outside the measured part.
//
// It also prints the round trips the order took, as the data module counts them (the requests
// SQL Server would get), and what the order would take over a link of 30 ms a round trip: the
// local wall time plus the round trips times 30 ms.

#include <common/dialogs.h>
#include <data/dialect.h>
#include <data/sharedstatements.h>
#include <data/tdm.h>
#include <data/transaction.h>
#include <orders/basket.h>
#include <orders/orderconstants.h>
#include <orders/ordersubmission.h>

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "benchdialogs.h"
#include "benchmarkerp.h"
#include "pairedrun.h"

#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// These sizes set the whole run: the catalogue size picks the cached database file that is opened,
// and the line count has to be met exactly by openErp(), so each run on either side sends an order
// of the same length.
constexpr int CatalogueSize = 200000;
constexpr int Lines = 500;
constexpr int Pairs = 9;
constexpr double RatioGoal = 1.5;
constexpr int LinkDelayMs = 30;
// Every this many products of the catalogue gives one line: spread over the whole of it.
constexpr int ProductStride = 397;

// Owned by hand: openErp() releases it from its unique_ptr and main() deletes it at the end. The
// run functions are passed as plain functions without arguments, so the module and the values
// below reach them as globals.
Data::TDM *dm = nullptr;
int customerId = 0;
int customerGroup = 0;
int deliveryMethod = 0;
QList<int> products;
// Overwritten by each orderRun(), so the figure printed at the end is that of the last one;
// wallMs, in contrast, keeps one entry per run for the median.
quint64 roundTrips = 0;
std::vector<double> wallMs;
int lastOrderBefore = 0; // SIPARIS.ID before the first run

// Runs once before any case. The login comes first because the customer's group is read from the
// row it leaves open, and the highest order ID is noted before the first order is made.
bool openErp()
{
    dm = Bench::openBenchmarkErp(CatalogueSize).release();
    if (!dm)
        return false;
    customerId = Bench::logInDemoDealer(*dm);
    if (customerId <= 0)
        return false;
    customerGroup = dm->Cari->fieldByName(u"OZELGRUP5"_s).toInt();
    Data::ResultSet rows;
    Common::Error error;
    if (!dm->run(u"SELECT ID FROM GRUP WHERE TIP=1201 ORDER BY ID"_s, {}, rows, error)
        || rows.rowCount() == 0)
        return false;
    deliveryMethod = rows.at(0, 0).toInt();
    // IDs divisible by 397 are taken in order. With IDs from 1 to 200,000 there are 503 of them,
    // so 500 lines leave room for only three products that are inactive or lack a KDV row. Fewer
    // than 500 rows stops the benchmark instead of measuring a shorter order.
    if (!dm->run(u"SELECT S.ID FROM STOK S WHERE S.DURUM=1 AND S.ID % :S = 0 AND EXISTS (SELECT 1 "
                 u"FROM KDV K "
                 "WHERE K.ID=S.KDVID) ORDER BY S.ID LIMIT :N"_s,
                 {{u"S"_s, ProductStride}, {u"N"_s, Lines}},
                 rows,
                 error)
        || rows.rowCount() != Lines) {
        std::fprintf(stderr, "%s\n", qPrintable(error.text));
        return false;
    }
    for (int r = 0; r < rows.rowCount(); ++r)
        products << rows.at(r, 0).toInt();
    // COALESCE turns the null MAX of an empty table into 0, and removeOrder() then takes every
    // order with an ID above 0.
    if (!dm->run(u"SELECT COALESCE(MAX(ID), 0) FROM SIPARIS"_s, {}, rows, error))
        return false;
    lastOrderBefore = rows.at(0, 0).toInt();
    return true;
}

// Used for clearing up around the runs: a failure goes to standard error and the run carries on.
void exec(const QString &sql, const QList<QPair<QString, QVariant>> &params = {})
{
    Data::ResultSet none;
    Common::Error error;
    if (!dm->run(sql, params, none, error))
        std::fprintf(stderr, "%s\n", qPrintable(error.text));
}

// The 500 marked rows, and no order of the demo dealer's numbered since the last run.
void prepareBasket()
{
    // The customer's whole basket goes, marked or not, so rows left by an earlier run cannot add
    // to the 500.
    exec(u"DELETE FROM TVK_BASKET WHERE CARIID=:C"_s, {{u"C"_s, customerId}});
    BenchDialogs dialogs;
    Orders::Basket basket(dialogs, *dm);
    QList<Orders::BasketRowWrite> rows;
    // Quantities cycle from 1 to 5 and prices rise by 1, the same on every run. Row 7 gets
    // quantity 3, price 19.5 and amount 58.5.
    for (int i = 0; i < products.size(); ++i) {
        Orders::BasketRowWrite row;
        row.customerId = customerId;
        row.productId = products.at(i);
        row.quantity = 1 + i % 5;
        row.price = 12.5 + i;
        row.amount = row.price * row.quantity;
        rows << row;
    }
    Common::Error error;
    // One transaction spans all the rows. The commit is tried only when the write reports Written.
    Data::Transaction transaction(*dm, error);
    if (basket.write(rows) != Orders::Basket::WriteOutcome::Written || !transaction.commit(error))
        std::fprintf(stderr, "the basket was not filled\n");
}

// The orders made since the benchmark started go again; the ERP's own stay.
void removeOrder()
{
    // FISID holds the ID of the order a line belongs to, so one bound serves both tables: with 40
    // noted at the start, order 41 and its lines go while order 40 stays.
    const QList<QPair<QString, QVariant>> since{{u"L"_s, lastOrderBefore}};
    exec(u"DELETE FROM SIP_HAR WHERE FISID > :L"_s, since);
    exec(u"DELETE FROM SIPARIS WHERE ID > :L"_s, since);
}

double orderRun()
{
    // Comes before the round-trip counter is read and the clocks start, so filling the basket
    // counts in neither.
    prepareBasket();
    // The dealer says yes to sending; "Sipariş Tamamlandı" is the expected end of every pass.
    BenchDialogs dialogs(Common::Dialogs::Button::Yes);
    dialogs.setMessagesExpected(true);
    Orders::Basket basket(dialogs, *dm);
    Orders::OrderSubmission submission(dialogs, *dm, basket);
    const quint64 before = dm->roundTrips();
    QElapsedTimer wall;
    wall.start();
    const double seconds = Bench::measure([&] {
        if (!submission.submit(deliveryMethod, u"bench"_s))
            std::fprintf(stderr, "the order was not sent\n");
    });
    // Time and round trips are taken before removeOrder(), whose statements would otherwise be
    // added to the order's count.
    wallMs.push_back(double(wall.nsecsElapsed()) / 1e6);
    roundTrips = dm->roundTrips() - before;
    removeOrder();
    return seconds;
}

// The shared statements pass through the same dialect translation before SQLite sees them. The
// caller owns the result and must finalize it; when preparing fails, SQLite's message is printed
// and the result is null.
sqlite3_stmt *prepare(sqlite3 *db, const QString &sql)
{
    const QByteArray text = Data::Dialect::toSqlite(sql).toUtf8();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    return stmt;
}

void bindText(sqlite3_stmt *stmt, int index, const QString &value)
{
    const QByteArray text = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, which is needed because the local byte
    // array is gone when this function returns, before the statement is stepped.
    sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// Steps every row, reads every column and resets the statement for its next use.
int drain(sqlite3_stmt *stmt)
{
    // An INSERT, UPDATE or DELETE without returned rows has no columns: the first step carries it
    // out, the loop body never runs and the result is 0. So the same function serves reads and
    // writes.
    const int columns = sqlite3_column_count(stmt);
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
        ++rows;
    }
    sqlite3_reset(stmt);
    // A reset alone keeps the bound values. Clearing them means callers must bind every parameter
    // again before the next use, as the loops below do.
    sqlite3_clear_bindings(stmt);
    return rows;
}

// The columns of the basket query that the floor needs: positions 0, 1, 3 and 4 of its result.
struct BasketRow
{
    int id;
    int product;
    double quantity;
    double price;
};

std::vector<BasketRow> readMarked(sqlite3_stmt *marked)
{
    // Bound by name, since the query text is shared and the position of its parameters is not
    // fixed here.
    sqlite3_bind_int(marked, sqlite3_bind_parameter_index(marked, ":CGI"), customerGroup);
    sqlite3_bind_int(marked, sqlite3_bind_parameter_index(marked, ":CID"), customerId);
    std::vector<BasketRow> rows;
    while (sqlite3_step(marked) == SQLITE_ROW)
        rows.push_back({sqlite3_column_int(marked, 0),
                        sqlite3_column_int(marked, 1),
                        sqlite3_column_double(marked, 3),
                        sqlite3_column_double(marked, 4)});
    sqlite3_reset(marked);
    sqlite3_clear_bindings(marked);
    return rows;
}

// The same statements on the raw handle, each prepared once.
double directRun()
{
    prepareBasket();
    // The data module's own connection, so both sides work on the same open database with the same
    // settings.
    sqlite3 *db = dm->sqliteHandle();
    const double seconds = Bench::measure([&] {
        // Preparing is inside the measured part, as is the finalizing at the end; each statement
        // pays for it once, however many rows it serves.
        sqlite3_stmt *marked = prepare(db, Data::Statements::BasketQuery + Orders::MarkedRowsFilter);
        sqlite3_stmt *all = prepare(db, Data::Statements::BasketQuery);
        std::vector<BasketRow> rows = readMarked(marked);
        // Each row's amount and moment rewritten, and read back.
        sqlite3_stmt *rewrite
            = prepare(db,
                      u"UPDATE TVK_BASKET SET MIKTAR = ?, FIYAT = ?, TUTAR = ?, TARIH = ?, "
                      "SAAT = ?, ONAY = 1, BEKLET = 0 WHERE CARIID = ? AND STOKID = ?"_s);
        sqlite3_stmt *readBack
            = prepare(db, u"SELECT ID FROM TVK_BASKET WHERE CARIID = ? AND STOKID = ?"_s);
        // One moment, taken once, fills every date and time column written below, for the basket
        // rows, the header and the lines.
        const QString now = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
        // IMMEDIATE takes the write lock at the start instead of at the first update. A single
        // commit then covers all 500 rows; without the transaction each update would be committed
        // by itself.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const BasketRow &row : rows) {
            sqlite3_bind_double(rewrite, 1, row.quantity);
            sqlite3_bind_double(rewrite, 2, row.price);
            sqlite3_bind_double(rewrite, 3, row.price * row.quantity);
            bindText(rewrite, 4, now);
            bindText(rewrite, 5, now);
            sqlite3_bind_int(rewrite, 6, customerId);
            sqlite3_bind_int(rewrite, 7, row.product);
            drain(rewrite);
            sqlite3_bind_int(readBack, 1, customerId);
            sqlite3_bind_int(readBack, 2, row.product);
            drain(readBack);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_bind_int(all, sqlite3_bind_parameter_index(all, ":CGI"), customerGroup);
        sqlite3_bind_int(all, sqlite3_bind_parameter_index(all, ":CID"), customerId);
        drain(all);
        // Read again after the commit, so the order lines and the deletes work from the rewritten
        // rows.
        rows = readMarked(marked);

        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *last = prepare(db, Orders::LastOrderNumberQuery);
        // Only %1 is replaced and the last per cent sign stays: customer 12 gives B2B-12-%.
        bindText(last, 1, u"B2B-%1-%"_s.arg(customerId));
        drain(last);
        sqlite3_stmt *taken = prepare(db, Orders::OrderNumberCount);
        // The floor runs the last-number query for its cost but does not use the answer: the
        // number ends in 0001 on each pass, which can repeat because removeOrder() takes the order
        // away afterwards.
        const QString number = u"B2B-%1-0001"_s.arg(customerId);
        bindText(taken, 1, number);
        drain(taken);
        sqlite3_stmt *address = prepare(db, Orders::CustomerAddressQuery);
        sqlite3_bind_int(address, 1, customerId);
        drain(address);
        sqlite3_stmt *header
            = prepare(db,
                      u"INSERT INTO SIPARIS (TIP, FISNO, FISTAR, CARIID, STOKTOPLAM, "
                      "GENELTOPLAM, FATURAID, IRSALIYEID) VALUES (20, ?, ?, ?, ?, ?, -1, -1)"_s);
        bindText(header, 1, number);
        bindText(header, 2, now);
        sqlite3_bind_int(header, 3, customerId);
        // Fixed totals, not the sum of the lines; only the cost of writing the header matters
        // here.
        sqlite3_bind_double(header, 4, 1000.0);
        sqlite3_bind_double(header, 5, 1200.0);
        drain(header);
        // Must be read before the line inserts, since each insert on this connection replaces the
        // value.
        const int orderId = int(sqlite3_last_insert_rowid(db));
        // The count is asked a second time, now with the header in place. The number has to be
        // bound again because drain() cleared it.
        bindText(taken, 1, number);
        drain(taken);
        sqlite3_stmt *note = prepare(db, Orders::OrderNoteUpdate);
        bindText(note, 1, u"bench\r\n"_s);
        bindText(note, 2, number);
        drain(note);
        sqlite3_stmt *unit = prepare(db, Orders::BaseUnitQuery);
        sqlite3_stmt *orderExists = prepare(db, u"SELECT ID FROM SIPARIS WHERE ID = ?"_s);
        sqlite3_stmt *line
            = prepare(db,
                      u"INSERT INTO SIP_HAR (SIRANO, FISTIP, FISID, FISTAR, KARTTIPI, KARTID, "
                      "MIKTAR, BIRIMID, BIRIM1KATSAYI, FIYAT, TUTAR, KDVORANI, KDVMATRAHI, "
                      "KDVTUTARI, PLAN_TESLIM_TAR) VALUES (?, 20, ?, ?, 'S', ?, ?, ?, ?, ?, ?, "
                      "20, ?, ?, ?)"_s);
        int lineNumber = 0;
        for (const BasketRow &row : rows) {
            sqlite3_bind_int(unit, 1, row.product);
            int unitId = 0;
            double factor = 0;
            // Stepped by hand because the values are needed, not just read through. A product
            // without a base unit keeps unit 0 and factor 0.
            if (sqlite3_step(unit) == SQLITE_ROW) {
                unitId = sqlite3_column_int(unit, 0);
                factor = sqlite3_column_double(unit, 1);
            }
            // SQLite refuses to bind to a statement that has been stepped and not reset, so the
            // next product's ID could not be set without this.
            sqlite3_reset(unit);
            sqlite3_bind_int(orderExists, 1, orderId);
            drain(orderExists);
            // The basket price includes 20 per cent tax. Price 19.5 with quantity 3 gives net
            // 16.25, line amount 48.75 and tax 9.75, together the basket's 58.5.
            const double net = row.price / 1.2;
            // The indexes count only the question marks, not the columns: the literals 20, 'S' and
            // 20 in the statement take none, so index 4 is KARTID although it is the sixth column.
            sqlite3_bind_int(line, 1, ++lineNumber);
            sqlite3_bind_int(line, 2, orderId);
            bindText(line, 3, now);
            sqlite3_bind_int(line, 4, row.product);
            sqlite3_bind_double(line, 5, row.quantity);
            sqlite3_bind_int(line, 6, unitId);
            sqlite3_bind_double(line, 7, factor);
            sqlite3_bind_double(line, 8, net);
            sqlite3_bind_double(line, 9, net * row.quantity);
            sqlite3_bind_double(line, 10, net * row.quantity);
            sqlite3_bind_double(line, 11, net * row.quantity * 0.2);
            bindText(line, 12, now);
            drain(line);
        }
        sqlite3_stmt *remove = prepare(db, Orders::DeleteSentRow);
        for (const BasketRow &row : rows) {
            sqlite3_bind_int(remove, 1, row.id);
            sqlite3_bind_int(remove, 2, customerId);
            drain(remove);
            // The affected-row count is fetched after each delete and kept from being optimised
            // away, but not checked.
            benchmark::DoNotOptimize(sqlite3_changes(db));
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_bind_int(all, sqlite3_bind_parameter_index(all, ":CGI"), customerGroup);
        sqlite3_bind_int(all, sqlite3_bind_parameter_index(all, ":CID"), customerId);
        drain(all);
        // An unfinalized statement would stay attached to the data module's connection, and SQLite
        // does not fully close a connection that still has any.
        for (sqlite3_stmt *stmt : {marked,
                                   all,
                                   rewrite,
                                   readBack,
                                   last,
                                   taken,
                                   address,
                                   header,
                                   note,
                                   unit,
                                   orderExists,
                                   line,
                                   remove})
            sqlite3_finalize(stmt);
    });
    removeOrder();
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before the QApplication is made, which loads the platform plugin. A platform
    // already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!openErp())
        return 1;

    Bench::PairedCases cases;
    // The order of the two functions matters: the submission is the subject and the raw statements
    // are the floor, and the goal is subject over floor.
    cases.add("order_500", RatioGoal, Pairs, orderRun, directRun);
    benchmark::RunSpecifiedBenchmarks();
    cases.report();
    // Empty when the order case did not run, for example when a filter on the command line left it
    // out; then there is no median to take.
    if (!wallMs.empty()) {
        const double local = Bench::median(wallMs);
        std::printf("order_500_round_trips %llu\n", static_cast<unsigned long long>(roundTrips));
        // With 200 ms local and 40 round trips, the estimate is 200 + 40 x 30 = 1400 ms.
        std::printf("order_500_wan_ms %.0f (local %.0f ms + %llu round trips x %d ms)\n",
                    local + double(roundTrips) * LinkDelayMs,
                    local,
                    static_cast<unsigned long long>(roundTrips),
                    LinkDelayMs);
    }
    // The database file stays on disk and is opened again by the next run, so the demo dealer's
    // basket is left empty.
    exec(u"DELETE FROM TVK_BASKET WHERE CARIID=:C"_s, {{u"C"_s, customerId}});
    benchmark::Shutdown();
    // Done by hand while the QApplication still exists, since the global pointer would not free
    // the module.
    delete dm;
    return 0;
}
