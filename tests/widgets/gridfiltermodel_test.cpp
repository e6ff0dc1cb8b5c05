// The grid's models under Qt's model checker while their rows change: the grid's filter model
// over a table that inserts, removes and edits rows, and over a dataset of the data module that
// is edited and reopened. A header filter and a sort are in force throughout, and after every
// change the rows shown are compared with the filter and sort worked out afresh.

#include "support/devdbfixture.h"

#include <data/tdm.h>
#include <widgets/grid/gridcolumn.h>
#include <widgets/grid/gridfilter.h>
#include <widgets/grid/gridfiltermodel.h>

#include <QAbstractItemModelTester>
#include <QAbstractTableModel>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace Widgets;

namespace {

// Turns the model checker's complaints into failures of the running test. The checker reports
// through the "qt.modeltest" category when it runs in warning mode.
class ModelCheckerFailures
{
public:
    // Qt has one message handler for the whole process, so the old one is kept in a static and put
    // back on destruction. Only one instance may live at a time: a second would save handle()
    // itself as the previous handler, and passing a message on would then call itself without end.
    ModelCheckerFailures() { s_previous = qInstallMessageHandler(&ModelCheckerFailures::handle); }
    ~ModelCheckerFailures() { qInstallMessageHandler(s_previous); }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // The category may be null, so it is tested before the comparison. In Qt's numbering only
        // QtDebugMsg lies below QtWarningMsg, so debug output of the checker is passed on like the
        // messages of other categories.
        if (context.category && qstrcmp(context.category, "qt.modeltest") == 0
            && type >= QtWarningMsg) {
            // ADD_FAILURE does not stop the test, so one run can collect several complaints.
            ADD_FAILURE() << "model checker: " << message.toStdString();
            return;
        }
        if (s_previous)
            s_previous(type, context, message);
    }

    static inline QtMessageHandler s_previous = nullptr;
};

// Positions shared by partColumns(), part(), the headers of PartsModel and the SELECT of the
// dataset fixture. A new column has to go into all of them at the same place, with ColumnCount
// kept last.
enum Column { ColCode, ColName, ColStock, ColPrice, ColumnCount };

QList<GridColumn> partColumns()
{
    return {GridColumn::text(u"Ürün Kodu"_s, u"KOD"_s),
            GridColumn::text(u"Ürün Adı"_s, u"ADI"_s),
            GridColumn::text(u"Stok"_s, u"MIKTAR"_s),
            GridColumn::number(u"Fiyat"_s, u"FIYAT"_s, u"#,##0.00"_s)};
}

// part() indexes this by n % 3, so the parts whose number divides by three are the ones in stock.
const QStringList States = {u"VAR"_s, u"YOK"_s, u"SINIRLI"_s};

// A part row: code, name, stock state and a price unique to the row (or none every seventh).
QVariantList part(int n)
{
    // Part 6 is K0006, in stock, at 100 + 6 * 1.5 = 109. Part 3 is in stock too, but 3 % 7 == 3
    // leaves it without a price.
    return {u"K%1"_s.arg(n, 4, 10, QChar(u'0')),
            u"PARÇA %1"_s.arg(n),
            States.at(n % States.size()),
            n % 7 == 3 ? QVariant() : QVariant(100.0 + n * 1.5)};
}

// The rows the grid should show: those in stock, the dearest first, rows without a price last,
// equal keys in the order of the source.
std::vector<int> expectedRows(const QAbstractItemModel &source)
{
    // Pairs of price and source row. A missing price becomes minus infinity, which puts it behind
    // every real price in a descending sort. Parts 0 to 29 in source order give the rows 27, 21,
    // 18, 15, 12, 9, 6, 0 and then 3 and 24, the two without a price.
    std::vector<std::pair<double, int>> keyed;
    for (int r = 0; r < source.rowCount(); ++r) {
        if (source.data(source.index(r, ColStock)).toString().toUpper() != u"VAR"_s)
            continue;
        const QVariant price = source.data(source.index(r, ColPrice));
        keyed.emplace_back(price.isNull() ? -std::numeric_limits<double>::infinity()
                                          : price.toDouble(),
                           r);
    }
    // The sort must be stable: rows without a price have equal keys and have to stay in source
    // order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        return a.first > b.first;
    });
    std::vector<int> rows;
    for (const auto &k : keyed)
        rows.push_back(k.second);
    return rows;
}

std::vector<int> shownRows(const GridFilterModel &grid)
{
    std::vector<int> rows;
    for (int r = 0; r < grid.rowCount(); ++r)
        rows.push_back(grid.sourceRow(r));
    return rows;
}

// A table whose rows come and go one change at a time, as a grid's bound model does when it
// fetches a batch or posts a deletion.
class PartsModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : ColumnCount;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The same strings as the second arguments in partColumns().
        static const QStringList fields = {u"KOD"_s, u"ADI"_s, u"MIKTAR"_s, u"FIYAT"_s};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return fields.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return m_rows.at(index.row()).at(index.column());
    }

    void insert(int at, const QList<QVariantList> &rows)
    {
        // The last row is inclusive, so 30 rows at 0 are announced as 0 to 29; the list must not
        // be empty. The rows may change only between the begin and end calls, or the models
        // listening would see counts that do not match the announcement.
        beginInsertRows({}, at, at + int(rows.size()) - 1);
        for (qsizetype i = 0; i < rows.size(); ++i)
            m_rows.insert(at + i, rows.at(i));
        endInsertRows();
    }
    void remove(int first, int count)
    {
        // Inclusive as in insert(): six rows from 5 are announced as 5 to 10, and count has to be
        // at least 1.
        beginRemoveRows({}, first, first + count - 1);
        m_rows.remove(first, count);
        endRemoveRows();
    }
    void edit(int row, int column, const QVariant &value)
    {
        m_rows[row][column] = value;
        // Sent after the value is stored, because listeners read the new value during the signal.
        // No roles are named, which in Qt means that any of them may have changed.
        Q_EMIT dataChanged(index(row, column), index(row, column));
    }

private:
    QList<QVariantList> m_rows;
};

class GridModelOverChangingRows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QList<QVariantList> rows;
        for (int n = 0; n < 30; ++n)
            rows.append(part(n));
        m_source.insert(0, rows);
        m_grid.setColumns(partColumns());
        m_grid.setSourceModel(&m_source);
        m_grid.setFilter(ColStock, GridFilter::value(u"VAR"_s));
        m_grid.sort(ColPrice, Qt::DescendingOrder);
    }

    void expectShownRows(const char *step)
    {
        EXPECT_EQ(shownRows(m_grid), expectedRows(m_source)) << step;
    }

    // The order of the members matters. The message handler comes first and so goes last, catching
    // what the checker says until the end; the grid comes after its source, and the checker after
    // the grid it watches. Being built before SetUp(), the checker also sees the source, filter
    // and sort being set.
    ModelCheckerFailures m_failures;
    PartsModel m_source;
    GridFilterModel m_grid;
    QAbstractItemModelTester m_checker{&m_grid,
                                       QAbstractItemModelTester::FailureReportingMode::Warning};
};

TEST_F(GridModelOverChangingRows, InsertedRowsFindTheirPlaceUnderTheFilterAndSort)
{
    expectShownRows("before");
    ASSERT_GT(m_grid.rowCount(), 0);
    // Two rows at the start push every earlier source row down by two, so the numbers from
    // sourceRow() must follow even for rows whose place in the grid does not change.
    m_source.insert(0, {part(100), part(101)}); // in stock and not
    expectShownRows("at the start");
    m_source.insert(m_source.rowCount() / 2, {part(102), part(103), part(105)}); // 105: no price
    expectShownRows("in the middle");
    // Part 108 is in stock without a price (108 % 7 == 3), so it belongs behind the other rows
    // without one.
    m_source.insert(m_source.rowCount(), {part(108)});
    expectShownRows("at the end");
}

TEST_F(GridModelOverChangingRows, RemovedRowsLeaveTheRestInOrder)
{
    m_source.remove(0, 1);
    expectShownRows("the first");
    // The source now starts with part 1, so rows 5 to 10 are parts 6 to 11, and parts 6 and 9
    // leave the grid.
    m_source.remove(5, 6);
    expectShownRows("a run in the middle");
    m_source.remove(m_source.rowCount() - 1, 1);
    expectShownRows("the last");
    m_source.remove(0, m_source.rowCount());
    expectShownRows("all");
    EXPECT_EQ(m_grid.rowCount(), 0);
}

TEST_F(GridModelOverChangingRows, AnEditedRowIsRepaintedWhereItStands)
{
    const int shown = 2;
    // Shown row 2 is source row 18, so a signal passed on with the source's row number would be
    // noticed below.
    const int source = m_grid.sourceRow(shown);
    QSignalSpy changed(&m_grid, &QAbstractItemModel::dataChanged);
    // The name is neither filtered nor sorted on, so the row keeps its place and one dataChanged
    // is expected.
    m_source.edit(source, ColName, u"DEĞİŞEN PARÇA"_s);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), shown);
    EXPECT_EQ(m_grid.text(shown, ColName), u"DEĞİŞEN PARÇA"_s);

    // A row the filter hides changes nothing the grid shows.
    const std::vector<int> before = shownRows(m_grid);
    const int hidden = 1; // not in stock
    ASSERT_EQ(m_grid.rowOfSource(hidden), -1);
    m_source.edit(hidden, ColName, u"GİZLİ"_s);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(shownRows(m_grid), before);
}

TEST_F(GridModelOverChangingRows, FilterAndSortCanBeLiftedAndPutBackWhileRowsChange)
{
    // Lifts the filter but leaves the sort, so the next two changes go through a grid that shows
    // all the rows in another order.
    m_grid.clearFilters();
    m_source.insert(3, {part(200)});
    m_source.remove(10, 2);
    EXPECT_EQ(m_grid.rowCount(), m_source.rowCount());
    // Column -1 takes the sort off, leaving the source's own order.
    m_grid.sort(-1);
    m_source.insert(0, {part(201)}); // one to one again: passed straight through
    m_source.remove(4, 3);
    EXPECT_EQ(m_grid.rowCount(), m_source.rowCount());
    // Equal counts would also hold for a reordered grid; the last row standing last shows that the
    // order is the source's again.
    EXPECT_EQ(m_grid.sourceRow(m_grid.rowCount() - 1), m_source.rowCount() - 1);
    m_grid.setFilter(ColStock, GridFilter::value(u"VAR"_s));
    m_grid.sort(ColPrice, Qt::DescendingOrder);
    expectShownRows("filter and sort back");
}

// --- a dataset of the data module as the grid's model ----------------------------------------

class GridModelOverADataset : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QFile file(m_dir.filePath(u"parts.sqlite"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        m_dm.setSqliteConnection(
            DevDbTest::sqliteConnectionString(m_dir.filePath(u"parts.sqlite"_s)));
        ASSERT_TRUE(m_dm.open()) << m_dm.lastError().text.toStdString();
        run(u"CREATE TABLE PARCA (ID INTEGER PRIMARY KEY, KOD TEXT, ADI TEXT, MIKTAR TEXT, FIYAT FLOAT)"_s);
        for (int n = 0; n < 25; ++n)
            insertPart(n);
        m_dataset->close();
        // The fields come in the order of Column, since expectedRows() reads the dataset by those
        // positions.
        m_dataset->setSql(u"SELECT KOD, ADI, MIKTAR, FIYAT FROM PARCA ORDER BY ID"_s);
        ASSERT_TRUE(m_dataset->open()) << m_dataset->lastError().text.toStdString();

        m_datasetChecker = std::make_unique<QAbstractItemModelTester>(
            m_dataset, QAbstractItemModelTester::FailureReportingMode::Warning);
        m_grid.setColumns(partColumns());
        m_grid.setSourceModel(m_dataset);
        m_grid.setFilter(ColStock, GridFilter::value(u"VAR"_s));
        m_grid.sort(ColPrice, Qt::DescendingOrder);
        // Made after the source, filter and sort are set, so unlike in the fixture above the
        // checker starts on a grid already filled.
        m_gridChecker = std::make_unique<QAbstractItemModelTester>(
            &m_grid, QAbstractItemModelTester::FailureReportingMode::Warning);
    }

    void run(const QString &sql, const QList<QPair<QString, QVariant>> &params = {})
    {
        Data::ResultSet result;
        Common::Error error;
        // A fatal failure leaves only this function, so the caller goes on to its next step with
        // the failure recorded.
        ASSERT_TRUE(m_dm.run(sql, params, result, error)) << error.text.toStdString();
    }

    void insertPart(int n)
    {
        const QVariantList values = part(n);
        // The ID is the part's number, which lets a test delete parts by number; inserting the
        // same n twice would break the primary key.
        run(u"INSERT INTO PARCA (ID, KOD, ADI, MIKTAR, FIYAT) VALUES (:ID, :KOD, :ADI, :MIKTAR, :FIYAT)"_s,
            {{u"ID"_s, n},
             {u"KOD"_s, values.at(0)},
             {u"ADI"_s, values.at(1)},
             {u"MIKTAR"_s, values.at(2)},
             {u"FIYAT"_s, values.at(3)}});
    }

    void reopen()
    {
        // Opening again runs the SELECT afresh, which brings in what run() wrote to the table
        // directly.
        m_dataset->close();
        ASSERT_TRUE(m_dataset->open()) << m_dataset->lastError().text.toStdString();
    }

    void expectShownRows(const char *step)
    {
        EXPECT_EQ(shownRows(m_grid), expectedRows(*m_dataset)) << step;
    }

    ModelCheckerFailures m_failures;
    // Declared before the connection, so the directory is removed only after the objects using the
    // database file are gone.
    QTemporaryDir m_dir;
    Data::TDM m_dm;
    Data::Dataset m_parts{m_dm, u"Parts"_s, Data::Dataset::Kind::Query};
    Data::Dataset *m_dataset = &m_parts;
    GridFilterModel m_grid;
    std::unique_ptr<QAbstractItemModelTester> m_datasetChecker;
    std::unique_ptr<QAbstractItemModelTester> m_gridChecker;
};

TEST_F(GridModelOverADataset, EditsAndReopeningsKeepBothModelsConsistent)
{
    expectShownRows("opened");
    ASSERT_GT(m_grid.rowCount(), 0);

    const int source = m_grid.sourceRow(0);
    // The edit has to show in the grid at once, without reopening; the name does not affect the
    // sort, so the row stays first.
    m_dataset->setValue(source, u"ADI"_s, u"DEĞİŞEN PARÇA"_s);
    EXPECT_EQ(m_grid.text(0, ColName), u"DEĞİŞEN PARÇA"_s);

    // Of these only part 102 is in stock, and its price of 253 puts it at the top.
    for (int n = 100; n < 104; ++n)
        insertPart(n);
    reopen();
    expectShownRows("rows added");

    // Parts 0 and 3 leave the grid; the others deleted were hidden by the filter.
    run(u"DELETE FROM PARCA WHERE ID < 6 OR ID = 101"_s);
    reopen();
    expectShownRows("rows removed");

    // The filter and sort are not set again after this, so the last comparison shows that they
    // outlive an empty dataset.
    m_dataset->close();
    EXPECT_EQ(m_grid.rowCount(), 0);
    reopen();
    expectShownRows("opened again");
}

} // namespace
