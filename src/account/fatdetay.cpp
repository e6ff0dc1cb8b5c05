/*
 * Shows the lines of one invoice in a modal dialog with a grid and three column sums. The
 * constructor sets up columns and sums without data; setLines() then attaches a model that the
 * caller keeps alive, and showEvent() centres the window and fits the columns.
 */
#include "fatdetay.h"

#include "common/formats.h"
#include "widgets/grid/datagrid.h"

#include <QGroupBox>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Account {

namespace {

constexpr QSize WindowSize{1000, 420};

// The quantity has no pattern, unlike the price and the amounts, which share one.
QList<Widgets::GridColumn> lineColumns()
{
    using Widgets::GridColumn;
    const QString amount = QString::fromUtf16(Common::AmountPattern);
    return {
        GridColumn::text(u"Ürün Kodu"_s, u"URUNKOD"_s),
        GridColumn::text(u"Ürün Adı"_s, u"URUNADI"_s),
        GridColumn::number(u"Miktar"_s, u"HAR_MIKTAR_1"_s),
        GridColumn::text(u"Birim"_s, u"HAR_BIRIM_1"_s),
        GridColumn::number(u"Birim Fiyat"_s, u"HAR_FIYAT"_s, amount),
        GridColumn::number(u"Tutar"_s, u"HAR_TUTAR"_s, amount),
        GridColumn::number(u"İsk."_s, u"HAR_ISKONTOLAR_TOPLAMI"_s, amount),
        GridColumn::number(u"Net Tutar"_s, u"SATIR_GENEL_TOPLAM"_s, amount),
    };
}

} // namespace

TFatDetay::TFatDetay(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"FatDetay"_s);
    setWindowTitle(u"Fatura Detayları"_s);
    resize(WindowSize);

    auto *layout = new QVBoxLayout(this);
    auto *box = new QGroupBox(u"Fatura Hareketleri"_s, this);
    auto *boxLayout = new QVBoxLayout(box);
    m_grid = new Widgets::DataGrid(box);
    m_grid->setAccessibleName(box->title());
    m_grid->setColumns(lineColumns());
    m_grid->setAutoWidth(true);
    // The sums cover every line of the invoice.
    const QString amount = QString::fromUtf16(Common::AmountPattern);
    m_grid->setSummaries({Widgets::GridSummary::sum(u"HAR_TUTAR"_s, amount),
                          Widgets::GridSummary::sum(u"HAR_ISKONTOLAR_TOPLAMI"_s, amount),
                          Widgets::GridSummary::sum(u"SATIR_GENEL_TOPLAM"_s, amount)});
    boxLayout->addWidget(m_grid);
    layout->addWidget(box);
}

void TFatDetay::setLines(QAbstractItemModel *lines)
{
    m_grid->setModel(lines);
    m_grid->bestFitColumns();
}

void TFatDetay::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Leaving here keeps the place the user moved the window to.
    if (event->spontaneous())
        return;
    // Centres within the area left free by task bars. With 1920 by 1040 free at the origin, the
    // centres are (959, 519) and (499, 209), so the window moves to (460, 310).
    if (const QScreen *shown = screen())
        move(shown->availableGeometry().center() - rect().center());
    // Fitted again now that the grid has its size.
    m_grid->bestFitColumns();
}

} // namespace Account
