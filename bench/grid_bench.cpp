// The shared data grid with 200,000 search-result rows, each case against its floor, the two
// run alternately:
//   bind_and_paint     the same rows in a bare table model shown by a bare QTableView. Both fill
//                      the model from the fetched rows and paint the first screen (grab() under
//                      the offscreen platform); the grid adds its columns, icons, button, hidden
//                      columns, footer count, widths shared across the grid and wrapped rows.
//   filter_value_list  the header filter's list of a column against a QSortFilterProxyModel
//                      over the same model sorted on that column and walked for distinct values.
//   filter_apply       a header filter with repaint and footer against the proxy's fixed-string
//                      filter with repaint and row count.
//   bind_and_paint_themed  the grid's bind and paint under the shipped default theme against the
//                      same without any theme.

#include <widgets/grid/datagrid.h>
#include <widgets/grid/gridfilterpopup.h>
#include <widgets/themes.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QPixmap>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include "pairedrun.h"

#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace Widgets;

namespace {

constexpr int RowCount = 200'000;
constexpr QSize ScreenSize(1280, 800);

// One row of the search procedures: the 21 fields, as they come from the database.
struct SearchRow
{
    QString kod;
    int id = 0;
    QString adi;
    QString ozelalan1;
    QString ozelalan6;
    QString miktar;
    QString marka;
    QString birim;
    double iskonto = 0;
    double iskontolusu = 0;
    double fiyati = 0;
    QString sembol;
    QString programAdi; // null when the product has no picture
    QString resimDurum;
    double dovizliTl = 0;
    QString kampanyaDurumu;
    double iskonto2 = 0;
    double oran = 0;
    int dovizId = 0;
    QString miktar2;
    QString miktar3;
};

const QStringList Fields = {u"KOD"_s,         u"ID"_s,          u"ADI"_s,       u"OZELALAN1"_s,
                            u"OZELALAN6"_s,   u"MIKTAR"_s,      u"MARKA"_s,     u"BIRIM"_s,
                            u"ISKONTO"_s,     u"ISKONTOLUSU"_s, u"FIYATI"_s,    u"SEMBOL"_s,
                            u"PROGRAM_ADI"_s, u"RESIMDURUM"_s,  u"DOVIZLITL"_s, u"KAMPANYADURUMU"_s,
                            u"ISKONTO2"_s,    u"ORAN"_s,        u"DOVIZID"_s,   u"MIKTAR2"_s,
                            u"MIKTAR3"_s};

// A bare model over the rows: the floor and the grid bind the same class.
class SearchModel : public QAbstractTableModel
{
public:
    void fill(const std::vector<SearchRow> &rows)
    {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(Fields.size());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return Fields.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        const SearchRow &r = m_rows[size_t(index.row())];
        switch (index.column()) {
        case 0:
            return r.kod;
        case 1:
            return r.id;
        case 2:
            return r.adi;
        case 3:
            return r.ozelalan1;
        case 4:
            return r.ozelalan6;
        case 5:
            return r.miktar;
        case 6:
            return r.marka;
        case 7:
            return r.birim;
        case 8:
            return r.iskonto;
        case 9:
            return r.iskontolusu;
        case 10:
            return r.fiyati;
        case 11:
            return r.sembol;
        case 12:
            return r.programAdi.isNull() ? QVariant() : QVariant(r.programAdi);
        case 13:
            return r.resimDurum;
        case 14:
            return r.dovizliTl;
        case 15:
            return r.kampanyaDurumu;
        case 16:
            return r.iskonto2;
        case 17:
            return r.oran;
        case 18:
            return r.dovizId;
        case 19:
            return r.miktar2;
        case 20:
            return r.miktar3;
        default:
            return {};
        }
    }

private:
    std::vector<SearchRow> m_rows;
};

const std::vector<SearchRow> &fetchedRows()
{
    static const std::vector<SearchRow> rows = [] {
        const QStringList parts = {u"FREN BALATASI"_s,
                                   u"FREN DİSKİ"_s,
                                   u"YAĞ FİLTRESİ"_s,
                                   u"HAVA FİLTRESİ"_s,
                                   u"AMORTİSÖR"_s,
                                   u"DEBRİYAJ SETİ"_s,
                                   u"TRİGER SETİ"_s,
                                   u"SU POMPASI"_s,
                                   u"ROTİL"_s,
                                   u"SALINCAK"_s,
                                   u"BUJİ"_s,
                                   u"RADYATÖR"_s};
        const QStringList sides = {u"ÖN"_s, u"ARKA"_s, u"SAĞ"_s, u"SOL"_s, u"ÜST"_s};
        const QStringList brands = {u"BOSCH"_s,
                                    u"VALEO"_s,
                                    u"MANN"_s,
                                    u"SACHS"_s,
                                    u"LEMFÖRDER"_s,
                                    u"FEBI"_s,
                                    u"GATES"_s,
                                    u"NGK"_s};
        const QStringList states = {u"VAR"_s, u"YOK"_s, u"SINIRLI"_s, u"TEDARİK"_s};
        std::vector<SearchRow> result;
        result.reserve(RowCount);
        for (int i = 0; i < RowCount; ++i) {
            SearchRow r;
            r.kod = u"%1-%2"_s.arg(brands.at(i % brands.size()).left(3)).arg(100000 + i);
            r.id = i + 1;
            r.adi = parts.at(i % parts.size()) + u' ' + sides.at(i % sides.size()) + u" MODEL "_s
                    + QString::number(i % 997);
            r.ozelalan1 = u"0 986 %1"_s.arg(i * 7 % 1000000, 6, 10, QChar(u'0'));
            r.ozelalan6 = i % 3 ? u"%1 %2"_s.arg(i % 89).arg(i * 13 % 100000) : QString();
            r.miktar = states.at(i % 4);
            r.marka = brands.at(i % brands.size());
            r.birim = u"ADET"_s;
            r.iskonto = 25;
            r.fiyati = 10 + (i * 37 % 5000) / 3.0;
            r.iskontolusu = r.fiyati * 0.75 * 1.2;
            r.sembol = i % 5 ? u"TL"_s : u"EUR"_s;
            r.programAdi = i % 4 ? u"%1.jpg"_s.arg(i) : QString();
            r.resimDurum = r.programAdi.isNull() ? u"RESİM YOK"_s : u"RESİM VAR"_s;
            r.dovizliTl = r.fiyati * (i % 5 ? 1.0 : 35.2);
            r.kampanyaDurumu = i % 11 ? QString() : u"KAMPANYALI"_s;
            r.iskonto2 = 5;
            r.oran = 20;
            r.dovizId = i % 5 ? 1 : 2;
            r.miktar2 = states.at((i / 4) % 4);
            r.miktar3 = states.at((i / 16) % 4);
            result.push_back(std::move(r));
        }
        return result;
    }();
    return rows;
}

QList<GridColumn> searchColumns()
{
    static const QList<QIcon> stockIcons = [] {
        QList<QIcon> icons;
        for (const QColor &c :
             {QColor(0, 120, 215), QColor(230, 160, 0), QColor(200, 0, 0), QColor(0, 160, 0)}) {
            QPixmap p(16, 16);
            p.fill(c);
            icons.append(QIcon(p));
        }
        return icons;
    }();
    const QHash<QString, int> stock = {{u"TEDARİK"_s, 0},
                                       {u"SINIRLI"_s, 1},
                                       {u"YOK"_s, 2},
                                       {u"VAR"_s, 3}};
    return {
        GridColumn::icon(u"Ana Depo"_s, u"MIKTAR"_s, stockIcons, stock).setCentredCell(),
        GridColumn::icon(u"Şube"_s, u"MIKTAR2"_s, stockIcons, stock),
        GridColumn::icon(u"Şube 2"_s, u"MIKTAR3"_s, stockIcons, stock),
        GridColumn::icon(u"Kmpny"_s, u"KAMPANYADURUMU"_s, {stockIcons.at(1)}, {{u"KAMPANYALI"_s, 0}})
            .setCentredCell(),
        GridColumn::text(u"Ürün Kodu"_s, u"KOD"_s),
        GridColumn::text(u"Ürün Adı"_s, u"ADI"_s),
        GridColumn::text(u"Oem No"_s, u"OZELALAN1"_s),
        GridColumn::text(u"Oem No 2"_s, u"OZELALAN6"_s),
        GridColumn::number(u"Liste Fiyatı"_s, u"FIYATI"_s, u"#,##0.00"_s).setHidden(),
        GridColumn::text(u"Sembol"_s, u"SEMBOL"_s).setHidden(),
        GridColumn::text(u"Stok Durumu"_s, u"MIKTAR"_s).setHidden(),
        GridColumn::text(u"Marka"_s, u"MARKA"_s),
        GridColumn::text(u"Birim"_s, u"BIRIM"_s).setHidden(),
        GridColumn::number(u"1. İskonto Oranı %"_s, u"ISKONTO"_s),
        GridColumn::number(u"2. İskonto Oranı %"_s, u"ISKONTO2"_s).setHidden(),
        GridColumn::number(u"Net Fiyat (KDV Dahil)"_s, u"ISKONTOLUSU"_s, u"#,##0.00 TL"_s),
        GridColumn::icon(u"Resim"_s,
                         u"RESIMDURUM"_s,
                         stockIcons,
                         {{u"RESİM YOK"_s, 2}, {u"RESİM VAR"_s, 3}}),
        GridColumn::button(u"Sepete Ekle"_s),
        GridColumn::text(QString(), u"KAMPANYADURUMU"_s).setHidden().setNeverOffered(),
    };
}

size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd; // small blocks and the large ones mapped apart
}

// --- the two ways of showing the rows ------------------------------------------------------

struct Floor
{
    SearchModel model;
    QTableView view;

    void show()
    {
        model.fill(fetchedRows());
        view.resize(ScreenSize);
        view.setModel(&model);
        benchmark::DoNotOptimize(view.grab());
    }
};

struct Grid
{
    SearchModel model;
    DataGrid grid;

    void show()
    {
        model.fill(fetchedRows());
        grid.resize(ScreenSize);
        grid.setColumns(searchColumns());
        grid.setSummaries({GridSummary::count(u"KOD"_s)});
        grid.setAutoWidth(true);
        grid.setWrapRows(true);
        grid.setEmptyText(u"Arama Sonuçları"_s);
        grid.setModel(&model);
        benchmark::DoNotOptimize(grid.grab());
    }
};

// Heap per row of the last run of each side (informative; the ratio goal is on time).
double floorBytesPerRow = 0;
double gridBytesPerRow = 0;

// Builds a fresh Shown, fills it from the fetched rows and paints its first screen; the
// tidying up afterwards is not measured.
template<typename Shown>
double bindAndPaint(double &bytesPerRow)
{
    fetchedRows();
    const size_t before = heapInUse();
    std::unique_ptr<Shown> shown;
    const double seconds = Bench::measure([&] {
        shown = std::make_unique<Shown>();
        shown->show();
    });
    bytesPerRow = double(heapInUse() - before) / RowCount;
    shown.reset();
    return seconds;
}

// What the user waits for on 200,000 bound rows, against a QSortFilterProxyModel over the same
// model doing the same job: the filter list of a column (its distinct values, sorted), and a
// header filter applied with its repaint and row count.
class FilterOnShownGrid
{
public:
    FilterOnShownGrid()
    {
        m_shown.show();
        m_floorView.resize(ScreenSize);
        m_floorView.show();
    }

    double gridValueList()
    {
        const int name = m_shown.grid.columnIndex(u"ADI"_s);
        const double seconds = Bench::measure([&] {
            GridFilterPopup *popup = m_shown.grid.showFilterPopup(name);
            benchmark::DoNotOptimize(popup->count());
            popup->close();
        });
        QCoreApplication::processEvents();
        return seconds;
    }

    // Sorted by the column in a fresh proxy (one already sorted would not sort again), then
    // walked for the distinct texts. The proxy compares code points, the quickest order it has;
    // the grid's list is in Turkish order on top of that.
    double proxyValueList()
    {
        return Bench::measure([&] {
            QSortFilterProxyModel proxy;
            proxy.setSourceModel(&m_shown.model);
            proxy.sort(NameField);
            QStringList values;
            for (int r = 0; r < proxy.rowCount(); ++r) {
                const QString text = proxy.data(proxy.index(r, NameField)).toString();
                if (values.isEmpty() || values.constLast() != text)
                    values.append(text);
            }
            QStringListModel list(values);
            benchmark::DoNotOptimize(list.rowCount());
        });
    }

    double gridApplyFilter()
    {
        const int stockText = m_shown.grid.columnIndex(u"Stok Durumu"_s);
        const double seconds = Bench::measure([&] {
            m_shown.grid.setColumnFilter(stockText, GridFilter::value(u"SINIRLI"_s));
            benchmark::DoNotOptimize(m_shown.grid.grab());
            benchmark::DoNotOptimize(m_shown.grid.summaryValue(0));
        });
        m_shown.grid.clearFilters();
        return seconds;
    }

    // A proxy filtered before it is shown: changing the filter of a proxy a view already shows
    // announces every run of removed rows to the view, which takes seconds on these rows, so the
    // floor takes the quick way to the same screen.
    double proxyApplyFilter()
    {
        auto proxy = std::make_unique<QSortFilterProxyModel>();
        const double seconds = Bench::measure([&] {
            proxy->setFilterKeyColumn(StockField);
            proxy->setFilterFixedString(u"SINIRLI"_s);
            proxy->setSourceModel(&m_shown.model);
            m_floorView.setModel(proxy.get());
            benchmark::DoNotOptimize(m_floorView.grab());
            benchmark::DoNotOptimize(proxy->rowCount());
        });
        m_floorView.setModel(nullptr);
        return seconds;
    }

private:
    static constexpr int NameField = 2;  // ADI
    static constexpr int StockField = 5; // MIKTAR

    Grid m_shown;
    QTableView m_floorView;
};

// The program's look against none: the shipped default theme, or Qt's own style, palette and no
// style sheet, put in place before each run and not measured.
class Looks
{
public:
    Looks()
        : m_styleName(QApplication::style()->name())
        , m_palette(QApplication::palette())
    {}

    void themed()
    {
        if (!Themes::apply(Themes::defaultName()))
            std::fprintf(stderr, "the default theme was not applied\n");
    }
    void plain()
    {
        qApp->setStyleSheet(QString());
        QApplication::setStyle(QStyleFactory::create(m_styleName));
        QApplication::setPalette(m_palette);
    }

private:
    QString m_styleName;
    QPalette m_palette;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    Bench::PairedCases cases;
    cases.add(
        "bind_and_paint",
        1.5,
        5,
        [] { return bindAndPaint<Grid>(gridBytesPerRow); },
        [] { return bindAndPaint<Floor>(floorBytesPerRow); });
    // Built on first use, so that a filter on the command line that leaves these out costs nothing.
    std::unique_ptr<FilterOnShownGrid> filters;
    const auto shown = [&filters]() -> FilterOnShownGrid & {
        if (!filters)
            filters = std::make_unique<FilterOnShownGrid>();
        return *filters;
    };
    cases.add(
        "filter_value_list",
        1.0,
        5,
        [&] { return shown().gridValueList(); },
        [&] { return shown().proxyValueList(); });
    cases.add(
        "filter_apply",
        1.0,
        5,
        [&] { return shown().gridApplyFilter(); },
        [&] { return shown().proxyApplyFilter(); });
    // A change of look repolishes every widget alive; the filter cases' grid is done with by now.
    Looks looks;
    double themedBytesPerRow = 0;
    cases.add(
        "bind_and_paint_themed",
        1.1,
        5,
        [&] {
            filters.reset();
            looks.themed();
            return bindAndPaint<Grid>(themedBytesPerRow);
        },
        [&] {
            looks.plain();
            return bindAndPaint<Grid>(themedBytesPerRow);
        });

    benchmark::RunSpecifiedBenchmarks();
    filters.reset();
    if (gridBytesPerRow > 0 && floorBytesPerRow > 0)
        std::printf("\nHeap per row after bind and paint: DataGrid %.1f bytes, floor %.1f bytes "
                    "(ratio %.2f)\n",
                    gridBytesPerRow,
                    floorBytesPerRow,
                    gridBytesPerRow / floorBytesPerRow);
    cases.report();
    benchmark::Shutdown();
    return 0;
}
