// A 500-line quick order on a 200,000-product development ERP: the pasted list looked up,
// priced, previewed and put into the basket (QuickOrder::setText and addToBasket, as the quick
// order window runs them) against the same statements run straight on the sqlite3 C API: the
// set-based lookup, the price row of each found product, the basket rows of those products, one
// insert a product in one transaction and the basket read again. The second is the floor. The
// two run alternately; the basket is emptied after each run, outside the measured part.
//
// The list mixes codes, barcodes and OEM numbers (with their blanks and dashes) and holds 20
// codes no product has. The ERP is built once into a cache file beside this program.
//
// A second case starts with half of the products already in the basket (the dealer is asked
// once and adds to them; the floor updates those rows). Both print the round trips the quick
// order took, as the data module counts them: the requests SQL Server would get.

#include <common/dialogs.h>
#include <data/dialect.h>
#include <data/sharedstatements.h>
#include <data/tdm.h>
#include <data/transaction.h>
#include <devdb/productsearch.h>
#include <orders/basket.h>
#include <orders/quickorder.h>

#include <QApplication>
#include <QSet>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "benchdialogs.h"
#include "benchmarkerp.h"
#include "pairedrun.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int CatalogueSize = 200000;
constexpr int Lines = 500;
constexpr int Missing = 20;
constexpr int Pairs = 9;
constexpr double RatioGoal = 1.5;
// Every this many products of the catalogue gives one line: spread over the whole of it.
constexpr int ProductStride = 397;

Data::TDM *dm = nullptr;
int customerId = 0;
QString pasted;
// What the subject's lookup sends and what it adds, for the floor to do the same.
QStringList lookupKeys;
struct Added
{
    int product;
    double quantity;
};
std::vector<Added> added;
// Round trips of the subject's last run, by case.
quint64 emptyBasketTrips = 0;
quint64 halfFullTrips = 0;

bool openErp()
{
    dm = Bench::openBenchmarkErp(CatalogueSize).release();
    if (!dm)
        return false;
    customerId = Bench::logInDemoDealer(*dm);
    return customerId > 0;
}

void emptyBasket()
{
    Data::ResultSet none;
    Common::Error error;
    if (!dm->run(u"DELETE FROM TVK_BASKET WHERE CARIID=:C"_s, {{u"C"_s, customerId}}, none, error))
        std::fprintf(stderr, "%s\n", qPrintable(error.text));
}

// The list: a third each by code, barcode and OEM number (a product without the one asked for
// gives its code), quantities 1 to 7, and the codes nobody has in between.
bool buildList()
{
    Data::ResultSet rows;
    Common::Error error;
    if (!dm->run(
            u"SELECT KOD, BARKOD, OZELALAN1 FROM STOK WHERE DURUM=1 AND ID % :S = 0 ORDER BY ID LIMIT :N"_s,
            {{u"S"_s, ProductStride}, {u"N"_s, Lines - Missing}},
            rows,
            error)
        || rows.rowCount() != Lines - Missing) {
        std::fprintf(stderr, "%s\n", qPrintable(error.text));
        return false;
    }
    QStringList lines;
    const int every = Lines / Missing;
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (r % every == 0)
            lines << u"YOKBOYLEKOD%1\t1"_s.arg(r);
        const QString byKind = rows.at(r, r % 3).toString();
        const QString code = byKind.trimmed().isEmpty() ? rows.at(r, 0).toString() : byKind;
        lines << code + u'\t' + QString::number(1 + r % 7);
    }
    pasted = lines.join(u'\n');

    // What the subject looks up and adds, taken from one run of it.
    BenchDialogs dialogs(Common::Dialogs::Button::Yes);
    Orders::Basket basket(dialogs, *dm);
    Orders::QuickOrder order(dialogs, *dm, basket);
    if (!order.setText(pasted))
        return false;
    QSet<QString> seen;
    for (const Orders::QuickOrderLine &line : order.lines()) {
        const QString key = Orders::quickOrderKey(line.entry.code);
        if (!key.isEmpty() && !seen.contains(key)) {
            seen.insert(key);
            lookupKeys << key;
        }
        if (line.addable())
            added.push_back({line.product()->id, *line.quantity});
    }
    std::fprintf(stderr,
                 "%d lines, %zu to add, %lld keys\n",
                 int(order.lines().size()),
                 added.size(),
                 qlonglong(lookupKeys.size()));
    return !added.empty();
}

// The first half of the products to add, in the basket already, outside the measured part.
void fillHalfTheBasket()
{
    BenchDialogs dialogs(Common::Dialogs::Button::Yes);
    Orders::Basket basket(dialogs, *dm);
    QList<Orders::BasketRowWrite> rows;
    for (size_t i = 0; i < added.size() / 2; ++i) {
        Orders::BasketRowWrite row;
        row.customerId = customerId;
        row.productId = added[i].product;
        row.quantity = 2;
        row.price = 10;
        row.amount = 20;
        rows << row;
    }
    Common::Error error;
    Data::Transaction transaction(*dm, error);
    if (basket.write(rows) != Orders::Basket::WriteOutcome::Written || !transaction.commit(error))
        std::fprintf(stderr, "the basket was not filled\n");
}

// The quick order window's work: the list checked, looked up and priced, then added.
double quickOrderRun(bool halfFull)
{
    if (halfFull)
        fillHalfTheBasket();
    BenchDialogs dialogs(Common::Dialogs::Button::Yes);
    Orders::Basket basket(dialogs, *dm);
    const quint64 before = dm->roundTrips();
    const double seconds = Bench::measure([&] {
        Orders::QuickOrder order(dialogs, *dm, basket);
        order.setText(pasted);
        if (order.addToBasket() != Orders::QuickOrder::AddOutcome::Added)
            std::fprintf(stderr, "nothing added\n");
        benchmark::DoNotOptimize(order.lines().size());
    });
    (halfFull ? halfFullTrips : emptyBasketTrips) = dm->roundTrips() - before;
    emptyBasket();
    return seconds;
}

// Steps every row and reads every column of a prepared statement, then finalises it.
int drain(sqlite3_stmt *stmt)
{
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
                break;
            default:
                break;
            }
        }
        ++rows;
    }
    sqlite3_finalize(stmt);
    return rows;
}

sqlite3_stmt *prepare(sqlite3 *db, const QString &sql)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    return stmt;
}

void bindText(sqlite3_stmt *stmt, int index, const QString &value)
{
    const QByteArray text = value.toUtf8();
    sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

QString questionMarks(qsizetype count)
{
    QStringList marks(count, u"?"_s);
    return marks.join(u',');
}

// The same statements on the raw handle; with a half-full basket the rows there are updated.
double directRun(bool halfFull)
{
    if (halfFull)
        fillHalfTheBasket();
    sqlite3 *db = dm->sqliteHandle();
    const double seconds = Bench::measure([&] {
        // The lookup, 500 keys a statement, each against the four normalised columns.
        for (qsizetype first = 0; first < lookupKeys.size(); first += 500) {
            const QStringList batch = lookupKeys.mid(first, 500);
            const QString list = questionMarks(batch.size());
            QStringList checks;
            for (const QString &column :
                 {u"S.KOD"_s, u"S.BARKOD"_s, u"S.OZELALAN1"_s, u"S.OZELALAN6"_s})
                checks << u"%1 IN (%2)"_s.arg(Orders::quickOrderKeySql(column), list);
            sqlite3_stmt *stmt
                = prepare(db,
                          Data::Dialect::toSqlite(
                              u"SELECT S.ID,S.KOD,S.ADI,S.BARKOD,S.OZELALAN1,S.OZELALAN6 "
                              "FROM STOK S WHERE S.DURUM=1 AND ("_s
                              + checks.join(u" OR "_s) + u')'));
            for (int copy = 0; copy < 4; ++copy) {
                for (int i = 0; i < batch.size(); ++i)
                    bindText(stmt, copy * int(batch.size()) + i + 1, batch.at(i));
            }
            benchmark::DoNotOptimize(drain(stmt));
        }
        // The price row of each product.
        for (const Added &line : added) {
            const DevDb::ProductSearch::Statement price
                = DevDb::ProductSearch::byProduct(customerId, line.product);
            sqlite3_stmt *stmt = prepare(db, price.sql);
            for (int i = 0; i < int(price.binds.size()); ++i) {
                if (price.binds.at(i).typeId() == QMetaType::Int)
                    sqlite3_bind_int(stmt, i + 1, price.binds.at(i).toInt());
                else
                    bindText(stmt, i + 1, price.binds.at(i).toString());
            }
            benchmark::DoNotOptimize(drain(stmt));
        }
        // The basket rows of those products.
        sqlite3_stmt *inBasket
            = prepare(db,
                      u"SELECT STOKID,MIKTAR FROM TVK_BASKET WHERE CARIID=? AND STOKID IN ("_s
                          + questionMarks(qsizetype(added.size())) + u')');
        sqlite3_bind_int(inBasket, 1, customerId);
        for (size_t i = 0; i < added.size(); ++i)
            sqlite3_bind_int(inBasket, int(i) + 2, added[i].product);
        benchmark::DoNotOptimize(drain(inBasket));
        // One insert a product, in one transaction.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *insert
            = prepare(db,
                      u"INSERT INTO TVK_BASKET (CARIID, STOKID, MIKTAR, FIYAT, TUTAR, "
                      "TARIH, SAAT, ONAY, BEKLET) VALUES (?, ?, ?, ?, ?, ?, ?, 1, 0)"_s);
        sqlite3_stmt *update
            = prepare(db,
                      u"UPDATE TVK_BASKET SET MIKTAR = MIKTAR + ?, FIYAT = ?, TUTAR = ?, "
                      "TARIH = ?, SAAT = ?, ONAY = 1 WHERE CARIID = ? AND STOKID = ?"_s);
        const QString now = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
        for (size_t i = 0; i < added.size(); ++i) {
            const Added &line = added[i];
            if (halfFull && i < added.size() / 2) {
                sqlite3_bind_double(update, 1, line.quantity);
                sqlite3_bind_double(update, 2, 10.0);
                sqlite3_bind_double(update, 3, 10.0 * line.quantity);
                bindText(update, 4, now);
                bindText(update, 5, now);
                sqlite3_bind_int(update, 6, customerId);
                sqlite3_bind_int(update, 7, line.product);
                if (sqlite3_step(update) != SQLITE_DONE)
                    std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
                sqlite3_reset(update);
                continue;
            }
            sqlite3_bind_int(insert, 1, customerId);
            sqlite3_bind_int(insert, 2, line.product);
            sqlite3_bind_double(insert, 3, line.quantity);
            sqlite3_bind_double(insert, 4, 10.0);
            sqlite3_bind_double(insert, 5, 10.0 * line.quantity);
            bindText(insert, 6, now);
            bindText(insert, 7, now);
            if (sqlite3_step(insert) != SQLITE_DONE)
                std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_finalize(update);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        // The basket read again.
        sqlite3_stmt *basket = prepare(db, Data::Statements::BasketQuery);
        sqlite3_bind_int(basket, sqlite3_bind_parameter_index(basket, ":CGI"), customerId);
        sqlite3_bind_int(basket, sqlite3_bind_parameter_index(basket, ":CID"), customerId);
        benchmark::DoNotOptimize(drain(basket));
    });
    emptyBasket();
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!openErp() || !buildList())
        return 1;
    emptyBasket();

    Bench::PairedCases cases;
    cases.add(
        "quick_order_500",
        RatioGoal,
        Pairs,
        [] { return quickOrderRun(false); },
        [] { return directRun(false); });
    cases.add(
        "quick_order_500_half_full",
        RatioGoal,
        Pairs,
        [] { return quickOrderRun(true); },
        [] { return directRun(true); });
    benchmark::RunSpecifiedBenchmarks();
    cases.report();
    if (emptyBasketTrips > 0)
        std::printf("quick_order_500_round_trips %llu\n",
                    static_cast<unsigned long long>(emptyBasketTrips));
    if (halfFullTrips > 0)
        std::printf("quick_order_500_half_full_round_trips %llu\n",
                    static_cast<unsigned long long>(halfFullTrips));
    benchmark::Shutdown();
    delete dm;
    return 0;
}
