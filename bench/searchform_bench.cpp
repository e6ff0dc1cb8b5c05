// The search window's three searches on a 200,000-product development ERP, from the "Arama"
// handler to the result grid bound and first painted, each against the same work done the
// plainest way: the stand-in's statement run through the development ERP's own runner, the
// search-log row the handler must write first (free-text searches of more than three letters),
// and a bare table view on a plain model showing the rows, to its first paint. What is left
// above that floor is the window's, the data module's and the grid's own cost. The two run
// alternately. The word search is measured once more under the shipped default theme.
// SEARCHFORM_PHASES=1 prints each run's handler time, the time to the first paint and how many
// times the grid painted (one is right: rows laid out after a paint show as a second).
//
// The ERP is built once into a cache file beside this program (about half a minute).

#include <catalogue/productsearch.h>
#include <catalogue/searchform.h>
#include <common/dialogs.h>
#include <data/sharedstatements.h>
#include <data/sqliterunner.h>
#include <data/tdm.h>
#include <devdb/democredentials.h>
#include <devdb/demogenerator.h>
#include <devdb/embeddedprocedures.h>
#include <devdb/productsearch.h>
#include <widgets/grid/datagrid.h>
#include <widgets/themes.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableView>
#include <benchmark/benchmark.h>

#include "benchdialogs.h"
#include "benchmarkerp.h"
#include "pairedrun.h"

#include <cstdio>
#include <memory>
#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr int CatalogueSize = 200000;
constexpr int Pairs = 15;
constexpr double RatioGoal = 1.3;
constexpr QSize DealerScreen(1280, 800);

BenchDialogs dialogs;
Data::TDM *dm = nullptr;
Catalogue::TSearchForm *form = nullptr;
int customerId = 0;

enum class Kind { Text, Words, Criteria };

struct Search
{
    const char *label;
    Kind kind;
    QString text; // the free text
    Catalogue::SearchCriteria criteria;
    bool themed = false;
};

bool openErp()
{
    // Kept to the end of the run, as the window thread's connection is.
    dm = Bench::openBenchmarkErp(CatalogueSize).release();
    if (!dm)
        return false;
    // The dealer logged in: the searches take the customer from Cari.
    dm->Cari->setSql(Data::Statements::CustomerByCode);
    dm->Cari->setParam(u"CODE"_s, QString::fromUtf16(DevDb::DemoCredentials::CustomerCode));
    if (!dm->Cari->open() || dm->Cari->isEmpty())
        return false;
    customerId = dm->Cari->fieldByName(u"ID"_s).toInt();
    return true;
}

// Counts the paints of the result grid's rows, so a run can end at the first one.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

PaintCounter gridPaints;
PaintCounter plainPaints;

// The rows of a search as they come, for the floor's bare table view.
class PlainRows : public QAbstractTableModel
{
public:
    void reset(Data::ResultSet rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_rows.rowCount();
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_rows.columnCount();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? m_rows.at(index.row(), index.column()) : QVariant();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return m_rows.fields.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    Data::ResultSet m_rows;
};

PlainRows plainRows;
QTableView *plainView = nullptr;

// The handler of the "Arama" button the search belongs to, then the window's own event loop up
// to the grid's first paint (the rows are laid out there, as on a dealer's screen).
double windowRun(const Search &search)
{
    if (search.themed && Widgets::Themes::current() != Widgets::Themes::defaultName())
        Widgets::Themes::apply(Widgets::Themes::defaultName());
    if (search.kind == Kind::Criteria) {
        form->criteriaEdit(Catalogue::TSearchForm::CriteriaText::Name)->setText(search.criteria.name);
        form->brandList()->setCurrentIndex(form->brandList()->findText(search.criteria.brand));
    } else {
        form->searchEdit()->setText(search.text);
    }
    QCoreApplication::processEvents(); // the typing's own repaint is not the search's
    gridPaints.paints = 0;
    double handler = 0;
    double painted = 0;
    int rounds = 0;
    const double total = Bench::measure([&] {
        handler = Bench::measure([&] {
            if (search.kind == Kind::Criteria)
                form->searchCriteria();
            else
                form->searchText();
        });
        painted = Bench::measure([&] {
            while (gridPaints.paints == 0 && rounds < 10) {
                QCoreApplication::processEvents();
                ++rounds;
            }
        });
    });
    if (gridPaints.paints == 0)
        std::fprintf(stderr, "%s: the grid was not painted\n", search.label);
    // A second paint straight after the first would be a fault of the grid (rows laid out late).
    QCoreApplication::processEvents();
    if (qEnvironmentVariableIsSet("SEARCHFORM_PHASES"))
        std::fprintf(stderr,
                     "%s: handler %.1f ms, layout and first paint %.1f ms, %d paints, %d rows\n",
                     search.label,
                     1000 * handler,
                     1000 * painted,
                     gridPaints.paints,
                     form->grid()->visibleRowCount());
    return total;
}

// The floor: the stand-in's statement for those slots run into a result set, the search-log row
// written first when the handler must write one, and the rows shown in a bare table view on a
// plain model, to its first paint.
double floorRun(const Search &search)
{
    DevDb::ProductSearch::Statement statement;
    switch (search.kind) {
    case Kind::Text:
        statement = DevDb::ProductSearch::byText(customerId, search.text);
        break;
    case Kind::Words:
        statement = DevDb::ProductSearch::byWords(customerId,
                                                  Catalogue::ProductSearch::wordSlots(search.text));
        break;
    case Kind::Criteria:
        statement = DevDb::ProductSearch::byCriteria(customerId,
                                                     Catalogue::ProductSearch::criteriaSlots(
                                                         search.criteria));
        break;
    }
    const bool logged = search.kind != Kind::Criteria
                        && Catalogue::ProductSearch::isLogged(search.text);
    sqlite3 *db = dm->sqliteHandle();
    QCoreApplication::processEvents();
    plainPaints.paints = 0;
    return Bench::measure([&] {
        if (logged) {
            Common::Error error;
            if (Data::SqliteRunner::exec(
                    db,
                    u"INSERT INTO B2B_SEARCHLOG (USERID,KEYWORD,SEARCH_TIME) VALUES (?,?,?)"_s,
                    {customerId, search.text, QDateTime::currentDateTime()},
                    &error)
                < 0)
                std::fprintf(stderr, "%s\n", qPrintable(error.text));
        }
        Data::ResultSet result;
        QString error;
        if (!DevDb::ProductSearch::run(db, statement, result, &error))
            std::fprintf(stderr, "%s\n", qPrintable(error));
        plainRows.reset(std::move(result));
        int rounds = 0;
        while (plainPaints.paints == 0 && rounds < 10) {
            QCoreApplication::processEvents();
            ++rounds;
        }
    });
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!openErp())
        return 1;
    form = new Catalogue::TSearchForm(dialogs, *dm);
    form->resize(DealerScreen);
    form->show(); // fills the brand list, as a dealer's opening does
    QCoreApplication::processEvents();
    form->grid()->view()->viewport()->installEventFilter(&gridPaints);
    plainView = new QTableView;
    plainView->setModel(&plainRows);
    plainView->resize(form->grid()->size());
    plainView->show();
    plainView->viewport()->installEventFilter(&plainPaints);
    QCoreApplication::processEvents();

    Catalogue::SearchCriteria brakes;
    brakes.brand = u"BORSAN"_s;
    brakes.name = u"FREN"_s;
    const Search searches[] = {
        {"searchform_text", Kind::Text, u"AMORTISOR"_s, {}},
        {"searchform_words", Kind::Words, u"AMORTISOR CLIO"_s, {}},
        {"searchform_criteria", Kind::Criteria, {}, brakes},
        {"searchform_words_themed", Kind::Words, u"AMORTISOR CLIO"_s, {}, true},
    };
    // More pairs for a profiler: SEARCHFORM_PAIRS=300.
    const int pairs = qEnvironmentVariableIntValue("SEARCHFORM_PAIRS") > 0
                          ? qEnvironmentVariableIntValue("SEARCHFORM_PAIRS")
                          : Pairs;
    Bench::PairedCases cases;
    for (const Search &search : searches) {
        cases.add(
            search.label,
            RatioGoal,
            pairs,
            [&search] { return windowRun(search); },
            [&search] { return floorRun(search); });
    }
    benchmark::RunSpecifiedBenchmarks();
    cases.report();
    benchmark::Shutdown();
    delete plainView;
    delete form;
    delete dm;
    return 0;
}
